#ifndef TAVRIN_COMOBJ_H
#define TAVRIN_COMOBJ_H

/*
 * The movement object library (libTavrinComObj.so): a class factory and the object "Tavrin",
 * whose interface ITavrin lets a scoring program's user pick a movement, read its properties
 * and write it in an export format.
 *
 * A caller finds the library in the per-user registry file <user config folder>/Brellwick/
 * Classes.conf, section "[CLSID\{95FB6879-FAED-4AD0-B6DC-48413F63251E}]", key "InprocServer32";
 * loads it; asks DllGetClassObject for the factory (IID_IClassFactory); creates the object with
 * IID_ITavrin; and releases both when done. DllCanUnloadNow says when the library may be
 * unloaded. DllRegisterServer writes that section (and those of the type library and the
 * interface); DllUnregisterServer removes them.
 *
 * ITavrin's methods return -1 for success and 0 for failure, and raise nothing. Integer
 * arguments are 32-bit slots of which only the low 16 bits count. [out] strings are set to null
 * on entry and, on success, to new strings the caller frees with SysFreeString; strings passed
 * in stay the caller's and are read up to their first 1,023 characters. An empty library name
 * means "standard".
 */

#include <stdint.h>

#include "tools/comtypes.h"
#include "tools/widestring.h"

#if defined(TAVRIN_COMPANION_BUILDING)
#define TAVRIN_COMOBJ_API __attribute__((visibility("default")))
#else
#define TAVRIN_COMOBJ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Type library "TavrinComObj", "Project1 Library". */
static const TavrinGuid LIBID_TavrinComObj = {0x44FC864C, 0xFEA3, 0x48B6, {0xB9, 0xC3, 0x20, 0xC3, 0xAF, 0xA6, 0x60, 0x38}};
/* "Interface for Tavrin Object". */
static const TavrinGuid IID_ITavrin = {0x9EF16B58, 0xA16E, 0x45AC, {0xBB, 0x4B, 0xB5, 0x6E, 0xE0, 0x8A, 0x9E, 0x37}};
/* Co-class "Tavrin", "Tavrin Object". */
static const TavrinGuid CLSID_Tavrin = {0x95FB6879, 0xFAED, 0x4AD0, {0xB6, 0xDC, 0x48, 0x41, 0x3F, 0x63, 0x25, 0x1E}};

typedef struct ITavrin ITavrin;
typedef struct ITavrinVtbl {
    HRESULT (*QueryInterface)(ITavrin *self, const TavrinGuid *iid, void **object);
    uint32_t (*AddRef)(ITavrin *self);
    uint32_t (*Release)(ITavrin *self);
    /* Shows the finder with the criteria (class 0 pairs, 1 individuals; type 0 any; 0 no
     * criterion); *brdperset is read as the boards per set to offer. The finder starts with no
     * library chosen. On a pick: *fileno, *brdperset and *libname (the library) are set.
     * Cancelled: 0, *fileno and *brdperset untouched. */
    int16_t (*selectMovement)(ITavrin *self, int32_t MvtClass, int32_t MvtType, int32_t players, int32_t rounds,
                              int32_t winners, int16_t *fileno, int16_t *brdperset, BSTR *libname);
    /* Writes movement `fileno` of `libname` to `filename` in export format `scorer`. */
    int16_t (*SaveToText)(ITavrin *self, int32_t scorer, int32_t fileno, BSTR libname, BSTR filename);
    /* The header of movement `fileno` of `libname`; 0, with the strings null, when it has no file. */
    int16_t (*MovementProperties)(ITavrin *self, int32_t fileno, BSTR libname, int16_t *tables, int16_t *rounds,
                                  int16_t *winners, int16_t *brdperset, int16_t *players, int16_t *brdsets,
                                  int16_t *balance, int16_t *movementclass, BSTR *name, BSTR *movementtype,
                                  BSTR *description, BSTR *reference, BSTR *page, BSTR *MII);
} ITavrinVtbl;
struct ITavrin {
    const ITavrinVtbl *lpVtbl;
};

TAVRIN_COMOBJ_API HRESULT DllGetClassObject(const TavrinGuid *clsid, const TavrinGuid *iid, void **object);
/* TAVRIN_S_OK when no object and no lock remains, else TAVRIN_S_FALSE. */
TAVRIN_COMOBJ_API HRESULT DllCanUnloadNow(void);
TAVRIN_COMOBJ_API HRESULT DllRegisterServer(void);
TAVRIN_COMOBJ_API HRESULT DllUnregisterServer(void);

#ifdef __cplusplus
}
#endif

#endif
