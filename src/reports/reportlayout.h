#pragma once

// The layout of a banded report: a page header, a detail band printed once per record, a page
// footer and at most one group with its header. Positions are pixels at kLayoutDpi inside
// their band; the paper is in millimetres or inches as chosen.

#include "reports/reportsettings.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrin {

enum class ElementKind { DataText, Label, Line, SystemVariable };
// Which edge of its box a line is drawn on.
enum class LineEdge { Top, Bottom, Left, Right };

struct TLayoutElement {
    ElementKind kind = ElementKind::Label;
    std::string name;
    std::string field;       // data text: the data field it shows
    std::string caption;     // label: its text, which may hold {UserName}, {Library}, {Description}
    int systemVariable = -1; // system variable: its place in SystemVariables()
    int x = 0, y = 0, width = 0, height = 0;
    char alignment = 'l';
    TReportFont font;
    LineEdge edge = LineEdge::Top;
    int thickness = 0; // line: its pen width
    int saveOrder = 0; // data text: its place in the text-file output, 0 for none
    bool operator==(const TLayoutElement &) const = default;
};

struct TLayoutBand {
    std::string name;
    bool visible = true;
    int height = 0;
    std::vector<TLayoutElement> elements;
    bool operator==(const TLayoutBand &) const = default;
};

struct TLayoutGroup {
    std::string breakField;
    bool newPage = false;
    bool newColumn = false;
    bool hasHeader = false;
    TLayoutBand header{"grouphead1", true, 0, {}};
    TLayoutBand footer{"groupfoot1", true, 0, {}};
    bool operator==(const TLayoutGroup &) const = default;
};

struct TReportLayout {
    TPaperSettings paper;
    TLayoutBand header{"head1", true, 0, {}};
    TLayoutBand detail{"deta1", true, 0, {}};
    TLayoutBand footer{"foot1", true, 0, {}};
    std::optional<TLayoutGroup> group;
    bool operator==(const TReportLayout &) const = default;
    // The printable width of one column in pixels.
    int columnWidth() const;
    // The width of all columns together.
    int printableWidth() const;
};

constexpr const char *kNoDetailFields = "Please select some database fields for printing";

// The layout the settings describe, or nothing when no detail field is chosen.
std::optional<TReportLayout> BuildLayout(const TReportSettings &settings, const TReportFields &fields);

// The layout a report starts with before anything is built or loaded: empty bands.
TReportLayout EmptyLayout(const TPaperSettings &paper);

int MmToPixels(double mm);

} // namespace tavrin
