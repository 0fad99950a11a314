/*
 * How a scoring program uses the movement object: find the library that serves the class in
 * the per-user registry file, create the object through its factory, let the user pick a
 * movement, read the movement's properties, write it as a text file, and release everything.
 *
 * Usage: tavrinobject OUTPUT-FILE
 * (register the library first: call its DllRegisterServer, as an installer would).
 */

#include "comobj/tavrincomobj.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* These types match the exports that main looks up by name with dlsym, and each call goes through
   them, so each must agree with the library's real signature. */
typedef HRESULT (*GetClassObjectFunction)(const TavrinGuid *, const TavrinGuid *, void **);
typedef HRESULT (*CanUnloadFunction)(void);
typedef BSTR (*AllocFunction)(const uint16_t *, uint32_t);
typedef void (*FreeFunction)(BSTR);
typedef uint32_t (*LengthFunction)(BSTR);

/* The value of `key` in the section `section` of the registry file, into `value`. */
static int RegistryValue(const char *section, const char *key, char *value, size_t size)
{
    /* XDG_CONFIG_HOME wins when it is set and non-empty. Otherwise the file is looked for under
       HOME/.config, and with neither variable the path becomes "/.config/Brellwick/Classes.conf". */
    const char *config = getenv("XDG_CONFIG_HOME");
    const char *home = getenv("HOME");
    char path[4096];
    if (config && *config)
        snprintf(path, sizeof path, "%s/Brellwick/Classes.conf", config);
    else
        snprintf(path, sizeof path, "%s/.config/Brellwick/Classes.conf", home ? home : "");
    FILE *file = fopen(path, "r");
    /* A missing or unreadable file gives the same answer as a missing key: not registered. */
    if (!file)
        return 0;
    char line[4096];
    int inSection = 0;
    int found = 0;
    const size_t keyLength = strlen(key);
    while (!found && fgets(line, sizeof line, file)) {
        /* The line is cut at its first CR or LF so that files with Windows line ends compare
           equal. A line longer than 4,095 bytes arrives in pieces, and each piece is tested as a
           line of its own. */
        line[strcspn(line, "\r\n")] = '\0';
        if (line[0] == '[') {
            /* A header matches only when it is exactly "[" + section + "]". For a 10-character
               section the line must be 12 characters long, so "[section]x" does not match. Any
               other header ends the section. */
            inSection = strlen(line) == strlen(section) + 2 && strncmp(line + 1, section, strlen(section)) == 0;
            continue;
        }
        /* The key must be followed directly by "=", so "InprocServer32=/lib/x.so" matches but
           "InprocServer32 = ..." and "InprocServer32x=..." do not. The value is the rest of the
           line, cut to fit size. */
        if (inSection && strncmp(line, key, keyLength) == 0 && line[keyLength] == '=') {
            snprintf(value, size, "%s", line + keyLength + 1);
            /* found stops the loop, so the first matching key in the section wins over any later
               duplicate. */
            found = 1;
        }
    }
    fclose(file);
    return found;
}

/* A wide string of the library's kind made from ASCII text. */
static BSTR Wide(AllocFunction allocate, const char *text)
{
    /* Each byte becomes one UTF-16 unit of the same value, and text longer than 1,023 bytes is cut
       at 1,023. */
    uint16_t characters[1024];
    size_t length = strlen(text);
    if (length > 1023)
        length = 1023;
    for (size_t i = 0; i < length; ++i)
        characters[i] = (unsigned char)text[i];
    /* The string comes from the library's own allocator so that the library's release function can
       free it. */
    return allocate(characters, (uint32_t)length);
}

static void PrintWide(const char *label, LengthFunction lengthOf, BSTR text)
{
    printf("%s: ", label);
    /* The length comes from the library, not from a terminator, and every unit above 127 prints as
       "?". */
    for (uint32_t i = 0; i < lengthOf(text); ++i)
        putchar(text[i] < 128 ? (int)text[i] : '?');
    putchar('\n');
}

int main(int argc, char **argv)
{
    /* The exit codes are 2 for wrong usage and 1 for any failure to find, load or create the
       object. They are 0 when the file was written or the user picked nothing. */
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUTPUT-FILE\n", argv[0]);
        return 2;
    }
    char libraryPath[4096];
    if (!RegistryValue("CLSID\\{95FB6879-FAED-4AD0-B6DC-48413F63251E}", "InprocServer32", libraryPath,
                       sizeof libraryPath)) {
        fprintf(stderr, "the movement object is not registered\n");
        return 1;
    }
    /* RTLD_NOW resolves every symbol at load time, so a broken library fails here rather than at
       its first call. RTLD_LOCAL keeps its symbols out of later lookups. */
    void *library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "cannot load %s: %s\n", libraryPath, dlerror());
        return 1;
    }
    GetClassObjectFunction getClassObject;
    CanUnloadFunction canUnloadNow;
    AllocFunction allocate;
    FreeFunction release;
    LengthFunction lengthOf;
    *(void **)&getClassObject = dlsym(library, "DllGetClassObject");
    *(void **)&canUnloadNow = dlsym(library, "DllCanUnloadNow");
    *(void **)&allocate = dlsym(library, "SysAllocStringLen");
    *(void **)&release = dlsym(library, "SysFreeString");
    *(void **)&lengthOf = dlsym(library, "SysStringLen");
    /* All five exports are required, and a library lacking any of them is refused before one is
       called. */
    if (!getClassObject || !canUnloadNow || !allocate || !release || !lengthOf) {
        fprintf(stderr, "%s is not the movement object's library\n", libraryPath);
        return 1;
    }

    IClassFactory *factory = NULL;
    ITavrin *tavrin = NULL;
    /* The factory is obtained first and then asked for an object with the ITavrin interface. Both
       calls must return TAVRIN_S_OK. */
    if (getClassObject(&CLSID_Tavrin, &IID_IClassFactory, (void **)&factory) != TAVRIN_S_OK ||
        factory->lpVtbl->CreateInstance(factory, NULL, &IID_ITavrin, (void **)&tavrin) != TAVRIN_S_OK) {
        fprintf(stderr, "cannot create the movement object\n");
        return 1;
    }
    /* The factory is needed only to create the object, so it is released right after. */
    factory->lpVtbl->Release(factory);

    /* status starts as failure and becomes 0 only when the user picks nothing or SaveToText
       succeeds. */
    int status = 1;
    int16_t fileNo = 0, brdPerSet = 0;
    BSTR libName = NULL;
    if (!tavrin->lpVtbl->selectMovement(tavrin, 0, 0, 0, 0, 0, &fileNo, &brdPerSet, &libName)) {
        printf("no movement picked\n");
        status = 0;
    } else {
        int16_t tables, rounds, winners, players, brdSets, balance, movementClass;
        BSTR name = NULL, type = NULL, description = NULL, reference = NULL, page = NULL, mii = NULL;
        /* brdPerSet is read again here and overwrites the value selectMovement returned. The
           returned texts belong to this caller, which releases them below. */
        if (tavrin->lpVtbl->MovementProperties(tavrin, fileNo, libName, &tables, &rounds, &winners, &brdPerSet,
                                               &players, &brdSets, &balance, &movementClass, &name, &type,
                                               &description, &reference, &page, &mii)) {
            printf("movement %d: %d tables, %d rounds, %d boards a round\n", fileNo, tables, rounds, brdPerSet);
            PrintWide("library", lengthOf, libName);
            PrintWide("name", lengthOf, name);
            PrintWide("MII", lengthOf, mii);
        }
        /* The output path reaches the library as one of its own strings, made byte by byte by
           Wide. */
        BSTR output = Wide(allocate, argv[1]);
        if (tavrin->lpVtbl->SaveToText(tavrin, 0, fileNo, libName, output)) {
            printf("written to %s\n", argv[1]);
            status = 0;
        }
        /* These strings are released whether or not MovementProperties or SaveToText succeeded. */
        release(output);
        release(name);
        release(type);
        release(description);
        release(reference);
        release(page);
        release(mii);
    }
    release(libName);
    /* The object is released before DllCanUnloadNow is asked, and the library is closed only when
       that call answers TAVRIN_S_OK. */
    tavrin->lpVtbl->Release(tavrin);
    if (canUnloadNow() == TAVRIN_S_OK)
        dlclose(library);
    return status;
}
