// Fontconfig keeps what it reads of its configuration for the life of the process and
// never frees it; the leak checker of sanitizer builds is told so. Fontconfig is built
// without frame pointers, so the checker sees only its library, not the call: every block
// that fontconfig allocates itself is excused. Leaks of the library's own still fail.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
