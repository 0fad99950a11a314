#pragma once

// TfrmGuide: the guide-card instructions of one seat of one table, edited as lines, generated
// from the movement, or copied to every table.

#include "gui/dialogscript.h"

class QButtonGroup;
class QPlainTextEdit;

namespace tavrin {

class TMovementFile;
class TSettings;
struct tTableHeader;

// Guide kinds: 0 North, 1 South, 2 East, 3 West (players), 4 North-South, 5 East-West (pairs).
enum TGuideKind { gkNorth, gkSouth, gkEast, gkWest, gkNorthSouth, gkEastWest };

class TfrmGuide : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmGuide(TMovementFile &movement, int table, int kind, TSettings &settings, QWidget *parent = nullptr);
    ~TfrmGuide() override;

    QStringList lines() const;
    void setLines(const QStringList &lines);
    // The rounds a pair or player stays at each table: 1 to 3.
    void setStay(int rounds);

    void GenerateClick();
    void AllTablesClick();
    void OkClick();

private:
    std::string &textOf(tTableHeader &header) const;
    std::string memoText() const;

    TMovementFile &m_movement;
    int m_table;
    int m_kind;
    TSettings &m_settings;
    QPlainTextEdit *moGuide = nullptr;
    QButtonGroup *m_stay = nullptr;
};

} // namespace tavrin
