/*
 * Edits the movement parameters: for each moving unit (E-W, N-S, Board) and each of four families
 * of movements, a sign and a digit, plus an "In base" value per family. The constructor builds the
 * grid and maps every field by its setting name in m_fields; Load fills the fields from a
 * parameter map and Fields reads them back. Each showing reloads the stored profile, Reset
 * defaults loads the default section, and only an accepted done writes to the settings. Sign
 * fields are checked on leaving them, through the event filter, and all together on OK.
 */
#include "app/ui/parameters.h"

#include "gui/dialogplacement.h"
#include "gui/errorbox.h"
#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// The setting for "In base" in the third column, which a combo box holds instead of a line edit,
// so Load and Fields handle it apart from m_fields.
constexpr const char *kBaseColumn03 = "P2024-BS-MOVE-03";
constexpr const char *kNote =
    "Note these represent the number of tables moved up (+) or down (-) by each of the moving units, at each "
    "change. When these are changed from the original values there is no guarantee that the movements generated "
    "will be valid.";

struct UnitRow {
    const char *caption;
    const char *key;    // "EW", as in the settings
    const char *object; // "Ew", as in the control names
};
// The key and object parts give both names of a cell; for example E-W in column 02 becomes fields
// EditW2024EwSign02 and MaskEditW2024Ew02, stored under W2024-EW-SIGN-02 and W2024-EW-02.
constexpr UnitRow kUnits[] = {{"E-W", "EW", "Ew"}, {"N-S", "NS", "Ns"}, {"Board", "BD", "Bd"}};
constexpr const char *kColumns[] = {"01", "02", "03", "04"};
constexpr const char *kColumnCaptions[] = {"Mitchell types", "Howell types", "Appendix Mitchell", "Whist"};

QLineEdit *Field(QWidget *parent, const QString &objectName, int width)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAlignment(Qt::AlignCenter);
    // The width is that many 'W' characters plus 16 pixels of margin; a width of 3, for example,
    // fits three 'W' characters.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('W')) * width + 16);
    return field;
}

} // namespace

TfrmParameters::TfrmParameters(TSettings &settings, QWidget *parent)
    : TScriptableDialog(parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("frmParameters"));
    setWindowTitle(QLatin1String(kCaption));

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->addWidget(new QLabel(QStringLiteral("Moving unit"), this), 0, 0);
    for (int column = 0; column < 4; ++column) {
        auto *caption = new QLabel(QLatin1String(kColumnCaptions[column]), this);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 0, column + 1);
    }
    int row = 1;
    for (const UnitRow &unit : kUnits) {
        grid->addWidget(new QLabel(QLatin1String(unit.caption), this), row, 0);
        for (int column = 0; column < 4; ++column) {
            const QString suffix = QLatin1String(kColumns[column]);
            QLineEdit *sign = Field(this, QStringLiteral("EditW2024%1Sign%2").arg(QLatin1String(unit.object), suffix), 1);
            sign->setMaxLength(1);
            // The dialog watches each sign field's focus-out in eventFilter; the digit fields are
            // not watched.
            sign->installEventFilter(this);
            QLineEdit *digit = Field(this, QStringLiteral("MaskEditW2024%1%2").arg(QLatin1String(unit.object), suffix), 1);
            // The mask "9" admits a single required digit, so the digit field cannot carry the
            // sign.
            digit->setInputMask(QStringLiteral("9"));
            m_fields[std::string("W2024-") + unit.key + "-SIGN-" + kColumns[column]] = sign;
            m_fields[std::string("W2024-") + unit.key + "-" + kColumns[column]] = digit;
            // The first sign made is E-W in column 01, which showEvent gives the focus.
            if (!m_firstSign)
                m_firstSign = sign;
            auto *cell = new QHBoxLayout;
            cell->addStretch(1);
            cell->addWidget(sign);
            cell->addWidget(digit);
            cell->addStretch(1);
            grid->addLayout(cell, row, column + 1);
        }
        ++row;
    }
    grid->addWidget(new QLabel(QStringLiteral("In base"), this), row, 0);
    for (int column = 0; column < 4; ++column) {
        QWidget *field = nullptr;
        // Column index 2 is suffix "03", whose base is a choice of NS or EW; the other three
        // columns take up to two characters.
        if (column == 2) {
            cbBase = new QComboBox(this);
            cbBase->setObjectName(QStringLiteral("cbBase"));
            cbBase->addItems({QStringLiteral("NS"), QStringLiteral("EW")});
            field = cbBase;
        } else {
            QLineEdit *edit = Field(this, QStringLiteral("EditP2024BsMove%1").arg(QLatin1String(kColumns[column])), 3);
            edit->setMaxLength(2);
            m_fields[std::string("P2024-BS-MOVE-") + kColumns[column]] = edit;
            field = edit;
        }
        grid->addWidget(field, row, column + 1, Qt::AlignCenter);
    }

    auto *note = new QLabel(QLatin1String(kNote), this);
    note->setWordWrap(true);
    auto *risk = new QLabel(QStringLiteral("Use at your own risk"), this);
    QFont bold = risk->font();
    bold.setBold(true);
    risk->setFont(bold);

    auto *ok = PlainButton(this, QStringLiteral("&OK"), "btnOK");
    ok->setDefault(true);
    auto *reset = PlainButton(this, QStringLiteral("&Reset defaults"), "btnReset");
    auto *cancel = PlainButton(this, QStringLiteral("&Cancel"), "btnCancel");

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(note);
    layout->addWidget(risk);
    layout->addStretch(1);
    layout->addLayout(ButtonRow({ok, reset, cancel}));
    setMinimumWidth(560);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(reset, &QPushButton::clicked, this, &TfrmParameters::ResetDefaultsClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    RestoreDialogPlacement(*this, m_settings);
}

TfrmParameters::~TfrmParameters()
{
    ReportErrors(nullptr, [this] { SaveDialogPlacement(*this, m_settings); });
}

void TfrmParameters::showEvent(QShowEvent *event)
{
    TScriptableDialog::showEvent(event);
    // Reloading on every showing drops edits left from an earlier cancelled showing.
    Load(ReadMovementParameters(m_settings, kProfileSection));
    m_firstSign->setFocus();
}

void TfrmParameters::ResetDefaultsClick()
{
    // Only the fields change; the settings are written only if OK follows.
    Load(ReadMovementParameters(m_settings, kDefaultParametersSection));
}

void TfrmParameters::Load(const TMovementParameters &parameters)
{
    // The map must hold a value for every field's setting name, since at throws std::out_of_range
    // on a missing one.
    for (const auto &[name, field] : m_fields)
        field->setText(QString::fromStdString(parameters.at(name)));
    const int base = cbBase->findText(QString::fromStdString(parameters.at(kBaseColumn03)).trimmed());
    // The stored base is trimmed before the lookup; " NS " selects NS at index 0, and a value
    // matching neither choice falls back to index 1, EW.
    cbBase->setCurrentIndex(base < 0 ? 1 : base);
}

TMovementParameters TfrmParameters::Fields() const
{
    TMovementParameters parameters;
    for (const auto &[name, field] : m_fields)
        parameters[name] = field->text().toStdString();
    parameters[kBaseColumn03] = cbBase->currentText().toStdString();
    return parameters;
}

QLineEdit *TfrmParameters::RefuseBadSign(QLineEdit *only)
{
    // m_fields is ordered by name, so the Board signs (W2024-BD-SIGN-...) are checked before E-W
    // and N-S, and only the first bad one is reported.
    for (const auto &[name, field] : m_fields) {
        if (name.find("-SIGN-") == std::string::npos || (only && field != only))
            continue;
        if (IsParameterSign(field->text().toStdString()))
            continue;
        Prompt().ShowMessage(this, QLatin1String(kMustBeSignMessage));
        // The focus is set from the event loop, after the current focus change and the message
        // have finished, so the move in progress does not override it.
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        return field;
    }
    return nullptr;
}

bool TfrmParameters::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a sign field that holds neither "+" nor "-" brings the focus back to it; a click
    // on Cancel or on another window leaves it alone.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        auto *field = qobject_cast<QLineEdit *>(watched);
        const QWidget *next = QApplication::focusWidget();
        const bool cancelling = next && next->objectName() == QLatin1String("btnCancel");
        // No focus widget means the focus went outside the program, so the field is left alone
        // then as well.
        if (field && !cancelling && next && next->window() == this)
            RefuseBadSign(field);
    }
    return TScriptableDialog::eventFilter(watched, event);
}

void TfrmParameters::done(int result)
{
    if (result == QDialog::Accepted) {
        // A bad sign would reach the generators as a number they cannot read.
        if (RefuseBadSign())
            return;
        // When writing fails the dialog stays open with the user's values still in the fields.
        if (!ReportErrors(this, [this] { WriteMovementParameters(m_settings, Fields()); }))
            return;
    }
    TScriptableDialog::done(result);
}

} // namespace tavrin
