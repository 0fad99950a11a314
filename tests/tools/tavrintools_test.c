/*
 * Loads the movement tools library as a scoring program would (dlopen, C calls, 32-bit integer
 * slots) and calls every export, each integer also with garbage in the bits above the ones that
 * count. Arguments: the library, and a data folder holding the libraries Alpha and Beta.
 */

#include "companioncheck.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* Every export answers kSuccess (-1) or kFailure (0) as a 32-bit value. Every text output is given
   a buffer of kBufferSize bytes. */
enum { kSuccess = -1, kFailure = 0, kBufferSize = 1024 };

/* Every integer argument is declared int32_t, the width of its slot, even where only 16 or 8 bits
   of it count. The int16_t pointers are outputs, or inputs where they are const. */
typedef int32_t (*TextFunction)(char *);
typedef int32_t (*PlainFunction)(void);
typedef int32_t (*IndexFunction)(int16_t *, const char *);
typedef int32_t (*TitleFunction)(int32_t, int32_t, char *);
typedef int32_t (*NameFunction)(int32_t, char *);
typedef int32_t (*LoadFunction)(int32_t);
typedef int32_t (*ExportFunction)(int32_t, int32_t, const char *, const char *);
typedef int32_t (*PickFunction)(int32_t, int32_t, int32_t, int32_t, int32_t, int16_t *, int16_t *, char *);
typedef int32_t (*DisplayFunction)(int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *,
                                   const int16_t *, char *, char *, char *);
typedef int32_t (*DetailsFunction)(int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *, int16_t *,
                                   int16_t *, const int16_t *, char *, char *, char *, char *, char *, char *,
                                   const char *);
typedef int32_t (*NextMvtFunction)(int16_t *);
typedef int32_t (*FirstMvtFunction)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int16_t *,
                                    const char *, const char *);

/* Load fills these pointers, and every check reaches the library only through them. */
static struct {
    TextFunction GetNextMvtName;
    TextFunction GetFirstMvtName;
    IndexFunction GetMovementIndex;
    TitleFunction GetMovementTitle;
    NameFunction GetMovementName;
    PlainFunction UnLoadMovementText;
    LoadFunction LoadMovementText;
    PlainFunction GetLibClose;
    TextFunction GetNexttLib;
    TextFunction GetFirstLib;
    ExportFunction ExportMovement;
    PickFunction PickMovement;
    DisplayFunction GetDisplay;
    DetailsFunction GetDetails;
    PlainFunction GetMvtClose;
    NextMvtFunction GetNextMvt;
    FirstMvtFunction GetFirstMvt;
} tools;

/* The upper halves a careless caller may leave in a 16-bit argument's slot, and the upper
 * three quarters for an 8-bit one. */
static const uint32_t kHigh16[] = {0x00000000u, 0x00010000u, 0x7fff0000u, 0xdead0000u, 0xffff0000u};
static const uint32_t kHigh8[] = {0x00000000u, 0x00000100u, 0x12345600u, 0xffffff00u};
/* The counts come from the array sizes, and the Slot helpers take the variant modulo them, so any
   variant number picks a valid entry. */
enum { kHigh16Count = sizeof kHigh16 / sizeof kHigh16[0], kHigh8Count = sizeof kHigh8 / sizeof kHigh8[0] };

/* Keeps value's low 16 bits and puts the variant's garbage above them; for example, Slot16(21, 1)
   is 0x00010000 | 0x15 = 0x00010015, so a negative value keeps only its 16-bit pattern. */
static int32_t Slot16(int value, int variant)
{
    return (int32_t)(kHigh16[variant % kHigh16Count] | ((uint32_t)value & 0xffffu));
}

/* Like Slot16 with 8 bits; for example, Slot8(21, 2) is 0x12345600 | 0x15 = 0x12345615. */
static int32_t Slot8(int value, int variant)
{
    return (int32_t)(kHigh8[variant % kHigh8Count] | ((uint32_t)value & 0xffu));
}

/* Returns NULL only when the library cannot be opened; otherwise each export is resolved into
   tools. */
static void *Load(const char *path)
{
    void *library = OpenLibrary(path);
    if (!library)
        return NULL;
    RESOLVE(tools, library, GetNextMvtName);
    RESOLVE(tools, library, GetFirstMvtName);
    RESOLVE(tools, library, GetMovementIndex);
    RESOLVE(tools, library, GetMovementTitle);
    RESOLVE(tools, library, GetMovementName);
    RESOLVE(tools, library, UnLoadMovementText);
    RESOLVE(tools, library, LoadMovementText);
    RESOLVE(tools, library, GetLibClose);
    RESOLVE(tools, library, GetNexttLib);
    RESOLVE(tools, library, GetFirstLib);
    RESOLVE(tools, library, ExportMovement);
    RESOLVE(tools, library, PickMovement);
    RESOLVE(tools, library, GetDisplay);
    RESOLVE(tools, library, GetDetails);
    RESOLVE(tools, library, GetMvtClose);
    RESOLVE(tools, library, GetNextMvt);
    RESOLVE(tools, library, GetFirstMvt);
    /* The library's own functions stay inside it. */
    CHECK(dlsym(library, "_ZN6tavrin11GetFirstLibEPc") == NULL);
    CHECK(dlsym(library, "_ZN6tavrin17FinderParametersEv") == NULL);
    return library;
}

/* The data folder gives Alpha, then Beta. Past the end, GetNexttLib fails and leaves the buffer as
   it was, and after GetLibClose it still fails. */
static void CheckLibraries(void)
{
    char name[kBufferSize];
    CHECK(tools.GetFirstLib(name) == kSuccess);
    CHECK_TEXT(name, "Alpha");
    CHECK(tools.GetNexttLib(name) == kSuccess);
    CHECK_TEXT(name, "Beta");
    strcpy(name, "untouched");
    CHECK(tools.GetNexttLib(name) == kFailure);
    CHECK_TEXT(name, "untouched");
    CHECK(tools.GetLibClose() == kSuccess);
    CHECK(tools.GetNexttLib(name) == kFailure);
}

/* Every garbage variant must give the same answers as a clean call. With list 0 loaded,
   GetMovementIndex finds "mitchell" in lower case at 20, and GetMovementName takes that index plus
   one; 0 fails, so names count from 1. After UnLoadMovementText, GetNextMvtName fails. */
static void CheckTypeNames(void)
{
    char name[kBufferSize];
    int16_t index = 0;
    for (int variant = 0; variant < kHigh16Count; ++variant) {
        CHECK(tools.LoadMovementText(Slot16(0, variant)) == kSuccess);
        CHECK(tools.GetFirstMvtName(name) == kSuccess);
        CHECK_TEXT(name, "\xbe Howell");
        CHECK(tools.GetNextMvtName(name) == kSuccess);
        CHECK(tools.GetMovementIndex(&index, "mitchell") == kSuccess);
        CHECK(index == 20);
        CHECK(tools.GetMovementName(Slot16(index + 1, variant), name) == kSuccess);
        CHECK_TEXT(name, "Mitchell");
        CHECK(tools.GetMovementName(Slot16(0, variant), name) == kFailure);
        CHECK(tools.UnLoadMovementText() == kSuccess);
        CHECK(tools.GetNextMvtName(name) == kFailure);

        /* List numbers 2 and -1 are refused while 1 loads. Under list 1 "Mitchell" is not found,
           and the index is set to -1. */
        CHECK(tools.LoadMovementText(Slot16(2, variant)) == kFailure);
        CHECK(tools.LoadMovementText(Slot16(-1, variant)) == kFailure);
        CHECK(tools.LoadMovementText(Slot16(1, variant)) == kSuccess);
        CHECK(tools.GetMovementIndex(&index, "Mitchell") == kFailure);
        CHECK(index == -1);
        CHECK(tools.GetMovementTitle(Slot16(1, variant), Slot16(31, variant), name) == kSuccess);
        CHECK_TEXT(name, "Mitchell type");
        CHECK(tools.GetFirstMvtName(name) == kFailure); /* the title call unloads the list */
    }
}

/* Before any GetFirstMvt, both next and close fail and fileNo keeps -5. The loop runs 5 × 4 = 20
   variants; because 5 and 4 share no factor, variant % 5 and variant % 4 together reach all 20
   pairs of 16-bit and 8-bit garbage. */
static void CheckEnumeration(void)
{
    int16_t fileNo = -5;
    CHECK(tools.GetNextMvt(&fileNo) == kFailure);
    CHECK(tools.GetMvtClose() == kFailure);
    CHECK(fileNo == -5);
    for (int variant = 0; variant < kHigh16Count * kHigh8Count; ++variant) {
        fileNo = -5;
        /* These arguments with "Any" and library "Alpha" find file 1, a 3-table Mitchell.
           GetNextMvt then fails and leaves fileNo at 1, and a second close fails because nothing
           is open. */
        CHECK(tools.GetFirstMvt(Slot8(0, variant), Slot16(0, variant), Slot16(0, variant), Slot16(0, variant),
                                Slot16(0, variant), Slot8(4, variant), Slot8(21, variant), &fileNo, "Any",
                                "Alpha") == kSuccess);
        CHECK(fileNo == 1);

        int16_t tables = 0, rounds = 0, winners = 0, players = 0, balance = 0, brdSets = 0, type = 0;
        char name[kBufferSize], reference[kBufferSize], page[kBufferSize];
        CHECK(tools.GetDisplay(&tables, &rounds, &winners, &players, &balance, &brdSets, &type, &fileNo, name,
                               reference, page) == kSuccess);
        CHECK(tables == 3 && rounds == 3 && players == 6 && winners == 2 && type == 21 && brdSets == 3);
        CHECK(strstr(name, "3 table Mitchell") != NULL);
        CHECK_TEXT(reference, "Generic");
        CHECK(tools.GetNextMvt(&fileNo) == kFailure);
        CHECK(fileNo == 1);
        CHECK(tools.GetMvtClose() == kSuccess);
        CHECK(tools.GetMvtClose() == kFailure);

        /* Individuals with one winner; a second GetFirstMvt closes the first enumeration itself. */
        CHECK(tools.GetFirstMvt(Slot8(1, variant), Slot16(2, variant), Slot16(0, variant), Slot16(7, variant),
                                Slot16(1, variant), Slot8(4, variant), Slot8(0, variant), &fileNo, "",
                                "Alpha") == kSuccess);
        CHECK(fileNo == 2);
        CHECK(tools.GetFirstMvt(Slot8(0, variant), Slot16(0, variant), Slot16(0, variant), Slot16(0, variant),
                                Slot16(0, variant), Slot8(4, variant), Slot8(0, variant), &fileNo, "Any",
                                "Beta") == kSuccess);
        CHECK(tools.GetMvtClose() == kSuccess);
    }
    /* A library name that goes up through ".." is refused, even with clean slots. */
    CHECK(tools.GetFirstMvt(0, 0, 0, 0, 0, 4, 0, &fileNo, "Any", "../Alpha") == kFailure);
}

/* The const input selects file 2 of Alpha, the 2-table individual with mc 1. File 9 does not
   exist, so that call fails and leaves name untouched. */
static void CheckDetails(void)
{
    int16_t tables = 0, rounds = 0, winners = 0, brdPerSet = 0, players = 0, brdSets = 0, balance = 0, mc = 0;
    char name[kBufferSize], type[kBufferSize], description[kBufferSize], reference[kBufferSize],
        page[kBufferSize], mii[kBufferSize];
    const int16_t individual = 2;
    CHECK(tools.GetDetails(&tables, &rounds, &winners, &brdPerSet, &players, &brdSets, &balance, &mc, &individual,
                           name, type, description, reference, page, mii, "Alpha") == kSuccess);
    CHECK(mc == 1 && tables == 2 && rounds == 7 && players == 8 && winners == 1 && brdPerSet == 3);
    CHECK_TEXT(type, "Howell type");
    CHECK_TEXT(mii, "0.9428");
    CHECK(strstr(name, "2 table individual") != NULL);
    const int16_t missing = 9;
    strcpy(name, "untouched");
    CHECK(tools.GetDetails(&tables, &rounds, &winners, &brdPerSet, &players, &brdSets, &balance, &mc, &missing,
                           name, type, description, reference, page, mii, "Alpha") == kFailure);
    CHECK_TEXT(name, "untouched");
}

/* Every variant of the slots gives the clean call's answer, and a written export is whole. */
static void CheckExport(const char *folder)
{
    /* Each variant writes its own file. Variant 0 has no garbage and sets the expected result and
       size, and every later variant must match both. A success must leave a non-empty file and a
       failure no file, where FileSize gives -1. */
    char target[4096];
    int32_t cleanResult = 0;
    long cleanSize = -1;
    for (int variant = 0; variant < kHigh16Count; ++variant) {
        snprintf(target, sizeof target, "%s/export%d.txt", folder, variant);
        const int32_t result = tools.ExportMovement(Slot16(0, variant), Slot16(1, variant), "Beta", target);
        const long size = FileSize(target);
        CHECK(result == kSuccess || result == kFailure);
        CHECK(result == kSuccess ? size > 0 : size == -1);
        if (variant == 0) {
            cleanResult = result;
            cleanSize = size;
        }
        CHECK(result == cleanResult && size == cleanSize);
        /* Removing the file means a later failure cannot be hidden by a file that was left behind. */
        unlink(target);
    }
    snprintf(target, sizeof target, "%s/missing.txt", folder);
    /* Export number 7, and a library name with "..", both fail and write nothing at the target. */
    CHECK(tools.ExportMovement(0, 7, "Beta", target) == kFailure);
    CHECK(tools.ExportMovement(0, 1, "../Beta", target) == kFailure);
    CHECK(FileSize(target) == -1);
}

static void CheckPickMovement(void)
{
#ifdef TAVRIN_SCRIPTED_FINDER
    /* Built only with TAVRIN_SCRIPTED_FINDER. The environment script drives the finder: it chooses
       all libraries, sorts by tables, sets 5 boards per set, picks row 2 and clicks Button3, so
       the outputs become Beta, 1 and 5. */
    for (int variant = 0; variant < kHigh16Count; ++variant) {
        char library[kBufferSize] = "Alpha";
        int16_t fileNo = -3;
        int16_t brdPerSet = 3;
        /* All libraries by tables: Alpha's 3-table Mitchell, then Beta's 4-table Howell. */
        setenv("TAVRIN_TOOLS_FINDER_SCRIPT", "cbAllLibs=1;action=sortTables;nfBrdsPerSet=5;row=2;click=Button3", 1);
        CHECK(tools.PickMovement(Slot16(3, variant), Slot16(0, variant), Slot16(0, variant), Slot16(0, variant),
                                 Slot16(0, variant), &fileNo, &brdPerSet, library) == kSuccess);
        CHECK_TEXT(library, "Beta");
        CHECK(fileNo == 1);
        CHECK(brdPerSet == 5);

        /* With a script that clicks Button2, the call fails and every output keeps the value from
           the previous call. */
        setenv("TAVRIN_TOOLS_FINDER_SCRIPT", "click=Button2", 1);
        CHECK(tools.PickMovement(Slot16(1, variant), Slot16(31, variant), Slot16(0, variant), Slot16(0, variant),
                                 Slot16(0, variant), &fileNo, &brdPerSet, library) == kFailure);
        CHECK_TEXT(library, "Beta");
        CHECK(fileNo == 1 && brdPerSet == 5);
    }
#endif
    char library[kBufferSize] = "Alpha";
    int16_t brdPerSet = 0;
    /* A null fileNo is refused while the normal platform is still set. */
    CHECK(tools.PickMovement(3, 0, 0, 0, 0, NULL, &brdPerSet, library) == kFailure);

    /* Null outputs are refused before a Qt application starts: one that cannot start ends its caller. */
    setenv("QT_QPA_PLATFORM", "nonesuch", 1);
    /* untouched, passed as fileNo in two calls, shows that no output is written when another one
       is null. */
    int16_t untouched = -3;
    CHECK(tools.PickMovement(3, 0, 0, 0, 0, NULL, &brdPerSet, library) == kFailure);
    CHECK(tools.PickMovement(3, 0, 0, 0, 0, &untouched, NULL, library) == kFailure);
    CHECK(tools.PickMovement(3, 0, 0, 0, 0, &untouched, &brdPerSet, NULL) == kFailure);
    CHECK(untouched == -3);

    /* With no display to show the finder on, the call fails instead of ending the program. */
    setenv("TAVRIN_TOOLS_FINDER_SCRIPT", "row=1;click=Button3", 1);
    /* With no platform override and neither display variable set, the finder has nowhere to show,
       so even a script that would pick row 1 gives kFailure and fileNo stays at -3. */
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    int16_t fileNo = -3;
    CHECK(tools.PickMovement(3, 0, 0, 0, 0, &fileNo, &brdPerSet, library) == kFailure);
    CHECK(fileNo == -3);
    unsetenv("TAVRIN_TOOLS_FINDER_SCRIPT");
}

/* Exits with 2 on a wrong argument count and with 1 if the scratch folder or the library cannot be
   set up. The checks run in a fixed order, and CheckEnumeration expects no enumeration to be open
   when it starts. Finish gets the scratch path so that CheckExport's files are under it. */
int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIBRARY DATA-FOLDER\n", argv[0]);
        return 2;
    }
    char scratch[] = "/tmp/tavrintools-XXXXXX";
    if (!SetUpScratch(scratch, argv[2]))
        return 1;
    void *library = Load(argv[1]);
    if (!library)
        return 1;

    CheckLibraries();
    CheckTypeNames();
    CheckEnumeration();
    CheckDetails();
    CheckExport(scratch);
    CheckPickMovement();
    /* The library must unload cleanly after every export has been called. */
    CHECK(dlclose(library) == 0);
    return Finish(scratch, "every export answered as expected");
}
