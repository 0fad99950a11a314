#pragma once

// The import dialog: files of scoring programs, export files and movement files made into
// movements of the current library.

#include "gui/dialogscript.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QGroupBox;

namespace tavrin {

class TIndexFile;
class TSettings;

inline constexpr const char *kImportCaption = "Import movement";

// rgType "File type", rgClass "Event type", cbConv, cbTeams, rgBiCycle "Bicycle output" (shown
// for "Bicyclic" only), Button1 "&Import file(s)" and Button2 "&Close".
class TfrmImport : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmImport(TSettings &settings, QWidget *parent = nullptr);
    ~TfrmImport() override;

    struct Library {
        std::string appPath;
        std::string library;
        TIndexFile *index = nullptr;
        // Closes the open movement before a movement file is copied in; false keeps it open.
        std::function<bool()> closeMovement;
    };
    // Shows the dialog for the library with the event type of the main window.
    int Run(const Library &library, std::uint8_t movementClass);

    // The event type chosen last.
    std::uint8_t MovementClass() const;
    // The number of the movement file copied in, which the main window then opens.
    std::optional<int> CopiedFileNo() const { return m_copiedFileNo; }

private:
    void rgTypeClick();
    void Button1Click();
    void ImportFiles(const QStringList &paths);
    void BuildSquares(const QStringList &paths);

    TSettings &m_settings;
    Library m_library;
    std::optional<int> m_copiedFileNo;
    QButtonGroup *m_types = nullptr;
    QButtonGroup *m_classes = nullptr;
    QButtonGroup *m_bicycles = nullptr;
    QGroupBox *rgClass = nullptr;
    QGroupBox *rgBiCycle = nullptr;
    QCheckBox *cbConv = nullptr;
    QCheckBox *cbTeams = nullptr;
};

} // namespace tavrin
