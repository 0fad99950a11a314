/*
 * What the C checks of the companion libraries share: counted checks that go on after a
 * failure, and a settings folder of their own naming the data folder.
 */

#ifndef TAVRIN_COMPANIONCHECK_H
#define TAVRIN_COMPANIONCHECK_H

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static int failures = 0;

#define CHECK(condition)                                                                                           \
    do {                                                                                                           \
        if (!(condition)) {                                                                                        \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition);                              \
            ++failures;                                                                                            \
        }                                                                                                          \
    } while (0)

#define CHECK_TEXT(buffer, expected)                                                                               \
    do {                                                                                                           \
        if (strcmp((buffer), (expected)) != 0) {                                                                   \
            fprintf(stderr, "%s:%d: \"%s\" is not \"%s\"\n", __FILE__, __LINE__, (buffer), (expected));          \
            ++failures;                                                                                            \
        }                                                                                                          \
    } while (0)

/* Loads a library as a scoring program would; null, said on standard error, when it cannot. */
static inline void *OpenLibrary(const char *path)
{
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return library;
}

/* Fills table.name with the export `name`; the calling function answers null when it is missing. */
#define RESOLVE(table, library, name)                                                                              \
    do {                                                                                                           \
        *(void **)&table.name = dlsym(library, #name);                                                             \
        if (!table.name) {                                                                                         \
            fprintf(stderr, "%s is not exported\n", #name);                                                        \
            return NULL;                                                                                           \
        }                                                                                                          \
    } while (0)

/* Fontconfig keeps its caches until the process ends; they are not the library's leaks. */
const char *__lsan_default_suppressions(void)
{
    return "leak:libfontconfig\n";
}

/* The per-user settings of this run: a folder of its own, naming the data folder. */
static inline int UseDataFolder(const char *configFolder, const char *dataFolder)
{
    char path[4096];
    snprintf(path, sizeof path, "%s/Brellwick", configFolder);
    if (mkdir(path, 0700) != 0)
        return 0;
    snprintf(path, sizeof path, "%s/Brellwick/Qor_Movements.conf", configFolder);
    FILE *settings = fopen(path, "w");
    if (!settings)
        return 0;
    fprintf(settings, "[Profile]\nAppPath=%s\n", dataFolder);
    fclose(settings);
    setenv("XDG_CONFIG_HOME", configFolder, 1);
    return 1;
}

/* A scratch folder (its name a mkdtemp pattern) holding the settings of this run, which name
 * the data folder; offscreen unless the caller says otherwise. */
static inline int SetUpScratch(char *scratch, const char *dataFolder)
{
    if (!mkdtemp(scratch) || !UseDataFolder(scratch, dataFolder)) {
        fprintf(stderr, "cannot set up a settings folder\n");
        return 0;
    }
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 1;
}

static inline long FileSize(const char *path)
{
    struct stat status;
    return stat(path, &status) == 0 ? (long)status.st_size : -1;
}

/* Removes the scratch folder and reports the checks; the process's exit status. */
static inline int Finish(const char *scratch, const char *passed)
{
    char command[4200];
    snprintf(command, sizeof command, "rm -rf '%s'", scratch);
    if (system(command) != 0)
        fprintf(stderr, "could not remove %s\n", scratch);
    if (failures)
        fprintf(stderr, "%d checks failed\n", failures);
    else
        printf("%s\n", passed);
    return failures ? 1 : 0;
}

#endif
