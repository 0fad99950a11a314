/*
 * Lets the user edit one band of the shared report settings: a source and an included field list
 * with move buttons, the band font, heights and flags, and the properties of a single selected
 * included item. The band's vectors are the real data and the two list widgets are only redrawn
 * copies of them: every action changes a vector first, then fillLists rebuilds the widgets and
 * emitChanged calls the `changed` callback. m_filling is raised while code sets widget values, so
 * the value-changed handlers do not write those values back or report a change. Pressing a Sort
 * button makes that list re-sort after every later move until the band is reset.
 */
#include "reports/ui/bandpage.h"

#include "gui/prompt.h"
#include "gui/widgets.h"
#include "store/encoding.h"
#include "store/settings.h"
#include "store/settingkeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// The combo box index maps to kAlignmentCodes, so these two arrays must stay in the same order.
const char *const kAlignments[] = {"Left", "Centre", "Right"};
const char kAlignmentCodes[] = {'l', 'c', 'r'};

// The character is passed to tolower as an unsigned char because a negative char value is
// undefined behaviour for tolower.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Sorts by the whole caption, prefix included, ignoring case, so "Amount", "blank.1" and
// "System.date" come out in that order; the stable sort keeps items with equal captions in their
// current order.
void SortByCaption(std::vector<TFieldItem> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const TFieldItem &a, const TFieldItem &b) { return Lower(a.caption()) < Lower(b.caption()); });
}

QString Name(const char *prefix, const char *suffix)
{
    return QLatin1String(prefix) + QLatin1String(suffix);
}

// The included list: dragging an item to another place of the list moves it there.
class TIncludedList : public QListWidget
{
    Q_OBJECT

public:
    // Set by the page; it moves the item in the settings vector, which the default drop never
    // touches.
    std::function<void(int from, int to)> moved;
    explicit TIncludedList(QWidget *parent) : QListWidget(parent)
    {
        setDragDropMode(QAbstractItemView::InternalMove);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

protected:
    // The drop is accepted with IgnoreAction so Qt moves no row itself; `moved` changes the vector
    // and the list is then redrawn from it. Only the current row moves, and a drop below the last
    // item targets the last row.
    void dropEvent(QDropEvent *event) override
    {
        const int from = currentRow();
        QListWidgetItem *target = itemAt(event->position().toPoint());
        const int to = target ? row(target) : count() - 1;
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        if (moved && from >= 0 && from != to)
            moved(from, to);
    }
};

} // namespace

// Builds four columns (available items, move buttons, included items, band and item settings),
// then connects the widgets and fills them from the band.
TBandPage::TBandPage(int bandIndex, const TBandNames &names, TReportSettings &settings, const TReportFields &fields,
                     TSettings &store, QWidget *parent)
    : QWidget(parent), m_band(bandIndex), m_settings(settings), m_fields(fields), m_store(store), m_names(names)
{
    auto *layout = new QHBoxLayout(this);

    m_source = new QListWidget(this);
    m_source->setObjectName(QLatin1String(names.source));
    m_source->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *included = new TIncludedList(this);
    included->moved = [this](int from, int to) { moveIncluded(from, to); };
    m_included = included;
    m_included->setObjectName(QLatin1String(names.included));

    auto *sourceColumn = new QVBoxLayout;
    sourceColumn->addWidget(new QLabel(QStringLiteral("Available"), this));
    sourceColumn->addWidget(m_source, 1);
    auto *sortSourceButton = PlainButton(this, QStringLiteral("&Sort"), Name(names.prefix, "SortSource").toLatin1());
    sourceColumn->addWidget(sortSourceButton);
    layout->addLayout(sourceColumn, 2);

    auto *moveColumn = new QVBoxLayout;
    moveColumn->addStretch(1);
    // The order of this array matters: fillLists enables entries 0–1 and 2–3 by index, and the
    // connects below use indexes 0 to 4.
    const std::pair<const char *, const char *> moves[] = {{">", "Include"}, {">>", "IncludeAll"}, {"<", "Exclude"},
                                                           {"<<", "ExcludeAll"}, {"+", "Blank"}};
    for (const auto &[caption, suffix] : moves) {
        QPushButton *button = PlainButton(this, QLatin1String(caption), Name(names.prefix, suffix).toLatin1());
        button->setMaximumWidth(48);
        moveColumn->addWidget(button);
        m_moveButtons.push_back(button);
    }
    moveColumn->addStretch(1);
    layout->addLayout(moveColumn);

    auto *includedColumn = new QVBoxLayout;
    includedColumn->addWidget(new QLabel(QStringLiteral("In the report"), this));
    includedColumn->addWidget(m_included, 1);
    auto *orderRow = new QHBoxLayout;
    auto *up = PlainButton(this, QStringLiteral("Move up"), Name(names.prefix, "Up").toLatin1());
    auto *down = PlainButton(this, QStringLiteral("Move dn"), Name(names.prefix, "Down").toLatin1());
    auto *sortIncludedButton = PlainButton(this, QStringLiteral("S&ort"), Name(names.prefix, "SortIncluded").toLatin1());
    orderRow->addWidget(up);
    orderRow->addWidget(down);
    orderRow->addWidget(sortIncludedButton);
    includedColumn->addLayout(orderRow);
    layout->addLayout(includedColumn, 2);

    auto *settingsColumn = new QVBoxLayout;
    m_example = new QLabel(QStringLiteral("AaBbYyZz 123"), this);
    m_example->setObjectName(QLatin1String(names.example));
    m_example->setFrameShape(QFrame::StyledPanel);
    m_example->setMinimumHeight(40);
    settingsColumn->addWidget(m_example);
    auto *fontRow = new QHBoxLayout;
    auto *fontButton = PlainButton(this, QStringLiteral("&Font"), Name(names.prefix, "Font").toLatin1());
    auto *resetButton = PlainButton(this, QStringLiteral("&Reset"), Name(names.prefix, "Reset").toLatin1());
    fontRow->addWidget(fontButton);
    fontRow->addWidget(resetButton);
    settingsColumn->addLayout(fontRow);
    auto *form = new QFormLayout;
    m_bandHeight = NumberField(this, Name(names.prefix, "BandHeight").toLatin1(), 1, 2000);
    m_lineHeight = NumberField(this, Name(names.prefix, "LineHeight").toLatin1(), 1, 50);
    form->addRow(QStringLiteral("Band height"), m_bandHeight);
    form->addRow(QStringLiteral("Line height"), m_lineHeight);
    settingsColumn->addLayout(form);
    m_flags = new QWidget(this);
    auto *flags = new QVBoxLayout(m_flags);
    flags->setContentsMargins(0, 0, 0, 0);
    m_rule = CheckBox(m_flags, QLatin1String(names.ruleCaption), names.rule);
    flags->addWidget(m_rule);
    // The titles box exists only when names.titles is set, and later code checks m_titles before
    // using it.
    if (names.titles) {
        m_titles = CheckBox(m_flags, QStringLiteral("Show Titles"), names.titles);
        flags->addWidget(m_titles);
    }
    settingsColumn->addWidget(m_flags);

    m_properties = new QGroupBox(QStringLiteral("Item"), this);
    m_properties->setObjectName(Name(names.prefix, "Properties"));
    auto *properties = new QFormLayout(m_properties);
    m_title = new QLineEdit(m_properties);
    m_title->setObjectName(Name(names.prefix, "Title"));
    // Only the detail band takes negative widths and spaces, which stand for a rule before or
    // after the item.
    const bool detail = bandIndex == bandDetail;
    m_width = NumberField(m_properties, Name(names.prefix, "Width").toLatin1(), detail ? -9999 : 0, detail ? 9999 : 999);
    m_space = NumberField(m_properties, Name(names.prefix, "Space").toLatin1(), detail ? -9999 : 0, detail ? 9999 : 999);
    m_alignment = new QComboBox(m_properties);
    m_alignment->setObjectName(Name(names.prefix, "Alignment"));
    for (const char *alignment : kAlignments)
        m_alignment->addItem(QLatin1String(alignment));
    properties->addRow(QStringLiteral("Title"), m_title);
    properties->addRow(QStringLiteral("Width"), m_width);
    properties->addRow(QStringLiteral("Space after"), m_space);
    properties->addRow(QStringLiteral("Alignment"), m_alignment);
    settingsColumn->addWidget(m_properties);
    settingsColumn->addStretch(1);
    layout->addLayout(settingsColumn, 2);

    connect(m_moveButtons[0], &QPushButton::clicked, this, &TBandPage::includeSelected);
    connect(m_moveButtons[1], &QPushButton::clicked, this, &TBandPage::includeAll);
    connect(m_moveButtons[2], &QPushButton::clicked, this, &TBandPage::excludeSelected);
    connect(m_moveButtons[3], &QPushButton::clicked, this, &TBandPage::excludeAll);
    connect(m_moveButtons[4], &QPushButton::clicked, this, &TBandPage::addBlank);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(1); });
    connect(sortSourceButton, &QPushButton::clicked, this, &TBandPage::sortSource);
    connect(sortIncludedButton, &QPushButton::clicked, this, &TBandPage::sortIncluded);
    connect(resetButton, &QPushButton::clicked, this, &TBandPage::resetBand);
    connect(fontButton, &QPushButton::clicked, this, [this] {
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, m_example->font(), this);
        // Only the family and size come from the dialog, while the band's own style and colour are
        // kept. pointSize() is -1 for a pixel-sized font, so the size is kept at 1 or more.
        if (ok)
            setFont({ToWindows1252(chosen.family()), std::max(1, chosen.pointSize()), band().font.style, band().font.colour});
    });
    // Showing the item properties here keeps the group box in step with the selection, including
    // hiding it when the selection is cleared.
    connect(m_included, &QListWidget::itemSelectionChanged, this, &TBandPage::showProperties);
    // Without the m_filling check, each setValue in refresh would write its value back and report
    // a change.
    connect(m_bandHeight, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_filling) {
            band().bandHeight = value;
            emitChanged();
        }
    });
    connect(m_lineHeight, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_filling) {
            band().lineHeight = value;
            emitChanged();
        }
    });
    connect(m_rule, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            band().rule = on;
            emitChanged();
        }
    });
    if (m_titles)
        connect(m_titles, &QCheckBox::toggled, this, [this](bool on) {
            if (!m_filling) {
                band().titles = on;
                emitChanged();
            }
        });
    connect(m_title, &QLineEdit::textEdited, this, &TBandPage::editTitle);
    connect(m_width, &QSpinBox::valueChanged, this, [this](int value) {
        // Edits go only to a single selected item; with none or several selected, the value is
        // dropped.
        if (TFieldItem *item = selectedIncluded(); item && !m_filling) {
            item->width = value;
            emitChanged();
        }
    });
    connect(m_space, &QSpinBox::valueChanged, this, [this](int value) {
        if (TFieldItem *item = selectedIncluded(); item && !m_filling) {
            item->spaceAfter = value;
            emitChanged();
        }
    });
    // activated fires only when the user picks an entry, so no m_filling check is needed here;
    // clamp keeps the index inside kAlignmentCodes.
    connect(m_alignment, &QComboBox::activated, this, [this](int index) {
        if (TFieldItem *item = selectedIncluded()) {
            item->alignment = kAlignmentCodes[std::clamp(index, 0, 2)];
            emitChanged();
        }
    });
    refresh();
}

// Adds a further check box under the rule and titles boxes. The caller wires it up, because this
// page does not store its state.
QCheckBox *TBandPage::extraCheck(const char *objectName, const QString &caption)
{
    QCheckBox *check = CheckBox(m_flags, caption, objectName);
    m_flags->layout()->addWidget(check);
    return check;
}

void TBandPage::emitChanged()
{
    if (changed)
        changed();
}

// The preview shows only bold and italic, so underline and strike-out set in the style are not
// visible here. m_filling is lowered before fillLists because that method raises and lowers it
// itself.
void TBandPage::refresh()
{
    m_filling = true;
    const TBandSettings &settings = band();
    QFont font(FromWindows1252(settings.font.name));
    font.setPointSize(settings.font.size);
    font.setBold(settings.font.style & 1);
    font.setItalic(settings.font.style & 2);
    m_example->setFont(font);
    m_example->setText(FromWindows1252(settings.font.name) + QStringLiteral(" %1").arg(settings.font.size));
    m_bandHeight->setValue(settings.bandHeight);
    m_lineHeight->setValue(settings.lineHeight);
    m_rule->setChecked(settings.rule);
    if (m_titles)
        m_titles->setChecked(settings.titles);
    m_filling = false;
    fillLists();
}

// Clearing the lists drops their selection, so showProperties at the end hides the item box unless
// a caller then sets a current row. The blank button (entry 4) is always left enabled.
void TBandPage::fillLists()
{
    m_filling = true;
    const auto fill = [](QListWidget *list, const std::vector<TFieldItem> &items) {
        list->clear();
        for (const TFieldItem &item : items)
            list->addItem(FromWindows1252(item.caption()));
    };
    fill(m_source, band().source);
    fill(m_included, band().included);
    for (int index = 0; index < 2; ++index)
        m_moveButtons[static_cast<std::size_t>(index)]->setEnabled(!band().source.empty());
    for (int index = 2; index < 4; ++index)
        m_moveButtons[static_cast<std::size_t>(index)]->setEnabled(!band().included.empty());
    m_filling = false;
    showProperties();
}

// The sort is sticky: once a Sort button has set its flag, each move or new blank re-sorts that
// list.
void TBandPage::keepSorted()
{
    if (m_sourceSorted)
        SortByCaption(band().source);
    if (m_includedSorted)
        SortByCaption(band().included);
}

// `list` is the widget of the side the items leave. Afterwards the row where the first removed
// item stood is selected there, clamped to the last row, so the user can keep moving items.
void TBandPage::moveItems(std::vector<TFieldItem> &from, std::vector<TFieldItem> &to, QListWidget *list, bool all)
{
    std::vector<int> rows;
    if (all) {
        for (int row = 0; row < static_cast<int>(from.size()); ++row)
            rows.push_back(row);
        for (int row : rows)
            to.push_back(from[static_cast<std::size_t>(row)]);
        from.clear();
    } else {
        // Rows are removed from highest to lowest so each erase leaves the smaller indexes still
        // valid. Example: rows 1 and 3 selected append item 3 and then item 1.
        for (const QModelIndex &index : list->selectionModel()->selectedRows())
            rows.push_back(index.row());
        // From the last selected to the first, so several arrive in reverse order.
        std::sort(rows.rbegin(), rows.rend());
        for (int row : rows) {
            to.push_back(from[static_cast<std::size_t>(row)]);
            from.erase(from.begin() + row);
        }
    }
    keepSorted();
    fillLists();
    // Example: removing rows 3 and 4 from five items leaves three, so first = 3 and row min(3, 2)
    // = 2 is selected.
    const int first = rows.empty() ? 0 : *std::min_element(rows.begin(), rows.end());
    if (list->count() > 0)
        list->setCurrentRow(std::min(all ? 0 : first, list->count() - 1));
    emitChanged();
}

void TBandPage::includeSelected()
{
    moveItems(band().source, band().included, m_source, false);
}

void TBandPage::excludeSelected()
{
    moveItems(band().included, band().source, m_included, false);
}

void TBandPage::includeAll()
{
    moveItems(band().source, band().included, m_source, true);
}

void TBandPage::excludeAll()
{
    moveItems(band().included, band().source, m_included, true);
}

void TBandPage::addBlank()
{
    // nextBlank belongs to the whole settings, not to the band, so blanks on different band pages
    // never share a number.
    band().included.push_back(m_fields.blankItem(m_settings.nextBlank++, band().font));
    keepSorted();
    fillLists();
    m_included->setCurrentRow(m_included->count() - 1);
    emitChanged();
}

// Works only with exactly one item selected; a step past either end does nothing.
void TBandPage::moveSelected(int step)
{
    const auto selected = m_included->selectionModel()->selectedRows();
    if (selected.size() != 1)
        return;
    const int row = selected.front().row();
    const int target = row + step;
    if (target < 0 || target >= static_cast<int>(band().included.size()))
        return;
    moveIncluded(row, target);
}

// The item is copied before the erase, and inserting at `to` after the erase puts it at index
// `to`. Example: [A,B,C] from 0 to 2 gives [B,C,A]. While m_includedSorted is set, the next
// keepSorted call puts this hand-made order back in sorted order.
void TBandPage::moveIncluded(int from, int to)
{
    auto &items = band().included;
    if (from < 0 || to < 0 || from >= static_cast<int>(items.size()) || to >= static_cast<int>(items.size()))
        return;
    TFieldItem item = items[static_cast<std::size_t>(from)];
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, item);
    fillLists();
    m_included->setCurrentRow(to);
    emitChanged();
}

void TBandPage::sortSource()
{
    m_sourceSorted = true;
    keepSorted();
    fillLists();
}

void TBandPage::sortIncluded()
{
    m_includedSorted = true;
    keepSorted();
    fillLists();
    emitChanged();
}

// The sticky sort flags are cleared first, so the refilled source keeps the order ResetBand gives
// it.
void TBandPage::resetBand()
{
    m_sourceSorted = m_includedSorted = false;
    ResetBand(m_settings, m_band, m_fields);
    refresh();
    emitChanged();
}

// The band height becomes the measured height of "XXX" plus 4, so a metric of 16 gives 20; the
// line height is left as it is. Name and size also go to the setup section under this band's keys,
// which is where ReadReportDefaults reads the fonts a later reset starts from.
void TBandPage::setFont(const TReportFont &font)
{
    band().font = font;
    band().bandHeight = m_fields.metrics().height(font, "XXX") + 4;
    m_store.WriteString(keys::kSetupSection, m_names.fontKey, font.name);
    m_store.WriteInteger(keys::kSetupSection, m_names.sizeKey, font.size);
    refresh();
    emitChanged();
}

// The pointer points into the included vector and is invalid after any insert or erase on it; a
// multiple selection yields null.
TFieldItem *TBandPage::selectedIncluded()
{
    const auto selected = m_included->selectionModel()->selectedRows();
    if (selected.size() != 1)
        return nullptr;
    const int row = selected.front().row();
    if (row < 0 || row >= static_cast<int>(band().included.size()))
        return nullptr;
    return &band().included[static_cast<std::size_t>(row)];
}

// During fillLists the lists emit selection changes while m_filling is raised; this early return
// keeps showProperties from running then. m_filling is raised again while the fields are set, so
// their handlers do not write back into the item. An unknown alignment code shows as Left.
void TBandPage::showProperties()
{
    if (m_filling)
        return;
    const TFieldItem *item = selectedIncluded();
    m_properties->setVisible(item != nullptr);
    if (!item)
        return;
    m_filling = true;
    m_title->setText(FromWindows1252(item->title));
    m_width->setValue(item->width);
    m_space->setValue(item->spaceAfter);
    const char *code = std::find(std::begin(kAlignmentCodes), std::end(kAlignmentCodes), item->alignment);
    m_alignment->setCurrentIndex(code == std::end(kAlignmentCodes) ? 0 : static_cast<int>(code - kAlignmentCodes));
    m_filling = false;
}

// textEdited fires only for the user's typing. A rejected entry brings back the stored title, so
// the item and the field stay the same, and an accepted one is stored in the same encoding as the
// rest of the settings.
void TBandPage::editTitle(const QString &text)
{
    TFieldItem *item = selectedIncluded();
    if (!item)
        return;
    const std::string title = ToWindows1252(text);
    // The settings string separates its items by commas, so a title cannot hold one.
    if (!StorableInSettings(title)) {
        Prompt().ShowMessage(this, QLatin1String(kCharacterNotAllowed));
        m_filling = true;
        m_title->setText(FromWindows1252(item->title));
        m_filling = false;
        return;
    }
    item->title = title;
    emitChanged();
}

} // namespace tavrin

#include "bandpage.moc"
