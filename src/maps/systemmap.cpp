#include "maps/systemmap.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/rules/kinds.h"
#include "core/installsettings.h"
#include "row/Fleet.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/ShipClass.h"
#include "row/SystemNotes.h"

namespace vt::systemmap {

namespace {

int scrollValue(double twips, int scale) {
    if (twips < 0) return 0;
    return static_cast<int>(std::min<double>(kScrollMax, std::nearbyint(twips / scale)));
}

}  // namespace

Scroll centreScroll(double xcor, double ycor, double windowWidth, double windowHeight, int mapScale) {
    const int scale = std::max(1, mapScale);
    const double x = std::nearbyint(xcor), y = std::nearbyint(ycor);
    const double h = std::nearbyint(x + kBoxWidth / 2 - std::nearbyint(windowWidth) / 2);
    const double v = std::nearbyint(y + kBoxHeight / 2 - std::nearbyint(windowHeight) / 2);
    return {scrollValue(h, scale), scrollValue(v, scale)};
}

std::optional<Found> findSystem(const RaceAccess& access, RaceId raceID, const std::string& text) {
    access.require(raceID);
    Database& db = dbVeltrane();
    if (auto r = rows::first<row::RaceSysSurvey>(db, "WHERE RaceID = ? AND Name = ?", {Variant(raceID), Variant(text)}))
        return Found{r->SystemID, r->Xcor, r->Ycor};
    if (auto r = rows::first<row::RaceSysSurvey>(
            db, "WHERE RaceID = ? AND SystemID IN (SELECT SystemID FROM System WHERE SystemNumber = ?)",
            {Variant(raceID), Variant(LeadingNumber(text))}))
        return Found{r->SystemID, r->Xcor, r->Ycor};
    return std::nullopt;
}

std::optional<Found> findSystemID(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID);
    if (auto r = rows::find<row::RaceSysSurvey>(dbVeltrane(), raceID, systemID))
        return Found{r->SystemID, r->Xcor, r->Ycor};
    return std::nullopt;
}

std::string notFoundByName(const std::string& text) { return "Unable to find system named '" + text + "'"; }
std::string notFoundByID(SystemId systemID) { return "Unable to find system with an ID of " + std::to_string(systemID.value()); }

Coordinates droppedAt(double left, double top, Scroll s, int mapScale, bool overview) {
    const double offX = static_cast<double>(s.h) * mapScale, offY = static_cast<double>(s.v) * mapScale;
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    if (overview) return {2.0 * l + 2 * offX, 2.0 * t + 2 * offY};
    return {l + offX, t + offY};
}

std::string missingLocationRecord() {
    return "ERROR - Missing record in Map.ChangeLocation. Notify " + ctx().settings.contactAddress;
}

CommandRefusal ChangeLocation::check() const {
    if (!rows::find<row::RaceSysSurvey>(dbVeltrane(), raceID, systemID)) return missingLocationRecord();
    return std::nullopt;
}

void ChangeLocation::apply() {
    Database& db = dbVeltrane();
    auto row = rows::find<row::RaceSysSurvey>(db, raceID, systemID);
    row->Xcor = static_cast<int32_t>(std::nearbyint(at.x));
    row->Ycor = static_cast<int32_t>(std::nearbyint(at.y));
    rows::update(db, *row, &row::RaceSysSurvey::Xcor, &row::RaceSysSurvey::Ycor);
}

std::optional<std::string> fleetSystemName(const RaceAccess& access, RaceId raceID, const std::string& fleetName) {
    access.require(raceID);
    if (auto r = rows::first<row::RaceSysSurvey>(
            dbVeltrane(), "WHERE RaceID = ?1 AND SystemID IN (SELECT SystemID FROM Fleet WHERE RaceID = ?1 AND FleetName = ?2)",
            {Variant(raceID), Variant(fleetName)}))
        return r->Name;
    return std::nullopt;
}

std::string fleetIsIn(const std::string& typed, const std::string& systemName) {
    return typed + " is in the " + systemName + " system";
}

std::vector<FleetEntry> fleetsAt(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID);
    Database& db = dbVeltrane();
    std::vector<FleetEntry> out;
    for (const auto& f : rows::select<row::Fleet>(db, "WHERE RaceID = ? AND SystemID = ? ORDER BY FleetID",
                                                  {Variant(raceID), Variant(systemID)}))
        out.push_back({f.FleetID, f.FleetName, false});
    for (const auto& [f, r] : rows::join<row::Fleet, row::Race>(
             db, "Fleet JOIN Race ON Race.RaceID = Fleet.RaceID WHERE Fleet.SystemID = ?1 AND Fleet.Visible = 1 AND "
                 "Fleet.RaceID <> ?2 AND EXISTS (SELECT 1 FROM Relationship WHERE RaceOneID = Fleet.RaceID AND "
                 "RaceTwoID = ?2 AND PoliticalStateID >= ?3) ORDER BY Fleet.FleetID",
             {Variant(systemID), Variant(raceID), politicalStateId(PoliticalKind::MilitaryAlliance)}))
        out.push_back({f.FleetID, f.FleetName + " (" + r.RaceName + ")", true});
    return out;
}

std::string alliedFleetUnits(FleetId fleetID) {
    std::string out = "This is an allied fleet containing the following units:\r\n\r\n";
    int32_t current = 0;
    int count = 0;
    std::string name;
    auto flush = [&] {
        if (count) out += std::to_string(count) + "x " + name + "\r\n";
    };
    for (const auto& c : rows::join<row::ShipClass>(
             dbVeltrane(), "Ship JOIN ShipClass ON ShipClass.ShipClassID = Ship.ShipClassID WHERE Ship.FleetID = ? ORDER BY "
                           "ShipClass.ShipClassID",
             {Variant(fleetID)})) {
        const auto& cls = std::get<0>(c);
        if (cls.ShipClassID.value() != current) {
            flush();
            current = cls.ShipClassID.value();
            count = 0;
            name = cls.NameAndType;
        }
        ++count;
    }
    flush();
    return out + "\r\n";
}

Step keypadStep(int digit) {
    constexpr int d = 2000;
    switch (digit) {
        case 7: return {-d, -d};
        case 8: return {0, -d};
        case 9: return {d, -d};
        case 4: return {-d, 0};
        case 6: return {d, 0};
        case 1: return {-d, d};
        case 2: return {0, d};
        case 3: return {d, d};
        default: return {};
    }
}

CommandRefusal ShiftAll::check() const {
    return std::nullopt;
}

void ShiftAll::apply() {
    const Step step = keypadStep(digit);
    if (step.dx == 0 && step.dy == 0) return;
    // An empty position stays empty.
    dbVeltrane().execute("UPDATE RaceSysSurvey SET Xcor = Xcor + ?, Ycor = Ycor + ? WHERE RaceID = ?",
                         {Variant(step.dx), Variant(step.dy), Variant(raceID)});
}

CommandRefusal LineUp::check() const {
    return std::nullopt;
}

void LineUp::apply() {
    // Whole-number division and remainder truncate toward zero, as the grid rule needs.
    dbVeltrane().execute(
        "UPDATE RaceSysSurvey SET Xcor = (CAST(Xcor AS INTEGER) / 400) * 400 + 100, Ycor = (CAST(Ycor AS INTEGER) / 400) * "
        "400 + 100 WHERE RaceID = ? AND Xcor IS NOT NULL AND (CAST(Xcor AS INTEGER) - 100) % 400 > 0",
        {Variant(raceID)});
}

std::string systemNotes(const RaceAccess& access, RaceId raceID, SystemId systemID) {
    access.require(raceID);
    auto n = rows::find<row::SystemNotes>(dbVeltrane(), raceID, systemID);
    return n && !n->Notes.empty() ? n->Notes : kNoNotes;
}

CommandRefusal StoreNotes::check() const {
    return std::nullopt;
}

void StoreNotes::apply() {
    if (text == kNoNotes || systemID.value() <= 0) return;
    Database& db = dbVeltrane();
    if (auto n = rows::find<row::SystemNotes>(db, raceID, systemID)) {
        n->Notes = text;
        rows::update(db, *n, &row::SystemNotes::Notes);
        return;
    }
    if (text.empty()) return;
    row::SystemNotes n;
    n.RaceID = raceID;
    n.SystemID = systemID;
    n.Notes = text;
    rows::insert(db, n);
}

}  // namespace vt::systemmap
