/* How a scoring program written in C uses the movement tools library.
 *
 * It loads libTavrinTools.so, lists the movement libraries, lists the pairs movements of one
 * library for a number of tables, lets the director pick a movement in the finder and prints its
 * header.
 *
 *     cc -o pick_movement pick_movement.c -ldl
 *     ./pick_movement /path/to/libTavrinTools.so [LIBRARY] [TABLES]
 *
 * Every function answers -1 on success and 0 on failure; every text result goes to a buffer of
 * 1024 characters. Texts stored in the libraries are Windows-1252.
 */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { BUFFER_SIZE = 1024, SUCCESS = -1 };

typedef int32_t (*TextFunction)(char *);
typedef int32_t (*VoidFunction)(void);
typedef int32_t (*FirstMvtFunction)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t *,
                                    const char *, const char *);
typedef int32_t (*NextMvtFunction)(int16_t *);
typedef int32_t (*DisplayFunction)(int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *,
                                   const int16_t *, char *, char *, char *);
typedef int32_t (*PickFunction)(int32_t, int32_t, int32_t, int32_t, int32_t, int16_t *, int16_t *, char *);
typedef int32_t (*DetailsFunction)(int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *,
                                   int16_t *, const int16_t *, char *, char *, char *, char *, char *, char *,
                                   const char *);

static void *Function(void *library, const char *name)
{
    void *function = dlsym(library, name);
    if (!function) {
        fprintf(stderr, "The tools library has no function %s\n", name);
        exit(1);
    }
    return function;
}

static void ListLibraries(void *library)
{
    TextFunction first = (TextFunction)Function(library, "GetFirstLib");
    TextFunction next = (TextFunction)Function(library, "GetNexttLib");
    VoidFunction close = (VoidFunction)Function(library, "GetLibClose");
    char name[BUFFER_SIZE];
    printf("Libraries:\n");
    for (int32_t found = first(name); found == SUCCESS; found = next(name))
        printf("  %s\n", name);
    close();
}

static void ListMovements(void *library, const char *libName, int tables)
{
    FirstMvtFunction first = (FirstMvtFunction)Function(library, "GetFirstMvt");
    NextMvtFunction next = (NextMvtFunction)Function(library, "GetNextMvt");
    DisplayFunction display = (DisplayFunction)Function(library, "GetDisplay");
    VoidFunction close = (VoidFunction)Function(library, "GetMvtClose");
    int16_t fileNo = 0;
    printf("Pairs movements of %s for %d tables:\n", libName, tables);
    /* Class 0 pairs; 0 players, rounds and winners match any; balance 4 any; type 0 any. */
    for (int32_t found = first(0, tables, 0, 0, 0, 4, 0, &fileNo, "Any", libName); found == SUCCESS;
         found = next(&fileNo)) {
        int16_t t, rounds, winners, players, balance, brdSets, type;
        char name[BUFFER_SIZE], reference[BUFFER_SIZE], page[BUFFER_SIZE];
        if (display(&t, &rounds, &winners, &players, &balance, &brdSets, &type, &fileNo, name, reference, page) ==
            SUCCESS)
            printf("  %5d  %2d tables %2d rounds  %s\n", fileNo, t, rounds, name);
    }
    close();
}

static void PickAndShow(void *library, const char *libName, int tables)
{
    PickFunction pick = (PickFunction)Function(library, "PickMovement");
    DetailsFunction details = (DetailsFunction)Function(library, "GetDetails");
    char chosenLibrary[BUFFER_SIZE];
    int16_t fileNo = 0, brdPerSet = 0;
    snprintf(chosenLibrary, sizeof chosenLibrary, "%s", libName);
    /* Class 3: the director may switch between pairs and individuals, pairs first. */
    if (pick(3, 0, tables, 0, 0, &fileNo, &brdPerSet, chosenLibrary) != SUCCESS) {
        printf("No movement chosen.\n");
        return;
    }
    int16_t t, rounds, winners, boardsPerSet, players, brdSets, balance, movementClass;
    char name[BUFFER_SIZE], type[BUFFER_SIZE], description[BUFFER_SIZE], reference[BUFFER_SIZE];
    char page[BUFFER_SIZE], mii[BUFFER_SIZE];
    if (details(&t, &rounds, &winners, &boardsPerSet, &players, &brdSets, &balance, &movementClass, &fileNo, name,
                type, description, reference, page, mii, chosenLibrary) != SUCCESS) {
        printf("Movement %d of %s cannot be read.\n", fileNo, chosenLibrary);
        return;
    }
    printf("Chosen: movement %d of %s\n  %s (%s), %d tables, %d rounds, %d winner(s)\n", fileNo, chosenLibrary, name,
           type, t, rounds, winners);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s /path/to/libTavrinTools.so [LIBRARY] [TABLES]\n", argv[0]);
        return 2;
    }
    const char *libName = argc > 2 ? argv[2] : "Standard";
    const int tables = argc > 3 ? atoi(argv[3]) : 0;
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "Cannot load %s: %s\n", argv[1], dlerror());
        return 1;
    }
    ListLibraries(library);
    ListMovements(library, libName, tables);
    PickAndShow(library, libName, tables);
    dlclose(library);
    return 0;
}
