// Linked into every program of a sanitized build, so that it forgives the system libraries' leaks whether a test or a
// person runs it. Leak sanitizer options given in the environment take the place of these.
//
// The checker also guesses the bounds of a loaded library's thread-local block, and crashes when it guesses wrong.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0:intercept_tls_get_addr=0:suppressions=" VOSA_LEAK_SUPPRESSIONS;
}
