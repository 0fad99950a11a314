/*
 * Keeps the settings in an INI-format QSettings file. Each read, write or delete first maps
 * (section, name) onto a key already in the file that matches without regard to case, so a key
 * keeps the spelling it was first stored with. Every write and delete is synced to disk at once
 * and throws when that fails. Stored values are turned back into text before the integer and
 * boolean readers parse them. MachinePath reads the same relative file from the machine-wide
 * config folders.
 */
#include "store/settings.h"

#include "store/errors.h"
#include "store/paths.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace tavrin {

namespace {

// The per-user file and the machine-wide files that MachinePath searches share this relative path.
constexpr const char *kSettingsRelativePath = "Brellwick/Qor_Movements.conf";

QString ToQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Joining with a comma gives back the text as written: a stored a,b reads as the list [a, b] and
// returns as a,b.
std::string ToText(const QVariant &value)
{
    // An unquoted value holding a comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
}

} // namespace

TSettings::TSettings(const std::string &fileName)
    : m_fileName(fileName)
    , m_settings(std::make_unique<QSettings>(ToQString(fileName), QSettings::IniFormat))
{
}

TSettings::~TSettings() = default;

std::string TSettings::UserSettingsFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return JoinPath(folder.toStdString(), kSettingsRelativePath);
}

// Scans every key on each call, so the cost grows with the file's size. When nothing matches, the
// caller's own spelling becomes the new key.
std::string TSettings::StoredKey(const std::string &section, const std::string &name) const
{
    const QString wanted = ToQString(section + "/" + name);
    const QStringList keys = m_settings->allKeys();
    for (const QString &key : keys) {
        if (key.compare(wanted, Qt::CaseInsensitive) == 0)
            return key.toStdString();
    }
    return section + "/" + name;
}

bool TSettings::ValueExists(const std::string &section, const std::string &name) const
{
    return m_settings->contains(ToQString(StoredKey(section, name)));
}

std::string TSettings::ReadString(const std::string &section, const std::string &name,
                                  const std::string &fallback) const
{
    const QVariant value = m_settings->value(ToQString(StoredKey(section, name)));
    // A missing key gives an invalid QVariant, which reads as the fallback.
    return value.isValid() ? ToText(value) : fallback;
}

int TSettings::ReadInteger(const std::string &section, const std::string &name, int fallback) const
{
    const QVariant value = m_settings->value(ToQString(StoredKey(section, name)));
    bool ok = false;
    // Trimming lets " 42 " read as 42, while "4x" fails toInt and reads as the fallback. A missing
    // key turns into empty text, which also fails.
    const int number = QString::fromStdString(ToText(value)).trimmed().toInt(&ok);
    return value.isValid() && ok ? number : fallback;
}

bool TSettings::ReadBool(const std::string &section, const std::string &name, bool fallback) const
{
    // The empty fallback makes a missing key fall through both tests to `fallback`.
    const QString text = QString::fromStdString(ReadString(section, name, std::string())).trimmed();
    if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

void TSettings::Write(const std::string &section, const std::string &name, const std::string &value)
{
    m_settings->setValue(ToQString(StoredKey(section, name)), ToQString(value));
    // Each write syncs on its own, so a run of writes rewrites the file once per value.
    Commit();
}

void TSettings::WriteString(const std::string &section, const std::string &name, const std::string &value)
{
    Write(section, name, value);
}

void TSettings::WriteInteger(const std::string &section, const std::string &name, int value)
{
    Write(section, name, std::to_string(value));
}

void TSettings::WriteBool(const std::string &section, const std::string &name, bool value)
{
    // Storing "1"/"0" lets both ReadBool and ReadInteger read the value back.
    Write(section, name, value ? "1" : "0");
}

void TSettings::DeleteKey(const std::string &section, const std::string &name)
{
    m_settings->remove(ToQString(StoredKey(section, name)));
    Commit();
}

void TSettings::Commit()
{
    m_settings->sync();
    // Status is checked after sync, because setValue and remove report no errors themselves.
    if (m_settings->status() != QSettings::NoError)
        throw EInOutError("Cannot write the settings file \"" + m_fileName + "\"");
}

std::string MachinePath()
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first folder is the user's own; the machine-wide ones follow it.
    for (qsizetype i = 1; i < folders.size(); ++i) {
        const QString file = folders[i] + QLatin1Char('/') + QLatin1String(kSettingsRelativePath);
        QSettings machine(file, QSettings::IniFormat);
        const std::string path = machine.value(QStringLiteral("Path")).toString().toStdString();
        // An empty value, whether from a missing file or a missing key, moves on to the next
        // folder.
        if (!path.empty())
            return path;
    }
    return {};
}

} // namespace tavrin
