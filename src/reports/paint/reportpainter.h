#pragma once

// Drawing paged reports with QPainter: onto a printer, a PDF file or an image. Needs a
// QGuiApplication (the offscreen platform will do); the core never includes this.

#include "reports/reportpages.h"

#include <QFont>
#include <QImage>

class QPagedPaintDevice;
class QPainter;

namespace tavrin {

// The font a report element is drawn in, sized in layout pixels.
QFont FontOf(const TReportFont &reportFont);

// Text sizes measured with the real fonts.
class TQtTextMetrics : public TTextMetrics
{
public:
    int width(const TReportFont &font, std::string_view text) const override;
    int height(const TReportFont &font, std::string_view text) const override;
};
// The real fonts when a QGuiApplication runs, else the estimate.
const TTextMetrics &ReportMetrics();

// Paints one page with the painter's origin at the page's top left corner and one unit one
// layout pixel.
void PaintReportPage(QPainter &painter, const TPagedReport &report, int page);

// Paints every page onto a printer or PDF writer, set to the report's paper first.
void PaintReport(QPagedPaintDevice &device, const TPagedReport &report);

// The whole report as a PDF document, written whole or not at all. Throws EInOutError.
void WriteReportPdf(const TPagedReport &report, const std::string &path, const std::string &title,
                    const std::string &subject);

// One page as an image, `zoom` 1.0 being one pixel per layout pixel.
QImage RenderReportPage(const TPagedReport &report, int page, double zoom);

} // namespace tavrin
