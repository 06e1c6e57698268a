#include "maps/systemmap.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/action.h"
#include "core/context.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/settings.h"
#include "row/RaceSysSurvey.h"
#include "row/SystemNotes.h"

namespace vt::systemmap {

namespace {

int scrollValue(double twips, int scale) {
    if (twips < 0) return 0;
    return static_cast<int>(std::min<double>(kScrollMax, std::nearbyint(twips / scale)));
}

// The number a text begins with, blanks skipped; 0 when it begins with none.
double leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const char* start = text.c_str() + i;
    char* end = nullptr;
    const double v = std::strtod(start, &end);
    return end == start || !std::isfinite(v) ? 0 : v;
}

}  // namespace

Scroll centreScroll(double xcor, double ycor, double windowWidth, double windowHeight, int mapScale) {
    const int scale = std::max(1, mapScale);
    const double x = std::nearbyint(xcor), y = std::nearbyint(ycor);
    const double h = std::nearbyint(x + kBoxWidth / 2 - std::nearbyint(windowWidth) / 2);
    const double v = std::nearbyint(y + kBoxHeight / 2 - std::nearbyint(windowHeight) / 2);
    return {scrollValue(h, scale), scrollValue(v, scale)};
}

std::optional<Found> findSystem(int32_t raceID, const std::string& text) {
    Database& db = dbVeltrane();
    if (auto r = rows::first<row::RaceSysSurvey>(db, "WHERE RaceID = ? AND Name = ?", {Variant(raceID), Variant(text)}))
        return Found{r->SystemID.value(), r->Xcor, r->Ycor};
    if (auto r = rows::first<row::RaceSysSurvey>(
            db, "WHERE RaceID = ? AND SystemID IN (SELECT SystemID FROM System WHERE SystemNumber = ?)",
            {Variant(raceID), Variant(leadingNumber(text))}))
        return Found{r->SystemID.value(), r->Xcor, r->Ycor};
    return std::nullopt;
}

std::optional<Found> findSystemID(int32_t raceID, int32_t systemID) {
    if (auto r = rows::find<row::RaceSysSurvey>(dbVeltrane(), RaceId(raceID), SystemId(systemID)))
        return Found{r->SystemID.value(), r->Xcor, r->Ycor};
    return std::nullopt;
}

std::string notFoundByName(const std::string& text) { return "Unable to find system named '" + text + "'"; }
std::string notFoundByID(int32_t systemID) { return "Unable to find system with an ID of " + std::to_string(systemID); }

Coordinates droppedAt(double left, double top, Scroll s, int mapScale, bool overview) {
    const double offX = static_cast<double>(s.h) * mapScale, offY = static_cast<double>(s.v) * mapScale;
    const float l = static_cast<float>(left), t = static_cast<float>(top);
    if (overview) return {2.0 * l + 2 * offX, 2.0 * t + 2 * offY};
    return {l + offX, t + offY};
}

bool changeLocation(int32_t raceID, int32_t systemID, Coordinates c) {
    Database& db = dbVeltrane();
    auto row = rows::find<row::RaceSysSurvey>(db, RaceId(raceID), SystemId(systemID));
    if (!row) {
        dialogs().message("ERROR - Missing record in Map.ChangeLocation. Notify " + ctx().settings.contactAddress);
        return false;
    }
    row->Xcor = static_cast<int32_t>(std::nearbyint(c.x));
    row->Ycor = static_cast<int32_t>(std::nearbyint(c.y));
    rows::update(db, *row, &row::RaceSysSurvey::Xcor, &row::RaceSysSurvey::Ycor);
    return true;
}

std::string systemNotes(int32_t raceID, int32_t systemID) {
    auto n = rows::find<row::SystemNotes>(dbVeltrane(), RaceId(raceID), SystemId(systemID));
    return n && !n->Notes.empty() ? n->Notes : kNoNotes;
}

void storeNotes(int32_t raceID, int32_t systemID, const std::string& text) {
    if (text == kNoNotes || systemID <= 0) return;
    Database& db = dbVeltrane();
    if (auto n = rows::find<row::SystemNotes>(db, RaceId(raceID), SystemId(systemID))) {
        n->Notes = text;
        rows::update(db, *n, &row::SystemNotes::Notes);
        return;
    }
    if (text.empty()) return;
    row::SystemNotes n;
    n.RaceID = RaceId(raceID);
    n.SystemID = SystemId(systemID);
    n.Notes = text;
    rows::insert(db, n);
}

}  // namespace vt::systemmap
