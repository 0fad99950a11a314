#pragma once

// One notebook page of the report generator for a band: the source and included field lists,
// the buttons that move items between them, the band's font, heights and flags, and the
// properties of the one included item selected.

#include "reports/reportsettings.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace tavrin {

class TSettings;

// The object names of one band's controls.
struct TBandNames {
    const char *source;
    const char *included;
    const char *example;
    const char *prefix;  // of the page's other controls
    const char *rule;    // the under or over line check box
    const char *ruleCaption;
    const char *titles;  // the "Show Titles" check box, or nullptr
    const char *fontKey; // "setup" values of the band font
    const char *sizeKey;
};

class TBandPage : public QWidget
{
    Q_OBJECT

public:
    TBandPage(int band, const TBandNames &names, TReportSettings &settings, const TReportFields &fields,
              TSettings &store, QWidget *parent = nullptr);

    // Shows the settings as they are now (after a reset, a default or an opened file).
    void refresh();
    QListWidget *sourceList() const { return m_source; }
    QListWidget *includedList() const { return m_included; }
    // The list commands, as their buttons run them.
    void includeSelected();
    void excludeSelected();
    void includeAll();
    void excludeAll();
    void addBlank();
    void moveSelected(int step);
    void sortSource();
    void sortIncluded();
    void resetBand();
    void setFont(const TReportFont &font);
    // Moves included item `from` to place `to`, as a drag within the list does.
    void moveIncluded(int from, int to);

    QCheckBox *extraCheck(const char *objectName, const QString &caption);
    // Runs after any change the page makes to the settings.
    std::function<void()> changed;

private:
    TBandSettings &band() { return m_settings.bands[m_band]; }
    void moveItems(std::vector<TFieldItem> &from, std::vector<TFieldItem> &to, QListWidget *list, bool all);
    void fillLists();
    void showProperties();
    void keepSorted();
    void editTitle(const QString &text);
    TFieldItem *selectedIncluded();
    void emitChanged();

    int m_band;
    TReportSettings &m_settings;
    const TReportFields &m_fields;
    TSettings &m_store;
    TBandNames m_names;
    bool m_sourceSorted = false;
    bool m_includedSorted = false;
    bool m_filling = false;
    QListWidget *m_source = nullptr;
    QListWidget *m_included = nullptr;
    QLabel *m_example = nullptr;
    QSpinBox *m_bandHeight = nullptr;
    QSpinBox *m_lineHeight = nullptr;
    QCheckBox *m_rule = nullptr;
    QCheckBox *m_titles = nullptr;
    QGroupBox *m_properties = nullptr;
    QLineEdit *m_title = nullptr;
    QSpinBox *m_width = nullptr;
    QSpinBox *m_space = nullptr;
    QComboBox *m_alignment = nullptr;
    QWidget *m_flags = nullptr;
    std::vector<QPushButton *> m_moveButtons;
};

// Text a window may put in a settings string; a comma is refused with "Character not allowed".
constexpr const char *kCharacterNotAllowed = "Character not allowed";

} // namespace tavrin
