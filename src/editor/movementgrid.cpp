/*
 * Lays a movement's table records out as a grid and lets the director read and edit them through a
 * Qt table model. TGridLayout turns a grid column into its table and its kind of cell. The model
 * shifts each index by one row and one column to a grid position, finds the record of that round
 * and table with FindTable, and picks the field or packed player number the column stands for.
 * Edits go back as whole records through PutTable and are then reported to onEdited. SetMovement
 * rebuilds the layout from the file's header inside a model reset, while ShowChanges only repaints
 * the cells.
 */
#include "editor/movementgrid.h"

#include "store/movementfile.h"
#include "store/mvtfile.h"

#include <exception>

namespace tavrin {

namespace {

// Largest player number an individuals cell takes: two players share one NS or EW value as
// hundreds and units, so each must stay below 100.
constexpr int kLargestPlayer = 99;

} // namespace

// Group columns start at 1, so the place in the group is col % ColumnsPerTable, and the last
// column of a group gives 0: in a pairs grid column 4 is the X of table 1 and column 6 the EW of
// table 2; in an individuals grid column 5 is the Set of table 1.
TCellKind TGridLayout::KindOf(int col) const
{
    if (col <= 0)
        return TCellKind::RoundNumber;
    if (individuals) {
        constexpr TCellKind kinds[] = {TCellKind::Set, TCellKind::North, TCellKind::South, TCellKind::East, TCellKind::West};
        return kinds[col % 5];
    }
    constexpr TCellKind kinds[] = {TCellKind::Switched, TCellKind::NS, TCellKind::EW, TCellKind::Set};
    return kinds[col % 4];
}

QString TGridLayout::Heading(int col) const
{
    const QString table = QString::number(TableOf(col));
    switch (KindOf(col)) {
    case TCellKind::RoundNumber:
        return QStringLiteral("Round Table:");
    case TCellKind::NS:
        return QStringLiteral("NS ") + table;
    case TCellKind::EW:
        return QStringLiteral("EW ") + table;
    case TCellKind::Set:
        return QStringLiteral("Set");
    case TCellKind::Switched:
        return QStringLiteral("X");
    case TCellKind::North:
        return QStringLiteral("N ") + table;
    case TCellKind::South:
        return QStringLiteral("S") + table;
    case TCellKind::East:
        return QStringLiteral("E ") + table;
    case TCellKind::West:
        return QStringLiteral("W") + table;
    }
    return {};
}

TGridCell TGridLayout::Left(TGridCell cell) const
{
    // With 7 rounds and 3 pairs tables (13 columns), Left from row 1, column 1 goes to row 7,
    // column 12; the round-number column 0 is never reached.
    if (cell.col > 1)
        return {cell.row, cell.col - 1};
    return {cell.row > 1 ? cell.row - 1 : rounds, Columns() - 1};
}

TGridCell TGridLayout::Right(TGridCell cell) const
{
    if (cell.col < Columns() - 1)
        return {cell.row, cell.col + 1};
    return {cell.row < rounds ? cell.row + 1 : 1, 1};
}

TGridCell TGridLayout::PageDown(TGridCell cell) const
{
    const int table = TableOf(cell.col);
    // Column 0, which has no table, goes to column 1.
    return {cell.row < rounds ? cell.row + 1 : cell.row, table > 0 ? FirstColumnOf(table) : 1};
}

TGridLayout LayoutOf(const TMovementFile &file)
{
    const TMovementRecord *header = file.GetHeader();
    // Without a header the layout has no tables and no rounds, so the grid shows nothing; every
    // class other than mcPairs is laid out as individuals.
    if (!header)
        return {};
    return {header->MovementClass != mcPairs, header->Tables, header->Rounds};
}

TMovementGridModel::TMovementGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TMovementGridModel::SetMovement(TMovementFile *file)
{
    // The layout changes with the file, so views must drop their old indexes before the members
    // change.
    beginResetModel();
    m_file = file;
    m_layout = file ? LayoutOf(*file) : TGridLayout();
    endResetModel();
}

void TMovementGridModel::Refresh()
{
    SetMovement(m_file);
}

void TMovementGridModel::ShowChanges()
{
    // An empty model has no corner indexes to report.
    if (rowCount() == 0 || columnCount() == 0)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TMovementGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_layout.rounds;
}

int TMovementGridModel::columnCount(const QModelIndex &parent) const
{
    // The round numbers are the vertical header rather than a column, hence one less than
    // Columns().
    return parent.isValid() || m_layout.tables <= 0 ? 0 : m_layout.Columns() - 1;
}

int TMovementGridModel::CellValue(int round, int col) const
{
    // Returns -1 when the place has no record, which data shows as an empty cell. Player cells
    // unpack NS or EW: NS 1203 shows North 12 and South 3.
    const tTableRecord *record = m_file->FindTable(round, m_layout.TableOf(col));
    if (!record)
        return -1;
    switch (m_layout.KindOf(col)) {
    case TCellKind::NS:
        return record->NS;
    case TCellKind::EW:
        return record->EW;
    case TCellKind::Set:
        return record->BoardSet;
    case TCellKind::Switched:
        return record->Switched ? 1 : 0;
    case TCellKind::North:
        return record->NS / 100;
    case TCellKind::South:
        return record->NS % 100;
    case TCellKind::East:
        return record->EW / 100;
    case TCellKind::West:
        return record->EW % 100;
    case TCellKind::RoundNumber:
        break;
    }
    return -1;
}

QVariant TMovementGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_file)
        return {};
    const TGridCell cell = CellOf(index);
    // The X column shows only its check state, never a number.
    const bool checkBox = m_layout.KindOf(cell.col) == TCellKind::Switched;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    if (checkBox && role == Qt::CheckStateRole) {
        const int value = CellValue(cell.row, cell.col);
        return value < 0 ? QVariant() : QVariant(value ? Qt::Checked : Qt::Unchecked);
    }
    if (checkBox || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const int value = CellValue(cell.row, cell.col);
    return value < 0 ? QVariant() : QVariant(value);
}

QVariant TMovementGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Model column 0 is grid column 1, so the heading is that of section + 1; rows are headed by
    // their round number.
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_layout.Heading(section + 1);
}

Qt::ItemFlags TMovementGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // X cells are toggled as check boxes rather than edited as text.
    if (m_layout.KindOf(CellOf(index).col) == TCellKind::Switched)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

bool TMovementGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_file)
        return false;
    const TGridCell cell = CellOf(index);
    const TCellKind kind = m_layout.KindOf(cell.col);
    const tTableRecord *found = m_file->FindTable(cell.row, m_layout.TableOf(cell.col));
    // Editing an empty place starts a new record for that round and table.
    tTableRecord record = found ? *found : tTableRecord{cell.row, m_layout.TableOf(cell.col)};
    if (kind == TCellKind::Switched) {
        if (role != Qt::CheckStateRole)
            return false;
        record.Switched = value.value<Qt::CheckState>() == Qt::Checked;
    } else {
        if (role != Qt::EditRole)
            return false;
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        const bool player = kind == TCellKind::North || kind == TCellKind::South || kind == TCellKind::East
                            || kind == TCellKind::West;
        if (!ok || number < 0 || (player && number > kLargestPlayer))
            return false;
        switch (kind) {
        case TCellKind::NS:
            record.NS = number;
            break;
        case TCellKind::EW:
            record.EW = number;
            break;
        case TCellKind::Set:
            record.BoardSet = number;
            break;
        case TCellKind::North:
            // Replaces the hundreds and keeps South: NS 1203 with North 7 becomes 703.
            record.NS = number * 100 + record.NS % 100;
            break;
        case TCellKind::South:
            // Keeps the hundreds: NS 1203 with South 5 becomes 1205.
            record.NS = record.NS / 100 * 100 + number;
            break;
        case TCellKind::East:
            record.EW = number * 100 + record.EW % 100;
            break;
        case TCellKind::West:
            record.EW = record.EW / 100 * 100 + number;
            break;
        default:
            return false;
        }
    }
    // The edit was made on a copy, so a failing PutTable leaves the file and the view as they
    // were.
    try {
        m_file->PutTable(record);
    } catch (const std::exception &) {
        return false;
    }
    // Views repaint the cell before the editor reacts to the edit.
    emit dataChanged(index, index);
    if (onEdited)
        onEdited(cell);
    return true;
}

} // namespace tavrin
