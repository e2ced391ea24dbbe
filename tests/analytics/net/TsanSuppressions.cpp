// ThreadSanitizer sees the memcmp/memcpy calls of the prebuilt (uninstrumented) HTTP server library
// but not the inline fast path of its function-local statics (its table of request methods is
// built by the first worker and read by the others), so it reports races inside that library
// that are not there. Only reports with a frame in that library are suppressed; its system calls
// stay visible ("called_from_lib" would hide its accept and close, and then misreport fd reuse).
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
#endif
