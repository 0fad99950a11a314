#pragma once

// The server side that every companion library with objects shares: its count of live objects
// and locks (one per library, since each links its own copy), its class factory and identifier
// texts for the registry.

#include "tools/comtypes.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::companion {

bool SameGuid(const TavrinGuid &a, const TavrinGuid &b);
// "{95FB6879-FAED-4AD0-B6DC-48413F63251E}"
std::string GuidText(const TavrinGuid &guid);

// Every object counts itself from creation to its last release.
void ObjectCreated();
void ObjectDestroyed();
// DllCanUnloadNow's answer: TAVRIN_S_OK when no object and no lock remains.
HRESULT CanUnloadNow();

// The three IUnknown slots of an object whose first member is its interface table pointer and
// which has an atomic `References`; Object::InterfaceId() names the interface besides IUnknown.
// The last release deletes the object.
template <typename Object, typename Interface>
struct TUnknown
{
    static Object *Of(Interface *self) { return reinterpret_cast<Object *>(self); }

    static HRESULT QueryInterface(Interface *self, const TavrinGuid *iid, void **object)
    {
        if (!object)
            return TAVRIN_E_POINTER;
        *object = nullptr;
        if (!iid || (!SameGuid(*iid, IID_IUnknown) && !SameGuid(*iid, Object::InterfaceId())))
            return TAVRIN_E_NOINTERFACE;
        AddRef(self);
        *object = self;
        return TAVRIN_S_OK;
    }

    static std::uint32_t AddRef(Interface *self) { return ++Of(self)->References; }

    static std::uint32_t Release(Interface *self)
    {
        Object *object = Of(self);
        const std::uint32_t left = --object->References;
        if (left == 0) {
            delete object;
            ObjectDestroyed();
        }
        return left;
    }
};

// Makes a new object answering `iid` into *object with one reference.
using CreateFunction = HRESULT (*)(const TavrinGuid *iid, void **object);

// DllGetClassObject's work for a library that serves the one class `served`: a factory for
// `create` into *object (asked as IUnknown or IClassFactory).
HRESULT GetClassFactory(const TavrinGuid *clsid, const TavrinGuid &served, CreateFunction create,
                        const TavrinGuid *iid, void **object);

// What a library registers for its class: the class and its help string, the type library and
// its help string, its interfaces, and values of the class beyond its library, threading model
// and type library.
struct TServerDescription
{
    TavrinGuid ClassId;
    std::string ClassName;
    TavrinGuid LibraryId;
    std::string LibraryName;
    std::vector<std::pair<TavrinGuid, std::string>> Interfaces;
    std::vector<std::pair<std::string, std::string>> ClassValues;
};

// DllRegisterServer's work: the sections of `server` in the registry file, naming the library
// that holds `address` as the class's in-process server (apartment threading). TAVRIN_S_OK, or
// TAVRIN_SELFREG_E_CLASS when the library's path is unknown or the file cannot be written.
HRESULT RegisterServer(const void *address, const TServerDescription &server);
// DllUnregisterServer's: removes those sections.
HRESULT UnregisterServer(const TServerDescription &server);

} // namespace tavrin::companion
