/*
 * Loads the movement object library as a scoring program would (dlopen, the factory, calls
 * through the interface's table) and checks its contract: registration, reference counts and
 * unloading, the three methods' results and outputs, and strings cut at 1,023 characters.
 * Then runs the example program, which finds the library through the registry file.
 * Arguments: the library, a data folder holding the libraries Alpha and Beta, the example.
 */

#include "companioncheck.h"
#include "widestringcheck.h"

#include "comobj/tavrincomobj.h"

#include <dlfcn.h>
#include <unistd.h>

/* Holds the library's entry points, filled by Load through RESOLVE. Every check calls the library
   through these pointers, so they are valid only between Load and the dlclose near the end of
   main. */
static struct {
    HRESULT (*DllGetClassObject)(const TavrinGuid *, const TavrinGuid *, void **);
    HRESULT (*DllCanUnloadNow)(void);
    HRESULT (*DllRegisterServer)(void);
    HRESULT (*DllUnregisterServer)(void);
    BSTR (*SysAllocStringLen)(const uint16_t *, uint32_t);
    BSTR (*SysAllocString)(const uint16_t *);
    void (*SysFreeString)(BSTR);
    uint32_t (*SysStringLen)(BSTR);
} com;

/* A GUID the library does not serve. It draws the class-not-available and no-interface answers in
   CheckLifetime. */
static const TavrinGuid kForeignGuid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

/* The library is opened local to this process. RESOLVE returns NULL from Load at the first missing
   export, so a non-null result means all eight pointers in com are set. */
static void *Load(const char *path)
{
    void *library = OpenLibrary(path);
    if (!library)
        return NULL;
    RESOLVE(com, library, DllGetClassObject);
    RESOLVE(com, library, DllCanUnloadNow);
    RESOLVE(com, library, DllRegisterServer);
    RESOLVE(com, library, DllUnregisterServer);
    RESOLVE(com, library, SysAllocStringLen);
    RESOLVE(com, library, SysAllocString);
    RESOLVE(com, library, SysFreeString);
    RESOLVE(com, library, SysStringLen);
    /* The shared routines stay inside the library. */
    CHECK(dlsym(library, "PickMovement") == NULL);
    CHECK(dlsym(library, "_ZN6tavrin10GetDetailsEPsS0_S0_S0_S0_S0_S0_S0_PKsPcS3_S3_S3_S3_S3_PKc") == NULL);
    return library;
}

/* The string comes from the library's own allocator, so each caller releases it with
   com.SysFreeString. */
static BSTR Wide(const char *text)
{
    return WideFromText(com.SysAllocStringLen, text);
}

static const char *Narrow(BSTR text)
{
    return TextOfWide(com.SysStringLen, text);
}

/* Returns the file's text, cut at 65,535 bytes and ended with a zero, or NULL when the file cannot
   be opened. All calls share one static buffer, so each call overwrites the text of the previous
   one. */
static char *ReadAll(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return NULL;
    static char content[65536];
    const size_t size = fread(content, 1, sizeof content - 1, file);
    content[size] = '\0';
    fclose(file);
    return content;
}

/* Counts matches, overlapping ones included, because the search resumes one character past each
   match: "aaa" holds "aa" twice. A NULL text counts as 0, so ReadAll's result can be passed in
   unchecked. */
static int CountOf(const char *text, const char *part)
{
    int count = 0;
    for (const char *found = text ? strstr(text, part) : NULL; found; found = strstr(found + 1, part))
        ++count;
    return count;
}

/* Checks the library's length-prefixed strings. A 32-bit byte count sits just before the
   characters and a zero follows them. NULL in gives NULL out or a length of 0, and a length too
   large to count in bytes is refused. */
static void CheckWideStrings(void)
{
    static const uint16_t kText[] = {'T', 0xe9, 'a', 0};
    BSTR text = com.SysAllocString(kText);
    CHECK(com.SysStringLen(text) == 3 && text[1] == 0xe9 && text[3] == 0);
    /* Three characters of two bytes each make 6. */
    CHECK(((const uint32_t *)text)[-1] == 6); /* the byte count before the text */
    com.SysFreeString(text);
    CHECK(com.SysAllocString(NULL) == NULL);
    CHECK(com.SysStringLen(NULL) == 0);
    com.SysFreeString(NULL);
    BSTR zeros = com.SysAllocStringLen(NULL, 2);
    CHECK(com.SysStringLen(zeros) == 2 && zeros[0] == 0 && zeros[1] == 0 && zeros[2] == 0);
    com.SysFreeString(zeros);
    /* Twice 0xfffffff0 bytes does not fit in the 32-bit byte count, so the allocation must answer
       NULL. */
    CHECK(com.SysAllocStringLen(NULL, 0xfffffff0u) == NULL);
}

/* Registration writes the class, its library, the threading model and the type library, keeps
 * the sections of other servers, and unregistration removes only its own. */
static void CheckRegistration(const char *configFolder, const char *libraryPath)
{
    char registry[4096];
    /* The Brellwick folder was made by UseDataFolder in main, which also points XDG_CONFIG_HOME at
       configFolder. The file is seeded with another server's section, which every later step must
       keep. */
    snprintf(registry, sizeof registry, "%s/Brellwick/Classes.conf", configFolder);
    FILE *file = fopen(registry, "w");
    fputs("[CLSID\\{00000000-0000-0000-0000-000000000001}]\nInprocServer32=/elsewhere/other.so\n", file);
    fclose(file);

    char expected[8192];
    /* The expected entries hold the library's absolute resolved path, not the path given on the
       command line. */
    char *resolved = realpath(libraryPath, NULL);
    snprintf(expected, sizeof expected,
             "[CLSID\\{95FB6879-FAED-4AD0-B6DC-48413F63251E}]\n@=Tavrin Object\nInprocServer32=%s\n"
             "ThreadingModel=Apartment\nTypeLib={44FC864C-FEA3-48B6-B9C3-20C3AFA66038}\n"
             "[TypeLib\\{44FC864C-FEA3-48B6-B9C3-20C3AFA66038}]\n@=Project1 Library\nVersion=1.0\nPath=%s\n",
             resolved, resolved);
    free(resolved);
    /* Registering a second time must still leave a single copy of the class next to the foreign
       section. */
    for (int twice = 0; twice < 2; ++twice) {
        CHECK(com.DllRegisterServer() == TAVRIN_S_OK);
        const char *content = ReadAll(registry);
        CHECK(content && strstr(content, expected) != NULL);
        CHECK(content && strstr(content, "InprocServer32=/elsewhere/other.so\n") != NULL);
        CHECK(CountOf(content, "95FB6879") == 1); /* registered once */
    }
    CHECK(com.DllUnregisterServer() == TAVRIN_S_OK);
    const char *content = ReadAll(registry);
    CHECK(content && strstr(content, "95FB6879") == NULL && strstr(content, "44FC864C") == NULL);
    CHECK(content && strstr(content, "/elsewhere/other.so") != NULL);
    /* Unregistering when nothing is registered still succeeds. */
    CHECK(com.DllUnregisterServer() == TAVRIN_S_OK);
    /* The library is left registered, so CheckExample can find it through the registry file. */
    CHECK(com.DllRegisterServer() == TAVRIN_S_OK);
}

/* Gets the factory, creates one object with a single reference, then releases the factory. Release
   answering 0 means no other reference to the factory remained. Returns NULL when no factory comes
   back. */
static ITavrin *CreateTavrin(void)
{
    IClassFactory *factory = NULL;
    ITavrin *tavrin = NULL;
    CHECK(com.DllGetClassObject(&CLSID_Tavrin, &IID_IClassFactory, (void **)&factory) == TAVRIN_S_OK);
    if (!factory)
        return NULL;
    CHECK(factory->lpVtbl->CreateInstance(factory, NULL, &IID_ITavrin, (void **)&tavrin) == TAVRIN_S_OK);
    CHECK(factory->lpVtbl->Release(factory) == 0);
    return tavrin;
}

/* The object lives until its last reference goes, and the library may be unloaded only when no
 * object, factory or lock remains. */
static void CheckLifetime(void)
{
    /* The pointer starts non-null, so the check can see the failed call clear it to NULL. */
    void *object = (void *)&object;
    CHECK(com.DllGetClassObject(&kForeignGuid, &IID_IClassFactory, &object) == TAVRIN_CLASS_E_CLASSNOTAVAILABLE);
    CHECK(object == NULL);
    /* Asking the class object directly for ITavrin is refused, and a NULL out pointer gives
       E_POINTER. */
    CHECK(com.DllGetClassObject(&CLSID_Tavrin, &IID_ITavrin, &object) == TAVRIN_E_NOINTERFACE);
    CHECK(com.DllGetClassObject(&CLSID_Tavrin, &IID_IClassFactory, NULL) == TAVRIN_E_POINTER);
    /* Nothing has been created yet, so the library may be unloaded. */
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_OK);

    IClassFactory *factory = NULL;
    CHECK(com.DllGetClassObject(&CLSID_Tavrin, &IID_IUnknown, (void **)&factory) == TAVRIN_S_OK);
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_FALSE);
    /* Passing the factory as the outer object asks for aggregation. The factory must refuse it and
       clear the out pointer. */
    void *aggregated = (void *)&aggregated;
    CHECK(factory->lpVtbl->CreateInstance(factory, factory, &IID_ITavrin, &aggregated) ==
          TAVRIN_CLASS_E_NOAGGREGATION);
    CHECK(aggregated == NULL);
    CHECK(factory->lpVtbl->CreateInstance(factory, NULL, &kForeignGuid, &aggregated) == TAVRIN_E_NOINTERFACE);
    /* The lock keeps the library loaded even after the factory holding it is released. */
    CHECK(factory->lpVtbl->LockServer(factory, 1) == TAVRIN_S_OK);
    CHECK(factory->lpVtbl->Release(factory) == 0);
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_FALSE); /* locked */

    ITavrin *tavrin = CreateTavrin();
    if (!tavrin)
        return;
    ITavrin *same = NULL;
    CHECK(tavrin->lpVtbl->QueryInterface(tavrin, &IID_IUnknown, (void **)&same) == TAVRIN_S_OK && same == tavrin);
    CHECK(tavrin->lpVtbl->QueryInterface(tavrin, &IID_IClassFactory, (void **)&same) == TAVRIN_E_NOINTERFACE);
    CHECK(same == NULL);
    /* CreateTavrin gave one reference and the QueryInterface above added another, making 2. AddRef
       therefore answers 3, and three Releases bring the count to 0. */
    CHECK(tavrin->lpVtbl->AddRef(tavrin) == 3);
    CHECK(tavrin->lpVtbl->Release(tavrin) == 2);
    CHECK(tavrin->lpVtbl->Release(tavrin) == 1);
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_FALSE);
    CHECK(tavrin->lpVtbl->Release(tavrin) == 0);
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_FALSE); /* still locked */

    /* A new factory undoes the earlier lock; only after that may the library be unloaded. */
    CHECK(com.DllGetClassObject(&CLSID_Tavrin, &IID_IClassFactory, (void **)&factory) == TAVRIN_S_OK);
    CHECK(factory->lpVtbl->LockServer(factory, 0) == TAVRIN_S_OK);
    CHECK(factory->lpVtbl->Release(factory) == 0);
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_OK);
}

static void CheckProperties(ITavrin *tavrin)
{
    /* Each number starts at -9, so an output the call leaves alone shows up. The call answers -1
       when it found the movement and 0 otherwise. */
    int16_t tables = -9, rounds = -9, winners = -9, brdPerSet = -9, players = -9, brdSets = -9, balance = -9,
            movementClass = -9;
    BSTR strings[6];
    BSTR alpha = Wide("Alpha");
    /* The number has bits set above its low 16. The call must still find an Alpha movement and
       fill every output. */
    CHECK(tavrin->lpVtbl->MovementProperties(tavrin, 0x7fff0002, alpha, &tables, &rounds, &winners, &brdPerSet,
                                             &players, &brdSets, &balance, &movementClass, &strings[0], &strings[1],
                                             &strings[2], &strings[3], &strings[4], &strings[5]) == -1);
    CHECK(movementClass == 1 && tables == 2 && rounds == 7 && players == 8 && winners == 1 && brdPerSet == 3);
    CHECK(strstr(Narrow(strings[0]), "2 table individual") != NULL);
    CHECK_TEXT(Narrow(strings[1]), "Howell type");
    CHECK_TEXT(Narrow(strings[5]), "0.9428");
    for (int i = 0; i < 6; ++i)
        com.SysFreeString(strings[i]);

    /* A number without a movement file: 0, every string empty, the numbers as they were. */
    for (int i = 0; i < 6; ++i)
        strings[i] = (BSTR)&tables; /* whatever an [out] string held on entry is not read */
    /* Reset so the check below proves the failed call left tables untouched. */
    tables = -9;
    CHECK(tavrin->lpVtbl->MovementProperties(tavrin, 9, alpha, &tables, &rounds, &winners, &brdPerSet, &players,
                                             &brdSets, &balance, &movementClass, &strings[0], &strings[1],
                                             &strings[2], &strings[3], &strings[4], &strings[5]) == 0);
    for (int i = 0; i < 6; ++i)
        CHECK(strings[i] == NULL);
    CHECK(tables == -9);

    /* An empty library name is "standard": here a copy of Beta, whose movement 1 has 4 tables. */
    CHECK(tavrin->lpVtbl->MovementProperties(tavrin, 1, NULL, &tables, &rounds, &winners, &brdPerSet, &players,
                                             &brdSets, &balance, &movementClass, &strings[0], &strings[1],
                                             &strings[2], &strings[3], &strings[4], &strings[5]) == -1);
    CHECK(tables == 4);
    for (int i = 0; i < 6; ++i)
        com.SysFreeString(strings[i]);

    /* A NULL number pointer, or a NULL string pointer, makes the call answer 0. */
    CHECK(tavrin->lpVtbl->MovementProperties(tavrin, 2, alpha, &tables, NULL, &winners, &brdPerSet, &players,
                                             &brdSets, &balance, &movementClass, &strings[0], &strings[1],
                                             &strings[2], &strings[3], &strings[4], &strings[5]) == 0);
    CHECK(tavrin->lpVtbl->MovementProperties(tavrin, 2, alpha, &tables, &rounds, &winners, &brdPerSet, &players,
                                             &brdSets, &balance, &movementClass, &strings[0], &strings[1],
                                             &strings[2], &strings[3], &strings[4], NULL) == 0);
    com.SysFreeString(alpha);
}

/* A path of exactly `length` characters under `folder`, its folders made: the name a longer
 * string is cut to. */
static int LongPath(const char *folder, size_t length, char *path)
{
    strcpy(path, folder);
    /* Adds folders of 150 'd' characters while more than 200 characters remain, so the last name
       stays under 200. With the 24-character scratch path, six folders bring the length to 930. A
       slash and 92 'f' characters then reach 1023. */
    while (strlen(path) + 200 < length) {
        strcat(path, "/");
        const size_t start = strlen(path);
        memset(path + start, 'd', 150);
        path[start + 150] = '\0';
        if (mkdir(path, 0700) != 0)
            return 0;
    }
    strcat(path, "/");
    const size_t start = strlen(path);
    /* The folder must be shorter than length minus one, or this count wraps around. */
    memset(path + start, 'f', length - start);
    path[length] = '\0';
    return 1;
}

/* SaveToText answers -1 when it wrote the movement, and 0 when the number has no file or the file
   name is NULL. Each written file is removed so that the next size check starts from an absent
   file. */
static void CheckSaveToText(ITavrin *tavrin, const char *scratch)
{
    char target[8192];
    snprintf(target, sizeof target, "%s/alpha1.txt", scratch);
    BSTR file = Wide(target);
    BSTR alpha = Wide("Alpha");
    CHECK(tavrin->lpVtbl->SaveToText(tavrin, 0xdead0000, 0xffff0001, alpha, file) == -1);
    CHECK(FileSize(target) > 0);
    unlink(target);
    /* A NULL library name reads the "standard" copy of Beta that main made. */
    CHECK(tavrin->lpVtbl->SaveToText(tavrin, 0, 1, NULL, file) == -1); /* "standard" */
    CHECK(FileSize(target) > 0);
    unlink(target);
    CHECK(tavrin->lpVtbl->SaveToText(tavrin, 0, 9, alpha, file) == 0);
    CHECK(tavrin->lpVtbl->SaveToText(tavrin, 0, 1, alpha, NULL) == 0);
    /* The unlink above removed the earlier file, and the NULL name wrote nothing, so the file is
       still absent. */
    CHECK(FileSize(target) == -1);
    com.SysFreeString(file);

    /* Over 1,023 characters, a file name is cut to its first 1,023. */
    char cut[4096];
    if (LongPath(scratch, 1023, cut)) {
        /* The full name goes past the cut. The file must appear under its first 1,023 characters,
           which are exactly cut, and never under the full name. */
        snprintf(target, sizeof target, "%s-beyond-the-cut.txt", cut);
        file = Wide(target);
        CHECK(tavrin->lpVtbl->SaveToText(tavrin, 0, 1, alpha, file) == -1);
        CHECK(FileSize(cut) > 0);
        CHECK(FileSize(target) == -1);
        com.SysFreeString(file);
    } else {
        CHECK(!"cannot make the long path");
    }
    com.SysFreeString(alpha);
}

static void CheckSelectMovement(ITavrin *tavrin)
{
    int16_t fileNo = -3, brdPerSet = 3;
    BSTR untouched = NULL;
    /* With either out pointer NULL, the call answers 0 and leaves fileNo and brdPerSet as they
       were. */
    CHECK(tavrin->lpVtbl->selectMovement(tavrin, 0, 0, 0, 0, 0, NULL, &brdPerSet, &untouched) == 0);
    CHECK(tavrin->lpVtbl->selectMovement(tavrin, 0, 0, 0, 0, 0, &fileNo, &brdPerSet, NULL) == 0);
    CHECK(fileNo == -3 && brdPerSet == 3);
#ifdef TAVRIN_SCRIPTED_FINDER
    /* The library passed in is ignored: the finder starts where it would with none, in
     * "standard" (a copy of Beta), not in "Beta". */
    BSTR passed = Wide("Beta");
    BSTR libName = passed;
    /* The script chooses row 1, sets 4 boards per set and clicks Button3. The call then answers -1
       with movement 1 and 4 boards per set. */
    setenv("TAVRIN_TOOLS_FINDER_SCRIPT", "row=1;nfBrdsPerSet=4;click=Button3", 1);
    CHECK(tavrin->lpVtbl->selectMovement(tavrin, 0xabc00002, 0, 0, 0, 0, &fileNo, &brdPerSet, &libName) == -1);
    CHECK_TEXT(Narrow(libName), "standard");
    CHECK(fileNo == 1 && brdPerSet == 4);
    /* The test frees the string it passed in itself, after the call has put a new string in
       libName. */
    com.SysFreeString(passed);

    /* Cancelled: 0, and the numbers stay as they were. */
    BSTR before = libName;
    setenv("TAVRIN_TOOLS_FINDER_SCRIPT", "click=Button2", 1);
    /* The script clicks Button2, which cancels. libName comes back NULL, and the test frees the
       string it held before. */
    CHECK(tavrin->lpVtbl->selectMovement(tavrin, 2, 0, 0, 0, 0, &fileNo, &brdPerSet, &libName) == 0);
    CHECK(fileNo == 1 && brdPerSet == 4);
    CHECK(libName == NULL);
    com.SysFreeString(before);
    /* Unset so no later call follows this script. */
    unsetenv("TAVRIN_TOOLS_FINDER_SCRIPT");
#endif
}

/* The example finds the library registered above, picks Beta's movement 1 and writes it. */
static void CheckExample(const char *example, const char *scratch)
{
    char target[4096], command[8400];
    snprintf(target, sizeof target, "%s/example.txt", scratch);
    /* Runs the example with the target file and sends its output to example.log in the scratch
       folder. Each path is in single quotes so spaces in it cannot split the command. */
    snprintf(command, sizeof command, "'%s' '%s' > '%s/example.log'", example, target, scratch);
#ifdef TAVRIN_SCRIPTED_FINDER
    /* The script shows every library, sorts by tables, picks row 2 and clicks Button3. The log
       must then report Beta's movement 1 with 4 tables. */
    setenv("TAVRIN_TOOLS_FINDER_SCRIPT", "cbAllLibs=1;action=sortTables;row=2;click=Button3", 1);
    CHECK(system(command) == 0);
    CHECK(FileSize(target) > 0);
    /* The command buffer is reused to hold the log's path. */
    snprintf(command, sizeof command, "%s/example.log", scratch);
    const char *log = ReadAll(command);
    CHECK(log && strstr(log, "movement 1: 4 tables") && strstr(log, "library: Beta"));
    unsetenv("TAVRIN_TOOLS_FINDER_SCRIPT");
#else
    CHECK(system(command) == 0); /* offscreen without a script: the finder is cancelled */
#endif
}

int main(int argc, char **argv)
{
    /* Three arguments are needed. A usage error exits with 2; a failure to set up exits with 1. */
    if (argc != 4) {
        fprintf(stderr, "usage: %s LIBRARY DATA-FOLDER EXAMPLE\n", argv[0]);
        return 2;
    }
    char scratch[] = "/tmp/tavrincomobj-XXXXXX";
    if (!mkdtemp(scratch)) {
        fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    char command[8400];
    /* Copies the data folder into scratch, then copies Beta again under the name "standard", which
       is why an empty library name finds Beta's movements. */
    snprintf(command, sizeof command, "cp -r '%s' '%s/data' && cp -r '%s/data/libraries/Beta' '%s/data/libraries/standard'",
             argv[2], scratch, scratch, scratch);
    char data[4096];
    snprintf(data, sizeof data, "%s/data", scratch);
    /* UseDataFolder writes the settings under scratch and points XDG_CONFIG_HOME there, so the
       registry file written by CheckRegistration also lands in scratch. */
    if (system(command) != 0 || !UseDataFolder(scratch, data)) {
        fprintf(stderr, "cannot set up a settings folder\n");
        return 1;
    }
    /* Lets the finder open without a display. */
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    void *library = Load(argv[1]);
    if (!library)
        return 1;

    CheckWideStrings();
    CheckRegistration(scratch, argv[1]);
    CheckLifetime();
    /* A fresh object for the method checks, made after CheckLifetime has released everything it
       made. */
    ITavrin *tavrin = CreateTavrin();
    if (tavrin) {
        CheckProperties(tavrin);
        CheckSaveToText(tavrin, scratch);
        CheckSelectMovement(tavrin);
        CHECK(tavrin->lpVtbl->Release(tavrin) == 0);
    }
    /* Unloading is allowed only once this last object is gone. The library is closed before the
       example loads it again in a process of its own. */
    CHECK(com.DllCanUnloadNow() == TAVRIN_S_OK);
    CHECK(dlclose(library) == 0);
    CheckExample(argv[3], scratch);
    /* Removes the scratch folder and exits with 1 if any check failed. */
    return Finish(scratch, "the movement object answered as expected");
}
