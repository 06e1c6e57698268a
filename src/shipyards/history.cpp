#include "shipyards/history.h"

#include <algorithm>
#include <functional>
#include <map>

#include "core/currentgame.h"
#include "core/databases.h"
#include "core/shorthand.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/lookups.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"
#include "core/rules/expendabletech.h"
#include "core/listedraces.h"
#include "row/ConHistory.h"
#include "row/Expendables.h"
#include "row/Fleet.h"
#include "row/HullType.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/ShipClass.h"
#include "row/ShipDesign.h"
#include "row/ShipyardTask.h"
#include "row/Shipyards.h"
#include "row/TaskType.h"
#include "row/TechSystem.h"
#include "row/report/ReportSY.h"
#include "shipyards/lookups.h"

namespace vt::shipyards {

namespace {
using vt::shorthand::db;
}  // namespace

std::vector<GridLine> conHistoryLines(const RaceAccess& access, RaceId raceID) {
    access.require(raceID);
    std::vector<GridLine> out;
    const auto rowsOf = rows::select<row::ConHistory>(db(), "WHERE RaceID = ? ORDER BY Turn, Description, ConHistoryID", {raceID});
    for (size_t i = 0; i < rowsOf.size();) {
        const int32_t turn = rowsOf[i].Turn;
        out.push_back({"Turn" + std::string(turn >= 0 ? " " : "") + std::to_string(turn), "", true});
        double total = 0;
        for (; i < rowsOf.size() && rowsOf[i].Turn == turn; ++i) {
            out.push_back({rowsOf[i].Description, plain(rowsOf[i].Cost), false});
            total = roundHalfEven(total + rowsOf[i].Cost);
        }
        out.push_back({"Total", std::to_string(static_cast<long long>(total)), true});
        out.push_back({});
    }
    if (!out.empty()) out.push_back({});
    return out;
}

std::vector<FillItem> analysisRaces() {
    std::vector<FillItem> out;
    for (const auto& r : listedRaces(RaceOrder::ById))
        out.push_back({r.RaceTitle, r.RaceID.value()});
    return out;
}

std::vector<GridLine> analysisLines(const RaceAccess& access, RaceId raceID, bool byClass) {
    access.require(raceID);
    std::vector<GridLine> out;
    auto kinds = rules<row::TaskType>();
    auto hulls = rules<row::HullType>();
    struct Major {
        int32_t kind, hull, cls, refit;
        std::string label;
    };
    // Classes of the race that share a name (a given fleet's copy) are told apart by their ids, as
    // the yard panel lists them.
    std::map<std::string, int> named;
    if (byClass)
        for (const auto& c : rows::select<row::ShipClass>(db(), "WHERE RaceID = ?", {raceID})) ++named[c.ClassName];
    auto classLabel = [&](const std::string& name, int32_t id) {
        return named[name] > 1 ? name + " (class " + std::to_string(id) + ")" : name;
    };
    std::vector<Major> major;
    for (const auto& [t, c, d] : rows::join<row::ShipyardTask, row::ShipClass, row::ShipDesign>(
             db(),
             "ShipyardTask JOIN ShipClass ON ShipClass.ShipClassID = ShipyardTask.ClassID"
             " JOIN ShipDesign ON ShipDesign.ShipDesignID = ShipClass.DesignID WHERE ShipyardTask.RaceID = ?"
             " ORDER BY ShipyardTask.TaskID",
             {raceID})) {
        const row::TaskType* k = kinds->find(t.TaskTypeID);
        const row::HullType* h = hulls->find(d.HullTypeID);
        if (!k || !h || !k->MajorUnit) continue;
        std::string label = k->Description + " " + (byClass ? h->HullAbbr + " " + classLabel(c.ClassName, c.ShipClassID.value()) : h->HullTypeDesc);
        const bool refit = byClass && t.TaskTypeID.value() == kRefit;
        if (refit) label += " to " + classLabel(GetClassNameFromID(ShipClassId(t.RefitID)), t.RefitID);
        major.push_back({t.TaskTypeID.value(), d.HullTypeID.value(), byClass ? c.ShipClassID.value() : 0, refit ? t.RefitID : 0, label});
    }
    // Kinds and hulls by their display order; classes and refit classes newest first.
    std::stable_sort(major.begin(), major.end(), [&](const Major& a, const Major& b) {
        const int ka = kinds->find(TaskTypeId(a.kind))->DisplayOrder, kb = kinds->find(TaskTypeId(b.kind))->DisplayOrder;
        if (ka != kb) return ka < kb;
        const int ha = hulls->find(HullTypeId(a.hull))->DisplayOrder, hb = hulls->find(HullTypeId(b.hull))->DisplayOrder;
        if (ha != hb) return ha < hb;
        if (a.cls != b.cls) return a.cls > b.cls;
        return a.refit > b.refit;
    });
    for (size_t i = 0; i < major.size();) {
        size_t j = i;
        while (j < major.size() && major[j].kind == major[i].kind && major[j].hull == major[i].hull && major[j].cls == major[i].cls &&
               major[j].refit == major[i].refit)
            ++j;
        out.push_back({major[i].label, std::to_string(j - i), false});
        i = j;
    }
    // The items: summed by the tech system they are built on, the newest tech system first.
    std::map<int32_t, std::pair<std::string, long long>, std::greater<>> items;
    const ExpendableTech tech;
    for (const row::ShipyardTask& t : rows::select<row::ShipyardTask>(db(), "WHERE RaceID = ?", {raceID})) {
        const row::TechSystem* ts = tech.find(ExpendId(t.SCID));
        if (!ts) continue;
        auto& g = items[ts->TechSystemID.value()];
        g.first = ts->Name;
        g.second += t.Number;
    }
    for (const auto& [id, g] : items) out.push_back({"Construct " + g.first, std::to_string(g.second), false});
    return out;
}

void FillShipyardReport(RaceId raceID) {
    std::map<int32_t, std::string> fleets;
    for (const auto& f : rows::select<row::Fleet>(db(), "WHERE FleetID IN (SELECT FleetID FROM ShipyardTask WHERE RaceID = ?)", {raceID}))
        fleets.emplace(f.FleetID.value(), f.FleetName);
    for (const auto& [t, y, s] : rows::join<row::ShipyardTask, row::Shipyards, row::RaceSysSurvey>(
             db(),
             "ShipyardTask JOIN Shipyards ON Shipyards.ShipyardID = ShipyardTask.ShipyardID"
             " JOIN Fleet yf ON yf.FleetID = Shipyards.ComplexFleetID"
             " JOIN RaceSysSurvey ON RaceSysSurvey.SystemID = yf.SystemID AND RaceSysSurvey.RaceID = ?"
             " WHERE Shipyards.RaceID = ? ORDER BY ShipyardTask.TaskID",
             {raceID, raceID})) {
        row::report::ReportSY r;
        r.ShipyardName = y.ShipyardName + "  (" + s.Name + ")";
        r.Description = t.TaskDescription;
        r.Rate = boxValue(singleText(t.BuildRate));
        r.Completed = boxValue(singleText(t.CompletedSpaces));
        r.UnitName = t.UnitName;
        if (!t.FleetID) r.Fleet = "N/A";
        else if (auto it = fleets.find(t.FleetID.value()); it != fleets.end()) r.Fleet = it->second;
        else r.Fleet = "Not Known";
        rows::insert(dbReport(), r);
    }
}

reports::ReportRun PrintShipyards(bool raceSelected, RaceId raceID) {
    reports::ReportRun run;
    run.raceChosen = raceSelected;
    run.procedure = "cmdPrint";
    run.table = "ReportSY";
    run.control = {kShipyardLayout, kShipyardReportTitle};
    run.fill = [raceID] { FillShipyardReport(raceID); };
    return run;
}

}  // namespace vt::shipyards
