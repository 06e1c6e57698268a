// The warp point grid of the system window and its commands.
#include "universe/warpgrid.h"

#include <algorithm>
#include <cmath>

#include "core/action.h"
#include "core/context.h"
#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/loggedon.h"
#include "core/numbers.h"
#include "core/installsettings.h"
#include "core/shorthand.h"
#include "core/rules/catalogue.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/SurveyOptions.h"
#include "row/SystemSurvey.h"
#include "row/WarpPoint.h"
#include "row/WarpPointType.h"
#include "universe/survey.h"

namespace vt {

namespace {

using vt::shorthand::id;
std::string signedRoom(double v) { return (v < 0 ? "" : " ") + NumberText(v); }

// Rounding halves to the even neighbour, as every position of the picture does.
int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// A charted warp point of the grid: the race's name and marks for it, and its far system's name
// where the race knows that system (farNamed tells a Null name from an empty one).
struct GridPoint {
    WarpPointId WarpPointID;
    std::string Name;
    int32_t WarpPointType{};
    double Distance{}, Radian{};
    int32_t WPLink{}, Explored{}, Hide{};
    std::string farName;
    bool farNamed{};
    VT_COLUMNS(GridPoint, WarpPointID, Name, WarpPointType, Distance, Radian, WPLink, Explored, Hide, farName, farNamed)
};

// An uncharted warp point the reveal offers, by its survey row.
struct UnchartedPoint {
    RaceWPSurveyId surveyRowID;
    double WarpPointType{}, Distance{}, Radian{};
    VT_COLUMNS(UnchartedPoint, surveyRowID, WarpPointType, Distance, Radian)
};

struct RaceNameForSystem {
    std::string RaceTitle, Name;
    VT_COLUMNS(RaceNameForSystem, RaceTitle, Name)
};

struct PlannedSurvey {
    int32_t SurveyID{};
    VT_COLUMNS(PlannedSurvey, SurveyID)
};

}  // namespace

// ---- The grid -------------------------------------------------------------------------------------

int32_t warpTypeCapacity(int32_t warpPointType) {
    const row::WarpPointType* type = rules<row::WarpPointType>()->find(warpPointType);
    return type ? static_cast<int32_t>(type->Capacity) : 0;
}

int32_t linkCapacity(int32_t nearType, int32_t farType) {
    return std::min(warpTypeCapacity(nearType), warpTypeCapacity(farType));
}

std::vector<WarpRow> warpRows(SystemId systemID, RaceId raceID) {
    std::vector<WarpRow> rows;
    const auto points = rows::query<GridPoint>(
        dbVeltrane(),
        "SELECT w.WarpPointID, s.Name, w.WarpPointType, w.Distance, w.Radian, w.WPLink, s.Explored, s.Hide, "
        "r.Name AS farName, r.Name IS NOT NULL AS farNamed FROM WarpPoint w "
        "JOIN RaceWPSurvey s ON s.WarpPointID = w.WarpPointID AND s.RaceID = ?1 "
        "LEFT JOIN WarpPoint f ON f.WarpPointID = w.WPLink "
        "LEFT JOIN RaceSysSurvey r ON r.SystemID = f.SystemID AND r.RaceID = ?1 "
        "WHERE w.SystemID = ?2 AND s.Charted = 1 ORDER BY w.Distance, w.WarpPointID",
        {RaceId(raceID), SystemId(systemID)});
    const auto types = rules<row::WarpPointType>();
    int number = 0;
    for (const GridPoint& p : points) {
        // A point of a type the rules do not know is not listed.
        const row::WarpPointType* type = types->find(p.WarpPointType);
        if (!type) continue;
        ++number;
        WarpRow r;
        // A Null name reads as empty: both show the number.
        r.num = p.Name == "Unnamed" || p.Name.empty() ? " " + std::to_string(number) : p.Name;
        r.type = NumberText(p.WarpPointType);
        r.capacity = NumberText(warpTypeCapacity(p.WarpPointType));
        r.distance = NumberText(p.Distance);
        r.radian = NumberText(p.Radian);
        if (p.Explored != 1 || p.WPLink == 0) r.destination = kUnexplored;
        else if (p.WPLink == -1) r.destination = kBlackHole;
        else {
            r.destination = p.farNamed ? p.farName : std::string(kUnknownSystem);
            if (p.Hide != 0) r.destination += " (H)";
        }
        r.WarpPointID = p.WarpPointID;
        rows.push_back(std::move(r));
    }
    return rows;
}

WarpButtons warpButtonRule(const std::string& destination) {
    if (destination.empty() || destination == kBlackHole) return {};
    if (destination == kUnexplored) return {true, false, false};
    return {false, true, true};
}

// ---- Enter -------------------------------------------------------------------------------------

EnterDestination enterDestination(const std::string& destination, WarpPointId warpPointID, RaceId raceID) {
    if (destination.empty()) return {};
    if (destination == kUnexplored) return {std::nullopt, "Warp Point has not yet been explored"};
    Variant sys = dbVeltrane().scalar(
        "SELECT f.SystemID FROM WarpPoint w JOIN WarpPoint f ON f.WarpPointID = w.WPLink JOIN RaceSysSurvey r "
        "ON r.SystemID = f.SystemID AND r.RaceID = ? WHERE w.WarpPointID = ?",
        {id(raceID.value()), id(warpPointID.value())});
    if (sys.isEmpty() || sys.isNull()) return {std::nullopt, "System not found - cmdEnter_click"};
    return {SystemId(static_cast<int32_t>(sys.toLongOr(0))), {}};
}

// ---- Reveal ------------------------------------------------------------------------------------

std::vector<RevealEntry> unchartedWarpPoints(SystemId systemID, RaceId raceID) {
    std::vector<RevealEntry> out;
    for (const UnchartedPoint& p : rows::query<UnchartedPoint>(
             dbVeltrane(),
             "SELECT s.RaceWPSurvey AS surveyRowID, w.WarpPointType, w.Distance, w.Radian FROM WarpPoint w "
             "JOIN RaceWPSurvey s ON s.WarpPointID = w.WarpPointID AND s.RaceID = ? WHERE w.SystemID = ? AND s.Charted = 0 "
             "ORDER BY w.Distance, w.WarpPointID",
             {raceID, systemID}))
        out.push_back({"Type" + signedRoom(p.WarpPointType) + " (Dist:" + signedRoom(p.Distance) + ", Rad:" +
                           signedRoom(p.Radian) + ")",
                       p.surveyRowID});
    return out;
}

CommandRefusal RevealWarpPoint::check() const {
    const bool there = !dbVeltrane()
                            .scalar("SELECT 1 FROM RaceWPSurvey s JOIN WarpPoint w ON w.WarpPointID = s.WarpPointID "
                                    "WHERE s.RaceWPSurvey = ? AND s.RaceID = ? AND w.SystemID = ?",
                                    {surveyRowID, raceID, systemID})
                            .isEmpty();
    if (!there) return "No record of WP survey in cmdReveal_click";
    return std::nullopt;
}

void RevealWarpPoint::apply() {
    dbVeltrane().execute("UPDATE RaceWPSurvey SET Charted = 1 WHERE RaceWPSurvey = ?", {surveyRowID});
}

// ---- Hide ------------------------------------------------------------------------------------------

namespace {

bool hasSystemRecord(RaceId raceID, SystemId systemID) {
    return !dbVeltrane()
                .scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?", {id(raceID.value()), id(systemID.value())})
                .isEmpty();
}

}  // namespace

CommandRefusal HideOwnWarpLink::check() const {
    if (destination.empty()) return "Please select a warp point";
    if (destination == kUnexplored) return "This warp point has no link to hide";
    Database& db = dbVeltrane();
    if (db.scalar("SELECT Hide FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?", {id(raceID.value()), id(warpPointID.value())})
            .isEmpty())
        return "ERROR: Cannot find entry warp point record";
    const int32_t link = static_cast<int32_t>(
        db.scalar("SELECT WPLink FROM WarpPoint WHERE WarpPointID = ?", {id(warpPointID.value())}).toLongOr(0));
    if (link <= 0 || db.scalar("SELECT 1 FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?", {id(raceID.value()), id(link)})
                         .isEmpty())
        return "ERROR: Cannot find exit warp point record";
    return std::nullopt;
}

void HideOwnWarpLink::apply() {
    Database& db = dbVeltrane();
    const Variant entry = db.scalar("SELECT Hide FROM RaceWPSurvey WHERE RaceID = ? AND WarpPointID = ?",
                                    {id(raceID.value()), id(warpPointID.value())});
    const int32_t link = static_cast<int32_t>(
        db.scalar("SELECT WPLink FROM WarpPoint WHERE WarpPointID = ?", {id(warpPointID.value())}).toLongOr(0));
    // Both ends take the value the chosen end flips to, so a link is hidden or shown as one.
    const long hidden = entry.toLongOr(0) == 0 ? 1 : 0;
    db.execute("UPDATE RaceWPSurvey SET Hide = ? WHERE RaceID = ? AND WarpPointID IN (?, ?)",
               {Variant(hidden), id(raceID.value()), id(warpPointID.value()), id(link)});
}

// ---- Probe and never entered -----------------------------------------------------------------------

std::string probeRefusal(bool probed) {
    return probed ? "You are not cleared for Probe Information - Sorry"
                  : "You are not able to reset the probe status of this system - Sorry";
}

CommandRefusal SetProbe::check() const {
    if (surveyNeedsSpaceMaster(access)) return probeRefusal(probed);
    if (!hasSystemRecord(raceID, systemID)) return "No record for Race System Survey. Notify " + ctx().settings.contactAddress;
    return std::nullopt;
}

void SetProbe::apply() {
    dbVeltrane().execute("UPDATE RaceSysSurvey SET Probe = ?, LastSaved = ? WHERE RaceID = ? AND SystemID = ?",
                         {Variant(probed ? 1L : 0L), Variant(currentGameTurn()), id(raceID.value()), id(systemID.value())});
}

CommandRefusal SetNotEntered::check() const {
    if (!hasSystemRecord(raceID, systemID)) return "No Record of RaceSysSurvey in chkNotEntered_Click";
    return std::nullopt;
}

void SetNotEntered::apply() {
    dbVeltrane().execute("UPDATE RaceSysSurvey SET NotEntered = ? WHERE RaceID = ? AND SystemID = ?",
                         {Variant(notEntered ? 1L : 0L), id(raceID.value()), id(systemID.value())});
}

std::optional<std::string> raceNamesOf(SystemId systemID) {
    if (!spaceMasterMode()) return std::nullopt;
    std::string text;
    for (const RaceNameForSystem& n : rows::query<RaceNameForSystem>(
             dbVeltrane(),
             "SELECT r.RaceTitle, s.Name FROM RaceSysSurvey s JOIN Race r ON r.RaceID = s.RaceID WHERE s.SystemID = ? "
             "ORDER BY r.RaceTitle COLLATE NATURALSORT",
             {SystemId(systemID)}))
        text += n.RaceTitle + " - " + n.Name + "\r\n";
    return text;
}

// ---- Picture ---------------------------------------------------------------------------------------

std::optional<PicturePoint> wpPicturePosition(int d, double radian) {
    if (radian != std::floor(radian) || radian < 1 || radian > 12) return std::nullopt;
    const int r = static_cast<int>(radian);
    const double s30 = 0.5, c30 = std::sqrt(3.0) / 2;  // sin 60 = cos 30, cos 60 = sin 30
    const int a = roundEven(d * s30), b = roundEven(d * c30);
    int dx = 0, dy = 0;
    switch (r) {
        case 1: dy = -d; break;
        case 2: dx = a; dy = -b; break;
        case 3: dx = b; dy = -a; break;
        case 4: dx = d; break;
        case 5: dx = b; dy = a; break;
        case 6: dx = a; dy = b; break;
        case 7: dy = d; break;
        case 8: dx = -a; dy = b; break;
        case 9: dx = -b; dy = a; break;
        case 10: dx = -d; break;
        case 11: dx = -b; dy = -a; break;
        case 12: dx = -a; dy = -b; break;
    }
    return PicturePoint{2850 + dx, 1860 + dy};
}

WPPicture warpPointPicture(SystemId systemID, RaceId raceID, bool companionShown, const std::string& compDist,
                           const std::string& compRad) {
    WPPicture pic;
    if (companionShown) {
        const int d = roundEven(LeadingNumber(compDist) / 12 * 60);
        pic.companion = wpPicturePosition(d, LeadingNumber(compRad));
    }
    if (systemID.value() <= 0) return pic;
    std::vector<std::pair<double, double>> points;  // distance, radian
    double farthest = 0;
    for (const row::WarpPoint& w : rows::select<row::WarpPoint>(
             dbVeltrane(),
             "WHERE SystemID = ?2 AND EXISTS (SELECT 1 FROM RaceWPSurvey s WHERE s.WarpPointID = WarpPoint.WarpPointID "
             "AND s.RaceID = ?1 AND s.Charted = 1) ORDER BY Distance, WarpPointID",
             {RaceId(raceID), SystemId(systemID)})) {
        points.emplace_back(w.Distance, w.Radian);
        farthest = std::max(farthest, w.Distance);
    }
    // 60 twips a unit puts distance 30 on the frame circle; a system with points farther out is
    // drawn smaller so that its farthest point sits on the circle instead of off the picture.
    const double scale = farthest > 30 ? 60 * 30 / farthest : 60;
    int counter = 0;
    for (const auto& [distance, radian] : points) {
        ++counter;
        if (auto at = wpPicturePosition(roundEven(distance * scale), radian)) pic.dots.push_back({*at, counter});
    }
    return pic;
}

// ---- Survey planning -------------------------------------------------------------------------------

std::vector<SurveyOrderLine> surveyOrders(SystemId systemID, RaceId raceID) {
    std::vector<SurveyOrderLine> out;
    const auto options = rules<row::SurveyOptions>();
    for (const row::SystemSurvey& s : rows::select<row::SystemSurvey>(
             dbVeltrane(), "WHERE RaceID = ? AND SystemID = ? ORDER BY SystemSurveyID", {RaceId(raceID), SystemId(systemID)}))
        if (const row::SurveyOptions* o = options->find(s.SurveyID)) out.push_back({s.SystemSurveyID, o->Description});
    return out;
}

std::array<std::string, 9> surveyButtonReasons(SystemId systemID, RaceId raceID, bool primaryShown, bool companionShown,
                                               size_t listedOrders) {
    std::array<std::string, 9> why;
    // The first reason found stays.
    auto grey = [&](size_t i, const char* reason) {
        if (why[i].empty()) why[i] = reason;
    };
    // A survey code is the index of its planning button.
    Database& db = dbVeltrane();
    for (const PlannedSurvey& p : rows::query<PlannedSurvey>(
             db, "SELECT DISTINCT SurveyID FROM SystemSurvey WHERE RaceID = ? AND SystemID = ?",
             {RaceId(raceID), SystemId(systemID)}))
        if (p.SurveyID >= 1 && p.SurveyID <= 7) grey(static_cast<size_t>(p.SurveyID), "Greyed: this survey is already planned");
    if (!primaryShown)
        for (size_t i : {2, 4, 6}) grey(i, "Greyed: the primary star's planets are not shown");
    if (!companionShown)
        for (size_t i : {3, 5, 7}) grey(i, "Greyed: the system has no companion star");
    if (const auto survey = rows::find<row::RaceSysSurvey>(db, RaceId(raceID), SystemId(systemID))) {
        if (survey->DetailedPoints == 200) grey(1, "Greyed: this survey is complete");
        // Buttons 2 to 7: the habitable, non-habitable and asteroid surveys, each primary then companion.
        const int32_t bodies[] = {survey->HWPoints,  survey->CHWPoints, survey->NHWPoints,
                                  survey->CNHWPoints, survey->AstPoints, survey->CAstPoints};
        for (size_t i = 0; i < 6; ++i)
            if (bodies[i] == 50) grey(i + 2, "Greyed: this survey is complete");
    }
    auto hasBody = [&](bool companion, bool asteroids) {
        return !db.scalar(std::string("SELECT 1 FROM Planet p JOIN Star s ON s.StarID = p.StarID WHERE s.SystemID = ? "
                                      "AND ") +
                              (companion ? "s.CompanionDist > 0" : "s.CompanionDist = 0") +
                              (asteroids ? " AND p.\"Type\" = 'Ast'" : " AND p.\"Type\" IN ('T', 'ST')") + " LIMIT 1",
                          {id(systemID.value())})
                    .isEmpty();
    };
    if (why[2].empty() && !hasBody(false, false)) grey(2, "Greyed: the star has no habitable planet to survey");
    if (why[3].empty() && !hasBody(true, false)) grey(3, "Greyed: the star has no habitable planet to survey");
    if (why[6].empty() && !hasBody(false, true)) grey(6, "Greyed: the star has no asteroid belt to survey");
    if (why[7].empty() && !hasBody(true, true)) grey(7, "Greyed: the star has no asteroid belt to survey");
    if (listedOrders == 0) grey(8, "Greyed: no survey is planned");
    why[0].clear();
    return why;
}

std::array<bool, 9> surveyButtonStates(SystemId systemID, RaceId raceID, bool primaryShown, bool companionShown,
                                       size_t listedOrders) {
    const auto why = surveyButtonReasons(systemID, raceID, primaryShown, companionShown, listedOrders);
    std::array<bool, 9> on{};
    for (size_t i = 0; i < on.size(); ++i) on[i] = why[i].empty();
    return on;
}

CommandRefusal AddSurveyOrder::check() const {
    if (code < 1 || code > 7) return std::string("Please choose a survey");
    if (!hasSystemRecord(raceID, systemID)) return std::string(kNoSystemRecord);
    return std::nullopt;
}

void AddSurveyOrder::apply() {
    dbVeltrane().execute("INSERT INTO SystemSurvey (RaceID, SystemID, SurveyID) VALUES (?, ?, ?)",
                         {id(raceID.value()), id(systemID.value()), Variant(code)});
}

namespace {
Variant lastSurveyOrder(RaceId raceID, SystemId systemID) {
    return dbVeltrane().scalar("SELECT max(SystemSurveyID) FROM SystemSurvey WHERE RaceID = ? AND SystemID = ?",
                               {id(raceID.value()), id(systemID.value())});
}
}  // namespace

CommandRefusal RemoveLastSurveyOrder::check() const {
    const Variant last = lastSurveyOrder(raceID, systemID);
    if (last.isEmpty() || last.isNull()) return std::string("There is no survey order to remove");
    return std::nullopt;
}

void RemoveLastSurveyOrder::apply() {
    Database& db = dbVeltrane();
    const Variant last = lastSurveyOrder(raceID, systemID);
    db.execute("DELETE FROM SystemSurvey WHERE SystemSurveyID = ?", {last});
}

}  // namespace vt
