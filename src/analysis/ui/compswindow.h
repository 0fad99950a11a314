#pragma once

// TfrmComps, "Pair comparisons array and statistics": the comparison score of every two pairs
// (players), the seeding simulation's rows for pairs, the eight statistics, the matrix as a
// heat map with its legend, which can be saved as a PNG picture, and, for pairs, how good the
// movement stays when any one pair is absent.

#include "analysis/comparisons.h"
#include "gui/dialogscript.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableWidget;

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kCompsCaption = "Pair comparisons array and statistics";

class TfrmComps : public TScriptableDialog
{
    Q_OBJECT

public:
    // Builds its own model of `file` (pairs with halfBoards, or individuals by the header's
    // class) and shows it. Throws as the model does.
    TfrmComps(TMovementFile &file, bool halfBoards, TSettings &settings, QWidget *parent = nullptr);
    ~TfrmComps() override;

    const TComparisonsTable &Table() const { return m_table; }
    // Colours the matrix by distance from the average comparison, or shows it plain.
    void SetHeatMap(bool on);
    // Asks for a file name and writes the heat map there as a PNG picture.
    void SavePictureClick();

private:
    void FillMatrix();
    void FillStatistics();
    void FillAbsent();
    void ColourMatrix();

    TMovementFile &m_file;
    bool m_halfBoards;
    TSettings &m_settings;
    TComparisonsTable m_table;
    QSplitter *m_splitter = nullptr;
    QTableWidget *grComps = nullptr;
    QTableWidget *grAbsent = nullptr;
    QCheckBox *cbHeatMap = nullptr;
    QLabel *m_legendLow = nullptr;
    QLabel *m_legendMiddle = nullptr;
    QLabel *m_legendHigh = nullptr;
    QWidget *m_legend = nullptr;
};

} // namespace tavrin
