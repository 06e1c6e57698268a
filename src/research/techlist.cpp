#include "research/techlist.h"

#include <algorithm>
#include <set>

#include "core/owners.h"
#include "core/action.h"
#include "core/databases.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/natural.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/research.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/TechSystem.h"
#include "row/report/ReportTech.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

constexpr int32_t kNoteHiddenAboveLevel = 20;  // listed for a race only up to its level

// The systems the race knows (Researching 0 or 2), each once.
std::set<int32_t> knownBy(RaceId raceID) {
    std::set<int32_t> known;
    for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ? AND Researching IN (0, 2)", {raceID}))
        known.insert(rt.TechID);
    return known;
}

int32_t raceLevel(RaceId raceID) {
    const auto r = rows::find<row::Race>(db(), raceID);
    return r ? r->TechLevel : 0;
}

bool byLevel(const row::TechSystem* a, const row::TechSystem* b) {
    if (a->TechLevel != b->TechLevel) return a->TechLevel < b->TechLevel;
    return naturalCompare(a->Name, b->Name) < 0;
}

}  // namespace

TechListing techSystemList(const RaceAccess& access, RaceId raceID, bool accepted, const TechListOptions& o) {
    using Level = TechListOptions::Level;
    using Kind = TechListOptions::Kind;
    TechListing out;
    if (o.level == Level::Single && o.single.empty()) {
        out.message = kEnterLevel;
        out.refusal = ListRefusal::SingleBox;
        return out;
    }
    if (o.level == Level::Max && o.max.empty()) {
        out.message = kEnterMaxLevel;
        out.refusal = ListRefusal::MaxBox;
        return out;
    }
    if (raceID && !accepted) {
        out.message = kRefusedTechnology;
        out.refusal = ListRefusal::Race;
        return out;
    }
    if (raceID) access.require(raceID);
    double bound = 0;
    if (o.level != Level::All) {
        std::string message;
        const bool single = o.level == Level::Single;
        const auto v = readNumberBox(single ? o.single : o.max, {"Tech level", -1, 99, single}, &message);
        if (!v) {
            out.message = message;
            out.refusal = single ? ListRefusal::SingleBox : ListRefusal::MaxBox;
            return out;
        }
        bound = *v;
    }
    std::set<int32_t> known;
    int32_t level = 0;
    if (raceID) {
        known = knownBy(raceID);
        level = raceLevel(raceID);
    }
    std::vector<const row::TechSystem*> picked;
    for (const auto& t : rules<row::TechSystem>()->rows()) {
        switch (o.kind) {
            case Kind::All:
                if (t.TechSystemID.value() <= 0) continue;
                break;
            case Kind::Military:
                if (!t.Military) continue;
                break;
            case Kind::NonMilitary:
                if (t.Military) continue;
                break;
            case Kind::StandAlone:
                if (!t.ExpendableOrdnance) continue;
                break;
        }
        if (raceID) {
            if (!known.count(t.TechSystemID.value())) continue;
            if (t.NoteID.value() == kNoteHiddenAboveLevel && t.TechLevel > level) continue;
        }
        if (o.level == Level::Single && t.TechLevel != bound) continue;
        if (o.level == Level::Max && !(t.TechLevel < bound + 1)) continue;
        if (!o.dorvess && t.DorvessTech) continue;
        picked.push_back(&t);
    }
    if (o.alphabetical)
        std::stable_sort(picked.begin(), picked.end(), [](const row::TechSystem* a, const row::TechSystem* b) {
            const int c = naturalCompare(a->Name, b->Name);
            return c != 0 ? c < 0 : a->TechLevel < b->TechLevel;
        });
    else
        std::stable_sort(picked.begin(), picked.end(), byLevel);
    out.rows.reserve(picked.size());
    for (const row::TechSystem* t : picked) {
        TechListRow r;
        r.TechSystemID = t->TechSystemID;
        r.name = t->Name;
        r.code = t->Code;
        r.level = t->TechLevel == 0 ? std::string("IND2") : std::to_string(t->TechLevel);
        r.cost = NumberText(t->Cost);
        r.spaces = NumberText(t->Spaces);
        r.military = t->Military ? "Yes" : "No";
        r.developCost = std::to_string(t->DevelopCost);
        out.rows.push_back(std::move(r));
    }
    return out;
}

std::string removeTechQuestion(const std::string& name, const std::string& raceTitle) {
    return "Are you sure you want to remove '" + name + "' from the " + raceTitle;
}

CommandRefusal RemoveKnownTech::check() const {
    if (!accepted) return std::string(kRefusedTechnology);
    return std::nullopt;
}

void RemoveKnownTech::apply() {
    if (!techSystemID) return;
    const auto rt = rows::first<row::RaceTech>(
        db(), "WHERE RaceID = ? AND TechID = ? AND Researching IN (0, 2) ORDER BY RaceTechID", {raceID, techSystemID});
    if (!rt) return;
    removal::removeRecord(db(), "RaceTech", rt->RaceTechID.value());
    removed = true;
}

void fillTechReport(const RaceAccess& access, RaceId raceID) {
    // 0 is the catalogue, which anyone may print.
    if (raceID.value() != 0) access.require(raceID);
    const int32_t level = raceLevel(raceID);
    const auto tech = rules<row::TechSystem>();
    std::vector<const row::TechSystem*> picked;
    for (int32_t id : knownBy(raceID)) {
        const row::TechSystem* t = tech->find(TechSystemId(id));
        if (t && (t->AutoDevelopID == 0 || t->TechLevel <= level)) picked.push_back(t);
    }
    std::stable_sort(picked.begin(), picked.end(), byLevel);
    for (const row::TechSystem* t : picked) {
        row::report::ReportTech r;
        r.TechSystemID = t->TechSystemID.value();
        r.Name = t->Name;
        r.Code = t->Code;
        r.TechLevel = t->TechLevel;
        r.Cost = t->Cost;
        r.Spaces = t->Spaces;
        r.DevelopCost = t->DevelopCost;
        rows::insert(dbReport(), r);
    }
}

CommandRefusal printRefusal(RaceId raceID, bool accepted) {
    if (raceID && !accepted) return std::string(kRefusedTechnology);
    return std::nullopt;
}

reports::ReportRun printKnownTech(const RaceAccess& access, RaceId raceID, bool accepted) {
    reports::ReportRun run;
    run.raceChosen = raceID.value() != 0;
    // A race chosen but refused: nothing is printed (the window has said why).
    if (printRefusal(raceID, accepted)) {
        run.missingSubject = kRefusedTechnology;
        return run;
    }
    if (raceID) access.require(raceID);
    run.procedure = "cmdPrint";
    run.table = "ReportTech";
    run.control = {kTechLayout, kTechReportTitle};
    run.fill = [access, raceID] { fillTechReport(access, raceID); };
    return run;
}

}  // namespace vt::research
