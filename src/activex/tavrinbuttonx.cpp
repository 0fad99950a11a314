// The control wrapper TTavrinButtonX: the button's properties, methods and events by DISPID, so
// that a host written for the automation contract drives the same component a Qt form holds.

#include "activex/xtavrin.h"

#include "activex/tavrinbutton.h"
#include "tools/companion.h"
#include "tools/comserver.h"
#include "tools/registryfile.h"

#include <QFont>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <memory>
#include <new>
#include <optional>

namespace {

using namespace tavrin::companion;
using tavrin::TTavrinTools;

// Automation booleans: true is -1 (all bits set) and false is 0. GetProperty and AnswerBool write
// these values, never 1.
constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

// The control behind one ITavrinButtonX. The host holds &Interface, and TButtonUnknown::Of turns
// that pointer back into this object.
struct TTavrinButtonX
{
    ITavrinButtonX Interface;
    // Starts at 1 for the creator's own reference, which CreateButton releases once QueryInterface
    // has answered.
    std::atomic<std::uint32_t> References{1};
    // Keeps the shared Qt application alive while this control lives. SharedApplication only holds
    // a weak_ptr, so the last control to go ends the application.
    std::shared_ptr<ApplicationForCall> Application{};
    // A QPointer turns null if the widget is destroyed elsewhere, for example by a form it was
    // placed on. ButtonInvoke checks for this before any use.
    QPointer<TTavrinTools> Button{};
    TavrinButtonXSink Sink = nullptr;
    void *SinkContext = nullptr;
    // Counts the sink calls now running; an event raised from inside a sink call takes it above 1.
    int Firing = 0;

    static const TavrinGuid &InterfaceId() { return IID_ITavrinButtonX; }

    // Deleting the button while its own signal is still being emitted would destroy the sender
    // mid-emission, so during an event deletion is deferred to the event loop. Deleting a null
    // QPointer's data does nothing.
    ~TTavrinButtonX()
    {
        // A sink that lets the control go while one of the button's events runs.
        if (Firing > 0 && Button)
            Button->deleteLater();
        else
            delete Button.data();
    }

    void Fire(std::int32_t dispid, TavrinVariant *arguments = nullptr, std::uint32_t count = 0)
    {
        if (!Sink)
            return;
        // The extra reference keeps the control alive while the sink runs, even if the sink
        // releases the host's last reference.
        ++References;
        ++Firing;
        Sink(SinkContext, dispid, arguments, count);
        --Firing;
        // Released through the table to balance the increment above. This call may destroy the
        // control, so nothing touches members after it.
        Interface.lpVtbl->Release(&Interface);
    }
};

using TButtonUnknown = TUnknown<TTavrinButtonX, ITavrinButtonX>;

// The Qt application of a host that has none, shared by its controls and ended with the last.
std::shared_ptr<ApplicationForCall> SharedApplication()
{
    // The weak_ptr owns nothing. Once every control has dropped its shared_ptr the application
    // ends, and the next creation makes a new one.
    static std::weak_ptr<ApplicationForCall> shared;
    std::shared_ptr<ApplicationForCall> application = shared.lock();
    if (!application) {
        application = std::make_shared<ApplicationForCall>();
        shared = application;
    }
    return application;
}

// Chooses how a property's QVariant is converted to a variant on a get, and which variant types a
// put accepts.
enum class TKind { Short, Text, Boolean, Font, DockCount };

struct TProperty
{
    std::int32_t DispId;
    // Null only for the dock count, which no Qt property backs.
    const char *Name; // of the button's property
    TKind Kind;
};

// Members the original windowing system gives the button and Qt has not (drag cursor and mode,
// Cancel, DoubleBuffered, Cursor) are kept as the button's dynamic properties.
constexpr TProperty kProperties[] = {
    {DISPID_MovementClass, "MovementClass", TKind::Short},
    {DISPID_MovementType, "MovementType", TKind::Short},
    {DISPID_Movement, "Movement", TKind::Text},
    {DISPID_Players, "Players", TKind::Short},
    {DISPID_Tables, "Tables", TKind::Short},
    {DISPID_rounds, "rounds", TKind::Short},
    {DISPID_winners, "winners", TKind::Short},
    {DISPID_fileno, "fileno", TKind::Short},
    {DISPID_brdsPerSet, "brdsPerSet", TKind::Short},
    {DISPID_Libname, "Libname", TKind::Text},
    {DISPID_filename, "filename", TKind::Text},
    {DISPID_Scorer, "Scorer", TKind::Short},
    {DISPID_MovementName, "MovementName", TKind::Text},
    {DISPID_Description, "Description", TKind::Text},
    {DISPID_Reference, "Reference", TKind::Text},
    {DISPID_page, "page", TKind::Text},
    {DISPID_MII, "MII", TKind::Text},
    {DISPID_boardSets, "boardSets", TKind::Short},
    {DISPID_Balance, "Balance", TKind::Short},
    {DISPID_Installed, "Installed", TKind::Boolean},
    {DISPID_Caption, "text", TKind::Text},
    {DISPID_DragCursor, "DragCursor", TKind::Short},
    {DISPID_DragMode, "DragMode", TKind::Short},
    {DISPID_Enabled, "enabled", TKind::Boolean},
    {DISPID_Font, "font", TKind::Font},
    {DISPID_Visible, "visible", TKind::Boolean},
    {DISPID_Cancel, "Cancel", TKind::Boolean},
    {DISPID_Default, "default", TKind::Boolean},
    {DISPID_DoubleBuffered, "DoubleBuffered", TKind::Boolean},
    {DISPID_Cursor, "Cursor", TKind::Short},
    {DISPID_VisibleDockClientCount, nullptr, TKind::DockCount},
};

// A linear scan of the table. Null means the DISPID is not a property, and ButtonInvoke then tries
// it as a method.
const TProperty *FindProperty(std::int32_t dispid)
{
    for (const TProperty &property : kProperties) {
        if (property.DispId == dispid)
            return &property;
    }
    return nullptr;
}

// Seeds the dynamic properties so a get before any put answers these values. Otherwise an unset
// name reads as an invalid QVariant.
void SetDefaults(TTavrinTools &button)
{
    constexpr std::int16_t kDragCursor = -12;
    button.setProperty("DragCursor", kDragCursor);
    button.setProperty("DragMode", std::int16_t(dmManual));
    button.setProperty("Cancel", false);
    button.setProperty("DoubleBuffered", false);
    button.setProperty("Cursor", std::int16_t(0));
}

HRESULT PutText(TavrinVariant *result, const QString &text)
{
    BSTR wide = WideText(text);
    // On failure the result variant is left untouched.
    if (!wide)
        return TAVRIN_E_OUTOFMEMORY;
    result->vt = TAVRIN_VT_BSTR;
    result->bstrVal = wide;
    return TAVRIN_S_OK;
}

HRESULT GetProperty(const TTavrinTools &button, const TProperty &property, TavrinVariant *result)
{
    if (!result)
        return TAVRIN_E_POINTER;
    // A name the button does not have yields an invalid QVariant, which converts to 0, false or
    // empty text below.
    const QVariant value = property.Name ? button.property(property.Name) : QVariant();
    switch (property.Kind) {
    case TKind::Short:
        result->vt = TAVRIN_VT_I2;
        // The cast keeps the low 16 bits, so a stored 70000 reads back as 4464.
        result->iVal = static_cast<std::int16_t>(value.toInt());
        return TAVRIN_S_OK;
    case TKind::Boolean:
        result->vt = TAVRIN_VT_BOOL;
        result->boolVal = value.toBool() ? kTrue : kFalse;
        return TAVRIN_S_OK;
    case TKind::Text:
        return PutText(result, value.toString());
    case TKind::Font:
        // QFont::toString gives the same string form that PutProperty parses back with fromString.
        return PutText(result, value.value<QFont>().toString());
    case TKind::DockCount:
        result->vt = TAVRIN_VT_I4;
        // The dock count is always reported as 0 in an I4.
        result->lVal = 0;
        return TAVRIN_S_OK;
    }
    return TAVRIN_DISP_E_MEMBERNOTFOUND;
}

// A number from an I2, I4 or BOOL variant; nothing for another type.
std::optional<std::int32_t> Number(const TavrinVariant &value)
{
    switch (value.vt) {
    case TAVRIN_VT_I2:
    case TAVRIN_VT_BOOL:
        // BOOL is read through iVal because boolVal shares the same 16-bit storage in the union,
        // so true arrives as -1.
        return value.iVal;
    case TAVRIN_VT_I4:
        return value.lVal;
    default:
        return std::nullopt;
    }
}

HRESULT PutProperty(TTavrinTools &button, const TProperty &property, std::uint16_t flags, const TavrinVariant *value)
{
    if (!value)
        return TAVRIN_E_POINTER;
    // The dock count is read-only, and a put by reference is accepted only for the font.
    if (property.Kind == TKind::DockCount || ((flags & TAVRIN_DISPATCH_PROPERTYPUTREF) && property.Kind != TKind::Font))
        return TAVRIN_DISP_E_MEMBERNOTFOUND;
    if (property.Kind == TKind::Text || property.Kind == TKind::Font) {
        if (value->vt != TAVRIN_VT_BSTR)
            return TAVRIN_DISP_E_TYPEMISMATCH;
        const QString text = WideArgument(value->bstrVal);
        if (property.Kind == TKind::Text) {
            button.setProperty(property.Name, text);
            return TAVRIN_S_OK;
        }
        QFont font;
        // A string QFont cannot parse is a type mismatch, and the button's font is left unchanged.
        if (!font.fromString(text))
            return TAVRIN_DISP_E_TYPEMISMATCH;
        button.setFont(font);
        return TAVRIN_S_OK;
    }
    const std::optional<std::int32_t> number = Number(*value);
    if (!number)
        return TAVRIN_DISP_E_TYPEMISMATCH;
    // Any nonzero number means true. A Short property keeps the low 16 bits, so an I4 of 65537 is
    // stored as 1.
    if (property.Kind == TKind::Boolean)
        button.setProperty(property.Name, *number != 0);
    else
        button.setProperty(property.Name, static_cast<int>(Low16(*number)));
    return TAVRIN_S_OK;
}

// A method's one [out] argument of type `vt` (by reference), or the result when it has none.
HRESULT Answer(TavrinVariant *arguments, std::uint32_t count, TavrinVariant *result, std::uint16_t vt,
               std::int32_t value)
{
    // With no arguments the answer goes into the result, typed vt. With arguments there must be
    // exactly one, a reference of exactly VT_BYREF | vt. For example, AnswerBool(true) writes -1
    // through piVal.
    if (count == 0) {
        if (!result)
            return TAVRIN_E_POINTER;
        result->vt = vt;
        if (vt == TAVRIN_VT_I4)
            result->lVal = value;
        else
            result->iVal = static_cast<std::int16_t>(value);
        return TAVRIN_S_OK;
    }
    if (count != 1 || !arguments)
        return TAVRIN_DISP_E_BADPARAMCOUNT;
    // Checking plVal covers piVal as well, because both pointers share the union's storage.
    if (arguments[0].vt != (TAVRIN_VT_BYREF | vt) || !arguments[0].plVal)
        return TAVRIN_DISP_E_TYPEMISMATCH;
    if (vt == TAVRIN_VT_I4)
        *arguments[0].plVal = value;
    else
        *arguments[0].piVal = static_cast<std::int16_t>(value);
    return TAVRIN_S_OK;
}

HRESULT AnswerBool(TavrinVariant *arguments, std::uint32_t count, TavrinVariant *result, bool value)
{
    return Answer(arguments, count, result, TAVRIN_VT_BOOL, value ? kTrue : kFalse);
}

// Click and CreateWnd ignore any arguments and the result. The three [out] BOOL methods pass on
// the button's own outcome.
HRESULT CallMethod(TTavrinTools &button, std::int32_t dispid, TavrinVariant *arguments, std::uint32_t count,
                   TavrinVariant *result)
{
    switch (dispid) {
    case DISPID_Click:
        button.click();
        return TAVRIN_S_OK;
    case DISPID_CreateWnd:
        button.CreateWnd();
        return TAVRIN_S_OK;
    case DISPID_InitiateAction:
        // Accepted, and it has no effect.
        return TAVRIN_S_OK;
    case DISPID_SelectMovement:
        return AnswerBool(arguments, count, result, button.SelectMovement());
    case DISPID_SaveToText:
        return AnswerBool(arguments, count, result, button.SaveToText());
    case DISPID_MovementProperties:
        return AnswerBool(arguments, count, result, button.MovementProperties());
    // Left to right and undocked, as the button is on every platform this runs on.
    case DISPID_DrawTextBiDiModeFlagsReadingOnly:
        return Answer(arguments, count, result, TAVRIN_VT_I4, 0);
    case DISPID_IsRightToLeft:
    case DISPID_UseRightToLeftReading:
    case DISPID_UseRightToLeftScrollBar:
        return AnswerBool(arguments, count, result, false);
    default:
        return TAVRIN_DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT ButtonInvoke(ITavrinButtonX *self, std::int32_t dispid, std::uint16_t flags, TavrinVariant *arguments,
                     std::uint32_t count, TavrinVariant *result) noexcept
{
    // The function is noexcept, so an exception reaching its end would call std::terminate. Here
    // any exception becomes TAVRIN_E_FAIL instead of crossing the C boundary.
    try {
        if (!self)
            return TAVRIN_E_POINTER;
        TTavrinButtonX *control = TButtonUnknown::Of(self);
        if (!control->Button)
            return TAVRIN_E_FAIL;
        TTavrinTools &button = *control->Button;
        // Properties come first, so a DISPID in the table is never called as a method. A get is
        // checked before a put, so flags of METHOD | PROPERTYGET read the property.
        if (const TProperty *property = FindProperty(dispid)) {
            if (flags & TAVRIN_DISPATCH_PROPERTYGET)
                return GetProperty(button, *property, result);
            if (flags & (TAVRIN_DISPATCH_PROPERTYPUT | TAVRIN_DISPATCH_PROPERTYPUTREF))
                return PutProperty(button, *property, flags, count == 1 ? arguments : nullptr);
            return TAVRIN_DISP_E_MEMBERNOTFOUND;
        }
        // DISPIDs outside the property table are reached only with the METHOD flag.
        if (!(flags & TAVRIN_DISPATCH_METHOD))
            return TAVRIN_DISP_E_MEMBERNOTFOUND;
        return CallMethod(button, dispid, arguments, count, result);
    } catch (...) {
        return TAVRIN_E_FAIL;
    }
}

HRESULT ButtonAdvise(ITavrinButtonX *self, TavrinButtonXSink sink, void *context)
{
    TTavrinButtonX *control = TButtonUnknown::Of(self);
    // A new sink replaces the previous one. A null sink makes Fire return at once, which
    // disconnects the events.
    control->Sink = sink;
    control->SinkContext = context;
    return TAVRIN_S_OK;
}

void *ButtonWidget(ITavrinButtonX *self)
{
    // Null once the button is gone.
    return static_cast<QWidget *>(TButtonUnknown::Of(self)->Button.data());
}

// The table is filled by position, so this order must match the fields of ITavrinButtonXVtbl.
const ITavrinButtonXVtbl kButtonTable = {TButtonUnknown::QueryInterface, TButtonUnknown::AddRef,
                                         TButtonUnknown::Release,        ButtonInvoke,
                                         ButtonAdvise,                   ButtonWidget};

// Each of the button's events fires the event of the same name on the connected sink.
void WireEvents(TTavrinButtonX &control)
{
    TTavrinTools *button = control.Button;
    const std::pair<void (TTavrinTools::*)(TTavrinTools *), std::int32_t> events[] = {
        {&TTavrinTools::OnClick, DISPID_OnClick},
        {&TTavrinTools::OnUserSelect, DISPID_OnUserSelect},
        {&TTavrinTools::OnReturnDetails, DISPID_OnReturnDetails},
        {&TTavrinTools::OnBeforeExport, DISPID_OnBeforeExport},
        {&TTavrinTools::OnError, DISPID_OnError},
        {&TTavrinTools::OnSuccess, DISPID_OnSuccess},
        {&TTavrinTools::OnUserCancel, DISPID_OnUserCancel},
    };
    for (const auto &[signal, dispid] : events)
        QObject::connect(button, signal, button, [&control, dispid = dispid] { control.Fire(dispid); });
    QObject::connect(button, &TTavrinTools::OnKeyPress, button, [&control](TTavrinTools *, std::int16_t *key) {
        TavrinVariant argument{};
        argument.vt = TAVRIN_VT_BYREF | TAVRIN_VT_I2;
        // The sink gets the key by reference, so the value it leaves becomes the key.
        argument.piVal = key;
        control.Fire(DISPID_OnKeyPress, &argument, 1);
    });
}

HRESULT CreateButton(const TavrinGuid *iid, void **object)
{
    // Taken first so a host without a Qt application gets one. If the checks below fail, this
    // local shared_ptr drops an application that was only just made.
    std::shared_ptr<ApplicationForCall> application = SharedApplication();
    QCoreApplication *running = QCoreApplication::instance();
    // Widgets need a QApplication, not just a QCoreApplication, and must be created on the
    // application's own thread.
    if (!qobject_cast<QApplication *>(running) || QThread::currentThread() != running->thread())
        return TAVRIN_E_FAIL;
    // Aggregate initialisation sets only Interface.lpVtbl; every other field takes its default.
    auto *control = new (std::nothrow) TTavrinButtonX{{&kButtonTable}};
    if (!control)
        return TAVRIN_E_OUTOFMEMORY;
    ObjectCreated();
    control->Application = std::move(application);
    control->Button = new TTavrinTools;
    SetDefaults(*control->Button);
    WireEvents(*control);
    const HRESULT result = TButtonUnknown::QueryInterface(&control->Interface, iid, object);
    TButtonUnknown::Release(&control->Interface);
    return result;
}

TServerDescription Description()
{
    // Registration and unregistration both use this one description, so they address the same
    // entries.
    return {CLSID_TavrinButtonX, "TavrinButtonX Control", LIBID_XTavrin, "XTavrin Library",
            {{IID_ITavrinButtonX, "ITavrinButtonX"}, {DIID_ITavrinButtonXEvents, "ITavrinButtonXEvents"}},
            {{"Control", ""}, {"ToolboxBitmap32", "1"}, {"MiscStatus", "0"}}};
}

} // namespace

extern "C" {

HRESULT DllGetClassObject(const TavrinGuid *clsid, const TavrinGuid *iid, void **object)
{
    return GetClassFactory(clsid, CLSID_TavrinButtonX, CreateButton, iid, object);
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

HRESULT TavrinButtonXInvoke(ITavrinButtonX *control, int32_t dispid, uint16_t flags, TavrinVariant *arguments,
                            uint32_t count, TavrinVariant *result)
{
    return ButtonInvoke(control, dispid, flags, arguments, count, result);
}

} // extern "C"
