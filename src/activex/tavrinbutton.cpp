/*
 * Runs a click on the movement button. The constructor connects the click to RunStages, which
 * calls SelectMovement, MovementProperties and SaveToText in that order and emits a signal after
 * each outcome. Each stage copies the button's string properties into fixed Windows-1252 buffers
 * for the library functions. On success it turns the filled buffers back into properties, so a
 * later stage sees what an earlier one set. keyPressEvent lets OnKeyPress handlers change or drop
 * each typed character.
 */
#include "activex/tavrinbutton.h"

#include "browser/libraryfunctions.h"
#include "store/encoding.h"
#include "store/paths.h"
#include "tools/companion.h"

#include <QKeyEvent>

#include <array>

namespace tavrin {

namespace {

using TTextBuffer = std::array<char, kTextBufferSize>;

// A property's text as the library functions take it: its first 1,023 characters.
TTextBuffer Buffer(const QString &text)
{
    // The buffer starts all zero, so the copied bytes are followed by zeros that end the text.
    TTextBuffer buffer{};
    const std::string bytes = ToWindows1252(text.left(kTextBufferSize - 1));
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    return buffer;
}

QString Text(const TTextBuffer &buffer)
{
    // strnlen stops at the end of the buffer, so a buffer the library filled with no zero byte
    // still converts, to at most its full size.
    return FromWindows1252(std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size())));
}

} // namespace

TTavrinTools::TTavrinTools(QWidget *parent)
    : QPushButton(QStringLiteral("Tavrin"), parent)
{
    CreateWnd();
    connect(this, &QAbstractButton::clicked, this, [this] {
        emit OnClick(this);
        // OnClick is emitted even when nothing is installed; the stages run only when CreateWnd
        // found the installation folder.
        if (m_installed)
            RunStages();
    });
}

void TTavrinTools::CreateWnd()
{
    // Installed is true exactly when InstallPath returns a non-empty path.
    m_installed = !InstallPath().empty();
}

bool TTavrinTools::SelectMovement()
{
    TTextBuffer library = Buffer(m_libname);
    if (!companion::PickForCaller(m_movementClass, m_movementType, m_players, m_rounds, m_winners, &m_fileno,
                                  &m_brdsPerSet, library.data()))
        return false;
    // Libname is replaced only when a movement was picked.
    m_libname = Text(library);
    return true;
}

bool TTavrinTools::MovementProperties()
{
    // The current texts go in as the starting contents and are copied back into the properties
    // only on kSuccess.
    std::array<TTextBuffer, 6> texts = {Buffer(m_movementName), Buffer(m_movement), Buffer(m_description),
                                        Buffer(m_reference),    Buffer(m_page),     Buffer(m_mii)};
    const TTextBuffer library = Buffer(m_libname);
    // Balance and class go through locals and are stored only on success. The other numbers are
    // passed as their fields' addresses directly.
    std::int16_t balance = 0;
    std::int16_t movementClass = 0;
    if (GetDetails(&m_tables, &m_rounds, &m_winners, &m_brdsPerSet, &m_players, &m_boardSets, &balance,
                   &movementClass, &m_fileno, texts[0].data(), texts[1].data(), texts[2].data(), texts[3].data(),
                   texts[4].data(), texts[5].data(), library.data()) != kSuccess)
        return false;
    m_movementName = Text(texts[0]);
    m_movement = Text(texts[1]);
    m_description = Text(texts[2]);
    m_reference = Text(texts[3]);
    m_page = Text(texts[4]);
    m_mii = Text(texts[5]);
    m_libname = Text(library);
    m_balance = balance;
    m_movementClass = movementClass;
    return true;
}

bool TTavrinTools::SaveToText()
{
    const TTextBuffer library = Buffer(m_libname);
    const TTextBuffer file = Buffer(m_filename);
    // m_scorer picks the export format, and the stage counts as done only on kSuccess.
    return ExportMovement(m_scorer, m_fileno, library.data(), file.data()) == kSuccess;
}

void TTavrinTools::RunStages()
{
    // The stages stop at the first failure. A cancelled pick emits only OnUserCancel. A failed
    // read or write emits OnError after the signals already emitted.
    if (!SelectMovement()) {
        emit OnUserCancel(this);
        return;
    }
    emit OnUserSelect(this);
    if (MovementProperties()) {
        emit OnReturnDetails(this);
        emit OnBeforeExport(this);
        if (SaveToText()) {
            emit OnSuccess(this);
            return;
        }
    }
    emit OnError(this);
}

// Builds the widget-box entry that puts the movement button in Qt Designer. It is listed in the
// group "Tavrin" under its class name, and createWidget makes a new button for each one placed on
// a form. domXml gives the default object name tavrinTools, and includeFile names the header that
// generated form code includes.
void TTavrinTools::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    // Keys that give no text or several characters bypass OnKeyPress.
    if (typed.size() != 1) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // The character travels as one 16-bit code unit, so a handler sees 'a' as 97. Setting it to 0
    // swallows the key.
    std::int16_t key = static_cast<std::int16_t>(typed.front().unicode());
    emit OnKeyPress(this, &key);
    if (key == 0)
        return;
    const QString kept(QChar(static_cast<char16_t>(key)));
    // If the handler left the character unchanged, the original event is passed on. Otherwise a
    // copy with the new text but the same key code and modifiers is passed on.
    if (kept == typed) {
        QPushButton::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat());
    QPushButton::keyPressEvent(&changed);
}

} // namespace tavrin
