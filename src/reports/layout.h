#pragma once
// Report layouts: one small text file per report, shipped inside the program (data/reports/).
//
// A layout is a list of "key: value" lines; blank lines and lines starting with # are ignored.
//   table: ReportOOB                 the report table the layout prints (required)
//   title: Order of Battle           heading of the first page; several title lines allowed
//   page: portrait | landscape       paper orientation (A4), portrait by default
//   sort: Col [desc], Col [desc]     row order; the order the rows were written breaks ties
//   group: Col, Col                  consecutive rows (in sort order) with equal values form a group
//   group-heading: text              the group's heading line; several lines allowed
//   style: table | record            one table row per row, or one block of field lines per row
//   column: Heading | text | width [| right]   a table column, width in percent of the page
//   field: [bold|italic|mono] text   a line of a record block
//   empty: text                      printed when the table has no rows
// Texts may hold {Column} for a value of the row (of the first row in titles, of the group's
// first row in group headings) and {Column|other text} for a value that falls back to the other
// text when empty. A field line whose values are all empty is left out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::reports {

// The report engine's error codes: what a run returns instead of 0.
enum ErrorCode : int {
    kLayoutNotFound = 1,   // no installed layout of that name
    kLayoutInvalid = 2,    // the layout file cannot be read
    kNoReportTable = 3,    // the report database has no such table
    kUnknownColumn = 4,    // the layout names a column the table lacks
    kReadFailed = 5,       // the report table could not be read
    kNoOutput = 6,         // no preview window or printer is available
    kOutputFailed = 7,     // the preview, the printer or the PDF file failed
};

struct SortKey {
    std::string column;
    bool descending = false;
};

struct LayoutColumn {
    std::string heading;
    std::string text;
    int width = 0;  // percent
    bool right = false;
};

enum class FieldStyle { Plain, Bold, Italic, Mono };

struct LayoutField {
    FieldStyle style = FieldStyle::Plain;
    std::string text;
};

enum class LayoutStyle { Table, Record };

struct Layout {
    std::string name;  // the file name it was read from
    std::string table;
    std::vector<std::string> title;
    bool landscape = false;
    std::vector<SortKey> sort;
    std::vector<std::string> group;
    std::vector<std::string> groupHeading;
    LayoutStyle style = LayoutStyle::Table;
    std::vector<LayoutColumn> columns;
    std::vector<LayoutField> fields;
    std::string empty;

    // Every column the layout's texts, sort and group keys name.
    std::vector<std::string> columnsUsed() const;
};

// One piece of a text: literal text, or a column with its fallback.
struct TextPart {
    bool isColumn = false;
    std::string text;      // literal text, or the column name
    std::string fallback;  // for a column: what an empty value prints as
};
std::vector<TextPart> parseText(std::string_view text);

struct LayoutError {
    int code;
    std::string message;
};

// Reads a layout; throws LayoutError (code kLayoutInvalid) naming the line at fault.
Layout parseLayout(std::string_view text, const std::string& name);

// The text of an installed layout, found by its file name (case-insensitive). A name with a
// folder in it is never looked up, so only the layouts shipped with the program run.
std::optional<std::string> installedLayout(std::string_view name);
// File names of every installed layout.
std::vector<std::string> installedLayouts();

}  // namespace vt::reports
