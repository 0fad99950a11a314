// The movement button as a Qt program meets it: Qt Designer's plugin check loads the plugin and
// makes the button; a host on a Qt form hears typed keys through the control library and may
// swallow them.

#include "activex/xtavrin.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QtTest>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <dlfcn.h>

#include <memory>

namespace {

// A scoring program's entry form with the button on it, as its author would lay it out.
std::unique_ptr<QWidget> EntryForm(QWidget *button)
{
    // Adds the button to a form laid out with labelled rows; the layout reparents the button to
    // the form, so destroying the form also destroys the button unless the caller first calls
    // setParent(nullptr) on it.
    auto form = std::make_unique<QWidget>();
    form->setWindowTitle(QStringLiteral("Event set-up"));
    auto *layout = new QFormLayout(form.get());
    layout->addRow(QStringLiteral("Event:"), new QLineEdit(QStringLiteral("Tuesday pairs"), form.get()));
    layout->addRow(QStringLiteral("Movement:"), button);
    layout->addRow(QStringLiteral("Movement file:"), new QLineEdit(form.get()));
    form->resize(1280, 800);
    return form;
}

// Does nothing unless TAVRIN_SCREENSHOT_DIR is set, so ordinary runs never show a window. A
// failing QVERIFY here returns only from this helper; the calling test records the failure and
// then goes on.
void SaveScreenshot(QWidget &form, const QString &name)
{
    const QString folder = qEnvironmentVariable("TAVRIN_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.grab().save(folder + QLatin1Char('/') + name));
}

// State shared with KeySink through the context pointer. Replacement is written back as the typed
// key; Clicks and Keys count the two events.
struct TKeyHost
{
    std::int16_t Replacement = 0;
    int Clicks = 0;
    int Keys = 0;
};

// Counts every OnClick. It handles an OnKeyPress only when it has exactly one argument, a
// by-reference 16-bit integer; it then counts the key and overwrites it with Replacement, which
// lets the host change or swallow the key before the button acts on it.
void KeySink(void *context, std::int32_t dispid, TavrinVariant *arguments, std::uint32_t count)
{
    auto *host = static_cast<TKeyHost *>(context);
    if (dispid == DISPID_OnClick)
        ++host->Clicks;
    if (dispid != DISPID_OnKeyPress || count != 1 || arguments[0].vt != (TAVRIN_VT_BYREF | TAVRIN_VT_I2))
        return;
    ++host->Keys;
    *arguments[0].piVal = host->Replacement;
}

} // namespace

class DesignerPluginTest : public QObject
{
    Q_OBJECT

private slots:
    void pluginMakesTheButtonForAForm();
    void hostHearsAndSwallowsTypedKeys();
};

// Loads the Designer plugin as Designer's check would, then has it create the widget under a
// temporary parent. It checks that the widget's class name matches the plugin's name, and that its
// published properties and signals are declared on the button's own class.
void DesignerPluginTest::pluginMakesTheButtonForAForm()
{
    QPluginLoader loader(QStringLiteral(TAVRIN_DESIGNER_PLUGIN));
    QVERIFY2(loader.load(), qPrintable(loader.errorString()));
    auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
    QVERIFY(plugin);
    QCOMPARE(plugin->name(), QStringLiteral("tavrin::TTavrinTools"));
    QVERIFY(plugin->domXml().contains(plugin->name()));
    QVERIFY(!plugin->isContainer());

    QWidget parent;
    QWidget *widget = plugin->createWidget(&parent);
    auto *button = qobject_cast<QPushButton *>(widget);
    QVERIFY(button);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), plugin->name());
    QCOMPARE(button->text(), QStringLiteral("Tavrin"));
    // The published properties in declaration order, as Designer's property editor lists them.
    const char *published[] = {"MovementClass", "MovementType", "Movement", "Players", "Tables", "rounds", "winners",
                               "fileno", "brdsPerSet", "Libname", "filename", "Scorer", "MovementName", "Description",
                               "Reference", "page", "MII", "boardSets", "Balance", "Installed"};
    const QMetaObject *meta = widget->metaObject();
    // Starting one below propertyOffset means the first name must belong to the button's class and
    // not an inherited one. Each later index must be higher, so the order must match the
    // declaration. A missing name gives -1 and fails.
    int previous = meta->propertyOffset() - 1;
    for (const char *name : published) {
        const int index = meta->indexOfProperty(name);
        QVERIFY2(index > previous, name);
        previous = index;
    }
    for (const char *signal : {"OnUserSelect", "OnReturnDetails", "OnBeforeExport", "OnError", "OnSuccess",
                               "OnUserCancel"}) {
        bool found = false;
        // Only the methods the class itself adds are scanned, so a signal of the same name
        // inherited from QPushButton would not count.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            found = found || (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == signal);
        QVERIFY2(found, signal);
    }
    // setProperty returns false for a name that is not a declared property, so this also proves
    // Scorer is writable.
    QVERIFY(widget->setProperty("Scorer", 9));
    QCOMPARE(widget->property("Scorer").toInt(), 9);

    // Taken off the stack parent so that the form owns the button and deletes it when the form
    // goes away.
    widget->setParent(nullptr);
    std::unique_ptr<QWidget> form = EntryForm(widget);
    SaveScreenshot(*form, QStringLiteral("designer-form.png"));
}

// Reaches the control through the same exports a non-Qt host uses: DllGetClassObject, the class
// factory, then CreateInstance.
void DesignerPluginTest::hostHearsAndSwallowsTypedKeys()
{
    void *library = dlopen(TAVRIN_XTAVRIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(library, dlerror());
    using GetClassObject = HRESULT (*)(const TavrinGuid *, const TavrinGuid *, void **);
    auto getClassObject = reinterpret_cast<GetClassObject>(dlsym(library, "DllGetClassObject"));
    QVERIFY(getClassObject);
    IClassFactory *factory = nullptr;
    QCOMPARE(getClassObject(&CLSID_TavrinButtonX, &IID_IClassFactory, reinterpret_cast<void **>(&factory)), TAVRIN_S_OK);
    ITavrinButtonX *control = nullptr;
    QCOMPARE(factory->lpVtbl->CreateInstance(factory, nullptr, &IID_ITavrinButtonX, reinterpret_cast<void **>(&control)),
             TAVRIN_S_OK);
    // The factory is not needed once the control exists; the control's own count is checked when
    // it is released at the end.
    factory->lpVtbl->Release(factory);

    TKeyHost host;
    control->lpVtbl->Advise(control, KeySink, &host);
    // Installed put to false (a zeroed Boolean). Without the installation path a click raises only
    // OnClick, so each press counts once and nothing else opens.
    TavrinVariant notInstalled{};
    notInstalled.vt = TAVRIN_VT_BOOL;
    control->lpVtbl->Invoke(control, DISPID_Installed, TAVRIN_DISPATCH_PROPERTYPUT, &notInstalled, 1, nullptr);
    auto *button = static_cast<QWidget *>(control->lpVtbl->Widget(control));
    QVERIFY(button);
    {
        std::unique_ptr<QWidget> form = EntryForm(button);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        button->setFocus();

        // A space replaced by a space passes through unchanged and presses the button: one key and
        // one click.
        host.Replacement = ' ';
        QTest::keyClick(button, Qt::Key_Space, Qt::NoModifier);
        QCOMPARE(host.Keys, 1);
        QCOMPARE(host.Clicks, 1);
        // Swallowed: the space never presses the button.
        host.Replacement = 0;
        QTest::keyClick(button, Qt::Key_Space, Qt::NoModifier);
        QCOMPARE(host.Keys, 2);
        QCOMPARE(host.Clicks, 1);
        SaveScreenshot(*form, QStringLiteral("control-form.png"));
        // Detached before the form is destroyed, so the widget the control still owns survives the
        // form.
        button->setParent(nullptr);
    }
    // The control's last reference must go before dlclose unmaps the library's code.
    QCOMPARE(control->lpVtbl->Release(control), 0u);
    dlclose(library);
}

QTEST_MAIN(DesignerPluginTest)
#include "designerplugin_qtest.moc"
