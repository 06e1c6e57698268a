#include "research/research.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "core/owners.h"
#include "core/action.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/menuguards.h"
#include "core/names.h"
#include "core/natural.h"
#include "core/numberbox.h"
#include "core/moneytext.h"
#include "core/numbers.h"
#include "core/removal.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "research/cost.h"
#include "research/economiclevel.h"
#include "row/AvailTech.h"
#include "row/ELResearchType.h"
#include "row/EconomicLevel.h"
#include "row/GovType.h"
#include "row/Progress.h"
#include "row/Race.h"
#include "row/RaceTech.h"
#include "row/TechResearchType.h"
#include "row/TechSystem.h"

namespace vt::research {

namespace {

using vt::shorthand::db;

constexpr int32_t kNoteGovernment = 23;  // systems a government of type 29 researches at no cost
constexpr int32_t kGovNoteResearch = 29;

std::optional<row::RaceTech> raceTechOf(RaceId raceID, RaceTechId raceTechID) {
    if (!raceID || !raceTechID.real()) return std::nullopt;
    return rows::first<row::RaceTech>(db(), "WHERE RaceTechID = ? AND RaceID = ?", {raceTechID, raceID});
}

double govResearchCost(GovTypeId govTypeID) {
    const row::GovType* g = rules<row::GovType>()->find(govTypeID);
    return g ? static_cast<float>(g->ResearchCost) : 0.0;
}

}  // namespace

bool kzrAllowed(int32_t status) {
    const GameSettings& g = game();
    switch (status) {
        case 0: return true;
        case 1: return g.bKZR;
        case 2: return g.bPreKZR;
        default: return g.bKZR && g.bPreKZR;
    }
}

std::string aboveLevelQuestion(int32_t levels) {
    return "Warning: This tech system is " + std::to_string(levels) +
           "TL above your Economic Level. Do you still wish to research it?";
}

std::string stopQuestion(const std::string& name) { return "Are you sure you want to stop research on " + name + "?"; }

std::string completedRefusal(const std::string& name) {
    return "Research on " + name + " was completed at the end of last month and cannot be stopped";
}

std::string singleText(double v) { return GeneralText(static_cast<float>(v), 7); }

std::string costText(double v) { return MoneyText(static_cast<float>(v)); }

std::string totalCostText(double v) { return MoneyText(static_cast<float>(v)); }

std::vector<RaceEntry> researchRaces() {
    std::vector<RaceEntry> out;
    for (const auto& r : rows::select<row::Race>(
             db(), "WHERE GameID = ? AND \"Default\" = 0 ORDER BY RaceTitle COLLATE NATURALSORT, RaceID",
             {game().nGameID}))
        out.push_back({r.RaceID, r.RaceTitle});
    return out;
}

std::optional<RaceFacts> raceFacts(RaceId raceID) {
    if (!raceID) return std::nullopt;
    const auto r = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID});
    if (!r) return std::nullopt;
    return RaceFacts{r->RaceID, r->GovTypeID, r->TechLevel, r->SystemID};
}


std::string progressText(double points, double needed) {
    if (!(needed > 0)) return {};
    const float value = static_cast<float>(1.0 + 10.0 * points / needed);
    const double floored = std::floor(static_cast<double>(value));
    if (!(floored < static_cast<double>(INT_MAX))) return {};
    const int roll = floored < static_cast<double>(INT_MIN) ? INT_MIN : static_cast<int>(floored);
    for (const auto& p : rules<row::Progress>()->rows())
        if (p.ProgressID.value() >= roll) return p.Description;
    return {};
}

float fullCost(double developCost, double typeCostMod, double govResearchCostFactor) {
    return static_cast<float>(govResearchCostFactor * typeCostMod * developCost);
}

float totalResearchCost(const std::string& outstanding, const std::string& monthly,
                        const std::vector<std::string>& gridCosts) {
    float total = static_cast<float>(LeadingNumber(outstanding));
    total = static_cast<float>(total + LeadingNumber(monthly));
    for (const auto& c : gridCosts) total = static_cast<float>(total + LeadingNumber(c));
    return total;
}

std::vector<GridRow> researchGrid(const RaceAccess& access, RaceId raceID, bool actualPoints) {
    if (raceID) access.require(raceID, kResearchRefused);
    std::vector<GridRow> out;
    const auto facts = raceFacts(raceID);
    if (facts) {
        const double g = govResearchCost(facts->GovTypeID);
        const auto tech = rules<row::TechSystem>();
        const auto types = rules<row::TechResearchType>();
        struct Found {
            row::RaceTech rt;
            const row::TechSystem* tech;
            const row::TechResearchType* type;
        };
        std::vector<Found> found;
        for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ? AND Researching > 0", {raceID})) {
            const row::TechSystem* t = tech->find(TechSystemId(rt.TechID));
            const row::TechResearchType* ty = types->find(ResearchTypeId(rt.Type));
            if (t && ty) found.push_back({rt, t, ty});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Found& a, const Found& b) { return naturalCompare(a.tech->Name, b.tech->Name) < 0; });
        for (const Found& f : found) {
            GridRow r;
            r.RaceTechID = f.rt.RaceTechID;
            r.tech = f.tech->Name;
            r.type = f.type->Description;
            r.progress = actualPoints ? singleText(f.rt.Points) : progressText(f.rt.Points, kTechPoints);
            const float full = fullCost(f.tech->DevelopCost, f.type->CostMod, g);
            if (f.rt.Researching == kOrdered) r.cost = costText(full);
            else if (f.rt.Researching == kUnderWay && f.rt.Paid < full) r.cost = costText(full - f.rt.Paid);
            r.system = f.rt.SystemID ? GetSystemName(raceID, f.rt.SystemID) : kNotSpecified;
            out.push_back(std::move(r));
        }
    }
    out.push_back(GridRow{});
    return out;
}

OlderGrid olderResearchGrid(const RaceAccess& access, RaceId raceID) {
    if (raceID) access.require(raceID, kResearchRefused);
    OlderGrid out;
    const auto race = rows::first<row::Race>(db(), "WHERE RaceID = ? AND GameID = ?", {raceID, game().nGameID});
    if (race && race->ResearchStatus > 0) {
        const row::ELResearchType* type = rules<row::ELResearchType>()->find(ELResearchTypeId(race->ResearchType));
        const row::EconomicLevel* level = rules<row::EconomicLevel>()->find(race->TechLevel + 1);
        if (type && level) {
            GridRow r;
            r.RaceTechID = RaceTechId(-1);
            r.tech = "Economic Level " +
                     std::to_string(race->ResearchStatus == kLevelReached ? race->TechLevel : race->TechLevel + 1);
            switch (race->ResearchStatus) {
                case kStartUp:
                    r.type = type->Description;
                    r.progress = kNotStartedText;
                    out.headStart = true;
                    break;
                case kLevelUnderWay:
                    r.type = type->Description;
                    r.progress = progressText(race->ResearchPoints, level->Points);
                    break;
                case kLevelReached:
                    r.type = type->Description;
                    r.progress = kCompletedText;
                    break;
                default: break;
            }
            out.rows.push_back(std::move(r));
        }
    }
    for (GridRow& r : researchGrid(access, race ? raceID : RaceId(), false)) {
        r.cost.clear();
        r.system.clear();
        out.rows.push_back(std::move(r));
    }
    return out;
}

std::vector<NewTechEntry> newTechList(const RaceAccess& access, RaceId raceID, int32_t techLevel, GovTypeId govTypeID, bool dorvess,
                                      ListKind kind) {
    if (raceID) access.require(raceID, kResearchRefused);
    std::set<int32_t> held, data;
    if (raceID) {
        for (const auto& rt : rows::select<row::RaceTech>(db(), "WHERE RaceID = ?", {raceID})) held.insert(rt.TechID);
        if (kind != ListKind::Older)
            for (const auto& a : rows::select<row::AvailTech>(db(), "WHERE RaceID = ?", {raceID}))
                data.insert(a.TechSystemID.value());
    }
    std::vector<const row::TechSystem*> picked;
    const auto tech = rules<row::TechSystem>();
    for (const auto& t : tech->rows()) {
        const int32_t id = t.TechSystemID.value();
        if (held.count(id)) continue;
        if (kind == ListKind::Research && t.TechLevel > techLevel && !data.count(id)) continue;
        if (kind == ListKind::Give && data.count(id)) continue;
        if (!(t.DevelopCost > 0 || (govTypeID.value() == kGovNoteResearch && t.NoteID.value() == kNoteGovernment))) continue;
        if (!dorvess && t.DorvessTech) continue;
        if (kind != ListKind::Older && !kzrAllowed(t.KZRStatus)) continue;
        picked.push_back(&t);
    }
    std::stable_sort(picked.begin(), picked.end(), [](const row::TechSystem* a, const row::TechSystem* b) {
        if (a->TechLevel != b->TechLevel) return a->TechLevel < b->TechLevel;
        return naturalCompare(a->Name, b->Name) < 0;
    });
    std::vector<NewTechEntry> out;
    out.reserve(picked.size());
    for (const row::TechSystem* t : picked)
        out.push_back({t->TechSystemID, t->Name + "  (TL" + std::to_string(t->TechLevel) + ")"});
    return out;
}

std::optional<TechChoice> techChoice(TechSystemId techSystemID) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(techSystemID);
    if (!t) return std::nullopt;
    TechChoice c;
    c.developCost = std::to_string(t->DevelopCost);
    c.hasInformation = t->NewTech;
    if (t->NewTech) c.information = t->Information;
    return c;
}

CommandRefusal OrderResearch::check() const {
    if (!techSystemID) return std::string(kChooseTech);
    return std::nullopt;
}

std::optional<std::string> orderQuestion(const RaceAccess& access, RaceId raceID, TechSystemId techSystemID) {
    access.require(raceID, kResearchRefused);
    const auto facts = raceFacts(raceID);
    const row::TechSystem* t = rules<row::TechSystem>()->find(techSystemID);
    if (!facts || !t || rows::first<row::RaceTech>(db(), "WHERE RaceID = ? AND TechID = ?", {raceID, techSystemID})) return std::nullopt;
    if (t->TechLevel > facts->TechLevel) return aboveLevelQuestion(t->TechLevel - facts->TechLevel);
    return std::nullopt;
}

void OrderResearch::apply() {
    if (!rules<row::TechSystem>()->find(techSystemID)) return;
    // A second press on the same entry orders nothing twice.
    if (rows::first<row::RaceTech>(db(), "WHERE RaceID = ? AND TechID = ?", {raceID, techSystemID})) return;
    row::RaceTech rt;
    rt.RaceID = raceID;
    rt.TechID = techSystemID.value();
    rt.Researching = state;
    if (state == kOrdered) rt.SystemID = systemID;
    rows::insert(db(), rt);
    // Either window's order is owed this month.
    told = UpdateRaceResearchCost(raceID);
    ordered = true;
}

namespace {

std::string techNameOf(const row::RaceTech& rt) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(TechSystemId(rt.TechID));
    return t ? t->Name : std::string();
}

}  // namespace

// The row's race: a player stops only the research of their own race.
CommandRefusal StopResearch::check(RaceId race) const {
    const auto rt = raceTechOf(race, raceTechID);
    if (!rt) return std::string("No current record.");
    if (rt->Researching == kCompleted) return completedRefusal(techNameOf(*rt));
    return std::nullopt;
}

std::string stopQuestionFor(const RaceAccess& access, RaceId raceID, RaceTechId raceTechID) {
    access.require(raceID, kResearchRefused);
    const auto rt = raceTechOf(raceID, raceTechID);
    return stopQuestion(rt ? techNameOf(*rt) : std::string());
}

void StopResearch::apply(RaceId race) {
    const RaceId owner = race;
    removal::removeRecord(db(), "RaceTech", raceTechID.value());
    told = UpdateRaceResearchCost(owner);
}

CommandRefusal NextResearchType::check(RaceId race) const {
    if (!race) return std::string(raceTechID.real() ? "No current record." : kChooseRace);
    // The race named is the research's own.
    if (raceTechID.real() && raceID && raceID != race) return std::string("No current record.");
    return std::nullopt;
}

void NextResearchType::apply(RaceId race) {
    const RaceId owner = race;
    change.reset();
    if (!raceTechID.real()) {
        if (auto type = nextElType(owner)) change = TypeChange{*type, {}, {}};
        return;
    }
    auto rt = raceTechOf(owner, raceTechID);
    const auto& types = rules<row::TechResearchType>()->rows();
    if (!rt || types.empty()) return;
    // A type that is no longer in the table starts the round again at the first.
    std::size_t next = 0;
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i].ResearchTypeID.value() == rt->Type) next = (i + 1) % types.size();
    const row::TechResearchType& type = types[next];
    rt->Type = type.ResearchTypeID.value();
    rows::update(db(), *rt, &row::RaceTech::Type);
    const auto facts = raceFacts(owner);
    const row::TechSystem* t = rules<row::TechSystem>()->find(TechSystemId(rt->TechID));
    const float full = fullCost(t ? t->DevelopCost : 0, type.CostMod, govResearchCost(facts ? facts->GovTypeID : GovTypeId()));
    TypeChange c;
    c.type = type.Description;
    if (rt->Researching == kOrdered) c.cost = costText(full);
    else c.cost = costText(full - rt->Paid < 0 ? 0 : full - rt->Paid);
    if (recost) c.told = UpdateRaceResearchCost(owner);
    change = std::move(c);
}

CommandRefusal SaveTechPoints::check(RaceId race) const {
    if (!race) return std::string(kNoRaceTech);
    return std::nullopt;
}

void SaveTechPoints::apply(RaceId race) {
    auto rt = raceTechOf(race, raceTechID);
    if (!rt) return;
    rt->Points = points;
    rows::update(db(), *rt, &row::RaceTech::Points);
}

// Space Master mode shows and corrects; the password shows only.
PointsView pointsView(const RaceAccess& asked) {
    if (!asked.spaceMaster()) return PointsView::Refused;
    return spaceMasterMode() ? PointsView::PointsAndCorrection : PointsView::PointsOnly;
}

}  // namespace vt::research
