#pragma once

#include "base/time.h"

#include <cstddef>
#include <cstdint>

// What the work that C and C++ do for a package's scripts costs, and how large it may be: every rate and bound of the
// runtime and of what a package reaches below it, in one place, so that what a binding may cost can be read and
// compared. It stands on the lowest floor so that the folders that do a package's work (its archives, models and
// effects) take their bounds from here too. A rate is in the interpreter's instructions, about what the work takes in
// the time of one; a package's budget is counted in them (lua/budget.h). Work spends instructions, and what C++ holds
// for a package is charged to its memory (lua/memory.h). The limits of a package as a whole are its PackageLimits
// (script/runtime.h).
namespace vosa::rates {

// The runtime's own.

// Instructions between two counts, where a state counts the script's own (a test's setting).
inline constexpr int kCountInterval = 1000;
// What the heap's limit counts for each table, function, userdata and thread, besides its size. The collector's time
// on a chain of weak keys grows with the square of its links, each an object and a slot of a weak table, whatever the
// object's size; the array of a list of numbers, a stack or compiled code holds no link. So the longest chain that fits
// in a limit is about half as long as if objects counted by their size alone, and the room for the rest is as it was.
inline constexpr std::size_t kObjectCharge = 128;
// What a state's allocator keeps of the small blocks that its collector freed, for its next requests: enough for what
// a cycle frees in a package whose own values take some hundreds of KiB, so that making and dropping tables is served
// without the C library's allocator. It is kept for the state alone, and given back when it ends.
inline constexpr std::size_t kMostKeptFreeBytes = std::size_t{1} << 20;
// Sized work spends instructions by its size, which bounds it on any machine; its time counts this part of it, so that
// a decoder slow for each byte that it gives is still stopped, while work that a busy or slow machine stretches is not.
inline constexpr std::int64_t kSizedTimeShare = 4;
// Sized work counts as this many instructions for each byte that it makes, an instruction for each pixel of a picture:
// a flood of decodes meets the instructions even on a machine where it is quick.
inline constexpr double kInstructionsPerWorkByte = 0.25;
// The watchdog signals a thread whose time is spent again after this long while it still runs a script, in case a
// signal came as the thread changed its hook; and looks this often at one whose time would be spent but that runs none.
inline constexpr int kResignalMs = 5;
// The most threads of scripts that may run within one another on one thread: far more than Lua's own bound of 200
// calls in C lets a script make.
inline constexpr int kMostRunningThreads = 512;
// Only the time inside a frame's calls into packages counts against its budget. A call's entry and exit read a clock
// that is cheap and coarse, and the processor clock, a system call, is read only where the app's own work between two
// calls took at least this long by the coarse clock, and at an exit at most once in as long; shorter work counts as
// the calls' own. Some ticks of the coarse clock, which moves every few milliseconds.
inline constexpr std::int64_t kLongestCountedGapNs = 8'000'000;
// What the compiler reads of a chunk at a time, each slice spent a byte an instruction before it is compiled: small
// enough that a slice compiles in well under a millisecond.
inline constexpr std::size_t kChunkSlice = 64 << 10;
// The same for a chunk that `load` is given, small enough that the budget is looked at often where the compiler's time
// grows faster than the text, as it does in a long chain of `elseif`s.
inline constexpr std::size_t kLoadSlice = 4 << 10;

// Work in C that goes along a text, a table or a tree spends an instruction for each byte that it reads or writes,
// for each key of a table or element of a list that it goes over, and for each node that it looks at: about what the
// interpreter takes for a step of its own.
inline constexpr std::int64_t kInstructionsPerByte = 1;
inline constexpr std::int64_t kInstructionsPerKey = 1;
inline constexpr std::int64_t kInstructionsPerNode = 1;
// A time that a package gives, in milliseconds, is at most about thirty years, which keeps every sum with a clock
// exact.
inline constexpr Duration kLongestTime{1e12};

// The library's functions that run in C.

// Sorting compares numbers and short texts with no instruction: about four instructions a comparison it may make.
inline constexpr double kInstructionsPerComparison = 4;
// A comparison of two texts reads the shorter one, and calls the C library once more for each zero byte in it.
inline constexpr std::size_t kComparedBytesPerInstruction = 8;
inline constexpr std::int64_t kInstructionsPerComparedZero = 4;
// A list that holds a longer text than this, or one with a zero byte, is sorted through that comparison.
inline constexpr std::size_t kLongestCheaplyComparedText = 64;
// `%q` writes each control byte through the C library's formatting, some ten instructions' time, and any other byte
// at about a tenth of one.
inline constexpr std::int64_t kInstructionsPerQuotedControl = 10;
inline constexpr std::size_t kQuotedBytesPerInstruction = 8;

// The app's own matcher of patterns goes at most this deep into a pattern's nested items, and tells the budget of its
// steps every so many, each an instruction.
inline constexpr int kMostMatchDepth = 200;
inline constexpr std::int64_t kMatchStepsPerReport = 1000;

// The bindings' work.

// A bitmap's pixels are made and copied at an instruction a pixel, spent before they are made.
inline constexpr std::int64_t kInstructionsPerPixel = 1;
// An effect's pass draws each pixel of its target with a few reads of a texture, which a renderer in software takes
// some 25 to 45 ns for: spent for every pixel that a call's passes will draw, before they are drawn.
inline constexpr std::int64_t kInstructionsPerDrawnPixel = 4;
// Bending a page turns each of its vertices round the curl's cylinder, with a sine and a cosine.
inline constexpr std::int64_t kInstructionsPerBentVertex = 10;
// A package's own program runs its fragment shader for each pixel that a draw covers and its vertex shader for each
// vertex, inside the driver, where nothing can stop it: each run costs the work that its source may do (see
// script/shader_work.h), at this many of its units an instruction, and never less than the pixel above. A unit is a
// token of the source that does work, times the side of its largest matrix cubed; a call of a built-in function counts
// as many more, and one of a lookup in a texture, or of a function such as `sin`, more again. So a loop of `sin` costs
// about 9 ns an instruction in a renderer in software, and a 25-tap blur over a phone's screen a third of a budget.
inline constexpr double kShaderWorkPerInstruction = 64;
inline constexpr double kShaderCallWork = 8;
inline constexpr double kShaderSlowCallWork = 64;
// Clearing a framebuffer writes each of its pixels, at about the speed of memory: this many pixels an instruction.
inline constexpr std::int64_t kClearedPixelsPerInstruction = 16;
// The driver's compiler takes a few microseconds for each byte of a shader, and more for some texts.
inline constexpr std::size_t kLongestShader = 64 << 10;
inline constexpr std::int64_t kInstructionsPerShaderByte = 300;
// What a shader's macros make, counted in tokens, is bounded, and charged to memory as these bytes each where it is
// more than its source; the driver keeps this much of each program, and as much again for each byte of its sources.
inline constexpr std::int64_t kMostShaderTokens = 1 << 16;
// Expanding them reads or makes at most this many tokens for each of that bound, or is refused.
inline constexpr std::int64_t kShaderStepsPerToken = 16;
inline constexpr std::int64_t kShaderBytesPerToken = 4;
inline constexpr std::size_t kHeldPerProgram = 256 << 10;
inline constexpr std::size_t kHeldPerShaderByte = 16;
// A model definition may name one face many times over: each corner is spent as it is read.
inline constexpr std::int64_t kInstructionsPerCorner = 100;
// The font library lays out a line in time that grows with its length, in C.
inline constexpr std::int64_t kInstructionsPerLaidOutByte = 200;
// A line's layout takes time that grows with the square of how often its direction changes, in C: an eighth of an
// instruction for each change times each change.
inline constexpr std::int64_t kDirectionChangesSquaredPerInstruction = 8;
// Rich text is read, wrapped and laid out in C++, and what the laid-out text holds counts in the package's memory for
// as long as the picture lives: this many bytes for each byte of markup, above what the text library keeps for each
// of its characters. No markup of the app's nears its limit.
inline constexpr std::size_t kLongestMarkup = 256 << 10;
inline constexpr std::int64_t kInstructionsPerMarkupByte = 1000;
inline constexpr std::size_t kHeldPerMarkupByte = 64;
// `string.uppercase` reads a text a character at a time, at some 70 ns a byte.
inline constexpr std::int64_t kInstructionsPerUppercasedByte = 10;
// A document is parsed at about this cost for each of its bytes; inflating it is the archive's sized work.
inline constexpr std::int64_t kInstructionsPerParsedByte = 8;

// Measuring or drawing a text with a font costs a good deal each time it lays the text out, and more than an
// instruction's time for each byte, as measured on the desktop.
inline constexpr std::int64_t kInstructionsPerFontLayout = 2000;
inline constexpr std::int64_t kInstructionsPerFontByte = 50;
// Handing a model file's statements over is sized work of this many bytes for each byte of the file, about what it
// costs beside decoding a picture.
inline constexpr std::size_t kWorkBytesPerModelByte = 8;

// Sizes.

// The longest side of a picture that a package may decode, that of the image node's largest: its header is read first.
inline constexpr int kLargestPicture = 2048;
// The deepest that a package's nodes may lie, counted from the top of their tree: far more than any layout needs, and
// shallow enough that the step and draw passes, which recurse, stay well within the stack.
inline constexpr int kDeepestTree = 1000;
// The longest name that a file or an archive's entry may have: an archive's own bound.
inline constexpr std::size_t kLongestFileName = 0xffff;
// A node pays for its name, also when it is renamed, which is held to this length.
inline constexpr std::size_t kLongestIdentifier = 64 << 10;
// Tables that the log writes out, nested deeper than this, are refused, so that one that holds itself ends in an
// error and not in a crash.
inline constexpr int kDeepestPrinted = 200;
// A line that a package has the app log is kept to its first 64 KiB, longer than any that the app writes.
inline constexpr std::size_t kLongestLogLine = 64 << 10;
// What one package may have the app log, in a frame and in all; past either its lines are left out, which the log
// says once. Each is far more than any package writes to find out what it does, and little beside the app's own log.
inline constexpr std::size_t kMostLoggedInFrame = 1 << 20;
inline constexpr std::size_t kMostLoggedInAll = 16 << 20;
// Why a package's video could not be unpacked is logged to this many bytes.
inline constexpr std::size_t kLongestLoggedUnpackReason = 1024;

// Texts. A text size in pixels: every size of the app's own texts is far inside it.
inline constexpr double kLargestTextSize = 1000;
// A font's size in pixels, with the fraction cut off: none is larger than a texture can be.
inline constexpr std::int64_t kLargestFontSize = 2048;
// A line is at most this many bytes at one pixel of size, so that its width stays within the font library's numbers;
// a label of the app's is a few thousand.
inline constexpr double kLongestLine = 1 << 20;
// The longest text that a font measures or draws, longer than a whole book.
inline constexpr std::size_t kLongestFontText = std::size_t{1} << 20;
// Counting the characters that fit a width measures a longer start for each: it serves a single word that is wider
// than a line.
inline constexpr std::size_t kLongestWord = 1024;
// A rich text's spacing of lines, its shadow's radius and the shadow's offset on either axis, each within what the
// text library can lay out and draw.
inline constexpr double kLeastLineSpacing = 0;
inline constexpr double kMostLineSpacing = 100;
inline constexpr double kLeastShadowRadius = 0;
inline constexpr double kMostShadowRadius = 1000;
inline constexpr double kMostShadowOffset = 16384;
// The patterns of the app's matcher capture at most this many parts.
inline constexpr int kMostCaptures = 32;

// Nodes. What the nodes of one package draw in a frame, offscreen layers included, counted in screens.
inline constexpr double kMostDrawnScreens = 16;
// A mesh holds at most this many triangles; the rest of a larger one are left out, which is logged.
inline constexpr std::size_t kMostMeshTriangles = 10000;
// A layer's side, in pixels, the largest that a texture may have.
inline constexpr double kLargestLayerSide = 16384;
// A sprite sheet has no more frames than a long animation, since each becomes a texture.
inline constexpr int kMostSheetFrames = 1024;
// Each entry of a carousel's transition is worked out for each item in every frame, so a list is no longer than a pose
// can use.
inline constexpr std::int64_t kMostTransitionEntries = 64;
// A dialog of choices shows fewer rows than this.
inline constexpr std::int64_t kMostChoiceRows = 256;

// An older mirror image reflects a picture whose sides are at most this long; a larger one is refused by its header.
inline constexpr int kLargestReflectedSide = 2000;

// No array of integers is longer than the largest bitmap has pixels; the package's memory limit comes well before.
inline constexpr std::int64_t kLongestIntArray = std::int64_t{8192} * 8192;

// Effects. A particle stream stays within what a frame can draw: at most so many born a second, so many at the start,
// each living at most so long.
inline constexpr double kHighestEmissionFrequency = 10000; // a second, as the error says
inline constexpr int kMostParticlesAtStart = 10000;
inline constexpr Duration kLongestParticleLifespan = std::chrono::seconds(3600);
// However a package sets its emitter, no engine holds more, so that one update stays a bounded amount of work.
inline constexpr std::size_t kMostParticles = 20000;
// No framebuffer of an effect is wider. A larger side is one that the effect cannot make its framebuffers of, and says
// so.
inline constexpr int kWidestEffectTarget = 16384;
// A plane or a page curl has at most this many vertices, as many as its 16-bit indices can name.
inline constexpr double kMostPlaneVertices = 65536;
// How often a blur may go over its picture: each time draws the whole of it twice.
inline constexpr int kMostBlurPasses = 100;

// Models. Far more than the largest model a package shows, whose ten thousand faces take about a megabyte: a larger
// file is not parsed.
inline constexpr std::size_t kLargestModelFile = 16 << 20;

// A parse looks whether the package that it runs for can pay for more once every so many statements.
inline constexpr int kStatementsPerLook = 4096;

// Archives. An entry is inflated whole, within one call of a package's, where nothing can stop it: this many bytes take
// about a quarter of a second.
inline constexpr std::size_t kLargestArchiveEntry = 64 << 20;
// What the copies of an archive's entries may take together: a few videos of the largest size that is read.
inline constexpr std::size_t kMostArchiveCopies = 8;
inline constexpr std::size_t kMostArchiveCopiedBytes = 2 * kLargestArchiveEntry;
// Far more files than any package holds. Reading the directory of an archive takes time in step with its entries, so
// their count is read from the archive's end before it is opened.
inline constexpr std::uint64_t kMostArchiveEntries = 10'000;

} // namespace vosa::rates
