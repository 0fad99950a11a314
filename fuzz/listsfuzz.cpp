// The reference readers: the input, after a first byte that picks the reader, is read as the
// movement-type list, the reference list or a settings file, and every read operation is run
// on it (the settings are also written and read back). A crash, a sanitizer finding, an
// exception other than a refusal, an enumeration that does not end or a settings value that
// does not read back as written is a finding.

#include "fuzzfolder.h"

#include "store/errors.h"
#include "store/referencedata.h"
#include "store/settings.h"

#include <optional>

using namespace tavrin;

namespace {

void ReadTypeNames(TMovementTypeList &list)
{
    int names = 0;
    for (;;) {
        try {
            if (!list.NextName())
                return;
        } catch (const EConvertError &) {
        }
        fuzz::Require(++names <= list.Count(), "the type enumeration does not end");
    }
}

void ReadTypeList(const std::string &path)
{
    for (std::uint8_t movementClass : {0, 1}) {
        TMovementTypeList list(movementClass);
        list.Load(path);
        ReadTypeNames(list);
        for (const TMovementTypeList::Entry &entry : list.Entries()) {
            fuzz::Require(entry.Number >= 1 && entry.Number <= list.Count(), "a type number is outside the list");
            list.IndexOf(entry.Name);
        }
        for (int number = 1; number <= list.Count(); ++number)
            list.Name(number);
    }
}

void ReadSettings(const std::string &path, const std::string &input)
{
    TSettings settings(path);
    settings.ReadString(kProfileSection, "Threads", "x");
    settings.ReadInteger(kProfileSection, "Threads", 1);
    settings.ReadBool("Finder", "Remember", false);
    // Printable text only: the store keeps text, not bytes.
    std::string value;
    for (char c : input.substr(0, 40))
        if (c >= ' ' && c <= '~')
            value += c;
    settings.WriteString(kProfileSection, "Fuzz", value);
    TSettings reread(path);
    fuzz::Require(reread.ReadString(kProfileSection, "Fuzz", "") == value, "a written setting reads back otherwise");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::filesystem::path app = fuzz::ScratchFolder() / "app";
    std::filesystem::create_directories(app / "data");
    const std::string input(reinterpret_cast<const char *>(data) + 1, size - 1);
    try {
        switch (data[0] % 3) {
        case 0: {
            const std::string path = (app / "data" / kMovementTypesFileName).string();
            fuzz::WriteBytes(path, data + 1, size - 1);
            ReadTypeList(path);
            break;
        }
        case 1:
            fuzz::WriteBytes(app / "data" / kReferencesFileName, data + 1, size - 1);
            ReadReferenceList(app.string());
            break;
        default: {
            const std::string path = (app / "settings.conf").string();
            fuzz::WriteBytes(path, data + 1, size - 1);
            ReadSettings(path, input);
            break;
        }
        }
    } catch (const EInOutError &) {
    }
    return 0;
}
