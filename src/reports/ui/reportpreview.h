#pragma once

// The print preview: the report's pages on screen, one at a time, with zoom and page buttons.

#include "gui/dialogscript.h"
#include "reports/reportpages.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace tavrin {

class TfrmPreview : public TScriptableDialog
{
    Q_OBJECT

public:
    // The report must outlive the window.
    TfrmPreview(const TPagedReport &report, const QString &caption, QWidget *parent = nullptr);

    int page() const { return m_page; }
    int zoomPercent() const { return m_zoom; }
    void showPage(int page);
    void setZoom(int percent);

private:
    void render();

    const TPagedReport &m_report;
    int m_page = 0;
    int m_zoom = 100;
    QScrollArea *scrollArea = nullptr;
    QLabel *lblPage = nullptr;
    QLabel *lblPageNumber = nullptr;
    QComboBox *cbZoom = nullptr;
    QToolButton *btnFirst = nullptr;
    QToolButton *btnPrior = nullptr;
    QToolButton *btnNext = nullptr;
    QToolButton *btnLast = nullptr;
};

} // namespace tavrin
