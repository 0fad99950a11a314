/*
 * Builds three small dialogs that gather a choice and pass it on through a callback the owner
 * sets. TfrmClone calls onClone with the stationary choice. TfrmAppend asks for a file and calls
 * onAppend with it and the append options. TfrmChangeMvmts calls onChange with a change request
 * and a progress callback. Each button handler runs inside ReportErrors. Only Append closes
 * itself, and only when onAppend returns true.
 */
#include "generators/ui/movementdialogs.h"

#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Entries are description and pattern pairs separated by |. Button1Click picks entry 2 for
// individuals and entry 1 otherwise, so this order matters.
constexpr const char *kPairsFilter = "Pairs files(*.txt)|*.txt|Individuals files(*.idv)|*.idv|All files(*.*)|*.*";

} // namespace

// Clone

TfrmClone::TfrmClone(QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("frmClone"));
    setWindowTitle(QStringLiteral("Clone movement"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup(this, QStringLiteral("Keep stationary"), "rgClone",
                                 {"N-S stationary", "E-W stationary", "Boards stationary"}, m_keep));
    // N-S stationary is the default. Button ids 0 to 2 are cast straight to TCloneKeep in Keep.
    m_keep->button(0)->setChecked(true);
    auto *ok = PlainButton(this, QStringLiteral("OK"), "Button1");
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "Button2");
    ok->setDefault(true);
    layout->addLayout(ButtonRow({ok, cancel}));
    connect(ok, &QPushButton::clicked, this, [this] { ReportErrors(this, [this] { Button1Click(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TCloneKeep TfrmClone::Keep() const
{
    // -1, meaning nothing is checked, is read as 0.
    return static_cast<TCloneKeep>(std::max(0, m_keep->checkedId()));
}

void TfrmClone::Button1Click()
{
    // Without a callback, OK does nothing; this dialog never closes itself.
    if (onClone)
        onClone(Keep());
}

// Append

TfrmAppend::TfrmAppend(std::string &textFilesFolder, QWidget *parent)
    : TScriptableDialog(parent)
    , m_folder(textFilesFolder)
{
    setObjectName(QStringLiteral("frmAppend"));
    setWindowTitle(QStringLiteral("Append movement"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QLatin1String(kAppendFileLabel), this);
    label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(label);
    layout->addWidget(RadioGroup(this, QStringLiteral("Direction"), "rgDirection", {"Append tables", "Append rounds"},
                                 m_direction));
    m_direction->button(0)->setChecked(true);
    cbAddTables = CheckBox(this, QStringLiteral("Add tables to pair nos"), "cbAddTables");
    cbRounds = CheckBox(this, QStringLiteral("Add sets to board nos"), "cbRounds");
    cbResequence = CheckBox(this, QStringLiteral("Resequence pairs"), "cbResequence");
    for (QCheckBox *box : {cbAddTables, cbRounds, cbResequence})
        layout->addWidget(box);
    auto *select = PlainButton(this, QStringLiteral("&Select file"), "Button1");
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "Button2");
    select->setDefault(true);
    layout->addLayout(ButtonRow({select, cancel}));
    connect(select, &QPushButton::clicked, this, [this] { ReportErrors(this, [this] { Button1Click(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAppend::FormShow(bool individuals)
{
    // Only records the class; the filter entry and default extension are chosen when the file
    // prompt opens.
    m_individuals = individuals;
}

TAppendOptions TfrmAppend::Options() const
{
    TAppendOptions options;
    // Id 1 is Append rounds; any other id, including no choice, appends tables.
    options.AppendRounds = m_direction->checkedId() == 1;
    options.AddTables = cbAddTables->isChecked();
    // The box labelled "Add sets to board nos" feeds AddSets.
    options.AddSets = cbRounds->isChecked();
    options.Resequence = cbResequence->isChecked();
    return options;
}

void TfrmAppend::Button1Click()
{
    TFileDialogOptions dialog;
    dialog.caption = QStringLiteral("Open");
    dialog.filter = QLatin1String(kPairsFilter);
    dialog.defaultExtension = m_individuals ? QStringLiteral("idv") : QStringLiteral("txt");
    dialog.filterIndex = m_individuals ? 2 : 1;
    dialog.folder = QString::fromStdString(m_folder);
    const QStringList chosen = Prompt().OpenFiles(this, dialog);
    // A cancelled prompt leaves the dialog open with nothing changed.
    if (chosen.isEmpty())
        return;
    // m_folder refers to the caller's string, so the chosen folder is kept there for the next
    // prompt, even if the append then fails. Only the first chosen file is used.
    m_folder = QFileInfo(chosen.front()).absolutePath().toStdString();
    // Closes only when a callback is set and it reports the file appended.
    if (onAppend && onAppend(chosen.front().toStdString(), Options()))
        accept();
}

// Change selected movements

TfrmChangeMvmts::TfrmChangeMvmts(QWidget *parent)
    : TScriptableDialog(parent)
{
    setObjectName(QStringLiteral("frmChangeMvmts"));
    setWindowTitle(QStringLiteral("Change selected movements"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup(this, QStringLiteral("Change type"), "rgChange",
                                 {"Boards per set", "Maximum board number", "Reference", "Reload descriptions",
                                  "Reference page"},
                                 m_change));
    // Ids 0 to 4 follow the button order and are cast to TChangeKind in Request.
    m_change->button(0)->setChecked(true);
    nfBperSet = NumberField(this, "nfBperSet", 1, 99);
    nfMaxBoard = NumberField(this, "nfMaxBoard", 1, 99);
    nfMaxBoard->setValue(36);
    cbReference = new QComboBox(this);
    cbReference->setObjectName(QStringLiteral("cbReference"));
    edPage = new QLineEdit(this);
    edPage->setObjectName(QStringLiteral("edPage"));
    for (QWidget *field : std::initializer_list<QWidget *>{nfBperSet, nfMaxBoard, cbReference, edPage})
        layout->addWidget(field);
    pbChange = new QProgressBar(this);
    pbChange->setObjectName(QStringLiteral("pbChange"));
    layout->addWidget(pbChange);
    auto *ok = PlainButton(this, QStringLiteral("OK"), "btnOK");
    auto *cancel = PlainButton(this, QStringLiteral("Cancel"), "btnCancel");
    ok->setDefault(true);
    layout->addLayout(ButtonRow({ok, cancel}));
    connect(m_change, &QButtonGroup::idClicked, this, &TfrmChangeMvmts::rgChangeClick);
    connect(ok, &QPushButton::clicked, this, [this] { ReportErrors(this, [this] { btnOKClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the field visibility before the dialog is first shown.
    rgChangeClick();
}

void TfrmChangeMvmts::FormShow(const std::vector<std::string> &references, const std::string &current)
{
    cbReference->clear();
    for (const std::string &reference : references)
        cbReference->addItem(FromWindows1252(reference));
    // MatchFixedString compares case-insensitively; with no match, the first reference is
    // selected.
    const int found = cbReference->findText(FromWindows1252(current), Qt::MatchFixedString);
    cbReference->setCurrentIndex(found >= 0 ? found : 0);
    // Clears progress left from a previous run.
    pbChange->reset();
    rgChangeClick();
}

void TfrmChangeMvmts::rgChangeClick()
{
    const int chosen = m_change->checkedId();
    // Only the field for the chosen change is shown; Reload descriptions (id 3) shows none.
    nfBperSet->setVisible(chosen == 0);
    nfMaxBoard->setVisible(chosen == 1);
    cbReference->setVisible(chosen == 2);
    edPage->setVisible(chosen == 4);
}

TChangeRequest TfrmChangeMvmts::Request() const
{
    TChangeRequest request;
    request.Kind = static_cast<TChangeKind>(std::max(0, m_change->checkedId()));
    // Number and Text are always filled. Number comes from the maximum board field for MaxBoard
    // and from boards per set for every other kind. Text comes from the reference list for
    // Reference and from the page field otherwise.
    request.Number = request.Kind == TChangeKind::MaxBoard ? nfMaxBoard->value() : nfBperSet->value();
    request.Text = ToWindows1252(request.Kind == TChangeKind::Reference ? cbReference->currentText() : edPage->text());
    return request;
}

void TfrmChangeMvmts::btnOKClick()
{
    if (!onChange)
        return;
    // The range is set again on every report, so count may change during a run; done 3 of count 12
    // shows the bar a quarter full.
    onChange(Request(), [this](int done, int count) {
        pbChange->setRange(0, count);
        pbChange->setValue(done);
    });
}

} // namespace tavrin
