/*
 * Defines the main window. It builds its widgets and its menus from a command table, forwards each
 * command to a TWorkbench that owns the library and movement state, then calls Refresh to redraw
 * from that state. The window is also the workbench's host for questions, messages, folder choice
 * and the set-up notice. Start-up runs in order: the constructor builds everything and calls
 * FormCreate, which reads paths, geometry and first-run state and sets m_started. The first show
 * then posts FormShow, which picks the start library. The destructor hands the geometry to the
 * workbench only if start-up completed.
 */
#include "app/ui/movementswindow.h"

#include "app/appinfo.h"
#include "app/recentmovements.h"
#include "app/ui/about.h"
#include "app/ui/descriptioneditor.h"
#include "app/ui/editorlink.h"
#include "app/ui/itemeditor.h"
#include "app/ui/parameters.h"
#include "app/ui/useroptions.h"
#include "browser/libraryfunctions.h"
#include "browser/ui/pickmovement.h"
#include "exchange/ui/exportdialog.h"
#include "exchange/ui/importdialog.h"
#include "generators/ui/genmitchellsdialog.h"
#include "generators/ui/howelldialog.h"
#include "generators/ui/imitchelldialog.h"
#include "generators/ui/mitchelldialog.h"
#include "generators/ui/newdialog.h"
#include "generators/ui/eventeamsdialog.h"
#include "generators/ui/oddteamsdialog.h"
#include "gui/help.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "reports/ui/basegen.h"
#include "reports/ui/printdialog.h"
#include "store/encoding.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QStatusBar>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace tavrin {

namespace {

// Before a library is chosen the title bar says the program's name as its message boxes do.
constexpr const char *kDesignCaption = "Tavrin for movements";
// Shown in the frameless notice while SettingUpLibraries(true) is in effect.
constexpr const char *kSetUpText =
    "Please wait while the movement libraries are set up.             This could take several minutes....";
// The File menu's own items, its separator included; the recent movements follow them.
constexpr int kFileMenuItems = 11;

// Height of a memo that shows the given number of text lines plus margins. For example,
// lineSpacing 16 and descent 4 with 4 lines gives 16*4 + 8 + 8 = 80 pixels.
int LineHeight(const QWidget *widget, int lines)
{
    return widget->fontMetrics().lineSpacing() * lines + 2 * widget->fontMetrics().descent() + 8;
}

} // namespace

// The workbench is given this window as its TWorkbenchHost, so its questions and messages come
// back here.
TfrmMovements::TfrmMovements(const TWorkbenchPaths &paths, QWidget *parent)
    : QMainWindow(parent)
    , m_workbench(std::make_unique<TWorkbench>(paths, static_cast<TWorkbenchHost &>(*this)))
{
    setObjectName(QStringLiteral("frmMovements"));
    setWindowTitle(QLatin1String(kDesignCaption));
    // Controls are built before the menus because BuildMenus looks up the buttons by object name
    // to connect them.
    BuildControls();
    BuildMenus();
    resize(626, 615);
    // FormCreate runs last, once every widget and action it touches exists.
    FormCreate();
}

TfrmMovements::~TfrmMovements()
{
    if (!m_started)
        return;
    // normalGeometry is preferred, so a maximised window records its restored size. geometry is
    // used when no valid normal geometry exists.
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    m_workbench->Finish(normal);
}

// Building the window

void TfrmMovements::BuildControls()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *libraryBox = new QGroupBox(QStringLiteral("Library"), central);
    libraryBox->setObjectName(QStringLiteral("gbLibrary"));
    auto *libraryLayout = new QVBoxLayout(libraryBox);
    auto *chooseRow = new QHBoxLayout;
    auto *chooseLabel = new QLabel(QStringLiteral("Choose library"), libraryBox);
    cbLibrary = new QComboBox(libraryBox);
    cbLibrary->setObjectName(QStringLiteral("cbLibrary"));
    cbLibrary->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbLibrary->setMinimumContentsLength(30);
    chooseLabel->setBuddy(cbLibrary);
    chooseRow->addWidget(chooseLabel);
    chooseRow->addWidget(cbLibrary, 1);
    libraryLayout->addLayout(chooseRow);
    libdesc = ReadOnlyMemo("libdesc", libraryBox);
    libdesc->setFixedHeight(LineHeight(libdesc, 4));
    libraryLayout->addWidget(libdesc);
    layout->addWidget(libraryBox);

    auto *classBox = new QGroupBox(QStringLiteral("Class"), central);
    classBox->setObjectName(QStringLiteral("gbClass"));
    auto *classLayout = new QHBoxLayout(classBox);
    rbPairs = new QRadioButton(QStringLiteral("Pairs"), classBox);
    rbPairs->setObjectName(QStringLiteral("rbPairs"));
    rbIndividuals = new QRadioButton(QStringLiteral("Individuals"), classBox);
    rbIndividuals->setObjectName(QStringLiteral("rbIndividuals"));
    rbPairs->setChecked(true);
    classLayout->addWidget(rbPairs);
    classLayout->addWidget(rbIndividuals);
    classLayout->addStretch(1);
    layout->addWidget(classBox);

    auto *movementBox = new QGroupBox(QStringLiteral("Movement"), central);
    movementBox->setObjectName(QStringLiteral("gbMovement"));
    auto *movementLayout = new QVBoxLayout(movementBox);
    moName = ReadOnlyMemo("moName", movementBox);
    moName->setFixedHeight(LineHeight(moName, 4));
    moDesc = ReadOnlyMemo("moDesc", movementBox);
    movementLayout->addWidget(moName);
    movementLayout->addWidget(moDesc, 1);
    layout->addWidget(movementBox, 1);

    auto *buttons = new QHBoxLayout;
    btnOpen = new QPushButton(QStringLiteral("&Open"), central);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btDetails = new QPushButton(QStringLiteral("&Properties"), central);
    btDetails->setObjectName(QStringLiteral("btDetails"));
    Button2 = new QPushButton(QStringLiteral("&Exit"), central);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(btnOpen);
    buttons->addWidget(btDetails);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    layout->addLayout(buttons);
    setCentralWidget(central);

    lblMovementPlace = new QLabel(this);
    lblMovementPlace->setObjectName(QStringLiteral("lblMovementPlace"));
    statusBar()->addWidget(lblMovementPlace, 1);

    moName->installEventFilter(this);
    moDesc->installEventFilter(this);
    // activated fires only on user choice. Code that sets the combo box calls cbLibraryChange
    // itself.
    connect(cbLibrary, &QComboBox::activated, this, &TfrmMovements::cbLibraryChange);
    connect(rbPairs, &QRadioButton::clicked, this, &TfrmMovements::PairsClick);
    connect(rbIndividuals, &QRadioButton::clicked, this, &TfrmMovements::IndividualsClick);
}

std::span<const TMainCommand> TfrmMovements::Commands()
{
    using W = TfrmMovements;
    using S = TItemStates;
    // Each row gives the menu, action name, caption and handler. Optional fields are a TItemStates
    // member that gates enabling, a button that mirrors the action, and a tick flag. Row order is
    // menu order. A null handler leaves the action disabled. A null state member means the action
    // is enabled whenever it has a handler.
    static const TMainCommand commands[] = {
        {"File1", "Open1", "&Open", &W::Open1Click, nullptr, "btnOpen"},
        {"File1", "New1", "&New", &W::New1Click, &S::fileNew},
        {"File1", "Save1", "&Save", &W::Save1Click, &S::save},
        {"File1", "Saveasnew1", "Save &as new", &W::Saveasnew1Click, &S::saveAsNew},
        {"File1", "Saveinother1", "Save &in other", &W::Saveinother1Click, &S::saveInOther},
        {"File1", "Delete1", "&Delete", &W::Delete1Click, &S::fileDelete},
        {"File1", "Print1", "&Print", &W::Print1Click, &S::print},
        {"File1", "Properties1", "P&roperties", &W::Properties1Click, &S::details, "btDetails"},
        {"File1", "Close1", "&Close", &W::Close1Click, &S::close},
        {"File1", "Exit1", "E&xit", &W::Exit1Click, nullptr, "Button2"},

        {"Options1", "Importmovement1", "&Import movement", &W::Importmovement1Click},
        {"Options1", "Exportmovement1", "&Export movement", &W::Exportmovement1Click, &S::exportMovement},
        {"Options1", "GenerateMitchells1", "&Generate Mitchells", &W::GenerateMitchells1Click},
        {"Options1", "Copymovements1", "&Copy movements", &W::Copymovements1Click},
        {"Options1", "Changemovements1", "Change &movements", &W::Changemovements1Click},
        {"Options1", "Automaticsave1", "&Automatic save", &W::Automaticsave1Click, nullptr, nullptr, true},
        {"Options1", "Clonemovement1", "Cl&one movement", &W::Clonemovement1Click, &S::cloneMovement},
        {"Options1", "Appendmovement1", "A&ppend movement", &W::Appendmovement1Click, &S::close},
        {"Options1", "Oddteamsdraw1", "Odd teams draw", &W::Oddteamsdraw1Click},
        {"Options1", "Multipleteamsdraw1", "Multiple teams draw", &W::Multipleteamsdraw1Click},

        {"Library1", "LibraryOpen1", "&Open", &W::LibraryOpen1Click},
        {"Library1", "LibraryNew1", "&New", &W::LibraryNew1Click},
        {"Library1", "LibraryDelete1", "&Delete", &W::LibraryDelete1Click, &S::libraryDelete},
        {"Library1", "Librarydescription1", "&Library description", &W::Librarydescription1Click},
        {"Library1", "Importlibrary1", "&Import library", &W::Importlibrary1Click},
        {"Library1", "Exportlibrary1", "&Export library", &W::Exportlibrary1Click},
        {"Library1", "Restorelibrary1", "&Restore library", &W::Restorelibrary1Click},
        {"Library1", "Exportalllibraries1", "Export &all libraries", &W::Exportalllibraries1Click},

        {"Editors1", "MovementParameters1", "Movement &Parameters", &W::MovementParameters1Click},
        {"Editors1", "Descriptioneditor1", "De&scription editor", &W::Descriptioneditor1Click},
        {"Editors1", "Movementtypeeditor1", "&Movement type editor", &W::Movementtypeeditor1Click},
        {"Editors1", "Referenceeditor1", "&Reference editor", &W::Referenceeditor1Click},
        {"Editors1", "Defaultpreferences1", "&Default preferences", &W::Defaultpreferences1Click},

        // The help pages have one contents page, which also serves as their index.
        {"Help1", "Contents1", "&Contents", &W::HelpContentsClick},
        {"Help1", "Index1", "&Index", &W::HelpContentsClick},
        {"Help1", "About1", "&About", &W::About1Click},
        {"Getsourcecode1", "Delphipascal1", "&Delphi pascal", &W::Delphipascal1Click},
        {"Getsourcecode1", "Visualbasic1", "&Visual basic", &W::Visualbasic1Click},
    };
    // The table is static, so the span stays valid for the program's life.
    return commands;
}

namespace {

// The menus in menu-bar order; a menu with a parent is a submenu placed where its first command
// comes in the table.
struct MenuRow {
    const char *objectName;
    const char *caption;
    const char *parent;
};
// Top-level menus are created in this order by BuildMenus. A row with a parent is created only
// when AddCommand first meets a command for it.
constexpr MenuRow kMenus[] = {
    {"File1", "&File", nullptr},       {"Options1", "O&ptions", nullptr}, {"Library1", "&Library", nullptr},
    {"Editors1", "E&ditors", nullptr}, {"Help1", "&Help", nullptr},       {"Getsourcecode1", "&Get source code", "Help1"},
};

// The keys every desktop program answers to.
struct ShortcutRow {
    const char *objectName;
    QKeyCombination key;
};
// Each name here must exist in the command table, because BuildMenus calls setShortcut on the
// looked-up action directly.
constexpr ShortcutRow kShortcuts[] = {
    {"Open1", Qt::CTRL | Qt::Key_O},  {"Save1", Qt::CTRL | Qt::Key_S},     {"Close1", Qt::CTRL | Qt::Key_W},
    {"Exit1", Qt::CTRL | Qt::Key_Q}, {"Contents1", QKeyCombination(Qt::Key_F1)},
};

} // namespace

QMenu *TfrmMovements::Menu(const char *objectName) const
{
    // findChild searches recursively, so submenus created inside other menus are found as well.
    return menuBar()->findChild<QMenu *>(QLatin1String(objectName));
}

void TfrmMovements::AddCommand(const TMainCommand &row)
{
    // A menu not yet built must be a submenu row of kMenus; the assertion rejects any other name.
    // The submenu is added to its parent at the point where its first command arrives.
    QMenu *menu = Menu(row.menu);
    if (!menu) {
        const auto found = std::find_if(std::begin(kMenus), std::end(kMenus),
                                        [&](const MenuRow &menuRow) { return std::strcmp(menuRow.objectName, row.menu) == 0; });
        Q_ASSERT_X(found != std::end(kMenus) && found->parent, "AddCommand", "a command names a menu that is not listed");
        menu = Menu(found->parent)->addMenu(QLatin1String(found->caption));
        menu->setObjectName(QLatin1String(found->objectName));
    }
    QAction *action = menu->addAction(QLatin1String(row.caption));
    action->setObjectName(QLatin1String(row.objectName));
    action->setCheckable(row.tick);
    // The action is enabled only when it has a handler. SetItemStates later applies the
    // workbench's states on top.
    action->setEnabled(row.handler != nullptr);
    // m_commands maps object names to actions for command() lookups; a duplicate name would
    // replace the earlier entry.
    m_commands[action->objectName()] = action;
    if (row.handler)
        connect(action, &QAction::triggered, this, row.handler);
}

void TfrmMovements::BuildMenus()
{
    // Top-level menus go first, so every command's menu exists or is a known submenu.
    for (const MenuRow &row : kMenus) {
        if (row.parent)
            continue;
        QMenu *menu = menuBar()->addMenu(QLatin1String(row.caption));
        menu->setObjectName(QLatin1String(row.objectName));
    }
    for (const TMainCommand &row : Commands())
        AddCommand(row);
    m_fileMenu = Menu("File1");
    // Closes the 10 File commands. This separator makes kFileMenuItems 11 and marks where SetMenus
    // appends the recent movements.
    m_fileMenu->addSeparator();
    // A submenu none of whose commands is built yet is disabled as a whole.
    for (const MenuRow &row : kMenus) {
        // Only submenus are checked. A submenu is enabled if any of its actions is enabled.
        QMenu *menu = row.parent ? Menu(row.objectName) : nullptr;
        if (!menu)
            continue;
        const QList<QAction *> actions = menu->actions();
        menu->menuAction()->setEnabled(std::any_of(actions.begin(), actions.end(), [](const QAction *action) {
            return action->isEnabled();
        }));
    }
    for (const ShortcutRow &row : kShortcuts)
        command(QLatin1String(row.objectName))->setShortcut(QKeySequence(row.key));
    for (const TMainCommand &row : Commands()) {
        if (!row.button)
            continue;
        auto *button = findChild<QPushButton *>(QLatin1String(row.button));
        QAction *action = command(QLatin1String(row.objectName));
        // Clicking a button triggers the same action as its menu item, so both run one handler.
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

QAction *TfrmMovements::command(const QString &objectName) const
{
    const auto found = m_commands.find(objectName);
    return found == m_commands.end() ? nullptr : found->second;
}

// Start-up

void TfrmMovements::FormCreate()
{
    // If the paths cannot be read, start-up stops with m_started false, and FormShow then closes
    // the window.
    if (!m_workbench->ReadPaths())
        return;
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A stored geometry is applied only when the workbench returns one for the available screen
    // size. With no primary screen an empty size is passed.
    if (const auto placed = m_workbench->MainWindowGeometry(screen ? screen->availableGeometry().size() : QSize()))
        setGeometry(*placed);
    {
        // Signals are blocked so setting the tick from stored settings does not reach
        // Automaticsave1Click.
        const QSignalBlocker blocker(command(QStringLiteral("Automaticsave1")));
        command(QStringLiteral("Automaticsave1"))->setChecked(m_workbench->AutomaticSave());
    }
    moName->setPlainText(QLatin1String(kNoMovementOpen));
    // A declined first run leaves m_started false, which makes FormShow close the window.
    if (m_workbench->IsFirstRun() && !m_workbench->RunFirstRun())
        return;
    m_workbench->Prepare();
    PrimeLibrary();
    m_started = true;
    Refresh();
}

void TfrmMovements::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow is posted once, after the first show event has finished, so it can show messages
    // over a visible window or close it.
    if (m_shown)
        return;
    m_shown = true;
    QTimer::singleShot(0, this, &TfrmMovements::FormShow);
}

void TfrmMovements::FormShow()
{
    // When start-up did not complete or the workbench is not initialised, the window closes before
    // any library is chosen.
    if (!m_started || !m_workbench->Initialised()) {
        close();
        return;
    }
    const std::optional<std::string> library = m_workbench->StartLibrary(m_workbench->Libraries());
    if (!library) {
        ShowMessage(kLibrariesMissingMessage);
        // Clearing m_started keeps the destructor from calling Finish.
        m_started = false;
        close();
        return;
    }
    SelectLibraryInList(*library);
    // Called directly because SelectLibraryInList blocks the combo box's signals.
    cbLibraryChange();
    btnOpen->setFocus();
}

void TfrmMovements::PrimeLibrary()
{
    // Signals stay blocked while the list is cleared and refilled from the workbench's libraries.
    const QSignalBlocker blocker(cbLibrary);
    cbLibrary->clear();
    for (const std::string &library : m_workbench->Libraries())
        cbLibrary->addItem(FromUtf8(library));
}

void TfrmMovements::SelectLibraryInList(const std::string &library)
{
    const QSignalBlocker blocker(cbLibrary);
    // The match is exact and case-sensitive. If the name is missing, the list is rebuilt once and
    // searched again. A name still missing, or an empty one, gives -1, which clears the selection.
    int position = cbLibrary->findText(FromUtf8(library), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (position < 0 && !library.empty()) {
        PrimeLibrary();
        position = cbLibrary->findText(FromUtf8(library), Qt::MatchFixedString | Qt::MatchCaseSensitive);
    }
    cbLibrary->setCurrentIndex(position);
}

// Closing

void TfrmMovements::closeEvent(QCloseEvent *event)
{
    if (!m_workbench->QueryClose()) {
        event->ignore();
        Refresh();
        return;
    }
    event->accept();
}

// Commands

void TfrmMovements::cbLibraryChange()
{
    // The combo box text is passed as it stands; it may be empty when nothing is selected.
    m_workbench->ChangeLibrary(cbLibrary->currentText().toStdString());
    Refresh();
}

void TfrmMovements::SwitchClass(std::uint8_t movementClass)
{
    m_workbench->SwitchClass(movementClass);
    Refresh();
}

void TfrmMovements::PairsClick()
{
    SwitchClass(mcPairs);
}

void TfrmMovements::IndividualsClick()
{
    SwitchClass(mcIndividuals);
}

void TfrmMovements::Open1Click()
{
    char libName[kTextBufferSize] = {};
    const std::string library = m_workbench->Library();
    // PickMovement works on a fixed C buffer. The copy keeps at most kTextBufferSize-1 characters,
    // and the zeroed array keeps it terminated. On success the buffer holds the picked movement's
    // library, which may differ from the current one.
    std::strncpy(libName, library.c_str(), sizeof libName - 1);
    // The finder class is 3 for pairs and 4 for any other class.
    const std::uint8_t finderClass = m_workbench->MovementClass() == mcPairs ? 3 : 4;
    const int remembered = m_workbench->FinderMovementType();
    // A remembered type outside 0..255 falls back to 0 rather than being truncated.
    const std::uint8_t movementType = remembered >= 0 && remembered <= 255 ? static_cast<std::uint8_t>(remembered) : 0;
    std::int16_t fileNo = 0;
    std::int16_t brdPerSet = 0;
    if (PickMovement(finderClass, movementType, 0, 0, 0, &fileNo, &brdPerSet, libName) != kSuccess)
        return;
    const bool opened = m_workbench->OpenPicked(libName, fileNo);
    Refresh();
    if (opened)
        FocusDefaultButton();
}

void TfrmMovements::New1Click()
{
    // The four dialogs are built on first use and kept for later runs. Each hand-over reads Rounds
    // from the New dialog when it runs, so it uses the rounds chosen in that run. Howell is
    // registered for both classes.
    if (!m_newDialog) {
        m_mitchellDialog = std::make_unique<TfrmMitchellMenu>(m_workbench->Settings(), this);
        m_newDialog = std::make_unique<TfrmNew>(this);
        m_howellDialog = std::make_unique<TfrmHowellMenu>(m_workbench->Settings(), this);
        m_iMitchellDialog = std::make_unique<TfrmIMitchell>(m_workbench->Settings(), this);
        m_newDialog->SetHandOver(mcPairs, TNewMovementKind::Mitchell, [this](TMovementFile &movement) {
            return m_mitchellDialog->Run(movement, m_workbench->AppPath()) == QDialog::Accepted;
        });
        m_newDialog->SetHandOver(mcIndividuals, TNewMovementKind::Mitchell, [this](TMovementFile &movement) {
            const int rounds = m_newDialog->Options().Rounds;
            return m_iMitchellDialog->Run(movement, rounds, m_workbench->AppPath()) == QDialog::Accepted;
        });
        for (std::uint8_t movementClass : {mcPairs, mcIndividuals}) {
            m_newDialog->SetHandOver(movementClass, TNewMovementKind::Howell, [this](TMovementFile &movement) {
                const int rounds = m_newDialog->Options().Rounds;
                return m_howellDialog->Run(movement, rounds, m_workbench->AppPath()) == QDialog::Accepted;
            });
        }
    }
    // If the workbench refuses to close the open movement, no new movement is started.
    if (!m_workbench->CloseMovement()) {
        Refresh();
        return;
    }
    // An accepted movement is adopted, saved and refreshed before the editor opens, so the editor
    // works on the stored movement.
    if (m_newDialog->Run(m_workbench->MovementClass()) == QDialog::Accepted) {
        m_workbench->AdoptMovement(m_newDialog->TakeMovement());
        m_workbench->Save();
        Refresh();
        // A new movement is a start: the director goes on with it in the editor.
        Properties1Click();
    }
    Refresh();
    FocusDefaultButton();
}

void TfrmMovements::GenerateMitchells1Click()
{
    // Generating requires that the open movement was closed and that an index exists.
    if (!m_workbench->CloseMovement() || !m_workbench->Index()) {
        Refresh();
        return;
    }
    if (!m_genMitchellsDialog)
        m_genMitchellsDialog = std::make_unique<TfrmGenMitchells>(m_workbench->Settings(), this);
    m_genMitchellsDialog->Run(m_workbench->AppPath(), m_workbench->Library(), *m_workbench->Index());
    Refresh();
}

void TfrmMovements::Save1Click()
{
    m_workbench->Save();
    Refresh();
}

void TfrmMovements::Saveasnew1Click()
{
    m_workbench->SaveAsNew();
    Refresh();
}

void TfrmMovements::Close1Click()
{
    m_workbench->CloseMovement();
    Refresh();
}

void TfrmMovements::Exit1Click()
{
    close();
}

void TfrmMovements::Properties1Click()
{
    if (!m_workbench->MovementOpen())
        return;
    // The editor link is created once. It points at an editor only while that editor is open and
    // is reset to nullptr afterwards, because the editor lives on the stack.
    if (!m_editorLink)
        m_editorLink = std::make_unique<TEditorLink>(*this);
    TfrmFullMvt editor(*m_editorLink, this);
    m_editorLink->SetEditor(&editor);
    editor.FormShow();
    editor.exec();
    m_editorLink->SetEditor(nullptr);
    Refresh();
}

void TfrmMovements::Print1Click()
{
    if (!m_workbench->MovementOpen())
        return;
    TfrmPrintDialog dialog(m_workbench->Settings(), m_workbench->AppPath(),
                           m_workbench->Movement()->GetHeader()->MovementClass, this);
    // Each request from the print dialog runs a generator on the open movement through
    // LaunchGenerator.
    dialog.launch = [this](const TPrintRequest &request) { LaunchGenerator(request); };
    dialog.exec();
}

void TfrmMovements::LaunchGenerator(const TPrintRequest &request)
{
    TMovementFile *movement = m_workbench->Movement();
    if (!movement)
        return;
    TGuideContext context;
    context.appPath = m_workbench->AppPath();
    context.settings = &m_workbench->Settings();
    context.movement = movement;
    context.functions.userName = m_workbench->Settings().ReadString(kProfileSection, keys::kUserName, "");
    context.functions.library = m_workbench->Library();
    context.functions.description = DescriptionText(movement->GetHeader()->Description);
    // A generator's failure ends its run and nothing else.
    try {
        std::unique_ptr<TfrmBaseGen> generator =
            CreateGenerator(request.reportType, movement->GetHeader()->MovementClass, context, this);
        generator->FormShow();
        // In design mode the generator is only shown modally. Every other mode needs printEnabled.
        if (request.mode == pmDesign) {
            generator->exec();
            return;
        }
        if (!generator->printEnabled())
            return;
        switch (request.mode) {
        case pmOpen:
            generator->Open1Click();
            return;
        case pmReportFile: {
            // The first three characters of reportPath are dropped; a path of three or fewer
            // characters becomes empty. The path is stored under reportName only when OpenReport
            // succeeds.
            const std::string path = request.reportPath.size() > 3 ? request.reportPath.substr(3) : std::string();
            if (generator->OpenReport(path))
                m_workbench->Settings().WriteString(kProfileSection, request.reportName, path);
            return;
        }
        default:
            break;
        }
        // Print, preview and PDF run only if the generator's open did not fail.
        if (generator->openFailed())
            return;
        if (request.mode == pmPrint)
            generator->Button1Click();
        else if (request.mode == pmPreview)
            generator->Button2Click();
        else if (request.mode == pmPdf)
            generator->Printtofile();
    } catch (const std::exception &) {
    }
}

void TfrmMovements::Automaticsave1Click()
{
    // Reads the tick after Qt has toggled it, so the stored setting matches the menu.
    m_workbench->SetAutomaticSave(command(QStringLiteral("Automaticsave1"))->isChecked());
}

void TfrmMovements::HelpContentsClick()
{
    ShowHelpTopic(this, 0);
}

void TfrmMovements::MovementParameters1Click()
{
    TfrmParameters parameters(m_workbench->Settings(), this);
    parameters.exec();
}

void TfrmMovements::Descriptioneditor1Click()
{
    TfrmDescription editor(*m_workbench, this);
    editor.exec();
}

void TfrmMovements::Movementtypeeditor1Click()
{
    TfrmItemEditor editor(*m_workbench, TItemMode::MovementTypes, this);
    editor.exec();
    // A renamed type shows its new name at once.
    Refresh();
}

void TfrmMovements::Referenceeditor1Click()
{
    TfrmItemEditor editor(*m_workbench, TItemMode::References, this);
    editor.exec();
}

void TfrmMovements::Defaultpreferences1Click()
{
    TfrmUserOptions options(m_workbench->Settings(), this);
    if (options.exec() != QDialog::Accepted)
        return;
    // Selecting the library again lets "AllowSaves" take effect.
    cbLibraryChange();
}

void TfrmMovements::About1Click()
{
    TAboutVersion about(AppInfo(), this);
    about.exec();
}

void TfrmMovements::Oddteamsdraw1Click()
{
    // Created once with this window as Qt parent, which deletes it, and then reused on each call.
    if (!m_oddTeams)
        m_oddTeams = new TfrmOddTeams(m_workbench->AppPath(), this);
    m_oddTeams->exec();
}

void TfrmMovements::Multipleteamsdraw1Click()
{
    if (!m_evenTeams)
        m_evenTeams = new TFrmEvenTeams(this);
    m_evenTeams->exec();
}

void TfrmMovements::Importmovement1Click()
{
    if (!m_workbench->Index())
        return;
    if (!m_importDialog)
        m_importDialog = std::make_unique<TfrmImport>(m_workbench->Settings(), this);
    // The import dialog is given the close step as a callback, so it decides when the open
    // movement is closed.
    TfrmImport::Library library{m_workbench->AppPath(), m_workbench->Library(), m_workbench->Index(),
                                [this] { return m_workbench->CloseMovement(); }};
    const std::uint8_t movementClass = m_workbench->MovementClass();
    m_importDialog->Run(library, movementClass);
    // An import of the other class switches the window's class. A copied movement is then opened
    // by its file number in the current library.
    if (m_importDialog->MovementClass() != movementClass)
        m_workbench->SwitchClass(m_importDialog->MovementClass());
    if (const std::optional<int> copied = m_importDialog->CopiedFileNo())
        m_workbench->OpenPicked(m_workbench->Library(), *copied);
    Refresh();
}

void TfrmMovements::Exportmovement1Click()
{
    // The export writes the movement as stored, so a changed one is saved first.
    if (!m_workbench->MovementOpen() || !m_workbench->SaveBeforeExport()) {
        Refresh();
        return;
    }
    if (!m_exportDialog)
        m_exportDialog = std::make_unique<TfrmExport>(m_workbench->Settings(), this);
    m_exportDialog->Run(*m_workbench->Movement());
    Refresh();
}

void TfrmMovements::MenuEventClick(int fileNo)
{
    m_workbench->OpenRecent(fileNo);
    Refresh();
}

// Showing the state

void TfrmMovements::Refresh()
{
    // With no library chosen, the title stays the program's name.
    setWindowTitle(QLatin1String(m_workbench->Library().empty() ? kDesignCaption : kMainWindowCaption));
    moName->setPlainText(TextLines(m_workbench->DisplayName()));
    moDesc->setPlainText(TextLines(m_workbench->DescriptionLines()));
    lblMovementPlace->setText(FromWindows1252(m_workbench->MovementPlace()));
    {
        // Signals are blocked so the radio buttons take the workbench's class without calling
        // SwitchClass again.
        const QSignalBlocker pairs(rbPairs);
        const QSignalBlocker individuals(rbIndividuals);
        rbPairs->setChecked(m_workbench->MovementClass() == mcPairs);
        rbIndividuals->setChecked(m_workbench->MovementClass() != mcPairs);
    }
    // The list selection follows the workbench only when there is a library to select.
    if (!m_workbench->Library().empty())
        SelectLibraryInList(m_workbench->Library());
    ShowLibraryDescription();
    SetItemStates();
    SetMenus();
}

void TfrmMovements::ShowLibraryDescription()
{
    const std::vector<std::string> lines = m_workbench->Library().empty() ? std::vector<std::string>()
                                                                            : m_workbench->LibraryDescription();
    const QString text = TextLines(lines);
    libdesc->setPlainText(text);
    cbLibrary->setToolTip(text);
    libdesc->setToolTip(text);
}

void TfrmMovements::SetItemStates()
{
    const TItemStates states = m_workbench->ItemStates();
    for (const TMainCommand &row : Commands()) {
        QAction *action = command(QLatin1String(row.objectName));
        // An action is enabled only if it has a handler and either has no state member or that
        // member is true. Its button, if any, copies the result.
        action->setEnabled(row.handler && (!row.enabled || states.*row.enabled));
        if (row.button)
            findChild<QPushButton *>(QLatin1String(row.button))->setEnabled(action->isEnabled());
    }
    // Exactly one of Open and Properties is the default button, chosen by the workbench.
    btnOpen->setDefault(states.openIsDefault);
    btDetails->setDefault(!states.openIsDefault);
}

void TfrmMovements::FocusDefaultButton()
{
    if (btDetails->isEnabled() && m_workbench->MovementOpen())
        btDetails->setFocus();
    else
        btnOpen->setFocus();
}

void TfrmMovements::SetMenus()
{
    for (QAction *action : m_recentActions) {
        m_fileMenu->removeAction(action);
        // deleteLater is used because a recent action's own triggered signal can lead here through
        // MenuEventClick. Deleting it at once would destroy it while it is still emitting.
        action->deleteLater();
    }
    m_recentActions.clear();
    // After the old entries are removed, only the 10 File commands and the separator remain.
    Q_ASSERT(m_fileMenu->actions().size() == kFileMenuItems);
    for (const TRecentMovement &recent : m_workbench->RecentMovements()) {
        QString title = FromWindows1252(recent.Title);
        // Ampersands in the title are doubled so they show literally. The leading "&" makes the
        // position number the mnemonic; for example position 3 with "A&B" becomes "&3 A&&B".
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_fileMenu->addAction(QStringLiteral("&%1 %2").arg(recent.Position).arg(title));
        action->setObjectName(QStringLiteral("Recent%1").arg(recent.Position));
        action->setData(recent.FileNo);
        const int fileNo = recent.FileNo;
        // The file number is captured by value, so each entry opens its own movement even after
        // recent is gone.
        connect(action, &QAction::triggered, this, [this, fileNo] { MenuEventClick(fileNo); });
        m_recentActions.push_back(action);
    }
}

bool TfrmMovements::eventFilter(QObject *watched, QEvent *event)
{
    // The memos only show; the focus goes on to the button that acts on what they show.
    if (event->type() == QEvent::FocusIn && (watched == moName || watched == moDesc)) {
        // The move is posted so the focus-in completes first. The event is not consumed.
        QTimer::singleShot(0, this, &TfrmMovements::FocusDefaultButton);
        return false;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The workbench's questions and messages

TReply TfrmMovements::Ask(const std::string &text, bool offerCancel)
{
    // Any answer other than Yes or No, including closing the box, becomes Cancel.
    switch (Prompt().Ask(this, FromUtf8(text), offerCancel ? TQuestion::YesNoCancel : TQuestion::YesNo)) {
    case TAnswer::Yes:
        return TReply::Yes;
    case TAnswer::No:
        return TReply::No;
    default:
        return TReply::Cancel;
    }
}

std::string TfrmMovements::ChooseFolder(const std::string &caption, const std::string &start)
{
    // The data folder may be a new one; the set-up creates it.
    return Prompt().Folder(this, FromUtf8(caption), FromUtf8(start), TFolderKind::NewOrExisting).toStdString();
}

void TfrmMovements::ShowMessage(const std::string &text)
{
    Prompt().ShowMessage(this, FromUtf8(text));
}


void TfrmMovements::SettingUpLibraries(bool busy)
{
    if (!busy) {
        // Ending the busy state deletes the notice (a no-op when none exists) and pops the wait
        // cursor. setOverrideCursor stacks, so each busy call needs one matching non-busy call.
        delete m_setUpWindow;
        m_setUpWindow = nullptr;
        QApplication::restoreOverrideCursor();
        return;
    }
    // Each busy call creates a new top-level window with no parent, kept only through
    // m_setUpWindow.
    auto *window = new QFrame(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("frmcopylib"));
    window->setWindowTitle(QStringLiteral("Copying files..."));
    window->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto *layout = new QVBoxLayout(window);
    auto *text = new QLabel(QLatin1String(kSetUpText), window);
    text->setWordWrap(true);
    text->setMinimumWidth(360);
    layout->addWidget(text);
    window->show();
    m_setUpWindow = window;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Events are processed so the notice and cursor are painted before the long set-up work blocks
    // the event loop.
    QCoreApplication::processEvents();
}

} // namespace tavrin
