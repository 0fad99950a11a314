/*
 * Stores a report as a zip archive with two members: N.txt holding the settings items and N.rtm
 * holding the layout as JSON. LayoutToJson and its *Json helpers write the layout. LayoutFromJson
 * reads it back through Reader, which checks the type and range of every value and throws
 * EConvertError via Malformed. SaveReportFile writes both members into a staging folder and zips
 * them; OpenReportFile empties that folder, checks the archive's member list, extracts and parses,
 * turning any failure into EReportFile. The remaining functions handle the report folders, a
 * report's defaults file and its five recent-file settings keys.
 */
#include "reports/reportfile.h"

#include "store/errors.h"
#include "store/paths.h"
#include "store/settings.h"
#include "store/settingkeys.h"
#include "store/textfile.h"
#include "store/zip.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace tavrin {

namespace {

// Reading requires both to match: any other format string or version is refused.
constexpr const char *kLayoutFormat = "tavrin-report-layout";
constexpr int kLayoutVersion = 1;
// The limit counts the elements of all bands of one layout together, not per band.
constexpr int kMaxElements = 20000;
constexpr int kMaxCoordinate = 100000;
// Counted in characters of the JSON string, before the Latin-1 check.
constexpr qsizetype kMaxText = 4096;
// No settings string or layout comes near this; anything larger is not a report file of ours.
constexpr std::uint64_t kMaxMemberBytes = kMaxLayoutBytes;

// These arrays are indexed by the ElementKind and LineEdge values, so their order must follow the
// enum order. Reading maps a name back to its index.
const char *const kKinds[] = {"dataText", "label", "line", "systemVariable"};
const char *const kEdges[] = {"top", "bottom", "left", "right"};

// Each byte becomes one Latin-1 character, so any byte string survives the round trip through
// Bytes.
QString Text(const std::string &bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string Bytes(const QString &text)
{
    // Characters above 0xFF would not map back to bytes. Reader::text refuses them before this is
    // called.
    return text.toLatin1().toStdString();
}

[[noreturn]] void Malformed(const std::string &what)
{
    throw EConvertError("Malformed report layout: " + what);
}

QJsonObject FontJson(const TReportFont &font)
{
    return {{QStringLiteral("name"), Text(font.name)}, {QStringLiteral("size"), font.size}, {QStringLiteral("style"), font.style}, {QStringLiteral("colour"), font.colour}};
}

QJsonObject ElementJson(const TLayoutElement &element)
{
    // The kind and the common geometry are written for every element, and the kind's own fields
    // follow.
    QJsonObject json{{QStringLiteral("kind"), QLatin1String(kKinds[static_cast<int>(element.kind)])},
                     {QStringLiteral("name"), Text(element.name)},
                     {QStringLiteral("x"), element.x},
                     {QStringLiteral("y"), element.y},
                     {QStringLiteral("width"), element.width},
                     {QStringLiteral("height"), element.height}};
    switch (element.kind) {
    case ElementKind::DataText:
        json[QStringLiteral("field")] = Text(element.field);
        json[QStringLiteral("saveOrder")] = element.saveOrder;
        break;
    case ElementKind::Label:
        json[QStringLiteral("caption")] = Text(element.caption);
        break;
    case ElementKind::SystemVariable:
        json[QStringLiteral("variable")] = element.systemVariable;
        break;
    // Lines carry no alignment or font, so they return before those are written. ElementFrom
    // likewise stops early for lines.
    case ElementKind::Line:
        json[QStringLiteral("edge")] = QLatin1String(kEdges[static_cast<int>(element.edge)]);
        json[QStringLiteral("thickness")] = element.thickness;
        return json;
    }
    // The alignment is a single character, stored as a one-character string.
    json[QStringLiteral("alignment")] = QString(QChar::fromLatin1(element.alignment));
    json[QStringLiteral("font")] = FontJson(element.font);
    return json;
}

QJsonObject BandJson(const TLayoutBand &band)
{
    QJsonArray elements;
    for (const TLayoutElement &element : band.elements)
        elements.append(ElementJson(element));
    return {{QStringLiteral("name"), Text(band.name)}, {QStringLiteral("visible"), band.visible}, {QStringLiteral("height"), band.height}, {QStringLiteral("elements"), elements}};
}

// Reads values out of a JSON object, refusing anything out of bounds.
class Reader
{
public:
    // `where` is a dotted path such as "header.element.font", used only in error messages.
    Reader(const QJsonObject &object, std::string where) : m_object(object), m_where(std::move(where)) {}

    // A missing key yields `fallback`. A present value must be a JSON number that is whole and
    // within [low, high]; anything else is reported as malformed. Example: integer("columns", 1,
    // 3, 1) gives 1 when the key is absent and 2 for 2, and it throws for 2.5, for 4 and for the
    // string "2".
    int integer(const char *key, int low, int high, int fallback = 0) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return fallback;
        // A value that is not a number comes back as NaN, so the single test below catches both
        // wrong types and fractions.
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || std::isnan(number) || number != std::floor(number) || number < low || number > high)
            Malformed(m_where + "." + key);
        return static_cast<int>(number);
    }

    int coordinate(const char *key) const { return integer(key, -kMaxCoordinate, kMaxCoordinate); }

    // A missing key means empty text. A present value must be a string of at most kMaxText
    // characters, each within Latin-1.
    std::string text(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return {};
        if (!value.isString() || value.toString().size() > kMaxText)
            Malformed(m_where + "." + key);
        const QString string = value.toString();
        for (QChar c : string)
            if (c.unicode() > 0xFF)
                Malformed(m_where + "." + key);
        return Bytes(string);
    }

    // A missing key means false, and only a JSON boolean is accepted.
    bool flag(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return false;
        if (!value.isBool())
            Malformed(m_where + "." + key);
        return value.toBool();
    }

    // This one has no default: a missing value or one that is not an object is malformed.
    QJsonObject object(const char *key) const
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isObject())
            Malformed(m_where + "." + key);
        return value.toObject();
    }

    // A missing key reads as empty text, which matches no name, so choice keys are in effect
    // required.
    int choice(const char *key, const char *const *names, int count) const
    {
        const std::string value = text(key);
        for (int index = 0; index < count; ++index)
            if (value == names[index])
                return index;
        // Malformed never returns, so no return statement is needed after the loop.
        Malformed(m_where + "." + key);
    }

private:
    QJsonObject m_object;
    std::string m_where;
};

TReportFont FontFrom(const QJsonObject &json, const std::string &where)
{
    const Reader reader(json, where);
    TReportFont font;
    font.name = reader.text("name");
    // The size defaults to 10 when absent, while style and colour default to 0.
    font.size = reader.integer("size", 1, 500, 10);
    font.style = reader.integer("style", 0, 15);
    font.colour = reader.integer("colour", 0, 0xFFFFFF);
    return font;
}

TLayoutElement ElementFrom(const QJsonObject &json, const std::string &where)
{
    const Reader reader(json, where);
    TLayoutElement element;
    // The count 4 is the length of kKinds.
    element.kind = static_cast<ElementKind>(reader.choice("kind", kKinds, 4));
    element.name = reader.text("name");
    element.x = reader.coordinate("x");
    element.y = reader.coordinate("y");
    element.width = reader.integer("width", 0, kMaxCoordinate);
    element.height = reader.integer("height", 0, kMaxCoordinate);
    // For lines only geometry, edge and thickness are read; any other keys in a line object are
    // ignored.
    if (element.kind == ElementKind::Line) {
        element.edge = static_cast<LineEdge>(reader.choice("edge", kEdges, 4));
        element.thickness = reader.integer("thickness", 0, 1000);
        return element;
    }
    element.field = reader.text("field");
    element.caption = reader.text("caption");
    element.saveOrder = reader.integer("saveOrder", 0, kMaxElements);
    // Elements that are not system variables get -1, whatever the JSON holds under "variable".
    element.systemVariable = element.kind == ElementKind::SystemVariable ? reader.integer("variable", 0, 7) : -1;
    const std::string alignment = reader.text("alignment");
    // The alignment is required and must be exactly one of "l", "c" or "r", so front() below
    // always has a character to read.
    if (alignment != "l" && alignment != "c" && alignment != "r")
        Malformed(where + ".alignment");
    element.alignment = alignment.front();
    // The font object is required for every element that is not a line.
    element.font = FontFrom(reader.object("font"), where + ".font");
    return element;
}

TLayoutBand BandFrom(const QJsonObject &json, const std::string &where, int &elementCount)
{
    const Reader reader(json, where);
    TLayoutBand band;
    band.name = reader.text("name");
    band.visible = reader.flag("visible");
    band.height = reader.integer("height", 0, kMaxCoordinate);
    // The elements array is required, even when it is empty.
    const QJsonValue elements = json.value(QLatin1String("elements"));
    if (!elements.isArray())
        Malformed(where + ".elements");
    for (const QJsonValue &value : elements.toArray()) {
        // elementCount is shared by every band of the layout, so the limit applies to the whole
        // document.
        if (!value.isObject() || ++elementCount > kMaxElements)
            Malformed(where + ".elements");
        band.elements.push_back(ElementFrom(value.toObject(), where + ".element"));
    }
    return band;
}

TPaperSettings PaperFrom(const QJsonObject &json)
{
    const Reader reader(json, "paper");
    TPaperSettings paper;
    // The size must be an index into PaperSizes.
    paper.pageSize = reader.integer("size", 0, static_cast<int>(PaperSizes().size()) - 1);
    paper.orientation = reader.integer("orientation", 0, 1);
    paper.unit = reader.integer("unit", 0, 1);
    paper.columns = reader.integer("columns", 1, 3, 1);
    const QJsonValue margins = json.value(QLatin1String("margins"));
    // The margins must be exactly four numbers, in the top, bottom, left, right order that
    // LayoutToJson writes.
    if (!margins.isArray() || margins.toArray().size() != 4)
        Malformed("paper.margins");
    double *targets[] = {&paper.top, &paper.bottom, &paper.left, &paper.right};
    for (int side = 0; side < 4; ++side) {
        const QJsonValue value = margins.toArray().at(side);
        if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 1000)
            Malformed("paper.margins");
        *targets[side] = value.toDouble();
    }
    return paper;
}

void EmptyFolder(const std::string &folder)
{
    QDir dir(QString::fromStdString(folder));
    if (dir.exists())
        for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // Entries that are symbolic links, to folders too, go to QFile::remove rather than
            // being descended into by removeRecursively.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
    // mkpath also succeeds when the folder already exists, so this throws only when the folder
    // cannot be created.
    if (!QDir().mkpath(QString::fromStdString(folder)))
        throw EInOutError("Cannot create the folder " + folder);
}

std::string MemberName(const std::string &reportName, const char *extension)
{
    return reportName + extension;
}

std::string NotValid(const std::string &reportName)
{
    return "Not a valid " + reportName + " report file";
}

// The member names must be exactly the report's two, each a sane size.
void CheckMembers(const TZipArchive &archive, const std::string &reportName)
{
    // Every entry must carry one of the two names, must not be a link and must be no larger than
    // kMaxMemberBytes. Both members need not be present; OpenReportFile checks for the settings
    // member afterwards.
    for (const TZipEntry &entry : archive.Entries()) {
        const bool expected = SameName(entry.name, MemberName(reportName, ".txt"))
                              || SameName(entry.name, MemberName(reportName, ".rtm"));
        if (!expected || entry.link || entry.size > kMaxMemberBytes)
            throw EReportFile(NotValid(reportName));
    }
}

} // namespace

// Writes the paper, the three bands and, only when the layout has one, the group. The margins go
// out as a four-number array.
std::string LayoutToJson(const TReportLayout &layout)
{
    const TPaperSettings &paper = layout.paper;
    QJsonObject json{
        {QStringLiteral("format"), QLatin1String(kLayoutFormat)},
        {QStringLiteral("version"), kLayoutVersion},
        {QStringLiteral("paper"), QJsonObject{{QStringLiteral("size"), paper.pageSize},
                              {QStringLiteral("orientation"), paper.orientation},
                              {QStringLiteral("unit"), paper.unit},
                              {QStringLiteral("columns"), paper.columns},
                              {QStringLiteral("margins"), QJsonArray{paper.top, paper.bottom, paper.left, paper.right}}}},
        {QStringLiteral("header"), BandJson(layout.header)},
        {QStringLiteral("detail"), BandJson(layout.detail)},
        {QStringLiteral("footer"), BandJson(layout.footer)},
    };
    if (layout.group) {
        const TLayoutGroup &group = *layout.group;
        json[QStringLiteral("group")] = QJsonObject{{QStringLiteral("breakField"), Text(group.breakField)},
                                    {QStringLiteral("newPage"), group.newPage},
                                    {QStringLiteral("newColumn"), group.newColumn},
                                    {QStringLiteral("hasHeader"), group.hasHeader},
                                    {QStringLiteral("header"), BandJson(group.header)},
                                    {QStringLiteral("footer"), BandJson(group.footer)}};
    }
    return QJsonDocument(json).toJson(QJsonDocument::Indented).toStdString();
}

TReportLayout LayoutFromJson(const std::string &json)
{
    // The size is checked before parsing, so oversized input is refused without building a
    // document.
    if (json.size() > kMaxLayoutBytes)
        Malformed("larger than any layout");
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        Malformed(error.errorString().toStdString());
    const QJsonObject root = document.object();
    const Reader reader(root, "layout");
    // A missing version reads as 0 and fails the comparison here. A present version other than 1
    // already fails inside integer.
    if (reader.text("format") != kLayoutFormat || reader.integer("version", 1, kLayoutVersion, 0) != kLayoutVersion)
        Malformed("not a layout of version 1");
    TReportLayout layout;
    layout.paper = PaperFrom(reader.object("paper"));
    // One counter serves all five possible bands, so kMaxElements caps the layout as a whole.
    int elementCount = 0;
    layout.header = BandFrom(reader.object("header"), "header", elementCount);
    layout.detail = BandFrom(reader.object("detail"), "detail", elementCount);
    layout.footer = BandFrom(reader.object("footer"), "footer", elementCount);
    // The group is optional. When the key is present, it must be an object holding both of its
    // bands.
    if (root.contains(QLatin1String("group"))) {
        const Reader groupReader(reader.object("group"), "group");
        TLayoutGroup group;
        group.breakField = groupReader.text("breakField");
        group.newPage = groupReader.flag("newPage");
        group.newColumn = groupReader.flag("newColumn");
        group.hasHeader = groupReader.flag("hasHeader");
        group.header = BandFrom(groupReader.object("header"), "group.header", elementCount);
        group.footer = BandFrom(groupReader.object("footer"), "group.footer", elementCount);
        layout.group = std::move(group);
    }
    return layout;
}

std::string ReportsFolder(const std::string &appPath)
{
    return JoinPath(appPath, "reports");
}

std::string StagingFolder(const std::string &appPath)
{
    return JoinPath(ReportsFolder(appPath), "staging");
}

void SaveReportFile(const std::string &path, const std::string &reportName, const TReportFileContent &content,
                    const std::string &stagingFolder)
{
    // The staging folder is not emptied here; the two member files are overwritten in place.
    if (!QDir().mkpath(QString::fromStdString(stagingFolder)))
        throw EInOutError("Cannot create the folder " + stagingFolder);
    const std::string settingsMember = JoinPath(stagingFolder, MemberName(reportName, ".txt"));
    const std::string layoutMember = JoinPath(stagingFolder, MemberName(reportName, ".rtm"));
    // The settings member is written one settings item per line, and the layout member through
    // WriteFileAtomically.
    const std::vector<std::string> items = SettingsItems(content.settings);
    WriteTextLines(settingsMember, std::vector<std::string_view>(items.begin(), items.end()));
    WriteFileAtomically(layoutMember, LayoutToJson(content.layout));
    // Members are added under their bare names, so the archive holds no folder paths.
    TZipWriter writer(path);
    writer.AddFile(MemberName(reportName, ".txt"), settingsMember);
    writer.AddFile(MemberName(reportName, ".rtm"), layoutMember);
    writer.Commit();
}

TReportFileContent OpenReportFile(const std::string &path, const std::string &reportName,
                                  const std::string &stagingFolder)
{
    // The folder is emptied first so that members left from an earlier report cannot be taken for
    // this one's.
    EmptyFolder(stagingFolder);
    try {
        const TZipArchive archive(path);
        CheckMembers(archive, reportName);
        archive.ExtractAll(stagingFolder, TZipPaths::Keep);
    } catch (const EReportFile &) {
        throw;
    } catch (const std::exception &) {
        throw EReportFile(NotValid(reportName));
    }
    const std::string settingsMember = ResolveCase(JoinPath(stagingFolder, MemberName(reportName, ".txt")));
    // The member check lets through an archive without N.txt, so its absence is caught here, with
    // its own message.
    if (!QFileInfo::exists(QString::fromStdString(settingsMember)))
        throw EReportFile("Not a valid members report file");
    try {
        TReportFileContent content;
        content.settings = JoinSettingsItems(ReadTextLines(settingsMember));
        // A missing or malformed layout member, like an unreadable settings member, ends in the
        // generic message below.
        content.layout = LayoutFromJson(ReadFileBytes(ResolveCase(JoinPath(stagingFolder, MemberName(reportName, ".rtm")))));
        return content;
    } catch (const std::exception &) {
        throw EReportFile(NotValid(reportName));
    }
}

// Only the first entry is examined, and only its name up to the first dot; a name without a dot is
// compared whole. Example: a first entry "members.txt" matches the report "members".
bool IsReportFileOf(const std::string &path, const std::string &reportName)
{
    try {
        const TZipArchive archive(path);
        const std::vector<TZipEntry> entries = archive.Entries();
        if (entries.empty())
            return false;
        const std::string &first = entries.front().name;
        return SameName(first.substr(0, first.find('.')), reportName);
    } catch (const std::exception &) {
        // Any failure to open the archive counts as not being a file of this report.
        return false;
    }
}

std::string DefaultsFilePath(const std::string &appPath, const std::string &reportName)
{
    return JoinPath(DataFolder(appPath), reportName + ".mnu");
}

// A missing file gives no defaults. Each non-empty line splits at its first comma, so the settings
// may hold further commas, and a line with no comma gets empty settings. Example: "Full,&a,b"
// gives the name "Full" and the settings "&a,b".
std::vector<TDefaultReport> ReadDefaultReports(const std::string &path)
{
    std::vector<TDefaultReport> defaults;
    if (!QFileInfo::exists(QString::fromStdString(path)))
        return defaults;
    for (const std::string &line : ReadTextLines(path)) {
        if (line.empty())
            continue;
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos)
            defaults.push_back({line, std::string()});
        else
            defaults.push_back({line.substr(0, comma), line.substr(comma + 1)});
    }
    return defaults;
}

void WriteDefaultReports(const std::string &path, const std::vector<TDefaultReport> &defaults)
{
    std::vector<std::string> lines;
    for (const TDefaultReport &entry : defaults)
        lines.push_back(entry.name + "," + entry.settings);
    // The file's folder is created first. Each entry is written with a comma, even when its
    // settings are empty.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    WriteTextLines(path, std::vector<std::string_view>(lines.begin(), lines.end()));
}

// Always returns exactly five entries, position 1 first, with unset keys coming back empty.
std::vector<std::string> RecentReportFiles(const TSettings &settings, const std::string &reportName)
{
    std::vector<std::string> files;
    for (int position = 1; position <= 5; ++position)
        files.push_back(settings.ReadString(kProfileSection, keys::RecentReportKey(reportName, position), ""));
    return files;
}

// Example: with a,b,c,d,e stored, pushing c gives c,a,b,d,e, and pushing f gives f,a,b,c,d with e
// dropped. All five keys are rewritten, empty entries included.
void PushRecentReportFile(TSettings &settings, const std::string &reportName, const std::string &path)
{
    std::vector<std::string> files = RecentReportFiles(settings, reportName);
    files.erase(std::remove(files.begin(), files.end(), path), files.end());
    files.insert(files.begin(), path);
    files.resize(5);
    for (int position = 1; position <= 5; ++position)
        settings.WriteString(kProfileSection, keys::RecentReportKey(reportName, position),
                             files[static_cast<std::size_t>(position - 1)]);
}

} // namespace tavrin
