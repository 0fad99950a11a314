// The movement object: TTavrin holds no state of its own; each method converts its arguments
// and calls one shared library function.

#include "comobj/tavrincomobj.h"

#include "browser/functionboundary.h"
#include "browser/libraryfunctions.h"
#include "tools/companion.h"
#include "tools/comserver.h"

#include <array>
#include <atomic>
#include <new>

namespace {

using namespace tavrin::companion;

// The 16-bit booleans that every ITavrin method returns.
constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

struct TTavrin
{
    ITavrin Interface;
    // Starts at 1 for the reference CreateTavrin holds until QueryInterface has run.
    std::atomic<std::uint32_t> References{1};

    static const TavrinGuid &InterfaceId() { return IID_ITavrin; }
};

using TTavrinUnknown = TUnknown<TTavrin, ITavrin>;

// Runs the body through boundary::Guarded and maps kSuccess to kTrue and any other result to
// kFalse.
template <typename Body>
std::int16_t Method(Body &&body) noexcept
{
    return tavrin::boundary::Guarded(body) == tavrin::kSuccess ? kTrue : kFalse;
}

// The finder never starts in a library the caller names: libname is an output only.
std::int16_t selectMovement(ITavrin *, std::int32_t MvtClass, std::int32_t MvtType, std::int32_t players,
                            std::int32_t rounds, std::int32_t winners, std::int16_t *fileno, std::int16_t *brdperset,
                            BSTR *libname)
{
    return Method([&] {
        // All three out pointers are checked before any is written, so a null one fails without
        // touching the others.
        if (!fileno || !brdperset || !libname)
            return false;
        *libname = nullptr;
        std::array<char, tavrin::kTextBufferSize> library{};
        // Starting from the caller's values lets the finder read *brdperset as the boards per set
        // to offer.
        std::int16_t pickedFile = *fileno;
        std::int16_t pickedBoards = *brdperset;
        if (!PickForCaller(MvtClass, MvtType, players, rounds, winners, &pickedFile, &pickedBoards, library.data()))
            return false;
        if (!SetWideResult(libname, library.data()))
            return false;
        *fileno = pickedFile;
        *brdperset = pickedBoards;
        return true;
    });
}

std::int16_t SaveToText(ITavrin *, std::int32_t scorer, std::int32_t fileno, BSTR libname, BSTR filename)
{
    return Method([&] {
        const std::string library = NarrowArgument(libname);
        const std::string file = NarrowArgument(filename);
        // The narrowed strings live until the export returns, so their c_str pointers stay valid
        // for the call.
        return tavrin::ExportMovement(Low16(scorer), Low16(fileno), library.c_str(), file.c_str()) == tavrin::kSuccess;
    });
}

// Frees each output string and nulls it, so a failure never hands the caller a partly filled set.
void FreeAll(const std::array<BSTR *, 6> &outputs)
{
    for (BSTR *output : outputs) {
        FreeWide(*output);
        *output = nullptr;
    }
}

std::int16_t MovementProperties(ITavrin *, std::int32_t fileno, BSTR libname, std::int16_t *tables,
                                std::int16_t *rounds, std::int16_t *winners, std::int16_t *brdperset,
                                std::int16_t *players, std::int16_t *brdsets, std::int16_t *balance,
                                std::int16_t *movementclass, BSTR *name, BSTR *movementtype, BSTR *description,
                                BSTR *reference, BSTR *page, BSTR *MII)
{
    return Method([&] {
        const std::array<BSTR *, 6> outputs = {name, movementtype, description, reference, page, MII};
        if (!tavrin::boundary::AllPresent(tables, rounds, winners, brdperset, players, brdsets, balance,
                                          movementclass, name, movementtype, description, reference, page, MII))
            return false;
        // The outputs are nulled only after every pointer is known to be present, so a null
        // argument fails with nothing written.
        for (BSTR *output : outputs)
            *output = nullptr;
        const std::string library = NarrowArgument(libname);
        const std::int16_t fileNo = Low16(fileno);
        // Six zeroed buffers receive name, type, description, reference, page and MII, in the same
        // order as outputs.
        std::array<std::array<char, tavrin::kTextBufferSize>, 6> texts{};
        if (tavrin::GetDetails(tables, rounds, winners, brdperset, players, brdsets, balance, movementclass, &fileNo,
                               texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data(), texts[4].data(),
                               texts[5].data(), library.c_str()) != tavrin::kSuccess)
            return false;
        // If any string fails to convert, all six outputs are freed and nulled, including those
        // already set, and the method returns 0.
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (SetWideResult(outputs[i], texts[i].data()))
                continue;
            FreeAll(outputs);
            return false;
        }
        return true;
    });
}

// The entries must follow ITavrinVtbl's field order, since callers reach each method by its slot.
const ITavrinVtbl kTavrinTable = {TTavrinUnknown::QueryInterface, TTavrinUnknown::AddRef, TTavrinUnknown::Release,
                                  selectMovement, SaveToText, MovementProperties};

HRESULT CreateTavrin(const TavrinGuid *iid, void **object)
{
    // The nothrow form turns an allocation failure into TAVRIN_E_OUTOFMEMORY instead of an
    // exception crossing the C boundary.
    auto *tavrin = new (std::nothrow) TTavrin{{&kTavrinTable}};
    if (!tavrin)
        return TAVRIN_E_OUTOFMEMORY;
    ObjectCreated();
    const HRESULT result = TTavrinUnknown::QueryInterface(&tavrin->Interface, iid, object);
    // The creation reference is dropped after QueryInterface, so the count that remains is the one
    // QueryInterface handed out, or none when it failed.
    TTavrinUnknown::Release(&tavrin->Interface);
    return result;
}

TServerDescription Description()
{
    return {CLSID_Tavrin, "Tavrin Object", LIBID_TavrinComObj, "Project1 Library", {{IID_ITavrin, "ITavrin"}}, {}};
}

} // namespace

extern "C" {

HRESULT DllGetClassObject(const TavrinGuid *clsid, const TavrinGuid *iid, void **object)
{
    return GetClassFactory(clsid, CLSID_Tavrin, CreateTavrin, iid, object);
}

HRESULT DllCanUnloadNow(void)
{
    return CanUnloadNow();
}

HRESULT DllRegisterServer(void)
{
    return RegisterServer(reinterpret_cast<const void *>(&DllRegisterServer), Description());
}

HRESULT DllUnregisterServer(void)
{
    return UnregisterServer(Description());
}

} // extern "C"
