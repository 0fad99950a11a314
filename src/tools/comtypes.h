#ifndef TAVRIN_COMTYPES_H
#define TAVRIN_COMTYPES_H

/*
 * What the companion libraries' object interfaces share: result codes, class and interface
 * identifiers, and the class factory that DllGetClassObject hands out.
 */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t HRESULT;

#define TAVRIN_S_OK ((HRESULT)0)
#define TAVRIN_S_FALSE ((HRESULT)1)
#define TAVRIN_E_NOINTERFACE ((HRESULT)0x80004002u)
#define TAVRIN_E_POINTER ((HRESULT)0x80004003u)
#define TAVRIN_E_OUTOFMEMORY ((HRESULT)0x8007000Eu)
#define TAVRIN_CLASS_E_NOAGGREGATION ((HRESULT)0x80040110u)
#define TAVRIN_CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111u)
#define TAVRIN_SELFREG_E_CLASS ((HRESULT)0x80040201u)

typedef struct TavrinGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} TavrinGuid;

static const TavrinGuid IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const TavrinGuid IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

/* The factory every companion library hands out. */
typedef struct IClassFactory IClassFactory;
typedef struct IClassFactoryVtbl {
    HRESULT (*QueryInterface)(IClassFactory *self, const TavrinGuid *iid, void **object);
    uint32_t (*AddRef)(IClassFactory *self);
    uint32_t (*Release)(IClassFactory *self);
    /* outer must be null; *object receives a new object with one reference. */
    HRESULT (*CreateInstance)(IClassFactory *self, void *outer, const TavrinGuid *iid, void **object);
    /* Non-zero keeps the library loaded until a matching call with zero. */
    HRESULT (*LockServer)(IClassFactory *self, int32_t lock);
} IClassFactoryVtbl;
struct IClassFactory {
    const IClassFactoryVtbl *lpVtbl;
};


#ifdef __cplusplus
}
#endif

#endif
