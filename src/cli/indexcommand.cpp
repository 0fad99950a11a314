/*
 * Prints every entry of an index file named by path. With --json it prints a JSON array with one
 * object per record, carrying every record field. Otherwise it prints a fixed-width table under a
 * header row. Text fields go through Shown or ShownQ before output.
 */
#include "cli/commands.h"

#include "store/commatext.h"
#include "store/indexfile.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace tavrin::cli {

namespace {

QJsonObject EntryJson(const tFileRecord &entry)
{
    return QJsonObject{
        {QStringLiteral("FileNo"), entry.FileNo},
        {QStringLiteral("MovementClass"), entry.MovementClass},
        {QStringLiteral("Tables"), entry.Tables},
        {QStringLiteral("Rounds"), entry.Rounds},
        {QStringLiteral("Players"), entry.Players},
        {QStringLiteral("Winners"), entry.Winners},
        {QStringLiteral("Balance"), entry.Balance},
        {QStringLiteral("MovementType"), entry.MovementType},
        {QStringLiteral("Reference"), ShownQ(entry.Reference)},
        {QStringLiteral("Name"), ShownQ(entry.Name)},
        {QStringLiteral("Page"), ShownQ(entry.Page)},
        {QStringLiteral("BrdSets"), entry.BrdSets},
    };
}

// Builds one table row. The numbers go first, in columns two spaces apart. Then comes the first
// comma-text line of the name. Last comes "(reference page)", only when either part is non-empty.
std::string EntryRow(const tFileRecord &entry)
{
    // The format yields 74 characters when every value fits its width. Wider values lengthen the
    // row, and snprintf truncates at 95 characters.
    char numbers[96];
    // %5.5d pads FileNo with zeros, so 42 prints as "00042".
    std::snprintf(numbers, sizeof numbers, "%5.5d  %5d  %6d  %6d  %7d  %7d  %7d  %4d  %9d  ", entry.FileNo,
                  entry.MovementClass, entry.Tables, entry.Rounds, entry.Players, entry.Winners, entry.Balance,
                  entry.MovementType, entry.BrdSets);
    std::string reference = Shown(entry.Reference);
    if (!entry.Page.empty())
        reference += " " + Shown(entry.Page);
    return numbers + Shown(FirstCommaTextLine(entry.Name)) + (reference.empty() ? "" : "  (" + reference + ")");
}

} // namespace

int RunIndex(const QStringList &arguments, Streams streams)
{
    CommandLine command("index", "Show the entries of a library index, the library entry 00000 first.",
                        "FILE.idx [--json]");
    command.addJsonOption();
    command.parser().addPositionalArgument(QStringLiteral("FILE.idx"), QStringLiteral("The library index."));
    if (auto exitCode = command.parse(arguments, streams, 1, 1))
        return *exitCode;

    return Guarded(streams, [&] {
        auto index = TIndexFile::Create(command.positional().at(0).toStdString());
        if (command.json()) {
            QJsonArray entries;
            // Entries are printed in index order, from 0 to Count()-1.
            for (int i = 0; i < index->Count(); ++i)
                entries.append(EntryJson(index->Entry(i)));
            PrintJson(streams.out, QJsonDocument(entries));
            return kExitOk;
        }
        streams.out << "Number Class  Tables  Rounds  Players  Winners  Balance  Type  BoardSets  Name\n";
        for (int i = 0; i < index->Count(); ++i)
            streams.out << EntryRow(index->Entry(i)) << "\n";
        return kExitOk;
    });
}

} // namespace tavrin::cli
