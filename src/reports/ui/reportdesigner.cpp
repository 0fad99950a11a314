/*
 * The report designer window: each shown band of a layout is drawn one under the other in a
 * graphics scene, each element as an item that can be dragged or resized, beside a panel of fields
 * for the selected element. A finished drag ends in elementChanged, which turns scene coordinates
 * back into band-relative values. The panel's edits and buttons change m_layout directly and then
 * call rebuildScene, which deletes and recreates every item. The selection is kept as a band
 * pointer plus an element index (m_band, m_index), and rebuildScene restores it by band name and
 * index after recreating the items.
 */
#include "reports/ui/reportdesigner.h"

#include "gui/widgets.h"
#include "reports/paint/reportpainter.h"
#include "store/encoding.h"

#include <QFontDialog>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Each band takes this gap for its name plus its own height (at least 4) in scene y; rebuildScene
// and elementChanged must add up the same amounts.
constexpr int kBandGap = 24;     // room above each band for its name
// Side of the square at an element's bottom-right corner; a press inside it resizes instead of
// moving.
constexpr int kHandle = 8;       // the resize corner
// Half of this, 700, is the least width the scene gets.
constexpr int kSceneWidth = 1400;

// One element on the design surface: dragged to move, dragged by its corner to resize.
class TElementItem : public QGraphicsRectItem
{
public:
    // The rectangle starts at local (0,0) and the item is placed at the given top-left, so pos()
    // carries the scene position and rect() only the size; mouseReleaseEvent relies on that split.
    TElementItem(TfrmDesigner &designer, TLayoutBand *band, int index, const QRectF &rect, QString text)
        : QGraphicsRectItem(0, 0, rect.width(), rect.height()), m_designer(designer), m_band(band), m_index(index),
          m_text(std::move(text))
    {
        setPos(rect.topLeft());
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        setPen(QPen(QColor(120, 120, 200), 0, Qt::DotLine));
    }

    TLayoutBand *band() const { return m_band; }
    int index() const { return m_index; }

    // The element is looked up through band and index on each paint, so kind, font and alignment
    // come from the layout as it is now; only the text is fixed at construction.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        const TLayoutElement &element = m_band->elements[static_cast<std::size_t>(m_index)];
        // A line is a solid fill of its whole rectangle, black or red when selected, with no
        // border or text.
        if (element.kind == ElementKind::Line) {
            painter->fillRect(rect(), isSelected() ? QColor(200, 0, 0) : Qt::black);
            return;
        }
        QGraphicsRectItem::paint(painter, option, widget);
        painter->setFont(FontOf(element.font));
        // Alignment 'r' is right, 'c' centred, any other value left.
        const Qt::Alignment horizontal = element.alignment == 'r'   ? Qt::AlignRight
                                         : element.alignment == 'c' ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
        // A text wider than its element ends in an ellipsis rather than being cut on both sides.
        const QString shown = QFontMetricsF(painter->font()).elidedText(m_text, Qt::ElideRight, rect().width());
        painter->drawText(rect(), horizontal | Qt::AlignVCenter, shown);
        if (isSelected())
            painter->fillRect(QRectF(rect().right() - kHandle, rect().bottom() - kHandle, kHandle, kHandle),
                              QColor(200, 0, 0));
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        const QPointF at = event->pos();
        // For a 100 by 20 element, a press at local (95, 15) lies past 92 and 12 and starts a
        // resize; a press at (95, 5) moves it.
        m_resizing = at.x() > rect().right() - kHandle && at.y() > rect().bottom() - kHandle;
        QGraphicsRectItem::mousePressEvent(event);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (!m_resizing) {
            QGraphicsRectItem::mouseMoveEvent(event);
            return;
        }
        const QPointF at = event->pos();
        // The rectangle keeps its origin at (0,0), so the cursor's local position is the new size,
        // kept at least 2 wide and 1 high.
        setRect(0, 0, std::max(2.0, at.x()), std::max(1.0, at.y()));
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // The base class finishes the drag first; then pos() and the size are reported in scene
        // coordinates, on every release, a plain click included.
        QGraphicsRectItem::mouseReleaseEvent(event);
        m_resizing = false;
        m_designer.elementChanged(m_band, m_index, QRectF(pos(), rect().size()));
    }

private:
    TfrmDesigner &m_designer;
    TLayoutBand *m_band;
    int m_index;
    QString m_text;
    bool m_resizing = false;
};

} // namespace

// m_fields and m_records are kept as references, so the caller's vectors must outlive this window.
TfrmDesigner::TfrmDesigner(TReportLayout layout, const std::vector<TDataField> &fields,
                           const std::vector<std::string> &records, TReportFunctions functions, QWidget *parent)
    : TScriptableDialog(parent, Qt::Window),
      m_layout(std::move(layout)),
      m_fields(fields),
      m_records(records),
      m_functions(std::move(functions))
{
    setObjectName(QStringLiteral("frmDesigner"));
    setWindowTitle(QStringLiteral("Report designer"));
    auto *layoutBox = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("DesignFile1"));
    // A null action leaves the menu item unconnected, as for exit.
    const auto add = [&](const QString &caption, const char *name, std::function<void()> action) {
        QAction *item = file->addAction(caption);
        item->setObjectName(QLatin1String(name));
        if (action)
            connect(item, &QAction::triggered, this, action);
    };
    add(QStringLiteral("&Save"), "DesignSave1", [this] { if (onSave) onSave(m_layout); });
    add(QStringLiteral("Save &as"), "DesignSaveAs1", [this] { if (onSaveAs) onSaveAs(m_layout); });
    add(QStringLiteral("&Open"), "DesignOpen1", [this] {
        if (!onOpen)
            return;
        // The layout is replaced only when the callback returns one; rebuildScene then reselects
        // by band name and index if that element still exists.
        if (std::optional<TReportLayout> opened = onOpen()) {
            m_layout = std::move(*opened);
            rebuildScene();
        }
    });
    add(QStringLiteral("&exit"), "Designexit1", nullptr);
    layoutBox->setMenuBar(bar);

    auto *body = new QHBoxLayout;
    m_scene = new QGraphicsScene(this);
    gvDesign = new QGraphicsView(m_scene, this);
    gvDesign->setObjectName(QStringLiteral("gvDesign"));
    gvDesign->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body->addWidget(gvDesign, 1);

    auto *panel = new QGroupBox(QStringLiteral("Element"), this);
    auto *form = new QFormLayout(panel);
    lblElement = new QLabel(panel);
    lblElement->setObjectName(QStringLiteral("lblElement"));
    edCaption = new QLineEdit(panel);
    edCaption->setObjectName(QStringLiteral("edCaption"));
    nfLeft = NumberField(panel, "nfLeft", 0, 5000);
    nfTop = NumberField(panel, "nfTop", 0, 5000);
    nfWidth = NumberField(panel, "nfWidth", 1, 5000);
    nfHeight = NumberField(panel, "nfHeight", 1, 5000);
    btnFont = PlainButton(panel, QStringLiteral("&Font"), "btnFont");
    btnAddLine = PlainButton(panel, QStringLiteral("Add &line"), "btnAddLine");
    btnDeleteLine = PlainButton(panel, QStringLiteral("&Remove line"), "btnDeleteLine");
    form->addRow(lblElement);
    form->addRow(QStringLiteral("Text"), edCaption);
    form->addRow(QStringLiteral("Left"), nfLeft);
    form->addRow(QStringLiteral("Top"), nfTop);
    form->addRow(QStringLiteral("Width"), nfWidth);
    form->addRow(QStringLiteral("Height"), nfHeight);
    form->addRow(btnFont);
    form->addRow(btnAddLine);
    form->addRow(btnDeleteLine);
    panel->setFixedWidth(260);
    body->addWidget(panel);
    layoutBox->addLayout(body, 1);
    auto *close = PlainButton(this, QStringLiteral("&Close"), "btnClose");
    layoutBox->addLayout(ButtonRow({close}));

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_scene, &QGraphicsScene::selectionChanged, this, &TfrmDesigner::selectionChanged);
    // textEdited fires only on the user's typing, not on setText from showSelected, so refilling
    // the panel does not write the caption back.
    connect(edCaption, &QLineEdit::textEdited, this, [this](const QString &text) { setSelectedCaption(ToWindows1252(text)); });
    // All four fields are applied together when any one finishes editing; the move and the resize
    // each rebuild the scene. m_showing blocks this while showSelected is filling the fields.
    const auto geometry = [this] {
        if (m_showing || !selected())
            return;
        moveSelected(nfLeft->value(), nfTop->value());
        resizeSelected(nfWidth->value(), nfHeight->value());
    };
    for (QSpinBox *field : {nfLeft, nfTop, nfWidth, nfHeight})
        connect(field, &QSpinBox::editingFinished, this, geometry);
    connect(btnFont, &QPushButton::clicked, this, [this] {
        TLayoutElement *element = selected();
        if (!element)
            return;
        bool ok = false;
        // Bold is stored as bit 1 and italic as bit 2, the colour is kept, and the point size is
        // at least 1, as a pixel-sized font reports -1.
        const QFont chosen = QFontDialog::getFont(&ok, FontOf(element->font), this);
        if (ok)
            setSelectedFont({ToWindows1252(chosen.family()), std::max(1, chosen.pointSize()),
                             (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0), element->font.colour});
    });
    connect(btnAddLine, &QPushButton::clicked, this, &TfrmDesigner::addLine);
    connect(btnDeleteLine, &QPushButton::clicked, this, &TfrmDesigner::deleteSelectedLine);
    rebuildScene();
    resize(1200, 720);
}

TfrmDesigner::~TfrmDesigner()
{
    // The scene goes after this window's own part; its last selection change must not reach it.
    disconnect(m_scene, nullptr, this, nullptr);
}

// This order is the scene's top-to-bottom order; the group header is included only for a layout
// with a group that has a header.
std::vector<TLayoutBand *> TfrmDesigner::bands()
{
    std::vector<TLayoutBand *> shown{&m_layout.header};
    if (m_layout.group && m_layout.group->hasHeader)
        shown.push_back(&m_layout.group->header);
    shown.push_back(&m_layout.detail);
    shown.push_back(&m_layout.footer);
    return shown;
}

TLayoutBand *TfrmDesigner::bandNamed(const std::string &name)
{
    for (TLayoutBand *band : bands())
        if (band->name == name)
            return band;
    return nullptr;
}

// A data field shows its value in the first record; with no records or an empty value it shows the
// field name in brackets, such as "[Name]".
QString TfrmDesigner::shownText(const TLayoutElement &element) const
{
    switch (element.kind) {
    case ElementKind::DataText: {
        const std::string value = m_records.empty() ? std::string() : FieldValue(m_fields, m_records.front(), element.field);
        return value.empty() ? QStringLiteral("[%1]").arg(FromWindows1252(element.field)) : FromWindows1252(value);
    }
    case ElementKind::Label: return FromWindows1252(element.caption);
    case ElementKind::SystemVariable:
        // The system variable number is clamped to 0..7 before indexing the table.
        return QStringLiteral("<%1>").arg(QLatin1String(SystemVariables()[static_cast<std::size_t>(
            std::clamp(element.systemVariable, 0, 7))].name));
    case ElementKind::Line: return {};
    }
    return {};
}

// The selection is remembered by band name and index because clear() deletes every item. Without a
// group, a 30-high header and a 20-high detail: header name at y 4, header rectangle 24 to 54,
// detail name at 58, detail rectangle 78 to 98.
void TfrmDesigner::rebuildScene()
{
    const std::string band = m_band ? m_band->name : std::string();
    const int index = m_index;
    m_band = nullptr;
    m_index = -1;
    m_scene->clear();
    const int width = m_layout.columnWidth();
    double y = 0;
    for (TLayoutBand *shown : bands()) {
        auto *name = m_scene->addSimpleText(QString::fromStdString(shown->name) + (shown->visible ? QString() : QStringLiteral(" (hidden)")));
        name->setPos(0, y + 4);
        y += kBandGap;
        // A band lower than 4 is still drawn 4 high so it stays visible.
        m_scene->addRect(0, y, width, std::max(shown->height, 4), QPen(Qt::gray), QBrush(QColor(250, 250, 240)));
        for (int element = 0; element < static_cast<int>(shown->elements.size()); ++element) {
            const TLayoutElement &item = shown->elements[static_cast<std::size_t>(element)];
            // Element positions are relative to their band, so the band's top y is added here.
            const QRectF rect(item.x, y + item.y, std::max(item.width, 1), std::max(item.height, 1));
            m_scene->addItem(new TElementItem(*this, shown, element, rect, shownText(item)));
        }
        y += std::max(shown->height, 4);
    }
    m_scene->setSceneRect(0, 0, std::max(width + 20, kSceneWidth / 2), y + kBandGap);
    // With no earlier selection nothing is restored; an element that no longer exists leaves
    // nothing selected, and showSelected then clears the panel.
    if (!band.empty())
        select(band, index);
    showSelected();
}

// Clears any other selection first so exactly one item is selected, which selectionChanged
// requires; returns false and changes nothing when no item matches.
bool TfrmDesigner::select(const std::string &band, int index)
{
    for (QGraphicsItem *item : m_scene->items()) {
        auto *element = dynamic_cast<TElementItem *>(item);
        if (element && element->band()->name == band && element->index() == index) {
            m_scene->clearSelection();
            element->setSelected(true);
            return true;
        }
    }
    return false;
}

void TfrmDesigner::selectionChanged()
{
    const auto chosen = m_scene->selectedItems();
    // More than one selected item, or an item that is not an element, counts as no selection.
    auto *element = chosen.size() == 1 ? dynamic_cast<TElementItem *>(chosen.front()) : nullptr;
    m_band = element ? element->band() : nullptr;
    m_index = element ? element->index() : -1;
    showSelected();
}

// The pointer points into the band's element vector and holds only until that vector changes.
TLayoutElement *TfrmDesigner::selected()
{
    if (!m_band || m_index < 0 || m_index >= static_cast<int>(m_band->elements.size()))
        return nullptr;
    return &m_band->elements[static_cast<std::size_t>(m_index)];
}

void TfrmDesigner::showSelected()
{
    m_showing = true;
    const TLayoutElement *element = selected();
    for (QWidget *widget : std::initializer_list<QWidget *>{edCaption, nfLeft, nfTop, nfWidth, nfHeight, btnFont})
        widget->setEnabled(element != nullptr);
    // Only lines can be removed.
    btnDeleteLine->setEnabled(element && element->kind == ElementKind::Line);
    if (element) {
        // Indexed by the numeric value of ElementKind, so this order has to follow that enum's.
        static const char *const kinds[] = {"Data field", "Label", "Line", "System variable"};
        lblElement->setText(QLatin1String(kinds[static_cast<int>(element->kind)]) + QStringLiteral(" in ")
                            + QString::fromStdString(m_band->name));
        // The text is shown for every kind but can be edited only for a label.
        edCaption->setEnabled(element->kind == ElementKind::Label);
        edCaption->setText(FromWindows1252(element->caption));
        nfLeft->setValue(element->x);
        nfTop->setValue(element->y);
        nfWidth->setValue(std::max(1, element->width));
        nfHeight->setValue(std::max(1, element->height));
    } else {
        lblElement->setText(QStringLiteral("Click an element of a band"));
        edCaption->clear();
    }
    m_showing = false;
}

// A stale index is ignored. The band's scene top is the sum of gaps and heights above it: for the
// detail under a 30-high header, 24 + 30 + 24 = 78, so an element dropped at scene y 90 gets y 12.
void TfrmDesigner::elementChanged(TLayoutBand *band, int index, const QRectF &rect)
{
    if (index < 0 || index >= static_cast<int>(band->elements.size()))
        return;
    // The scene holds the bands one under the other; an element keeps its place in its band.
    double top = 0;
    for (TLayoutBand *shown : bands()) {
        top += kBandGap;
        if (shown == band)
            break;
        top += std::max(shown->height, 4);
    }
    TLayoutElement &element = band->elements[static_cast<std::size_t>(index)];
    // Values are rounded and a drag above the band's top pins y to 0; the scene is not rebuilt
    // here, so the item stays where it was dropped.
    element.x = std::max(0, static_cast<int>(std::lround(rect.x())));
    element.y = std::max(0, static_cast<int>(std::lround(rect.y() - top)));
    element.width = std::max(1, static_cast<int>(std::lround(rect.width())));
    element.height = std::max(1, static_cast<int>(std::lround(rect.height())));
    // A line on the left or right edge takes its thickness from the width; any other takes it from
    // the height.
    if (element.kind == ElementKind::Line)
        element.thickness = element.edge == LineEdge::Left || element.edge == LineEdge::Right ? element.width : element.height;
    m_band = band;
    m_index = index;
    showSelected();
}

void TfrmDesigner::moveSelected(int x, int y)
{
    if (TLayoutElement *element = selected()) {
        element->x = std::max(0, x);
        element->y = std::max(0, y);
        rebuildScene();
    }
}

void TfrmDesigner::resizeSelected(int width, int height)
{
    if (TLayoutElement *element = selected()) {
        element->width = std::max(1, width);
        element->height = std::max(1, height);
        if (element->kind == ElementKind::Line)
            element->thickness = element->edge == LineEdge::Left || element->edge == LineEdge::Right ? element->width
                                                                                                      : element->height;
        rebuildScene();
    }
}

void TfrmDesigner::setSelectedCaption(const std::string &caption)
{
    TLayoutElement *element = selected();
    if (!element || element->kind != ElementKind::Label)
        return;
    element->caption = caption;
    rebuildScene();
}

void TfrmDesigner::setSelectedFont(const TReportFont &font)
{
    if (TLayoutElement *element = selected()) {
        element->font = font;
        rebuildScene();
    }
}

// The line goes into the selected band, or the detail when nothing is selected, spans the column
// width and sits on the band's last row: a 20-high band gives y 19. It becomes the selection.
void TfrmDesigner::addLine()
{
    TLayoutBand *band = m_band ? m_band : &m_layout.detail;
    TLayoutElement line;
    line.kind = ElementKind::Line;
    line.name = "line";
    line.width = m_layout.columnWidth();
    line.height = 1;
    line.thickness = 1;
    line.edge = LineEdge::Top;
    line.y = std::max(0, band->height - 1);
    band->elements.push_back(line);
    m_band = band;
    m_index = static_cast<int>(band->elements.size()) - 1;
    rebuildScene();
}

void TfrmDesigner::deleteSelectedLine()
{
    TLayoutElement *element = selected();
    if (!element || element->kind != ElementKind::Line)
        return;
    // Later elements' indices drop by one; rebuildScene recreates every item, so their stored
    // indices are renewed.
    m_band->elements.erase(m_band->elements.begin() + m_index);
    m_band = nullptr;
    m_index = -1;
    rebuildScene();
}

} // namespace tavrin
