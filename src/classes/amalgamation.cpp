#include "classes/amalgamation.h"
#include "core/currentgame.h"
#include "core/owners.h"
#include "core/text.h"

#include <cmath>
#include <set>

#include "core/action.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/menuguards.h"
#include "core/listedraces.h"
#include "economy/racemoney.h"
#include "races/survey_transfer.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"

namespace vt::amalgamation {

namespace {

constexpr const char* kEnd = "\r\n";
constexpr const char* kBlank = "\r\n\r\n";

using vt::shorthand::db;

// Moves the giving race's named rows, each name that clashes with one the receiving race had
// taking the first free " (n)" from 2 on.
template <class R>
void moveNamed(std::string R::*name, RaceId givingRace, RaceId receivingRace, const char* keyColumn,
               const char* nameColumn) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::set<std::string> theirs, taken;
    for (const auto& r : rows::select<R>(db(), "WHERE RaceID = ?", {Variant(receivingRace)})) theirs.insert(lower(r.*name));
    const auto mine = rows::select<R>(db(), "WHERE RaceID = ?", {Variant(givingRace)});
    taken = theirs;
    for (const auto& r : mine) taken.insert(lower(r.*name));
    for (const auto& r : mine) {
        std::string newName = r.*name;
        if (theirs.count(lower(newName))) {
            for (int n = 2;; ++n) {
                std::string candidate = r.*name + " (" + std::to_string(n) + ")";
                if (!taken.count(lower(candidate))) {
                    newName = candidate;
                    break;
                }
            }
            taken.insert(lower(newName));
        }
        db().execute(std::string("UPDATE ") + R::kTable + " SET RaceID = ?, " + nameColumn + " = ? WHERE " + keyColumn +
                         " = ?",
                     {Variant(receivingRace), Variant(newName), Variant((r.*R::kKey).value())});
    }
}

struct Stats {
    int32_t militancy, determination, chauvanism, outlook, population;
};

void statsLines(std::string& report, const std::string& heading, const Stats& s) {
    report += heading + kEnd;
    report += "Militancy: " + std::to_string(s.militancy) + kEnd;
    report += "Determination: " + std::to_string(s.determination) + kEnd;
    report += "Chauvanism: " + std::to_string(s.chauvanism) + kEnd;
    report += "Outlook: " + std::to_string(s.outlook) + kEnd;
    report += "Population: " + std::to_string(s.population) + kBlank;
}

}  // namespace

std::string confirmText(const std::string& giver, const std::string& receiver) {
    return "Are you really sure you want " + theRace(giver) + " to give everything they possess to " + theRace(receiver);
}

std::vector<RaceEntry> amalgamationRaces() {
    std::vector<RaceEntry> out;
    for (const auto& r : listedRaces(RaceOrder::ById))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

int32_t weightedStat(int32_t receiving, int32_t receivingPop, int32_t giving, int32_t givingPop) {
    const double weights = static_cast<double>(receivingPop) + givingPop;
    if (weights == 0) return receiving;
    return static_cast<int32_t>(
        std::nearbyint((static_cast<double>(receivingPop) * receiving + static_cast<double>(givingPop) * giving) / weights));
}

void changeOwnership(RaceId givingRace, RaceId receivingRace, std::string& report) {
    moveNamed<row::ShipDesign>(&row::ShipDesign::Name, givingRace, receivingRace, "ShipDesignID", "Name");
    report += std::string("Changing ownership of ship designs") + kEnd;
    moveNamed<row::ShipClass>(&row::ShipClass::ClassName, givingRace, receivingRace, "ShipClassID", "ClassName");
    report += std::string("Changing ownership of ship classes") + kEnd;
    static const std::pair<const char*, const char*> tables[] = {
        {"Fleet", "Changing ownership of fleets"},
        {"Ship", "Changing ownership of ships"},
        {"Ranks", "Combining rank structures"},
        {"Commander", "Moving commanders"},
        {"AdminCommand", "Changing ownership of admin commands"},
        {"Shipyards", "Changing ownership of shipyard complexes"},
        {"ShipyardTask", "Changing ownership of shipyard tasks"},
        {"RacePCF", "Changing ownership of PCFs"},
        {"CFNTasks", "Changing ownership of CFN Tasks"},
        {"GovtPool", "Changing ownership of government pool freighters"},
        {"DSBPosition", "Changing ownership of DSB-Xr"},
        {"SystemItem", "Changing ownership of System Items"},
    };
    for (const auto& [table, line] : tables) {
        db().execute(std::string("UPDATE \"") + table + "\" SET RaceID = ? WHERE RaceID = ?",
                     {Variant(receivingRace), Variant(givingRace)});
        report += std::string(line) + kEnd;
    }
}

void combineResearch(RaceId givingRace, RaceId receivingRace) {
    const auto theirs = rows::select<row::RaceTech>(db(), "WHERE RaceID = ? ORDER BY RaceTechID", {Variant(receivingRace)});
    auto known = [](int32_t state) { return state == 0 || state == 2; };
    for (const auto& mine : rows::select<row::RaceTech>(db(), "WHERE RaceID = ? ORDER BY RaceTechID", {Variant(givingRace)})) {
        const row::RaceTech* match = nullptr;
        for (const auto& t : theirs)
            if (t.TechID == mine.TechID) {
                match = &t;
                break;
            }
        if (!match) {
            row::RaceTech moved = mine;
            moved.RaceID = RaceId(receivingRace);
            rows::update(db(), moved, &row::RaceTech::RaceID);
        } else if (!known(match->Researching) && known(mine.Researching)) {
            row::RaceTech learnt = *match;
            learnt.Researching = mine.Researching;
            rows::update(db(), learnt, &row::RaceTech::Researching);
        }
    }
}

void rationaliseTrade(RaceId receivingRace, RaceId givingRace) {
    const Params both{Variant(receivingRace), Variant(givingRace)};
    db().execute("DELETE FROM Trade WHERE (Race1ID = ?1 AND Race2ID = ?2) OR (Race1ID = ?2 AND Race2ID = ?1)", both);
    db().execute("INSERT INTO Trade (Race1ID, Race2ID) SELECT DISTINCT ?1, p FROM (SELECT Race2ID AS p FROM Trade WHERE "
                 "Race1ID = ?2 UNION ALL SELECT Race1ID FROM Trade WHERE Race2ID = ?2) WHERE NOT EXISTS (SELECT 1 FROM "
                 "Trade t WHERE (t.Race1ID = ?1 AND t.Race2ID = p) OR (t.Race2ID = ?1 AND t.Race1ID = p))",
                 both);
    db().execute("DELETE FROM Trade WHERE Race1ID = ?1 OR Race2ID = ?1", {Variant(givingRace)});
}

void combineEconomics(RaceId givingRace, RaceId receivingRace) {
    static const char* const columns[] = {"StartingBalance", "Income",       "Occupied",     "Trade",     "CFNIncome",
                                          "CFNSales",        "CFNCosts",     "MiscIncome",   "Maintenance", "Construction",
                                          "NewPCF",          "UpgradePCF",   "Colonisation", "Industry",  "MiscExp",
                                          "OldMFBalance",    "OldFFBalance", "BaseCFN",      "LastBaseCFN", "ExtraCFNH",
                                          "ExtraCFNQ",       "GovtCFNH",     "GovtCFNQ"};
    // A receiving race without its ledger gets one, so nothing of the giving race's is lost.
    db().execute("INSERT INTO EconomicTurns (RaceID) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM EconomicTurns WHERE "
                 "RaceID = ?1) AND EXISTS (SELECT 1 FROM EconomicTurns WHERE RaceID = ?2)",
                 {Variant(receivingRace), Variant(givingRace)});
    std::string add, zero;
    for (const char* c : columns) {
        add += std::string(add.empty() ? "" : ", ") + "\"" + c + "\" = \"" + c +
               "\" + IFNULL((SELECT g.\"" + c + "\" FROM EconomicTurns g WHERE g.RaceID = ?2), 0)";
        zero += std::string(zero.empty() ? "" : ", ") + "\"" + c + "\" = 0";
    }
    db().execute("UPDATE EconomicTurns SET " + add + " WHERE RaceID = ?1", {Variant(receivingRace), Variant(givingRace)});
    db().execute("UPDATE EconomicTurns SET " + zero + " WHERE RaceID = ?", {Variant(givingRace)});
}

std::string amalgamate(RaceId givingRace, RaceId receivingRace) {
    std::string report;
    const row::Race giving = rows::get<row::Race>(db(), RaceId(givingRace));
    row::Race receiving = rows::get<row::Race>(db(), RaceId(receivingRace));
    const int32_t receivingPop = economy::CalculatePopulation(RaceId(receivingRace));
    const int32_t givingPop = economy::CalculatePopulation(RaceId(givingRace));

    rationaliseTrade(receivingRace, givingRace);
    report += "Moving trading partners of " + giving.RaceName + " to " + receiving.RaceName +
              " except in cases where this would create a trading triangle" + kBlank;
    CopyRaceSysData(givingRace, receivingRace);
    report += "Passing system and warp point survey data from " + giving.RaceName + " to " + receiving.RaceName + kBlank;
    economy::ChangePopulations(RaceId(givingRace), RaceId(receivingRace));
    report += std::string("Changing ownership of populations") + kEnd;
    changeOwnership(givingRace, receivingRace, report);
    report += kEnd;

    report += std::string("Combing Racial Stats:") + kBlank;
    statsLines(report, "Old " + giving.RaceName + " Stats:",
               {giving.Militancy, giving.Determination, giving.Chauvanism, giving.Outlook, givingPop});
    statsLines(report, "Old " + receiving.RaceName + " Stats:",
               {receiving.Militancy, receiving.Determination, receiving.Chauvanism, receiving.Outlook, receivingPop});
    receiving.Determination = weightedStat(receiving.Determination, receivingPop, giving.Determination, givingPop);
    receiving.Militancy = weightedStat(receiving.Militancy, receivingPop, giving.Militancy, givingPop);
    receiving.Chauvanism = weightedStat(receiving.Chauvanism, receivingPop, giving.Chauvanism, givingPop);
    receiving.Outlook = static_cast<int32_t>(
        std::nearbyint((static_cast<double>(receiving.Militancy) + receiving.Chauvanism + receiving.Determination) / 3));
    statsLines(report, "New " + receiving.RaceName + " Stats:",
               {receiving.Militancy, receiving.Determination, receiving.Chauvanism, receiving.Outlook,
                receivingPop + givingPop});

    if (receivingPop < givingPop) {
        receiving.BaseGradeID = giving.BaseGradeID;
        receiving.AtWar = giving.AtWar;
        report += "As the " + receiving.RaceTitle + " is smaller than the " + giving.RaceTitle +
                  ", base crew grade and At War status for the amalgamated race have been set to those of the " +
                  giving.RaceTitle + kBlank;
    }
    if (giving.MapSize > receiving.MapSize) receiving.MapSize = giving.MapSize;
    report += std::string("Combining minimum and maximum system numbers") + kBlank;
    if (receiving.MinSystem == 0 || giving.MinSystem == 0) {
        receiving.MinSystem = 0;
        receiving.MaxSystem = 0;
    } else {
        if (giving.MinSystem < receiving.MinSystem) receiving.MinSystem = giving.MinSystem;
        if (giving.MaxSystem > receiving.MaxSystem) receiving.MaxSystem = giving.MaxSystem;
    }
    if (giving.TechLevel > receiving.TechLevel) {
        receiving.TechLevel = giving.TechLevel;
        receiving.ResearchPoints = 0;
        receiving.ResearchStatus = 0;
        receiving.ResearchType = 1;
        report += "As the " + giving.RaceTitle + " has a higher economic level than the " + receiving.RaceTitle +
                  ", the economic level of the amalgamated race has been set to TL" +
                  std::to_string(receiving.TechLevel) + kBlank;
    }
    report += std::string("Combining tech systems") + kBlank;
    combineResearch(givingRace, receivingRace);
    receiving.Contacts += giving.Contacts;
    report += std::string("Combining missile and fighter funds") + kBlank;
    receiving.MissileFund += giving.MissileFund;
    receiving.FighterFund += giving.FighterFund;
    report += std::string("Combining habitability indicies") + kBlank;
    int32_t row::Race::*const hi[] = {&row::Race::HI0, &row::Race::HI1, &row::Race::HI2, &row::Race::HI3,
                                      &row::Race::HI4, &row::Race::HI5, &row::Race::HI6, &row::Race::HI7,
                                      &row::Race::HI8, &row::Race::HI9, &row::Race::HI10};
    for (auto m : hi)
        if (giving.*m == 1) receiving.*m = 1;
    report += std::string("Combining current turn economics") + kBlank;
    combineEconomics(givingRace, receivingRace);

    using R = row::Race;
    rows::update(db(), receiving, &R::Determination, &R::Militancy, &R::Chauvanism, &R::Outlook, &R::BaseGradeID,
                 &R::AtWar, &R::MapSize, &R::MinSystem, &R::MaxSystem, &R::TechLevel, &R::ResearchPoints,
                 &R::ResearchStatus, &R::ResearchType, &R::Contacts, &R::MissileFund, &R::FighterFund, &R::HI0, &R::HI1,
                 &R::HI2, &R::HI3, &R::HI4, &R::HI5, &R::HI6, &R::HI7, &R::HI8, &R::HI9, &R::HI10);
    // Funds and contacts moved, not copied; the giving race is marked so the merge cannot run twice.
    row::Race gave = giving;
    gave.Contacts = 0;
    gave.MissileFund = 0;
    gave.FighterFund = 0;
    gave.Amalgamated = 1;
    rows::update(db(), gave, &R::Contacts, &R::MissileFund, &R::FighterFund, &R::Amalgamated);

    report += std::string("Ranks structures have been combined, possibly resulting in many more ranks. This area may "
                          "need some manual intervention") +
              kBlank;
    report += std::string("Political relationships and commnication status is a complex area which is best done manually") +
              kBlank;
    return report;
}

CommandRefusal Amalgamate::check(RaceId race) const {
    if (!receivingRace) return std::string(kSelectReceiver);
    if (!race) return std::string(kSelectGiver);
    if (receivingRace == givingRace) return std::string(kSameRace);
    if (auto giving = rows::find<row::Race>(db(), RaceId(givingRace)); giving && giving->Amalgamated) return std::string(kAlreadyDone);
    return std::nullopt;
}

void Amalgamate::apply() { report = amalgamate(givingRace, receivingRace); }

}  // namespace vt::amalgamation
