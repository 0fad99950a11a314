#pragma once

// TfrmBalance, "Balance the movement": chooses a balance type and its numbers, runs the search
// on its own thread with Go (the same button then stops it), shows the progress as the search
// reports it, and writes the best pattern into the movement when the search ends. It refuses to
// close while a search runs.

#include "analysis/balance.h"
#include "gui/dialogscript.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace tavrin {

class TMovementFile;
class TSettings;

inline constexpr const char *kBalanceCaption = "Balance the movement";
inline constexpr const char *kPressStop = "Please press stop run\n\ror wait for it to stop";

class TfrmBalance : public TScriptableDialog
{
    Q_OBJECT

public:
    TfrmBalance(TMovementFile &file, TSettings &settings, QWidget *parent = nullptr);
    ~TfrmBalance() override;

    bool Searching() const { return m_thread.has_value(); }
    // The result of the last search that ended, when one did.
    const std::optional<TBalanceResult> &LastResult() const { return m_result; }

    void SelectType(int type);
    // Go when idle, Stop while searching.
    void btnGoClick();

signals:
    // A search reported progress or ended; delivered on the window's thread.
    void progressed(tavrin::TBalanceProgress progress);
    void finished();

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void TypeChanged();
    void SwitchesEdited();
    void QualityEdited();
    void StartSearch();
    void ShowProgress(const TBalanceProgress &progress);
    void SearchFinished();
    void ShowMovementBias();
    bool RefuseWhileSearching();
    void SetIdle(bool idle);

    TMovementFile &m_file;
    TSettings &m_settings;
    int m_threads = kDefaultThreads;
    int m_enteredSwitches = 0; // what the director typed for types 0 and 1; 0 when nothing
    bool m_filling = false;

    std::atomic<bool> m_stop{false};
    std::optional<std::thread> m_thread;
    std::unique_ptr<TBalanceResult> m_pending; // written by the search thread before `finished`
    std::exception_ptr m_error;
    std::optional<TBalanceResult> m_result;
    int m_progressCount = 0;

    QButtonGroup *m_types = nullptr;
    QSpinBox *nfSwitches = nullptr;
    QLabel *m_switchesCaption = nullptr;
    QLineEdit *edQuality = nullptr;
    QLabel *m_qualityCaption = nullptr;
    QCheckBox *cbLastBest = nullptr;
    QCheckBox *cbStopOnChange = nullptr;
    QLabel *pfStdDev = nullptr;
    QLabel *pfStartSD = nullptr;
    QLabel *pfSequence = nullptr;
    QLabel *m_sequenceCaption = nullptr;
    QLabel *lbMessage = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnGo = nullptr;
    QPushButton *btnClose = nullptr;
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::TBalanceProgress)
