#pragma once

// TfrmRoundgen and TfrmIRoundgen, "Round generator": one round of the open movement filled from
// another by rule, step by step, from the properties editor. The pairs and the individuals
// dialog share the round, set and table-list controls; each adds its own number rules and seats.

#include "generators/roundgen.h"
#include "gui/dialogscript.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace tavrin {

class TMovementFile;

inline constexpr const char *kRoundgenCaption = "Round generator";

class TRoundgenDialog : public TScriptableDialog
{
    Q_OBJECT

public:
    // Shows the dialog modally for `file`; on the first show the target is `currentRound`.
    // `redraw` runs after each processing step.
    int Run(TMovementFile &file, int currentRound, std::function<void()> redraw);

    TRoundGenOptions Options() const;

    void rgSetsClick();
    void rbAllTablesClick();
    void nfRoundExit();
    void Button3Click();
    void IncRound();

protected:
    explicit TRoundgenDialog(const char *objectName, QWidget *parent);
    void BuildControls(const QString &untickedCaption);
    // The dialog's own controls go into this column.
    QVBoxLayout *RulesColumn() const { return m_rules; }

    virtual void NumbersOptions(TRoundGenOptions &options) const = 0;
    virtual std::string Processrnd() = 0;
    virtual void ApplyRuleHandlers() = 0;
    // Shows the number fields for a rule and gives them its defaults.
    void ShowNumberRule(int rule, QLabel *label, QSpinBox *limit, QSpinBox *becomes, QSpinBox *repeat, int count);
    // A round above the movement's rounds: the message, and the field takes the focus.
    bool RoundTooHigh(QSpinBox *field);
    void Refused(const std::string &message);

    TMovementFile *m_file = nullptr;
    std::function<void()> m_redraw;
    bool m_shown = false;

    QSpinBox *nfRound = nullptr;
    QSpinBox *nfFromRound = nullptr;
    QGroupBox *rgSets = nullptr;
    QButtonGroup *m_sets = nullptr;
    QLabel *m_setLimitLabel = nullptr;
    QSpinBox *nfBmaxmin = nullptr;
    QSpinBox *nfBBecomes = nullptr;
    QSpinBox *nfBRepeat = nullptr;
    QLabel *m_limitLabel = nullptr;
    QSpinBox *nfMaxMin = nullptr;
    QSpinBox *nfBecomes = nullptr;
    QSpinBox *nfRepeat = nullptr;
    QRadioButton *rbAllTables = nullptr;
    QRadioButton *rbOnlyTables = nullptr;
    QLineEdit *edTables = nullptr;
    QGroupBox *rgSame = nullptr;
    QButtonGroup *m_same = nullptr;

private:
    QVBoxLayout *m_rules = nullptr;
};

class TfrmRoundgen : public TRoundgenDialog
{
    Q_OBJECT

public:
    explicit TfrmRoundgen(QWidget *parent = nullptr);
    void rgPairsClick();

protected:
    void NumbersOptions(TRoundGenOptions &options) const override;
    std::string Processrnd() override;
    void ApplyRuleHandlers() override;

private:
    QGroupBox *rgPairs = nullptr;
    QButtonGroup *m_pairs = nullptr;
    QCheckBox *cbNorth = nullptr;
    QCheckBox *cbEast = nullptr;
};

class TfrmIRoundgen : public TRoundgenDialog
{
    Q_OBJECT

public:
    explicit TfrmIRoundgen(QWidget *parent = nullptr);
    void rgPlayersClick();
    void nfFromRoundExit();

protected:
    void NumbersOptions(TRoundGenOptions &options) const override;
    std::string Processrnd() override;
    void ApplyRuleHandlers() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *rgPlayers = nullptr;
    QButtonGroup *m_players = nullptr;
    QGroupBox *m_seats = nullptr;
    QCheckBox *cbNorth = nullptr;
    QCheckBox *cbSouth = nullptr;
    QCheckBox *cbEast = nullptr;
    QCheckBox *cbWest = nullptr;
    QGroupBox *rgDirection = nullptr;
    QButtonGroup *m_direction = nullptr;
};

} // namespace tavrin
