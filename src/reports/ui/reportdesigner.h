#pragma once

// TfrmDesigner: the report designer. The bands of a layout are drawn one under the other; the
// director drags and resizes their elements, edits a label's text and any text's font, adds or
// removes lines, and saves through the generator's File commands.

#include "gui/dialogscript.h"
#include "reports/reportpages.h"

#include <functional>
#include <optional>

class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QSpinBox;
class QLabel;
class QPushButton;

namespace tavrin {

class TfrmDesigner : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmDesigner(TReportLayout layout, const std::vector<TDataField> &fields, const std::vector<std::string> &records,
                 TReportFunctions functions, QWidget *parent = nullptr);
    ~TfrmDesigner() override;

    const TReportLayout &layout() const { return m_layout; }
    // The generator's own File commands, run from the designer's File menu.
    std::function<void(const TReportLayout &)> onSave;
    std::function<void(const TReportLayout &)> onSaveAs;
    std::function<std::optional<TReportLayout>()> onOpen;

    // What the mouse does, for the tests: select, move and resize the element `index` of a band
    // ("head1", "grouphead1", "deta1", "foot1").
    bool select(const std::string &band, int index);
    void moveSelected(int x, int y);
    void resizeSelected(int width, int height);
    void setSelectedCaption(const std::string &caption);
    void setSelectedFont(const TReportFont &font);
    void addLine();
    void deleteSelectedLine();
    TLayoutElement *selected();

    // Keeps the element's new place and size after a drag.
    void elementChanged(TLayoutBand *band, int index, const QRectF &rect);
    void selectionChanged();

private:
    void rebuildScene();
    void showSelected();
    TLayoutBand *bandNamed(const std::string &name);
    std::vector<TLayoutBand *> bands();
    QString shownText(const TLayoutElement &element) const;

    TReportLayout m_layout;
    const std::vector<TDataField> &m_fields;
    const std::vector<std::string> &m_records;
    TReportFunctions m_functions;
    TLayoutBand *m_band = nullptr;
    int m_index = -1;
    bool m_showing = false;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *gvDesign = nullptr;
    QLineEdit *edCaption = nullptr;
    QSpinBox *nfLeft = nullptr;
    QSpinBox *nfTop = nullptr;
    QSpinBox *nfWidth = nullptr;
    QSpinBox *nfHeight = nullptr;
    QLabel *lblElement = nullptr;
    QPushButton *btnFont = nullptr;
    QPushButton *btnAddLine = nullptr;
    QPushButton *btnDeleteLine = nullptr;
};

} // namespace tavrin
