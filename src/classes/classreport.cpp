#include "classes/classreport.h"

#include <cmath>
#include <memory>

#include "core/action.h"
#include "core/databases.h"
#include "core/dialogs.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "row/ShipClass.h"
#include "row/report/ReportClass.h"
#include "reports/reportrun.h"

namespace vt::classes {

namespace {
std::string upperAsciiText(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

std::pair<int, std::string> reportGroup(DesignTypeId designTypeID) {
    switch (designTypeID.value()) {
        case 1:
        case 5: return {1, "BATTLE FLEET"};
        case 3: return {2, "FORTRESS COMMAND"};
        case 2: return {3, "FLEET TRAIN"};
        default: return {4, "INSTALLATIONS"};
    }
}

std::string breakDesignCode(const std::string& code, const TextWidth& textWidth) {
    std::string s = code;
    const double w = textWidth ? textWidth(s) : 0;
    if (w <= 8750) return s;
    const double lines = w / 8750 * 1.1;
    const auto perLine = static_cast<long>(roundHalfEven(static_cast<double>(s.size()) / lines));
    const long breaks = static_cast<long>(std::floor(lines));
    auto at = [&](long pos) -> char {  // 1-based; outside the text is no bracket
        return pos >= 1 && pos <= static_cast<long>(s.size()) ? s[static_cast<size_t>(pos - 1)] : '\0';
    };
    for (long i = 1; i <= breaks; ++i) {
        long p = i * perLine;
        for (long k = 0; k <= 5; ++k) {
            if (at(p - k) == ')') {
                p -= k;
                break;
            }
            if (at(p - k + 1) == '(') {
                p -= k;
                break;
            }
        }
        if (p < 0) p = 0;
        if (p > static_cast<long>(s.size())) p = static_cast<long>(s.size());
        s.insert(static_cast<size_t>(p), "\r\n");
    }
    return s;
}

void FillClassReport(RaceId raceID, const std::string& raceTitle, bool withNotes, const TextWidth& textWidth) {
    Database& rdb = dbReport();
    const std::string title = upperAsciiText(raceTitle + " Navy");
    for (const row::ShipClass& c :
         rows::select<row::ShipClass>(dbVeltrane(), "WHERE RaceID = ? ORDER BY HullSpaces DESC, ClassName COLLATE NATURALSORT, ShipClassID", {raceID})) {
        const std::string notes = withNotes ? c.Notes : std::string();
        const auto [groupID, groupName] = reportGroup(c.DesignTypeID);
        row::report::ReportClass line;
        line.NameAndType = c.NameAndType;
        line.HullMods = c.HullMods;
        line.SpacesTL = c.SpacesTL;
        line.Racks = c.Racks;
        line.Crew = c.Crew;
        line.FireMods = c.FireMods;
        line.CostMaint = c.CostMaint;
        line.WeaponList = c.WeaponList;
        line.HullSpaces = c.HullSpaces;
        line.TL = c.TL;
        line.ReportTitle = title;
        line.Notes = notes;
        line.NotesTitle = notes.empty() ? "" : "Notes:";
        line.GroupID = static_cast<int32_t>(groupID);
        line.GroupName = groupName;
        line.DesignCode = breakDesignCode(c.DesignCode, textWidth);
        rows::insertAll(rdb, line);
    }
}

reports::ReportRun PrintAll(const ClassReportContext& c) {
    // The notes question's answer, given in prepare and read by the fill.
    auto withNotes = std::make_shared<bool>(false);
    reports::ReportRun run;
    // A refused race (selected but not shown) counts as no race chosen.
    run.raceChosen = c.selectedRaceID.value() > 0 && c.selectedRaceID == c.nRaceID;
    run.procedure = "cmdCR";
    run.table = "ReportClass";
    run.control = {kClassLayout, kClassReportTitle};
    run.prepare = [ask = c.askNotes, withNotes](reports::ReportControl&) {
        *withNotes = ask && ask();
        return true;
    };
    run.fill = [c, withNotes] { FillClassReport(c.nRaceID, c.selectedTitle, *withNotes, c.textWidth); };
    return run;
}

std::string breakPrintedCode(const std::string& code) {
    std::string s = code;
    for (size_t at : {85u, 170u, 255u, 340u})
        if (s.size() > at) s.insert(at, "\r\n");
    return s;
}

std::vector<ListLine> printedClassList(RaceId raceID, const std::string& raceTitle, int turn) {
    std::vector<ListLine> out;
    out.push_back({ListLine::Kind::Heading, raceTitle + " Ship Classes        Turn " + std::to_string(turn), {}});
    out.push_back({ListLine::Kind::Empty, {}, {}});
    for (const row::ShipClass& c : rows::select<row::ShipClass>(
             dbVeltrane(), "WHERE RaceID = ? ORDER BY HullSpaces DESC, ClassName COLLATE NATURALSORT, ShipClassID", {raceID})) {
        out.push_back({ListLine::Kind::ClassName, c.NameAndType, c.ControlSheetA});
        out.push_back({ListLine::Kind::Text, breakPrintedCode(c.DesignCode), {}});
        out.push_back({ListLine::Kind::Text, c.ControlSheetB, {}});
        out.push_back({ListLine::Kind::Empty, {}, {}});
    }
    return out;
}

}  // namespace vt::classes
