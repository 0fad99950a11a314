#pragma once

// The grid view of the properties editor. It shows TMovementGridModel with its headings as the
// grid's heading row and round column, and reports what the mouse does in grid positions
// (row 0 the headings, column 0 the round numbers; {-1, -1} outside every cell), so the editor
// window can apply the rules of the core.

#include "editor/movementgrid.h"

#include <QTableView>

class QAbstractButton;

namespace tavrin {

class TMvtTableView : public QTableView
{
    Q_OBJECT

public:
    static constexpr TGridCell kNoCell{-1, -1};
    static constexpr int kDragThreshold = 10;

    explicit TMvtTableView(QWidget *parent = nullptr);

    void SetGridModel(TMovementGridModel *model);
    TMovementGridModel *GridModel() const { return m_model; }
    // Writes a cell being edited into the movement and closes its editor.
    void EndEdit();
    // The grid position under a point of the screen.
    TGridCell CellAtGlobal(const QPoint &global) const;
    // The active cell in grid positions ({-1, -1} when none).
    TGridCell ActiveCell() const;
    void SetActiveCell(TGridCell cell);
    // The grid position under the mouse ({-1, -1} over no cell).
    TGridCell MouseCell() const { return m_mouseCell; }
    // Sizes the columns for the headings the model has now.
    void FitColumns();

signals:
    void gridDoubleClicked(tavrin::TGridCell cell);
    void gridDropped(tavrin::TGridCell from, tavrin::TGridCell to);
    void mouseCellChanged(tavrin::TGridCell cell);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool MouseEvent(QEvent *event);
    void PaintCorner(QAbstractButton &corner) const;

    TMovementGridModel *m_model = nullptr;
    bool m_inDoubleClick = false;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_down;
    TGridCell m_downCell = kNoCell;
    TGridCell m_mouseCell = kNoCell;
};

} // namespace tavrin
