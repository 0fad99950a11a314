#pragma once

// TfrmNew, "New movement": the director chooses Howell, Mitchell or Undefined and the size of a
// new movement of the current class. Next checks the fields, makes the movement and hands it to
// the generator dialog of the choice; the caller files what comes back.

#include "generators/newmovement.h"
#include "gui/dialogscript.h"

#include <functional>
#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tavrin {

class TMovementFile;

class TfrmNew : public TScriptableDialog
{
    Q_OBJECT

public:
    // Fills the new movement further; false (the generator was cancelled) discards it.
    using THandOver = std::function<bool(TMovementFile &movement)>;

    explicit TfrmNew(QWidget *parent = nullptr);
    ~TfrmNew() override;

    // The generator dialog that takes over a choice in a class. A Howell without one keeps its
    // default first round; a Mitchell choice without one is not offered.
    void SetHandOver(std::uint8_t movementClass, TNewMovementKind kind, THandOver handOver);

    // Shows the dialog for a class; Accepted when a movement was made.
    int Run(std::uint8_t movementClass);
    // The movement made by the last accepted run (once).
    std::unique_ptr<TMovementFile> TakeMovement();

    TNewMovementOptions Options() const;
    void FormShow();
    void nfTablesAfterExit();
    void nfPlayersAfterExit();
    void Button1Click();

private:
    void BuildControls();
    THandOver HandOver(TNewMovementKind kind) const;

    std::uint8_t m_class = 0;
    std::function<bool(TMovementFile &)> m_handOvers[2][3];
    std::unique_ptr<TMovementFile> m_movement;

    QGroupBox *rgType = nullptr;
    QButtonGroup *m_type = nullptr;
    QLineEdit *edName = nullptr;
    QSpinBox *nfTables = nullptr;
    QSpinBox *nfRounds = nullptr;
    QSpinBox *nfPlayers = nullptr;
    QSpinBox *nfSets = nullptr;
    QLabel *m_playersLabel = nullptr;
    QLabel *m_setsLabel = nullptr;
};

} // namespace tavrin
