/*
 * Loads the movement button library as a host written for the automation contract would
 * (dlopen, the factory, members by DISPID) and checks its contract: properties as the type
 * library gives them, the click's events in order for a library-less machine, a cancel, a
 * failed export and a success, the three methods, and unloading once everything is released.
 * Arguments: the library, and a data folder holding the libraries Alpha and Beta.
 */

#include "companioncheck.h"
#include "widestringcheck.h"

#include "activex/xtavrin.h"

#include <unistd.h>

static struct {
    HRESULT (*DllGetClassObject)(const TavrinGuid *, const TavrinGuid *, void **);
    HRESULT (*DllCanUnloadNow)(void);
    HRESULT (*DllRegisterServer)(void);
    HRESULT (*DllUnregisterServer)(void);
    HRESULT (*TavrinButtonXInvoke)(ITavrinButtonX *, int32_t, uint16_t, TavrinVariant *, uint32_t, TavrinVariant *);
    BSTR (*SysAllocStringLen)(const uint16_t *, uint32_t);
    void (*SysFreeString)(BSTR);
    uint32_t (*SysStringLen)(BSTR);
} x;

static void *Load(const char *path)
{
    void *library = OpenLibrary(path);
    if (!library)
        return NULL;
    RESOLVE(x, library, DllGetClassObject);
    RESOLVE(x, library, DllCanUnloadNow);
    RESOLVE(x, library, DllRegisterServer);
    RESOLVE(x, library, DllUnregisterServer);
    RESOLVE(x, library, TavrinButtonXInvoke);
    RESOLVE(x, library, SysAllocStringLen);
    RESOLVE(x, library, SysFreeString);
    RESOLVE(x, library, SysStringLen);
    return library;
}

static ITavrinButtonX *control;

/* The events the sink saw, in order. */
static int32_t events[32];
static int eventCount;
/* The file name the host sets when it hears OnBeforeExport. */
static const char *exportTarget;

static BSTR Wide(const char *text)
{
    return WideFromText(x.SysAllocStringLen, text);
}

static const char *Narrow(BSTR text)
{
    return TextOfWide(x.SysStringLen, text);
}

static HRESULT Invoke(int32_t dispid, uint16_t flags, TavrinVariant *arguments, uint32_t count, TavrinVariant *result)
{
    return control->lpVtbl->Invoke(control, dispid, flags, arguments, count, result);
}

static int32_t GetNumber(int32_t dispid)
{
    TavrinVariant value = {0};
    CHECK(Invoke(dispid, TAVRIN_DISPATCH_PROPERTYGET, NULL, 0, &value) == TAVRIN_S_OK);
    return value.vt == TAVRIN_VT_I4 ? value.lVal : value.iVal;
}

static const char *GetText(int32_t dispid)
{
    TavrinVariant value = {0};
    CHECK(Invoke(dispid, TAVRIN_DISPATCH_PROPERTYGET, NULL, 0, &value) == TAVRIN_S_OK);
    CHECK(value.vt == TAVRIN_VT_BSTR);
    const char *text = Narrow(value.bstrVal);
    x.SysFreeString(value.bstrVal);
    return text;
}

static HRESULT PutNumber(int32_t dispid, uint16_t vt, int32_t number)
{
    TavrinVariant value = {0};
    value.vt = vt;
    if (vt == TAVRIN_VT_I4)
        value.lVal = number;
    else
        value.iVal = (int16_t)number;
    return Invoke(dispid, TAVRIN_DISPATCH_PROPERTYPUT, &value, 1, NULL);
}

static HRESULT PutText(int32_t dispid, const char *text)
{
    TavrinVariant value = {0};
    value.vt = TAVRIN_VT_BSTR;
    value.bstrVal = Wide(text);
    const HRESULT result = Invoke(dispid, TAVRIN_DISPATCH_PROPERTYPUT, &value, 1, NULL);
    x.SysFreeString(value.bstrVal);
    return result;
}

static void Sink(void *context, int32_t dispid, TavrinVariant *arguments, uint32_t count)
{
    CHECK(context == &events);
    CHECK(count == 0 && arguments == NULL);
    if (eventCount < 32)
        events[eventCount++] = dispid;
    if (dispid == DISPID_OnBeforeExport && exportTarget)
        CHECK(PutText(DISPID_filename, exportTarget) == TAVRIN_S_OK);
}

/* Clicks with `script` running the finder and checks the events it raised. */
static void CheckClick(const char *script, const int32_t *expected, int expectedCount, int line)
{
    if (script)
        setenv("TAVRIN_TOOLS_FINDER_SCRIPT", script, 1);
    eventCount = 0;
    CHECK(Invoke(DISPID_Click, TAVRIN_DISPATCH_METHOD, NULL, 0, NULL) == TAVRIN_S_OK);
    int same = eventCount == expectedCount;
    for (int i = 0; same && i < expectedCount; ++i)
        same = events[i] == expected[i];
    if (!same) {
        fprintf(stderr, "line %d: events", line);
        for (int i = 0; i < eventCount; ++i)
            fprintf(stderr, " %d", events[i]);
        fprintf(stderr, "\n");
        ++failures;
    }
    unsetenv("TAVRIN_TOOLS_FINDER_SCRIPT");
}

static void CheckProperties(void)
{
    CHECK_TEXT(GetText(DISPID_Caption), "Tavrin");
    CHECK(GetNumber(DISPID_Installed) == -1); /* the build tree's share/tavrin stands in */
    CHECK(GetNumber(DISPID_MovementClass) == mcPairs && GetNumber(DISPID_fileno) == 0);
    CHECK(GetNumber(DISPID_Enabled) == -1 && GetNumber(DISPID_Cancel) == 0 && GetNumber(DISPID_DragCursor) == -12);
    CHECK(GetNumber(DISPID_VisibleDockClientCount) == 0);

    /* I2 properties keep the low 16 bits of an I4; Booleans take any non-zero as true. */
    CHECK(PutNumber(DISPID_Players, TAVRIN_VT_I4, 0x7fff000c) == TAVRIN_S_OK);
    CHECK(GetNumber(DISPID_Players) == 12);
    CHECK(PutNumber(DISPID_Cancel, TAVRIN_VT_BOOL, 1) == TAVRIN_S_OK);
    CHECK(GetNumber(DISPID_Cancel) == -1);
    /* A format beyond the three the type library names is the component's to accept. */
    CHECK(PutNumber(DISPID_Scorer, TAVRIN_VT_I2, 7) == TAVRIN_S_OK);
    CHECK(GetNumber(DISPID_Scorer) == 7);

    CHECK(PutText(DISPID_Caption, "Movement") == TAVRIN_S_OK);
    CHECK_TEXT(GetText(DISPID_Caption), "Movement");
    CHECK(PutText(DISPID_Font, "DejaVu Sans,14,-1,5,700,0,0,0,0,0,0,0,0,0,0,1") == TAVRIN_S_OK);
    CHECK(strstr(GetText(DISPID_Font), "DejaVu Sans,14") != NULL);

    /* Strings over 1,023 characters are cut. */
    char longText[1500];
    memset(longText, 'L', sizeof longText - 1);
    longText[sizeof longText - 1] = '\0';
    CHECK(PutText(DISPID_Libname, longText) == TAVRIN_S_OK);
    CHECK(strlen(GetText(DISPID_Libname)) == 1023);

    /* What the type library does not allow is refused, not guessed at. */
    CHECK(PutText(DISPID_Players, "12") == TAVRIN_DISP_E_TYPEMISMATCH);
    CHECK(PutNumber(DISPID_Libname, TAVRIN_VT_I2, 1) == TAVRIN_DISP_E_TYPEMISMATCH);
    CHECK(PutNumber(DISPID_VisibleDockClientCount, TAVRIN_VT_I4, 1) == TAVRIN_DISP_E_MEMBERNOTFOUND);
    CHECK(PutNumber(33, TAVRIN_VT_I4, 1) == TAVRIN_DISP_E_MEMBERNOTFOUND);
    CHECK(Invoke(DISPID_Players, TAVRIN_DISPATCH_PROPERTYGET, NULL, 0, NULL) == TAVRIN_E_POINTER);
    CHECK(Invoke(DISPID_Players, TAVRIN_DISPATCH_PROPERTYPUT, NULL, 1, NULL) == TAVRIN_E_POINTER);

    /* The same member through the library's own invoke function. */
    TavrinVariant value = {0};
    CHECK(x.TavrinButtonXInvoke(control, DISPID_Players, TAVRIN_DISPATCH_PROPERTYGET, NULL, 0, &value) ==
          TAVRIN_S_OK);
    CHECK(value.vt == TAVRIN_VT_I2 && value.iVal == 12);
    CHECK(x.TavrinButtonXInvoke(NULL, DISPID_Players, TAVRIN_DISPATCH_PROPERTYGET, NULL, 0, &value) ==
          TAVRIN_E_POINTER);
}

static void CheckMethods(const char *scratch)
{
    int16_t answer = 5;
    TavrinVariant out = {0};
    out.vt = TAVRIN_VT_BYREF | TAVRIN_VT_BOOL;
    out.pboolVal = &answer;
    /* Left to right and undocked. */
    CHECK(Invoke(DISPID_IsRightToLeft, TAVRIN_DISPATCH_METHOD, &out, 1, NULL) == TAVRIN_S_OK && answer == 0);
    int32_t flags = 5;
    TavrinVariant outFlags = {0};
    outFlags.vt = TAVRIN_VT_BYREF | TAVRIN_VT_I4;
    outFlags.plVal = &flags;
    CHECK(Invoke(DISPID_DrawTextBiDiModeFlagsReadingOnly, TAVRIN_DISPATCH_METHOD, &outFlags, 1, NULL) ==
          TAVRIN_S_OK && flags == 0);
    CHECK(Invoke(DISPID_IsRightToLeft, TAVRIN_DISPATCH_METHOD, &outFlags, 1, NULL) == TAVRIN_DISP_E_TYPEMISMATCH);
    CHECK(Invoke(DISPID_IsRightToLeft, TAVRIN_DISPATCH_METHOD, &out, 2, NULL) == TAVRIN_DISP_E_BADPARAMCOUNT);

    /* Properties of Alpha's movement 2, then its export; -1 is true. */
    CHECK(PutText(DISPID_Libname, "Alpha") == TAVRIN_S_OK);
    CHECK(PutNumber(DISPID_fileno, TAVRIN_VT_I2, 2) == TAVRIN_S_OK);
    CHECK(Invoke(DISPID_MovementProperties, TAVRIN_DISPATCH_METHOD, &out, 1, NULL) == TAVRIN_S_OK && answer == -1);
    CHECK(GetNumber(DISPID_MovementClass) == mcIndividuals && GetNumber(DISPID_Tables) == 2);
    CHECK(GetNumber(DISPID_rounds) == 7 && GetNumber(DISPID_Players) == 8 && GetNumber(DISPID_brdsPerSet) == 3);
    CHECK_TEXT(GetText(DISPID_Movement), "Howell type");
    CHECK_TEXT(GetText(DISPID_MII), "0.9428");
    char target[4096];
    snprintf(target, sizeof target, "%s/method.txt", scratch);
    CHECK(PutText(DISPID_filename, target) == TAVRIN_S_OK);
    CHECK(PutNumber(DISPID_Scorer, TAVRIN_VT_I2, stQor) == TAVRIN_S_OK);
    TavrinVariant result = {0};
    CHECK(Invoke(DISPID_SaveToText, TAVRIN_DISPATCH_METHOD, NULL, 0, &result) == TAVRIN_S_OK);
    CHECK(result.vt == TAVRIN_VT_BOOL && result.boolVal == -1);
    CHECK(FileSize(target) > 0);

    /* A number without a movement file: false, the texts as they were. */
    CHECK(PutNumber(DISPID_fileno, TAVRIN_VT_I2, 9) == TAVRIN_S_OK);
    CHECK(Invoke(DISPID_MovementProperties, TAVRIN_DISPATCH_METHOD, &out, 1, NULL) == TAVRIN_S_OK && answer == 0);
    CHECK_TEXT(GetText(DISPID_Movement), "Howell type");
}

/* The properties read last are the criteria of the next pick: make it any pairs movement. */
static void ClearCriteria(void)
{
    CHECK(PutNumber(DISPID_MovementClass, TAVRIN_VT_I2, mcPairs) == TAVRIN_S_OK);
    CHECK(PutNumber(DISPID_Players, TAVRIN_VT_I2, 0) == TAVRIN_S_OK);
    CHECK(PutNumber(DISPID_rounds, TAVRIN_VT_I2, 0) == TAVRIN_S_OK);
    CHECK(PutNumber(DISPID_winners, TAVRIN_VT_I2, 0) == TAVRIN_S_OK);
}

static void CheckClickEvents(const char *scratch)
{
    CHECK(control->lpVtbl->Advise(control, Sink, &events) == TAVRIN_S_OK);

    /* Without the installation path a click raises OnClick and nothing else. */
    CHECK(PutNumber(DISPID_Installed, TAVRIN_VT_BOOL, 0) == TAVRIN_S_OK);
    const int32_t clickOnly[] = {DISPID_OnClick};
    CheckClick("row=1;click=Button3", clickOnly, 1, __LINE__);
    CHECK(Invoke(DISPID_CreateWnd, TAVRIN_DISPATCH_METHOD, NULL, 0, NULL) == TAVRIN_S_OK);
    CHECK(GetNumber(DISPID_Installed) == -1);
#ifdef TAVRIN_SCRIPTED_FINDER
    /* The finder remembers its search, so every pick here starts from no criteria. */
    ClearCriteria();
    const int32_t cancelled[] = {DISPID_OnClick, DISPID_OnUserCancel};
    CHECK(PutNumber(DISPID_fileno, TAVRIN_VT_I2, 2) == TAVRIN_S_OK);
    CheckClick("click=Button2", cancelled, 2, __LINE__);
    CHECK(GetNumber(DISPID_fileno) == 2);

    /* The export fails: its folder does not exist. The finder starts in Libname. */
    ClearCriteria();
    CHECK(PutText(DISPID_Libname, "Beta") == TAVRIN_S_OK);
    char target[4096];
    snprintf(target, sizeof target, "%s/missing/click.txt", scratch);
    exportTarget = target;
    const int32_t failed[] = {DISPID_OnClick, DISPID_OnUserSelect, DISPID_OnReturnDetails, DISPID_OnBeforeExport,
                              DISPID_OnError};
    CheckClick("row=1;click=Button3", failed, 5, __LINE__);
    CHECK_TEXT(GetText(DISPID_Libname), "Beta");
    CHECK(GetNumber(DISPID_Tables) == 4);

    /* The host names the file when it hears OnBeforeExport. */
    ClearCriteria();
    CHECK(PutText(DISPID_Libname, "Alpha") == TAVRIN_S_OK);
    snprintf(target, sizeof target, "%s/click.txt", scratch);
    const int32_t succeeded[] = {DISPID_OnClick, DISPID_OnUserSelect, DISPID_OnReturnDetails, DISPID_OnBeforeExport,
                                 DISPID_OnSuccess};
    CheckClick("row=1;click=Button3", succeeded, 5, __LINE__);
    CHECK_TEXT(GetText(DISPID_Libname), "Alpha");
    CHECK(GetNumber(DISPID_Tables) == 3 && GetNumber(DISPID_fileno) == 1);
    CHECK(FileSize(target) > 0);
    exportTarget = NULL;
#else
    (void)scratch;
#endif
    CHECK(control->lpVtbl->Advise(control, NULL, NULL) == TAVRIN_S_OK);
}

static void CheckRegistration(const char *configFolder)
{
    char registry[4096];
    snprintf(registry, sizeof registry, "%s/Brellwick/Classes.conf", configFolder);
    CHECK(x.DllRegisterServer() == TAVRIN_S_OK);
    FILE *file = fopen(registry, "r");
    char content[8192] = "";
    if (file) {
        content[fread(content, 1, sizeof content - 1, file)] = '\0';
        fclose(file);
    }
    CHECK(strstr(content, "[CLSID\\{DDCF3ED3-1102-4B5E-AE56-970D61613583}]\n@=TavrinButtonX Control\n") != NULL);
    CHECK(strstr(content, "[TypeLib\\{E36C90C3-C28A-487C-8F65-A0D6F8584705}]\n@=XTavrin Library\n") != NULL);
    CHECK(strstr(content, "[Interface\\{8642D228-44D8-4BB0-B7F8-DB8C97709A42}]\n@=ITavrinButtonXEvents\n") != NULL);
    CHECK(x.DllUnregisterServer() == TAVRIN_S_OK);
    CHECK(FileSize(registry) == 0);
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIBRARY DATA-FOLDER\n", argv[0]);
        return 2;
    }
    char scratch[] = "/tmp/xtavrin-XXXXXX";
    if (!SetUpScratch(scratch, argv[2]))
        return 1;
    void *library = Load(argv[1]);
    if (!library)
        return 1;

    CheckRegistration(scratch);
    IClassFactory *factory = NULL;
    CHECK(x.DllGetClassObject(&CLSID_TavrinButtonX, &IID_IClassFactory, (void **)&factory) == TAVRIN_S_OK);
    if (factory) {
        CHECK(factory->lpVtbl->CreateInstance(factory, NULL, &IID_ITavrinButtonX, (void **)&control) == TAVRIN_S_OK);
        CHECK(factory->lpVtbl->Release(factory) == 0);
    }
    if (control) {
        CHECK(control->lpVtbl->Widget(control) != NULL);
        CheckProperties();
        CheckMethods(scratch);
        CheckClickEvents(scratch);
        CHECK(x.DllCanUnloadNow() == TAVRIN_S_FALSE);
        CHECK(control->lpVtbl->Release(control) == 0);
    }
    CHECK(x.DllCanUnloadNow() == TAVRIN_S_OK);
    CHECK(dlclose(library) == 0);
    return Finish(scratch, "the movement button answered as expected");
}
