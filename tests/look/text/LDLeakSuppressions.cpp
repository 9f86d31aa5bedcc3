// Fontconfig keeps what it reads of its configuration for the life of the process and never frees
// it; the leak checker of sanitizer builds is told so, for this test program as for the host's.

extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
