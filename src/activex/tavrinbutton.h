#pragma once

// The movement button a scoring program places on its form: a click lets the user pick a
// movement, reads its properties and writes it as a text file, raising an event after each stage.

#include <QPushButton>
#include <QString>

#include <cstdint>

namespace tavrin {

class TTavrinTools : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int MovementClass READ MovementClass WRITE setMovementClass)
    Q_PROPERTY(int MovementType READ MovementType WRITE setMovementType)
    Q_PROPERTY(QString Movement READ Movement WRITE setMovement)
    Q_PROPERTY(int Players READ Players WRITE setPlayers)
    Q_PROPERTY(int Tables READ Tables WRITE setTables)
    Q_PROPERTY(int rounds READ rounds WRITE setRounds)
    Q_PROPERTY(int winners READ winners WRITE setWinners)
    Q_PROPERTY(int fileno READ fileno WRITE setFileno)
    Q_PROPERTY(int brdsPerSet READ brdsPerSet WRITE setBrdsPerSet)
    Q_PROPERTY(QString Libname READ Libname WRITE setLibname)
    Q_PROPERTY(QString filename READ filename WRITE setFilename)
    Q_PROPERTY(int Scorer READ Scorer WRITE setScorer STORED false)
    Q_PROPERTY(QString MovementName READ MovementName WRITE setMovementName)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(QString Reference READ Reference WRITE setReference)
    Q_PROPERTY(QString page READ page WRITE setPage)
    Q_PROPERTY(QString MII READ MII WRITE setMII)
    Q_PROPERTY(int boardSets READ boardSets WRITE setBoardSets STORED false)
    Q_PROPERTY(int Balance READ Balance WRITE setBalance STORED false)
    Q_PROPERTY(bool Installed READ Installed WRITE setInstalled STORED false)

public:
    // Captioned "Tavrin"; Installed says whether the movement libraries' installation folder is
    // known on this machine.
    explicit TTavrinTools(QWidget *parent = nullptr);

    // The three stages, each true when it succeeded; none raises anything.
    // Picks a movement with the finder, starting in Libname: sets fileno, brdsPerSet, Libname.
    bool SelectMovement();
    // Reads movement fileno of Libname: the numbers, texts, Balance and MovementClass.
    bool MovementProperties();
    // Writes movement fileno of Libname to filename in export format Scorer.
    bool SaveToText();
    // Reads Installed again, as when the button's window is made.
    void CreateWnd();

    int MovementClass() const { return m_movementClass; }
    int MovementType() const { return m_movementType; }
    QString Movement() const { return m_movement; }
    int Players() const { return m_players; }
    int Tables() const { return m_tables; }
    int rounds() const { return m_rounds; }
    int winners() const { return m_winners; }
    int fileno() const { return m_fileno; }
    int brdsPerSet() const { return m_brdsPerSet; }
    QString Libname() const { return m_libname; }
    QString filename() const { return m_filename; }
    int Scorer() const { return m_scorer; }
    QString MovementName() const { return m_movementName; }
    QString Description() const { return m_description; }
    QString Reference() const { return m_reference; }
    QString page() const { return m_page; }
    QString MII() const { return m_mii; }
    int boardSets() const { return m_boardSets; }
    int Balance() const { return m_balance; }
    bool Installed() const { return m_installed; }

    // Numbers keep their low 16 bits, as the 16-bit properties they are.
    void setMovementClass(int value) { m_movementClass = static_cast<std::int16_t>(value); }
    void setMovementType(int value) { m_movementType = static_cast<std::int16_t>(value); }
    void setMovement(const QString &value) { m_movement = value; }
    void setPlayers(int value) { m_players = static_cast<std::int16_t>(value); }
    void setTables(int value) { m_tables = static_cast<std::int16_t>(value); }
    void setRounds(int value) { m_rounds = static_cast<std::int16_t>(value); }
    void setWinners(int value) { m_winners = static_cast<std::int16_t>(value); }
    void setFileno(int value) { m_fileno = static_cast<std::int16_t>(value); }
    void setBrdsPerSet(int value) { m_brdsPerSet = static_cast<std::int16_t>(value); }
    void setLibname(const QString &value) { m_libname = value; }
    void setFilename(const QString &value) { m_filename = value; }
    // Any of the export formats, not only the first three that the type library names.
    void setScorer(int value) { m_scorer = static_cast<std::int16_t>(value); }
    void setMovementName(const QString &value) { m_movementName = value; }
    void setDescription(const QString &value) { m_description = value; }
    void setReference(const QString &value) { m_reference = value; }
    void setPage(const QString &value) { m_page = value; }
    void setMII(const QString &value) { m_mii = value; }
    void setBoardSets(int value) { m_boardSets = static_cast<std::int16_t>(value); }
    void setBalance(int value) { m_balance = static_cast<std::int16_t>(value); }
    void setInstalled(bool value) { m_installed = value; }

signals:
    // The inherited click, raised before the stages run.
    void OnClick(tavrin::TTavrinTools *sender);
    // A typed character; the handler may change *key, and 0 swallows it.
    void OnKeyPress(tavrin::TTavrinTools *sender, std::int16_t *key);
    void OnUserSelect(tavrin::TTavrinTools *sender);
    void OnReturnDetails(tavrin::TTavrinTools *sender);
    void OnBeforeExport(tavrin::TTavrinTools *sender);
    void OnError(tavrin::TTavrinTools *sender);
    void OnSuccess(tavrin::TTavrinTools *sender);
    void OnUserCancel(tavrin::TTavrinTools *sender);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void RunStages();

    std::int16_t m_movementClass = 0;
    std::int16_t m_movementType = 0;
    QString m_movement;
    std::int16_t m_players = 0;
    std::int16_t m_tables = 0;
    std::int16_t m_rounds = 0;
    std::int16_t m_winners = 0;
    std::int16_t m_fileno = 0;
    std::int16_t m_brdsPerSet = 0;
    QString m_libname;
    QString m_filename;
    std::int16_t m_scorer = 0;
    QString m_movementName;
    QString m_description;
    QString m_reference;
    QString m_page;
    QString m_mii;
    std::int16_t m_boardSets = 0;
    std::int16_t m_balance = 0;
    bool m_installed = false;
};

} // namespace tavrin
