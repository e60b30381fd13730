// Fontconfig (reached through librsvg's text rendering) keeps its caches for the whole process; the leak
// checker of the sanitizer builds is told so, so that it reports only our own leaks.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
