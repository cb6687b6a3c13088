// Mesa's software GL driver leaks at exit and is unloaded before LeakSanitizer reports, so the
// leaks have no stack to suppress by name. Tests that open GL switch leak detection off and keep
// every other sanitizer check; without the sanitizer nobody calls this.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
