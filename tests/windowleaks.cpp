// Linked into every test program that shows windows. Font configuration keeps its caches until
// the process ends; they are not the windows' leaks.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
