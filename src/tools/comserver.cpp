/*
 * Provides the object-server side of the companion libraries: a class factory, counters of live
 * objects and server locks, and registration of a class in the registry file. GetClassFactory
 * makes a factory with one reference and passes it through TUnknown's QueryInterface, which adds a
 * reference on success. It then drops its own reference, so the caller holds the only one, or the
 * factory is deleted when the interface is refused. Factories and objects count themselves through
 * ObjectCreated and ObjectDestroyed, and CanUnloadNow reads both counters. RegisterServer and
 * UnregisterServer build the same section list and turn any exception into TAVRIN_SELFREG_E_CLASS.
 */
#include "tools/comserver.h"

#include "store/errors.h"
#include "tools/companion.h"
#include "tools/registryfile.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

namespace tavrin::companion {

namespace {

std::atomic<long> liveObjects{0};
std::atomic<long> serverLocks{0};

struct TClassFactory
{
    // Must stay the first member, because TUnknown::Of casts the interface pointer back to the
    // whole TClassFactory.
    IClassFactory Interface;
    CreateFunction Create;
    // Starts at one, the reference GetClassFactory holds until its own Release.
    std::atomic<std::uint32_t> References{1};

    static const TavrinGuid &InterfaceId() { return IID_IClassFactory; }
};

using TFactoryUnknown = TUnknown<TClassFactory, IClassFactory>;

HRESULT FactoryCreateInstance(IClassFactory *self, void *outer, const TavrinGuid *iid, void **object)
{
    if (!object)
        return TAVRIN_E_POINTER;
    *object = nullptr;
    if (outer)
        return TAVRIN_CLASS_E_NOAGGREGATION;
    if (!iid)
        return TAVRIN_E_NOINTERFACE;
    // Create receives the checked iid and object and must hand back an object with one reference.
    return TFactoryUnknown::Of(self)->Create(iid, object);
}

HRESULT FactoryLockServer(IClassFactory *, std::int32_t lock)
{
    // Unlocks beyond the number of locks are ignored, so the count does not go below zero.
    if (lock)
        ++serverLocks;
    else if (serverLocks > 0)
        --serverLocks;
    return TAVRIN_S_OK;
}

const IClassFactoryVtbl kFactoryTable = {TFactoryUnknown::QueryInterface, TFactoryUnknown::AddRef,
                                         TFactoryUnknown::Release, FactoryCreateInstance, FactoryLockServer};

} // namespace

bool SameGuid(const TavrinGuid &a, const TavrinGuid &b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
           std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

std::string GuidText(const TavrinGuid &guid)
{
    char text[40];
    // Upper-case hex in braced form: 32 digits, four dashes and two braces make 38 characters,
    // plus the terminator, within 40 bytes.
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                  guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return text;
}

void ObjectCreated()
{
    ++liveObjects;
}

void ObjectDestroyed()
{
    --liveObjects;
}

HRESULT CanUnloadNow()
{
    return liveObjects == 0 && serverLocks == 0 ? TAVRIN_S_OK : TAVRIN_S_FALSE;
}

HRESULT GetClassFactory(const TavrinGuid *clsid, const TavrinGuid &served, CreateFunction create,
                        const TavrinGuid *iid, void **object)
{
    if (!object)
        return TAVRIN_E_POINTER;
    *object = nullptr;
    if (!clsid || !SameGuid(*clsid, served))
        return TAVRIN_CLASS_E_CLASSNOTAVAILABLE;
    auto *factory = new (std::nothrow) TClassFactory{{&kFactoryTable}, create};
    if (!factory)
        return TAVRIN_E_OUTOFMEMORY;
    ObjectCreated();
    // On a refused iid the Release below deletes the factory, and ObjectDestroyed balances the
    // ObjectCreated above.
    const HRESULT result = TFactoryUnknown::QueryInterface(&factory->Interface, iid, object);
    TFactoryUnknown::Release(&factory->Interface);
    return result;
}

namespace {

std::vector<TRegistrySection> Sections(const TServerDescription &server, const std::string &library)
{
    const std::string libraryId = GuidText(server.LibraryId);
    // The class section names the library as InprocServer32 and the type library by its identifier
    // text; ClassValues follow these four values.
    TRegistrySection classSection{"CLSID\\" + GuidText(server.ClassId),
                                  {{"@", server.ClassName},
                                   {"InprocServer32", library},
                                   {"ThreadingModel", "Apartment"},
                                   {"TypeLib", libraryId}}};
    classSection.Values.insert(classSection.Values.end(), server.ClassValues.begin(), server.ClassValues.end());
    // Section order is the class, the type library, then one section per interface.
    std::vector<TRegistrySection> sections = {
        classSection, {"TypeLib\\" + libraryId, {{"@", server.LibraryName}, {"Version", "1.0"}, {"Path", library}}}};
    for (const auto &[interfaceId, name] : server.Interfaces)
        sections.push_back({"Interface\\" + GuidText(interfaceId), {{"@", name}, {"TypeLib", libraryId}}});
    return sections;
}

// Any exception from body, including registry-file errors, becomes TAVRIN_SELFREG_E_CLASS, so none
// crosses the C boundary.
template <typename Body>
HRESULT Registering(Body &&body) noexcept
{
    try {
        body();
        return TAVRIN_S_OK;
    } catch (...) {
        return TAVRIN_SELFREG_E_CLASS;
    }
}

} // namespace

HRESULT RegisterServer(const void *address, const TServerDescription &server)
{
    return Registering([&] {
        const std::string library = ModulePath(address);
        if (library.empty())
            throw EInOutError("The library's own path is unknown");
        RegisterSections(Sections(server, library));
    });
}

HRESULT UnregisterServer(const TServerDescription &server)
{
    return Registering([&] {
        std::vector<std::string> names;
        // The names depend only on identifiers, so an empty library path gives the same names as
        // at registration.
        for (const TRegistrySection &section : Sections(server, {}))
            names.push_back(section.Name);
        UnregisterSections(names);
    });
}

} // namespace tavrin::companion
