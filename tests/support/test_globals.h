#pragma once
// The process-wide settings tests change (overrides, seams, singletons), put back after
// every test by the listener of test_main.cpp, so no test can leak one into the next.
// test_globals.cpp holds the whole list; each test binary compiles it for the libraries
// it links (tests/CMakeLists.txt).

namespace testsupport {

// Records the values the run starts with: once the global environments are set up.
void captureGlobals(int argc, const char* const* argv);
// Restores them: after each test, once its fixture is gone.
void resetGlobals();

} // namespace testsupport
