# The two kinds of target that the project is made of: a folder's library and a folder's tests.

include(GoogleTest)

# Compiles the given headers once, for other targets to reuse.
function(vosa_precompile name)
  cmake_parse_arguments(arg "" "" "HEADERS;LINKS" ${ARGN})
  file(CONFIGURE OUTPUT ${name}.cpp CONTENT "")
  add_library(${name} OBJECT ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  target_link_libraries(${name} PUBLIC fmt::fmt tl::expected ${arg_LINKS})
  target_precompile_headers(${name} PRIVATE
    <algorithm> <array> <chrono> <cmath> <filesystem> <functional> <map> <memory> <mutex> <optional> <span>
    <string> <string_view> <thread> <unordered_map> <variant> <vector> <fmt/format.h> <glm/mat4x4.hpp>
    <tl/expected.hpp>
    ${arg_HEADERS})
endfunction()

vosa_precompile(vosa_pch)
vosa_precompile(vosa_test_pch HEADERS <gmock/gmock.h> <gtest/gtest.h> LINKS GTest::gmock)

# The tests' own code is not worth optimising: that takes far longer than running it.
target_compile_options(vosa_test_pch PRIVATE -O0)

# Makes `vosa_<name>` of every source in and below the current folder, except a main.cpp.
function(vosa_library name)
  cmake_parse_arguments(arg "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A module/ folder is a library of its own, which the program loads when it first needs it.
  list(FILTER sources EXCLUDE REGEX "/module/")
  add_library(vosa_${name} STATIC ${sources})
  cmake_path(GET CMAKE_CURRENT_SOURCE_DIR PARENT_PATH includeRoot)
  target_include_directories(vosa_${name} PUBLIC ${includeRoot})
  target_link_libraries(vosa_${name} PUBLIC fmt::fmt tl::expected ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
  target_precompile_headers(vosa_${name} REUSE_FROM vosa_pch)
endfunction()

# Makes `<folder>_tests` of the sources in tests/<folder>, and labels its tests with the folder's name. No test checks
# the time on the wall, so their limits of it are an hour: a loaded machine may make the longest take many minutes.
function(vosa_tests folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_executable(${folder}_tests ${sources})
  target_link_libraries(${folder}_tests PRIVATE fmt::fmt tl::expected GTest::gmock GTest::gmock_main ${ARGN})
  target_include_directories(${folder}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${folder}_tests PRIVATE -O0)
  target_precompile_headers(${folder}_tests REUSE_FROM vosa_test_pch)
  gtest_discover_tests(${folder}_tests
    TEST_PREFIX ${folder}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 3600
    PROPERTIES LABELS ${folder} TIMEOUT 3600)
endfunction()

# Gives every program made so far in and below the folder the leak sanitizer's list of the system libraries' leaks.
function(vosa_forgive_library_leaks folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      set(source ${PROJECT_SOURCE_DIR}/cmake/library_leaks.cpp)
      target_sources(${target} PRIVATE ${source})
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES
        COMPILE_DEFINITIONS VOSA_LEAK_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/cmake/library_leaks.supp"
        SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    vosa_forgive_library_leaks(${below})
  endforeach()
endfunction()
