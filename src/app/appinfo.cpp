/*
 * Keeps the build's version strings in a name-to-value map, together with the file path of the
 * module that holds this code. AppInfo returns one instance, built on first use.
 */
#include "app/appinfo.h"

#include "appinfo_values.h"

#include <dlfcn.h>

namespace tavrin {

namespace {

// dladdr on this function's own address reports the file of the loaded object that contains it. A
// failure or a null name gives an empty path.
std::string ThisModule()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&ThisModule), &info) == 0 || !info.dli_fname)
        return {};
    return info.dli_fname;
}

} // namespace

TAppInfo::TAppInfo()
    : TAppInfo({{"FileVersion", TAVRIN_FILE_VERSION},
                {"FileDescription", TAVRIN_FILE_DESCRIPTION},
                {"LegalCopyright", TAVRIN_LEGAL_COPYRIGHT}},
               ThisModule())
{
}

TAppInfo::TAppInfo(std::map<std::string, std::string> strings, std::string modulePath)
    : m_strings(std::move(strings))
    , m_modulePath(std::move(modulePath))
{
}

std::string TAppInfo::Value(const std::string &name) const
{
    const auto found = m_strings.find(name);
    // A missing name and an empty value both give kVersionNotFound.
    return found == m_strings.end() || found->second.empty() ? std::string(kVersionNotFound) : found->second;
}

const TAppInfo &AppInfo()
{
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe.
    static const TAppInfo info;
    return info;
}

} // namespace tavrin
