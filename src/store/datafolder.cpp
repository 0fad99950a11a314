/*
 * Finds the default data folder under Qt's writable generic data location, and picks the folder in
 * use: the given one first, then the stored AppPath setting of the profile section, then the
 * fallback.
 */
#include "store/datafolder.h"

#include "store/paths.h"
#include "store/settingkeys.h"
#include "store/settings.h"

#include <QStandardPaths>
#include <QString>

namespace tavrin {

std::string DefaultAppPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return {};
    return JoinPath(data.toStdString(), kAppDataFolderName);
}

std::string ResolveAppPath(const std::optional<std::string> &given, const TSettings &settings,
                           const std::string &fallback)
{
    if (given)
        return *given;
    return settings.ReadString(kProfileSection, keys::kAppPath, fallback);
}

} // namespace tavrin
