// Linked into the test binaries that open a GL context: Mesa's software driver leaves a few bytes that
// LeakSanitizer cannot attribute, so leak detection is off for these binaries only. Has no effect
// without AddressSanitizer.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
