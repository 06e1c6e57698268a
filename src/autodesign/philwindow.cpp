#include "autodesign/philwindow.h"

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "row/Race.h"

namespace vt::autodesign {

namespace {

std::vector<RaceEntry> racesWhere(const char* where) {
    std::vector<RaceEntry> out;
    for (const auto& r : rows::select<row::Race>(dbVeltrane(), std::string(where) + " ORDER BY RaceTitle COLLATE NATURALSORT",
                                                 {currentGameId()}))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

}  // namespace

std::vector<RaceEntry> philosophyRaces() { return racesWhere("WHERE GameID = ? AND \"Default\" = 0"); }

std::vector<RaceEntry> racialDesignRaces() { return racesWhere("WHERE GameID = ?"); }

PhilosophyView choosePhilosophyRace(const RaceAccess& access, RaceId raceID) {
    const auto race = rows::find<row::Race>(dbVeltrane(), raceID);
    if (!race) return {};
    if (!access.covers(raceID)) return {false, kPhilRefused};
    return {true, race->DesignPhilosophy};
}

CommandRefusal SavePhilosophy::check() const {
    if (!rows::find<row::Race>(dbVeltrane(), raceID)) return std::string(kNoRaceRecord);
    return std::nullopt;
}

void SavePhilosophy::apply() {
    auto race = rows::get<row::Race>(dbVeltrane(), raceID);
    race.DesignPhilosophy = text;
    rows::update(dbVeltrane(), race, &row::Race::DesignPhilosophy);
}

std::vector<std::string> wrapPhilosophyForPrint(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find("\r\n", start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (line.size() > 110) {
            const std::size_t space = line.find(' ', 110);
            if (space == std::string::npos) break;
            out.push_back(line.substr(0, space + 1));
            line.erase(0, space + 1);
        }
        out.push_back(line);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return out;
}

}  // namespace vt::autodesign
