/*
 * Shows a movement's grid in a QTableView and reports the user's mouse actions as grid positions
 * through signals. Positions are TGridCell values: row 0 and column 0 are the headings, {0, 0} is
 * the corner, and kNoCell is outside every cell. The constructor installs this view as the event
 * filter on the cells, both headers and the corner button, so MouseEvent handles double-clicks,
 * drags, drops and the cell under the mouse in all of them. The corner is painted as a heading,
 * and the Left, Right and PageDown keys move the current cell by the layout's rules.
 */
#include "editor/ui/mvttableview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

namespace tavrin {

TMvtTableView::TMvtTableView(QWidget *parent)
    : QTableView(parent)
{
    setObjectName(QStringLiteral("MvtTable"));
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click is not an edit trigger; MouseEvent decides which cells it opens.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // Mouse tracking on each pane delivers MouseMove without a button held, which keeps
    // mouseCellChanged current as the mouse passes over the grid.
    for (QWidget *pane : {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()}) {
        pane->setMouseTracking(true);
        pane->installEventFilter(this);
    }
    // The corner button is found as the view's first QAbstractButton child; the filter lets
    // PaintCorner replace its drawing.
    if (auto *corner = findChild<QAbstractButton *>())
        corner->installEventFilter(this);
}

void TMvtTableView::SetGridModel(TMovementGridModel *model)
{
    m_model = model;
    setModel(model);
}

void TMvtTableView::FitColumns()
{
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    const int tables = m_model ? m_model->Layout().tables : 0;
    // Columns are sized for at least "NS 10", so 7 tables still get two-digit width; 12 pixels of
    // padding follow.
    const QString widest = QStringLiteral("NS %1").arg(std::max(tables, 10));
    horizontalHeader()->setDefaultSectionSize(metrics.horizontalAdvance(widest) + 12);
    verticalHeader()->setDefaultSectionSize(metrics.height() + 8);
    const QString corner = m_model ? m_model->Layout().Heading(0) : QString();
    verticalHeader()->setMinimumWidth(metrics.horizontalAdvance(corner) + 12);
}

void TMvtTableView::EndEdit()
{
    QWidget *editor = QApplication::focusWidget();
    // This runs only while an editor inside the viewport has the focus; otherwise nothing is open
    // to commit.
    if (state() != QAbstractItemView::EditingState || !editor || !viewport()->isAncestorOf(editor))
        return;
    // The typed text reaches the model before the editor closes; NoHint moves the focus to no
    // other cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

TGridCell TMvtTableView::CellAtGlobal(const QPoint &global) const
{
    const QWidget *panes[] = {viewport(), horizontalHeader()->viewport(), verticalHeader()->viewport()};
    for (const QWidget *pane : panes) {
        const QPoint local = pane->mapFromGlobal(global);
        if (!pane->isVisible() || !pane->rect().contains(local))
            continue;
        if (pane == viewport()) {
            const QModelIndex index = indexAt(local);
            return index.isValid() ? TMovementGridModel::CellOf(index) : kNoCell;
        }
        if (pane == horizontalHeader()->viewport()) {
            const int section = horizontalHeader()->logicalIndexAt(local);
            // Header sections are shifted by one, so horizontal section 0 becomes column 1, next
            // to the row headings in column 0.
            return section < 0 ? kNoCell : TGridCell{0, section + 1};
        }
        const int section = verticalHeader()->logicalIndexAt(local);
        return section < 0 ? kNoCell : TGridCell{section + 1, 0};
    }
    // The corner is tested only after every pane has missed the point.
    if (const auto *corner = findChild<QAbstractButton *>()) {
        if (corner->isVisible() && corner->rect().contains(corner->mapFromGlobal(global)))
            return {0, 0};
    }
    return kNoCell;
}

TGridCell TMvtTableView::ActiveCell() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? TMovementGridModel::CellOf(index) : kNoCell;
}

void TMvtTableView::SetActiveCell(TGridCell cell)
{
    if (!m_model)
        return;
    // A cell with no model index, such as a heading, leaves the current cell unchanged.
    const QModelIndex index = m_model->IndexOf(cell);
    if (index.isValid())
        setCurrentIndex(index);
}

bool TMvtTableView::eventFilter(QObject *watched, QEvent *event)
{
    // Mouse events that MouseEvent handles stop here and never reach the pane.
    if (MouseEvent(event))
        return true;
    // PaintCorner reads the model's heading, so without a model the corner keeps its default
    // drawing.
    if (event->type() == QEvent::Paint && m_model) {
        if (auto *corner = qobject_cast<QAbstractButton *>(watched)) {
            PaintCorner(*corner);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

// The corner is the grid's top-left cell: a heading like the others, with the model's text.
void TMvtTableView::PaintCorner(QAbstractButton &corner) const
{
    QStyleOptionHeader option;
    option.initFrom(&corner);
    // The corner selects nothing (it is disabled) but reads like a heading.
    option.state |= QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = corner.rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = m_model->Layout().Heading(0);
    option.textAlignment = Qt::AlignCenter;
    QPainter painter(&corner);
    corner.style()->drawControl(QStyle::CE_Header, &option, &painter, &corner);
}

bool TMvtTableView::MouseEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const TGridCell cell = CellAtGlobal(mouse->globalPosition().toPoint());
        // The flag makes the next left press pass through without starting a drag, and that press
        // clears the flag.
        m_inDoubleClick = true;
        m_pressed = false;
        m_dragging = false;
        // Number cells other than N-S are edited by a double-click; the rest switch.
        const bool editable = cell.row > 0 && cell.col > 0 && m_model
                              && m_model->Layout().KindOf(cell.col) != TCellKind::NS;
        if (editable && m_model->Layout().KindOf(cell.col) != TCellKind::Switched) {
            edit(m_model->IndexOf(cell));
            return true;
        }
        // A double-click on a Switched column returns false, so the view's own double-click
        // handling runs.
        if (editable)
            return false;
        emit gridDoubleClicked(cell);
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_inDoubleClick) {
            m_inDoubleClick = false;
            return false;
        }
        m_pressed = true;
        m_dragging = false;
        m_down = mouse->globalPosition().toPoint();
        m_downCell = CellAtGlobal(m_down);
        return false;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        const TGridCell cell = CellAtGlobal(global);
        if (!(cell == m_mouseCell)) {
            m_mouseCell = cell;
            emit mouseCellChanged(cell);
        }
        // A drag starts once the mouse has moved kDragThreshold pixels (Manhattan distance) from
        // the press, and only when the press was on a grid position.
        if (m_pressed && (global - m_down).manhattanLength() >= kDragThreshold && !(m_downCell == kNoCell))
            m_dragging = true;
        // While dragging, moves are consumed so the view does not extend its selection.
        return m_dragging;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool dropped = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (!dropped)
            return false;
        const TGridCell target = CellAtGlobal(mouse->globalPosition().toPoint());
        // A drop outside every cell emits nothing but still consumes the release.
        if (!(target == kNoCell))
            emit gridDropped(m_downCell, target);
        return true;
    }
    case QEvent::Leave:
        if (!(m_mouseCell == kNoCell)) {
            m_mouseCell = kNoCell;
            emit mouseCellChanged(kNoCell);
        }
        return false;
    default:
        return false;
    }
}

void TMvtTableView::keyPressEvent(QKeyEvent *event)
{
    const TGridCell cell = ActiveCell();
    // Keys with modifiers, or with no current cell, get the table's usual handling.
    if (!m_model || cell == kNoCell || event->modifiers() != Qt::NoModifier) {
        QTableView::keyPressEvent(event);
        return;
    }
    const TGridLayout &layout = m_model->Layout();
    switch (event->key()) {
    // The layout picks the neighbouring cell; SetActiveCell ignores a result that has no model
    // index.
    case Qt::Key_Left:
        SetActiveCell(layout.Left(cell));
        return;
    case Qt::Key_Right:
        SetActiveCell(layout.Right(cell));
        return;
    case Qt::Key_PageDown:
        SetActiveCell(layout.PageDown(cell));
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

} // namespace tavrin
