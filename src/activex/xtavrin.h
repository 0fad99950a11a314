#ifndef TAVRIN_XTAVRIN_H
#define TAVRIN_XTAVRIN_H

/*
 * The movement button library (libXTavrin.so): the control "TavrinButtonX", a push button
 * captioned "Tavrin" that lets a user pick a movement, reads its properties and writes it as a
 * text file, raising an event after each stage. Its members are reached by DISPID through
 * Invoke (in the interface's table, or TavrinButtonXInvoke); its events reach the sink given
 * to Advise, each with its DISPID.
 *
 * A caller finds the library in the per-user registry file <user config folder>/Brellwick/
 * Classes.conf, section "[CLSID\{DDCF3ED3-1102-4B5E-AE56-970D61613583}]", key
 * "InprocServer32"; asks DllGetClassObject for the factory; creates the control with
 * IID_ITavrinButtonX; places Widget() (a QWidget) on its form; and releases both when done.
 * The control lives on the thread that created it, which runs the user-interface loop; a
 * program without a Qt application gets one for as long as a control lives (creation fails
 * with TAVRIN_E_FAIL when there is no display to start it on).
 *
 * Booleans cross as -1 (true) and 0 (false); integers in I2 and I4 variants, of which I2
 * properties keep the low 16 bits; strings as wide strings (tools/widestring.h), of which at
 * most the first 1,023 characters are read. A string a property get returns is the caller's.
 */

#include <stdint.h>

#include "tools/comtypes.h"
#include "tools/widestring.h"

#if defined(TAVRIN_COMPANION_BUILDING)
#define TAVRIN_XTAVRIN_API __attribute__((visibility("default")))
#else
#define TAVRIN_XTAVRIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TAVRIN_E_FAIL ((HRESULT)0x80004005u)
#define TAVRIN_E_INVALIDARG ((HRESULT)0x80070057u)
#define TAVRIN_DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003u)
#define TAVRIN_DISP_E_TYPEMISMATCH ((HRESULT)0x80020005u)
#define TAVRIN_DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000Eu)

/* Type library "XTavrin", "XTavrin Library". */
static const TavrinGuid LIBID_XTavrin = {0xE36C90C3, 0xC28A, 0x487C, {0x8F, 0x65, 0xA0, 0xD6, 0xF8, 0x58, 0x47, 0x05}};
/* Co-class "TavrinButtonX", "TavrinButtonX Control". */
static const TavrinGuid CLSID_TavrinButtonX = {0xDDCF3ED3, 0x1102, 0x4B5E, {0xAE, 0x56, 0x97, 0x0D, 0x61, 0x61, 0x35, 0x83}};
/* Dual interface, "Dispatch interface for TavrinButtonX Control". */
static const TavrinGuid IID_ITavrinButtonX = {0xE4291F7D, 0xEE14, 0x47CB, {0x8C, 0x8E, 0xED, 0x53, 0xA6, 0x54, 0x74, 0x12}};
/* Events interface, "Events interface for TavrinButtonX Control". */
static const TavrinGuid DIID_ITavrinButtonXEvents = {0x8642D228, 0x44D8, 0x4BB0, {0xB7, 0xF8, 0xDB, 0x8C, 0x97, 0x70, 0x9A, 0x42}};

/* Members of ITavrinButtonX. Methods with one [out] BOOL take a VT_BYREF | VT_BOOL argument
 * (or, called with none, answer in the result); DrawTextBiDiModeFlagsReadingOnly's is an I4. */
enum TavrinButtonXDispId {
    DISPID_Click = 1,
    DISPID_CreateWnd = 2,
    DISPID_MovementClass = 3,
    DISPID_MovementType = 4,
    DISPID_Movement = 5,
    DISPID_Players = 6,
    DISPID_Tables = 7,
    DISPID_rounds = 8,
    DISPID_winners = 9,
    DISPID_fileno = 10,
    DISPID_brdsPerSet = 11,
    DISPID_Libname = 12,
    DISPID_filename = 13,
    DISPID_Scorer = 14,
    DISPID_MovementName = 15,
    DISPID_Description = 16,
    DISPID_Reference = 17,
    DISPID_page = 18,
    DISPID_MII = 19,
    DISPID_boardSets = 20,
    DISPID_Balance = 21,
    DISPID_Installed = 22,
    DISPID_DragCursor = 23,
    DISPID_DragMode = 24,
    DISPID_Visible = 25,
    DISPID_SelectMovement = 26,
    DISPID_SaveToText = 27,
    DISPID_MovementProperties = 28,
    DISPID_Cancel = 29,
    DISPID_Default = 30,
    DISPID_DoubleBuffered = 31,
    DISPID_VisibleDockClientCount = 32,
    DISPID_DrawTextBiDiModeFlagsReadingOnly = 34,
    DISPID_InitiateAction = 35,
    DISPID_IsRightToLeft = 36,
    DISPID_UseRightToLeftReading = 39,
    DISPID_UseRightToLeftScrollBar = 40,
    DISPID_Cursor = 41,
    DISPID_Font = -512,
    DISPID_Enabled = -514,
    DISPID_Caption = -518
};

/* Members of ITavrinButtonXEvents. OnKeyPress passes the key as VT_BYREF | VT_I2; the value the
 * sink leaves becomes the key (0 swallows it). The others pass nothing. */
enum TavrinButtonXEventDispId {
    DISPID_OnClick = 1,
    DISPID_OnKeyPress = 8,
    DISPID_OnUserSelect = 15,
    DISPID_OnReturnDetails = 16,
    DISPID_OnBeforeExport = 17,
    DISPID_OnError = 18,
    DISPID_OnSuccess = 19,
    DISPID_OnUserCancel = 20
};

/* Enumerations of the type library. TxMvmtType numbers the movement types as the type list
 * does (0 = any; 43 to 47 are mtUser1 to mtUser5). */
enum TxMvmtClass { mcPairs = 0, mcIndividuals = 1 };
enum TxScorerType { stQor = 0, stSB = 1, stACBL = 2 };
enum TxMvmtBalance { mbRoundSwitched = 0, mbBalanced = 1, mbNotSwitched = 2, mbNotBalanced = 3, mbAny = 4 };
enum TxDragMode { dmManual = 0, dmAutomatic = 1 };
enum TxMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

/* Invoke's kinds of call. */
#define TAVRIN_DISPATCH_METHOD 1
#define TAVRIN_DISPATCH_PROPERTYGET 2
#define TAVRIN_DISPATCH_PROPERTYPUT 4
#define TAVRIN_DISPATCH_PROPERTYPUTREF 8

/* Variant types. */
#define TAVRIN_VT_EMPTY 0
#define TAVRIN_VT_I2 2
#define TAVRIN_VT_I4 3
#define TAVRIN_VT_BSTR 8
#define TAVRIN_VT_BOOL 11
#define TAVRIN_VT_BYREF 0x4000

typedef struct TavrinVariant {
    uint16_t vt;
    uint16_t reserved1;
    uint16_t reserved2;
    uint16_t reserved3;
    union {
        int16_t iVal;
        int32_t lVal;
        int16_t boolVal;
        BSTR bstrVal;
        int16_t *piVal;
        int32_t *plVal;
        int16_t *pboolVal;
    };
} TavrinVariant;

/* An event of the control: `dispid` from TavrinButtonXEventDispId, its arguments. */
typedef void (*TavrinButtonXSink)(void *context, int32_t dispid, TavrinVariant *arguments, uint32_t count);

typedef struct ITavrinButtonX ITavrinButtonX;
typedef struct ITavrinButtonXVtbl {
    HRESULT (*QueryInterface)(ITavrinButtonX *self, const TavrinGuid *iid, void **object);
    uint32_t (*AddRef)(ITavrinButtonX *self);
    uint32_t (*Release)(ITavrinButtonX *self);
    /* Calls member `dispid` as `flags` says (TAVRIN_DISPATCH_*): a get fills *result, a put
     * reads arguments[0], a method takes its [out] argument. TAVRIN_S_OK, or
     * TAVRIN_DISP_E_MEMBERNOTFOUND, TAVRIN_DISP_E_TYPEMISMATCH, TAVRIN_DISP_E_BADPARAMCOUNT,
     * TAVRIN_E_POINTER. */
    HRESULT (*Invoke)(ITavrinButtonX *self, int32_t dispid, uint16_t flags, TavrinVariant *arguments, uint32_t count,
                      TavrinVariant *result);
    /* Connects the events to `sink` (null disconnects); one sink at a time. */
    HRESULT (*Advise)(ITavrinButtonX *self, TavrinButtonXSink sink, void *context);
    /* The button as a QWidget *, for the host to place on its form; it stays the control's. */
    void *(*Widget)(ITavrinButtonX *self);
} ITavrinButtonXVtbl;
struct ITavrinButtonX {
    const ITavrinButtonXVtbl *lpVtbl;
};

TAVRIN_XTAVRIN_API HRESULT DllGetClassObject(const TavrinGuid *clsid, const TavrinGuid *iid, void **object);
/* TAVRIN_S_OK when no control, factory or lock remains, else TAVRIN_S_FALSE. */
TAVRIN_XTAVRIN_API HRESULT DllCanUnloadNow(void);
TAVRIN_XTAVRIN_API HRESULT DllRegisterServer(void);
TAVRIN_XTAVRIN_API HRESULT DllUnregisterServer(void);
/* The same as the table's Invoke, for callers that hold only the library. */
TAVRIN_XTAVRIN_API HRESULT TavrinButtonXInvoke(ITavrinButtonX *control, int32_t dispid, uint16_t flags,
                                               TavrinVariant *arguments, uint32_t count, TavrinVariant *result);

#ifdef __cplusplus
}
#endif

#endif
