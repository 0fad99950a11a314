#pragma once

// A report laid out on pages: which band prints where for which record, and what each element
// shows. Painters (printer, PDF, screen) and the HTML writer draw these pages as they are.

#include "reports/reportlayout.h"

#include <string>
#include <vector>

namespace tavrin {

// What a label's "{UserName}", "{Library}" and "{Description}" print.
struct TReportFunctions {
    std::string userName;
    std::string library;
    std::string description; // lines ended by CR LF
};
// The movement description's comma-text lines as lines of text.
std::string DescriptionText(const std::string &commaText);

struct TPlacedBand {
    const TLayoutBand *band = nullptr;
    int record = -1; // -1: no record
    int x = 0;       // pixels from the page's left edge
    int y = 0;       // pixels from its top edge
};

struct TReportPage {
    std::vector<TPlacedBand> bands;
};

struct TPagedReport {
    const TReportLayout *layout = nullptr;
    const std::vector<TDataField> *fields = nullptr;
    const std::vector<std::string> *records = nullptr;
    TReportFunctions functions;
    std::string printedAt; // the date and time the report was made, as shown
    std::string date;
    std::string time;
    std::vector<TReportPage> pages;
    int pageWidth = 0; // pixels
    int pageHeight = 0;

    // The text an element of a band shows on page `page` (from 0) for record `record`.
    std::string text(const TLayoutElement &element, int record, int page) const;
};

// Flows the records through the layout: page header and footer on every page, the detail band
// once per record down each column, and a group header (and a new page or column when set)
// wherever the group's field changes. The layout, fields and records must outlive the result.
TPagedReport PaginateReport(const TReportLayout &layout, const std::vector<TDataField> &fields,
                            const std::vector<std::string> &records, TReportFunctions functions);

// The value of a data field in a record, without surrounding blanks; empty for an unknown field.
std::string FieldValue(const std::vector<TDataField> &fields, const std::string &record, const std::string &name);

// The value as printed: integers without their leading zeros.
std::string DisplayedValue(const std::vector<TDataField> &fields, const std::string &record, const std::string &name);

// The pages as one HTML document, each page a box of the paper's size with its elements placed
// as printed. Texts are 8-bit bytes of the stored code page, written as HTML entities.
std::string ReportToHtml(const TPagedReport &report, const std::string &title);

} // namespace tavrin
