#pragma once

// The grid of the properties editor: every table of every round of the open movement, one row
// per round and a group of columns per table. The model reads and writes the movement file's
// table records directly, so what the grid shows is always what the file holds.
//
// Positions are those of the grid as the director sees it: row 0 is the heading row, column 0
// the round numbers; data cells start at row 1, column 1. The model's own indexes are the data
// cells only (index row r, column c is grid row r + 1, column c + 1); the headings are its
// header data.

#include <QAbstractTableModel>

#include <functional>

namespace tavrin {

class TMovementFile;

// What a column of a table's group holds. Pairs: NS, EW, Set, X; individuals: N, S, E, W, Set.
enum class TCellKind { RoundNumber, NS, EW, Set, Switched, North, South, East, West };

struct TGridCell {
    int row = 0;
    int col = 0;
    bool operator==(const TGridCell &) const = default;
};

// The column layout of one class of movement.
struct TGridLayout {
    bool individuals = false;
    int tables = 0;
    int rounds = 0;

    int ColumnsPerTable() const { return individuals ? 5 : 4; }
    // Grid columns including the round numbers.
    int Columns() const { return 1 + tables * ColumnsPerTable(); }
    // Grid rows including the heading row.
    int Rows() const { return rounds + 1; }
    // The table of a grid column (0 for the round numbers).
    int TableOf(int col) const { return col <= 0 ? 0 : (col - 1) / ColumnsPerTable() + 1; }
    TCellKind KindOf(int col) const;
    // The first grid column of a table's group.
    int FirstColumnOf(int table) const { return 1 + (table - 1) * ColumnsPerTable(); }
    // The heading of a grid column: "NS 3", "EW 3", "Set", "X"; "N 3", "S3", "E 3", "W3", "Set";
    // "Round Table:" over the round numbers.
    QString Heading(int col) const;

    // Keyboard moves that wrap: Left from the first data column goes to the last column of the
    // row before (from the first row to the last), Right from the last column to the first data
    // column of the next row (from the last row to the first). Other cells move one column.
    TGridCell Left(TGridCell cell) const;
    TGridCell Right(TGridCell cell) const;
    // Page Down: one row down (staying on the last row) and to the first column of the group.
    TGridCell PageDown(TGridCell cell) const;
};

TGridLayout LayoutOf(const TMovementFile &file);

class TMovementGridModel : public QAbstractTableModel
{
public:
    explicit TMovementGridModel(QObject *parent = nullptr);

    // Shows `file` (not owned; nullptr shows nothing), laying the columns out for its header.
    void SetMovement(TMovementFile *file);
    TMovementFile *Movement() const { return m_file; }
    const TGridLayout &Layout() const { return m_layout; }
    // Lays the grid out again for the file's header (the numbers of tables or rounds changed).
    void Refresh();
    // Shows the records again after they were changed behind the model's back; the layout and
    // the active cell stay.
    void ShowChanges();

    // Grid position of a model index, and back.
    static TGridCell CellOf(const QModelIndex &index) { return {index.row() + 1, index.column() + 1}; }
    QModelIndex IndexOf(TGridCell cell) const { return index(cell.row - 1, cell.col - 1); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Writes the cell into its table record and stores it with PutTable. A number cell takes a
    // whole number from 0 (a player from 0 to 99); a check-box cell a check state. False, and
    // nothing stored, for anything else.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // Called after an edit was written to the movement.
    std::function<void(TGridCell cell)> onEdited;

private:
    int CellValue(int round, int col) const;

    TMovementFile *m_file = nullptr;
    TGridLayout m_layout;
};

} // namespace tavrin
