#pragma once

// The export dialog: the open movement, as stored in its library, written in a chosen format.

#include "gui/dialogscript.h"

#include <string>

class QButtonGroup;
class QGroupBox;

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kExportCaption = "Export movement";

// rgType "Export file type", rgGrid "Stationary pairs" (shown for the grid item only),
// Button1 "&Export file" and Button2 "&Cancel".
class TfrmExport : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmExport(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmExport() override;

    // Shows the dialog for `movement`, saved in the library as the file it names.
    int Run(const TMovementFile &movement);

private:
    void rgTypeClick();
    void Button1Click();

    TSettings &m_settings;
    const TMovementFile *m_movement = nullptr;
    QButtonGroup *m_types = nullptr;
    QButtonGroup *m_grids = nullptr;
    QGroupBox *rgGrid = nullptr;
};

} // namespace tavrin
