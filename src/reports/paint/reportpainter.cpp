/*
 * Draws paged guide reports with Qt. It turns report fonts, colours and alignments into Qt ones
 * and measures text for layout through TQtTextMetrics. PaintReportPage is the shared core.
 * PaintReport runs it page by page on a paged device, scaled from layout units to the device's
 * dpi. WriteReportPdf uses that to build a PDF in memory before writing the file, and
 * RenderReportPage draws one page into an image at a zoom. Report text is Windows-1252 and is
 * converted each time it is measured or drawn.
 */
#include "reports/paint/reportpainter.h"

#include "store/encoding.h"
#include "store/errors.h"
#include "store/textfile.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace tavrin {

namespace {

constexpr double kPointsPerInch = 72.0;

// The stored colour number keeps red in its lowest byte.
QColor ColourOf(int colour)
{
    // 0x0000FF gives red 255 and 0xFF0000 gives blue 255.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QRectF LineRect(const TLayoutElement &element, double x, double y)
{
    // A line is a filled strip inside the element's box along one edge, at least 1 unit thick. For
    // Bottom, height 20 and thickness 2, it starts at y + 18.
    const double t = std::max(1, element.thickness);
    switch (element.edge) {
    case LineEdge::Top: return {x, y, double(element.width), t};
    case LineEdge::Bottom: return {x, y + element.height - t, double(element.width), t};
    case LineEdge::Left: return {x, y, t, double(element.height)};
    case LineEdge::Right: return {x + element.width - t, y, t, double(element.height)};
    }
    return {};
}

Qt::Alignment AlignmentOf(char alignment)
{
    // 'r' is right, 'c' is centre and any other character is left; text is always centred
    // vertically.
    const Qt::Alignment horizontal = alignment == 'r' ? Qt::AlignRight : alignment == 'c' ? Qt::AlignHCenter : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

QPageLayout PageLayoutOf(const TPaperSettings &paper)
{
    // The size is given in portrait and the orientation comes from the sides: 297×210 gives a
    // 210×297 landscape page, and a square page stays portrait.
    const QSizeF portrait(std::min(paper.widthMm(), paper.heightMm()), std::max(paper.widthMm(), paper.heightMm()));
    const bool landscape = paper.widthMm() > paper.heightMm();
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

bool GuiRuns()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QFont FontOf(const TReportFont &reportFont)
{
    QFont font(FromWindows1252(reportFont.name));
    // Points become pixels at kLayoutDpi, rounded and at least 1, so text scales with the
    // painter's transform like the element boxes.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(reportFont.size * kLayoutDpi / kPointsPerInch))));
    // Style bits combine: 1 bold, 2 italic, 4 underline, 8 strike-out.
    font.setBold(reportFont.style & 1);
    font.setItalic(reportFont.style & 2);
    font.setUnderline(reportFont.style & 4);
    font.setStrikeOut(reportFont.style & 8);
    return font;
}

int TQtTextMetrics::width(const TReportFont &font, std::string_view text) const
{
    // Rounded up so a measured width is never below the drawn one.
    return static_cast<int>(std::ceil(QFontMetricsF(FontOf(font)).horizontalAdvance(FromWindows1252(text))));
}

int TQtTextMetrics::height(const TReportFont &font, std::string_view) const
{
    return static_cast<int>(std::ceil(QFontMetricsF(FontOf(font)).height()));
}

const TTextMetrics &ReportMetrics()
{
    static const TQtTextMetrics metrics;
    // Qt font metrics need a GUI application; without one, the estimated metrics measure text
    // instead.
    return GuiRuns() ? static_cast<const TTextMetrics &>(metrics) : EstimatedMetrics();
}

void PaintReportPage(QPainter &painter, const TPagedReport &report, int page)
{
    // A page number outside the report draws nothing.
    if (page < 0 || page >= static_cast<int>(report.pages.size()))
        return;
    // The clip, font and pen changes below are undone by restore.
    painter.save();
    for (const TPlacedBand &placed : report.pages[static_cast<std::size_t>(page)].bands) {
        for (const TLayoutElement &element : placed.band->elements) {
            const double x = placed.x + element.x;
            const double y = placed.y + element.y;
            if (element.kind == ElementKind::Line) {
                painter.fillRect(LineRect(element, x, y), Qt::black);
                continue;
            }
            // An element with no text for this record and page is skipped.
            const std::string text = report.text(element, placed.record, page);
            if (text.empty())
                continue;
            const QRectF box(x, y, element.width, element.height);
            // Text is clipped to its box, so overlong text is cut off rather than spilling into
            // neighbours.
            painter.setClipRect(box);
            painter.setFont(FontOf(element.font));
            painter.setPen(ColourOf(element.font.colour));
            // Carriage returns are removed, so a CRLF pair breaks the line once.
            const QString shown = FromWindows1252(text).remove(QLatin1Char('\r'));
            painter.drawText(box, AlignmentOf(element.alignment), shown);
            painter.setClipping(false);
        }
    }
    painter.restore();
}

void PaintReport(QPagedPaintDevice &device, const TPagedReport &report)
{
    // The page layout is set before the painter starts on the device.
    device.setPageLayout(PageLayoutOf(report.layout->paper));
    QPainter painter(&device);
    // Layout units are scaled to the device's dpi, separately for each axis.
    const double scale = device.logicalDpiX() / double(kLayoutDpi);
    for (int page = 0; page < static_cast<int>(report.pages.size()); ++page) {
        // Every page after the first starts with newPage.
        if (page > 0)
            device.newPage();
        painter.save();
        painter.scale(scale, device.logicalDpiY() / double(kLayoutDpi));
        PaintReportPage(painter, report, page);
        painter.restore();
    }
}

void WriteReportPdf(const TPagedReport &report, const std::string &path, const std::string &title,
                    const std::string &subject)
{
    // Painting into memory means the file at `path` is written only once the whole PDF exists.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(FromWindows1252(title));
        writer.setCreator(QStringLiteral("Tavrin"));
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        (void)subject;
        PaintReport(writer, report);
    }
    WriteFileAtomically(path, std::string_view(buffer.data().constData(), static_cast<std::size_t>(buffer.data().size())));
}

QImage RenderReportPage(const TPagedReport &report, int page, double zoom)
{
    // Image size is the page size times the zoom, at least 1 pixel: width 800 at zoom 0.5 gives
    // 400.
    const QSize size(std::max(1, static_cast<int>(std::lround(report.pageWidth * zoom))),
                     std::max(1, static_cast<int>(std::lround(report.pageHeight * zoom))));
    QImage image(size, QImage::Format_RGB32);
    // The image is filled white first because its pixels start uninitialised.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(zoom, zoom);
    PaintReportPage(painter, report, page);
    return image;
}

} // namespace tavrin
