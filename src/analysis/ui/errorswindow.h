#pragma once

// TfrmErrors, "Errors and warnings": the problems an analysis found, one line each.

#include "gui/dialogscript.h"

#include <string>
#include <vector>

class QListWidget;

namespace tavrin {

class TSettings;

inline constexpr const char *kErrorsCaption = "Errors and warnings";

class TfrmErrors : public TScriptableDialog
{
    Q_OBJECT

public:
    // Placement is restored from and stored in `settings` when given.
    explicit TfrmErrors(QWidget *parent = nullptr, TSettings *settings = nullptr);
    ~TfrmErrors() override;

    // Lines are Windows-1252 text.
    void SetLines(const std::vector<std::string> &lines);
    QStringList Lines() const;

private:
    TSettings *m_settings;
    QListWidget *lbErrors = nullptr;
};

} // namespace tavrin
