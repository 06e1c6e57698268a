#pragma once
// The class report ("&Print All") through the report engine, and the printed class list
// ("Old Print (Inv)") as lines for the printer.
#include <functional>
#include <string>
#include <vector>

#include "reports/reportrun.h"
#include "row/ids.h"

namespace vt::classes {

inline const char* kClassLayout = "report-class.rpt";
inline const char* kClassReportTitle = "Class Report";
inline const char* kNotesQuestion = "Do you want to include the notes assocated with each class?";

// The width of a text in the class window's font, in twips.
using TextWidth = std::function<double(const std::string&)>;

struct ClassReportContext {
    RaceId selectedRaceID;       // the race list's selected entry (0: none)
    std::string selectedTitle;   // its text
    RaceId nRaceID;              // the race the window shows
    TextWidth textWidth;
    // Asks kNotesQuestion once the race is known (the window's question); none: no notes.
    std::function<bool()> askNotes;
};

// The group of a design type: 1 "BATTLE FLEET", 2 "FORTRESS COMMAND", 3 "FLEET TRAIN", 4 "INSTALLATIONS".
std::pair<int, std::string> reportGroup(DesignTypeId designTypeID);
// A design code wider than 8750 twips broken into lines near its brackets.
std::string breakDesignCode(const std::string& code, const TextWidth& textWidth);
// Fills ReportClass with the race's classes, largest hull first.
void FillClassReport(RaceId raceID, const std::string& raceTitle, bool withNotes, const TextWidth& textWidth);
// Print All: the report the window runs (race check, notes question, fill, view-or-print
// question, the engine's run).
reports::ReportRun PrintAll(const ClassReportContext& c);

// The printed class list, line by line.
struct ListLine {
    enum class Kind { Heading, ClassName, Text, Empty } kind = Kind::Text;
    std::string text;
    std::string second;  // ControlSheetA beside the class name, at print column 38
};
// A design code broken after its 85th, 170th, 255th and 340th character.
std::string breakPrintedCode(const std::string& code);
std::vector<ListLine> printedClassList(RaceId raceID, const std::string& raceTitle, int turn);

}  // namespace vt::classes
