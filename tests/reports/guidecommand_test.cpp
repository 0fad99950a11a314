/*
 * Runs the guide command on the shipped Howell movement through RunTavrin and checks its
 * fixed-width data file, its HTML and PDF output, and its exit codes for bad arguments and bad
 * report files.
 */
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tavrin::test;

namespace {

// Builds a path into the source tree's Standard library folder.
std::string Standard(const std::string &file)
{
    return std::string(TAVRIN_SOURCE_DATA) + "/libraries/Standard/" + file;
}

} // namespace

TEST(GuideCommand, WritesTheDataFileHtmlAndPdfOfAMovement)
{
    ScratchFolder folder;
    const std::string howell = Standard("M00003.mvt");
    const std::string report = std::string(TAVRIN_SOURCE_DATA) + "/reports/Personguide.rpt";

    CommandResult data = RunTavrin({QStringLiteral("guide"), QString::fromStdString(howell), QStringLiteral("--kind"), QStringLiteral("personal"),
                                    QStringLiteral("--report"), QString::fromStdString(report),
                                    QStringLiteral("--data-file"), QString::fromStdString(folder.file("p.txt")),
                                    QStringLiteral("--data"), QString::fromStdString(folder.path())});
    EXPECT_EQ(data.exitCode, 0) << data.err;
    const std::string records = ReadBytes(folder.file("p.txt"));
    // Eight pairs, seven rounds, every line 92 characters and CR LF; the cards of pair 1 first.
    EXPECT_EQ(records.size(), 8u * 7u * 94u);
    EXPECT_EQ(records.substr(0, 5), "   01");

    for (const char *format : {"--html", "--pdf"}) {
        // format + 2 skips the leading dashes, so the outputs are named t.html and t.pdf.
        const std::string out = folder.file(std::string("t.") + (format + 2));
        const CommandResult result =
            RunTavrin({QStringLiteral("guide"), QString::fromStdString(howell), QStringLiteral("--kind"), QStringLiteral("table"),
                       QStringLiteral("--report"), QString::fromStdString(std::string(TAVRIN_SOURCE_DATA) + "/reports/Tableguide.rpt"),
                       QLatin1String(format), QString::fromStdString(out), QStringLiteral("--data"),
                       QString::fromStdString(folder.path())});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "2 pages\n");
        const std::string bytes = ReadBytes(out);
        // The first four bytes tell the formats apart: a PDF header or the start of an HTML
        // doctype.
        EXPECT_EQ(bytes.substr(0, 4), std::string(format) == "--pdf" ? "%PDF" : "<!DO");
    }
}

TEST(GuideCommand, RefusesBadKindsOutputsAndReportFiles)
{
    ScratchFolder folder;
    const QString howell = QString::fromStdString(Standard("M00003.mvt"));
    const QString out = QString::fromStdString(folder.file("x.txt"));
    const QString data = QString::fromStdString(folder.path());
    // An unknown kind exits with 2.
    EXPECT_EQ(RunTavrin({QStringLiteral("guide"), howell, QStringLiteral("--kind"), QStringLiteral("everything"), QStringLiteral("--data-file"), out,
                         QStringLiteral("--data"), data})
                  .exitCode,
              2);
    // No output option exits with 2 as well.
    EXPECT_EQ(RunTavrin({QStringLiteral("guide"), howell, QStringLiteral("--data"), data}).exitCode, 2);
    // A report that is not a zip archive gets past argument checks but fails with exit code 1 and
    // a message.
    WriteBytes(folder.file("bad.rpt"), "not a zip");
    const CommandResult bad = RunTavrin({QStringLiteral("guide"), howell, QStringLiteral("--report"), QString::fromStdString(folder.file("bad.rpt")),
                                         QStringLiteral("--data-file"), out, QStringLiteral("--data"), data});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("Not a valid TableGuide report file"), std::string::npos) << bad.err;
}
