#include "maps/empire.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/action.h"
#include "core/currentgame.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rounding.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "core/session.h"
#include "core/text.h"
#include "row/AdminCommand.h"
#include "row/Moon.h"
#include "row/Race.h"
#include "row/RaceSysSurvey.h"
#include "row/RaceTech.h"
#include "row/SystemItem.h"
#include "row/rules.h"
#include "universe/habitability.h"
#include "universe/icn.h"

namespace vt {

namespace {

Database& gdb() { return dbVeltrane(); }
std::string num(double v) { return NumberText(v); }

// Sets the race's stock of an item in a system, adding the row when it has none.
void setItem(RaceId race, SystemId sys, ExpendId expendID, int32_t number) {
    gdb().execute("update SystemItem set NumExpend = ? where RaceID = ? and SystemID = ? and ExpendID = ?",
                  {number, race, sys, expendID});
    if (gdb().changes() > 0) return;
    row::SystemItem item;
    item.SystemID = sys;
    item.RaceID = race;
    item.ExpendID = expendID;
    item.NumExpend = number;
    rows::insert(gdb(), item);
}

bool bookMisc(RaceId race, double cost) {
    gdb().execute("update EconomicTurns set MiscExp = MiscExp + ? where RaceID = ?", {Variant(cost), race});
    return gdb().changes() > 0;
}

// The race's own record of the system, which a purchase or a layout is made in (the referee's
// too: run asks it of a player only).
CommandRefusal surveyRefusal(RaceId race, SystemId sys) {
    if (!race) return std::string("Please choose a Race");
    if (gdb().scalar("select 1 from RaceSysSurvey where RaceID = ? and SystemID = ?", {race, sys}).isEmpty())
        return std::string(kNoRecordOfSystem);
    return std::nullopt;
}

CommandRefusal raceRefusal(RaceId race) {
    if (!race) return std::string("Please choose a Race");
    return std::nullopt;
}

void setSurveyColumn(RaceId race, SystemId sys, const char* column, int32_t value) {
    gdb().execute(std::string("update RaceSysSurvey set ") + column + " = ? where RaceID = ? and SystemID = ?",
                  {value, race, sys});
}

struct NetRow {
    int32_t number = 0;
    ExpendId type;
};
std::optional<NetRow> readNet(SensorNetId netID) {
    const row::SensorNetType* net = rules<row::SensorNetType>()->find(netID);
    if (!net) return std::nullopt;
    return NetRow{net->Number, ExpendId(net->Type)};
}

std::string placeholders(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += i ? ", ?" : "?";
    return s;
}

}  // namespace

std::vector<SystemId> systemIDs(const std::vector<System*>& systems) {
    std::vector<SystemId> out;
    for (const System* s : systems) out.push_back(s->SystemID);
    return out;
}
std::vector<SystemId> systemIDs(const std::vector<System>& systems) {
    std::vector<SystemId> out;
    for (const System& s : systems) out.push_back(s.SystemID);
    return out;
}

int32_t heldItems(RaceId raceID, SystemId systemID, ExpendId expendID) {
    const auto item = rows::first<row::SystemItem>(gdb(), "WHERE RaceID = ? AND SystemID = ? AND ExpendID = ? ORDER BY SystemItemID",
                                                   {raceID, systemID, expendID});
    return item ? item->NumExpend : 0;
}

// ---------------------------------------------------------------- DSB-com

namespace {
// The warp points of the system the race has charted, as the map counts them.
int32_t chartedWarpPoints(RaceId race, SystemId sys) {
    return static_cast<int32_t>(gdb()
                                    .scalar("select count(*) from WarpPoint W join RaceWPSurvey RW on RW.WarpPointID = W.WarpPointID "
                                            "where RW.RaceID = ? and RW.Charted = 1 and W.SystemID = ?",
                                            {race, sys})
                                    .toLong());
}
}  // namespace

DSBComQuote quoteDSBCom(RaceId raceID, SystemId systemID) {
    DSBComQuote q;
    q.warpPoints = chartedWarpPoints(raceID, systemID);
    q.held = heldItems(raceID, systemID, kItemDSBCom);
    q.missing = std::max(0, q.warpPoints - q.held);
    q.cost = q.missing * kPriceDSBCom;
    return q;
}

std::string dsbComQuestion(const System&, const DSBComQuote& q) {
    return "This system has " + num(q.warpPoints) + " warp points and " + num(q.held) + " DSB-com. It will cost " +
           num(q.cost) + "MC to buy DSB-com for every warp point. Do you wish to proceed?";
}

std::string dsbComReport(const System& s, const DSBComQuote& q) {
    return num(q.missing) + "x DSB-com have been added to the System Items for the " + s.SystemName + " system. " +
           num(q.cost) + "MC has been added to the Misc Expenditure field on the Economics Window.";
}

CommandRefusal BuyDSBCom::check() const { return surveyRefusal(raceID, systemID); }

void BuyDSBCom::apply() {
    quote = quoteDSBCom(raceID, systemID);
    stock = std::max(heldItems(raceID, systemID, kItemDSBCom), quote.warpPoints);
    setItem(raceID, systemID, kItemDSBCom, stock);
    booked = bookMisc(raceID, quote.cost);
    setSurveyColumn(raceID, systemID, "ICNStatus", 5);
}

// ---------------------------------------------------------------- sensor nets

std::optional<NetQuote> quoteSensorNet(RaceId raceID, SystemId systemID, SensorNetId netID) {
    const auto net = readNet(netID);
    if (!net) return std::nullopt;
    NetQuote q;
    q.netID = netID;
    q.number = net->number;
    q.expendID = net->type;
    const bool xr = q.expendID == kItemDSBXr;
    q.kind = xr ? "DSB-Xr" : "DSB-Xr2";
    // Every net not of DSB-Xr is counted as the map counts DSB-Xr2, whatever its own kind.
    q.held = heldItems(raceID, systemID, xr ? kItemDSBXr : kItemDSBXr2);
    q.missing = std::max(0, q.number - q.held);
    q.cost = q.missing * (xr ? kPriceDSBXr : kPriceDSBXr2);
    return q;
}

std::string netQuestion(const System& s, const NetQuote& q) {
    return "This network requires " + num(q.number) + "x " + q.kind + ". There are currently " + num(q.held) + "x " +
           q.kind + " in the " + s.SystemName + " system. The upgrade will require the purchase of " + num(q.missing) +
           " new " + q.kind + " at a cost of " + num(q.cost) + "MC. Do you wish to proceed?";
}

std::string netReport(const System& s, const NetQuote& q) {
    return num(q.missing) + "x " + q.kind + " have been added to the System Items for the " + s.SystemName +
           " system. " + num(q.cost) + "MC has been added to the Misc Expenditure field on the Economics Window.";
}

CommandRefusal BuySensorNet::check() const {
    if (auto r = surveyRefusal(raceID, systemID)) return r;
    if (!netID.real() || !readNet(netID)) return std::string(kNoSuchNet);
    return std::nullopt;
}

void BuySensorNet::apply() {
    quote = *quoteSensorNet(raceID, systemID, netID);
    stock = std::max(heldItems(raceID, systemID, quote.expendID), quote.number);
    setItem(raceID, systemID, quote.expendID, stock);
    booked = quote.cost > 0 ? bookMisc(raceID, quote.cost) : false;
    setSurveyColumn(raceID, systemID, "SensorNet", netID.value());
}

// ---------------------------------------------------------------- ICN

IcnCheck checkICN(RaceId raceID, SystemId systemID, int32_t code) {
    IcnCheck c;
    c.heldC = heldItems(raceID, systemID, kItemDSBc);
    c.heldNcd = heldItems(raceID, systemID, kItemDSBCom);
    if (code >= 2 && code <= 4) {
        const IcnFigures f = CalculateICN(systemID, static_cast<IcnKind>(code - 1), raceID);
        if (code == 2 && f.nICNCost == 0) {
            c.oneWarpPoint = true;
            return c;
        }
        c.buoys = f.nICNBuoys;
        c.warpPoints = f.nICNWarpPoints;
    }
    c.missingCost = static_cast<double>(missingBuoysCost(c.buoys, c.warpPoints, c.heldC, c.heldNcd));
    return c;
}

std::string icnShortfallText(const IcnCheck& c) {
    return "There are insufficent communications buoys available in the system for this layout\r\n"
           "You require " + num(c.buoys) + " DSB-c and " + num(c.warpPoints) + " DSB-ncd.\r\n"
           "You have " + num(c.heldC) + " DSB-c and " + num(c.heldNcd) + " DSB-ncd available.\r\n"
           "Cost of missing buoys: " + num(c.missingCost) + " Mc\r\n"
           "Do you want to change the ICN status of the system anyway?";
}

CommandRefusal SetICNLayout::check() const {
    if (auto r = surveyRefusal(raceID, systemID)) return r;
    const IcnCheck c = checkICN(raceID, systemID, code);
    if (c.oneWarpPoint) return std::string(kOneWarpPoint);
    // Without the buoys the layout is taken only when the referee or player said Yes to the question.
    if (!c.enough() && !anyway) return icnShortfallText(c);
    return std::nullopt;
}

void SetICNLayout::apply() { setSurveyColumn(raceID, systemID, "ICNStatus", code); }

// ---------------------------------------------------------------- free grants
// Items, nets and populations made from nothing: the referee's, whoever's race they go to.

CommandRefusal GiveSystemItem::check() const { return raceRefusal(raceID); }

void GiveSystemItem::apply() {
    for (System* s : systems) setItem(raceID, s->SystemID, expendID, number);
}

CommandRefusal GiveSensorNet::check() const {
    return raceRefusal(raceID);
}

void GiveSensorNet::apply() {
    if (!netID) {
        for (System* s : systems) {
            setSurveyColumn(raceID, s->SystemID, "SensorNet", 0);
            s->SensorNet = 0;
        }
        return;
    }
    const auto net = readNet(netID);
    for (System* s : systems) {
        setItem(raceID, s->SystemID, net->type, net->number);
        (net->type == kItemDSBXr ? s->DSBXR : s->DSBXr2) = net->number;
        s->SensorNet = netID.value();
        setSurveyColumn(raceID, s->SystemID, "SensorNet", netID.value());
    }
}

CommandRefusal GiveICN::check() const { return raceRefusal(raceID); }

void GiveICN::apply() {
    for (System* s : systems) {
        // A relay buoy for each warp point the race has charted there, as the map counts them: the
        // rows', not the figure the window holds.
        const int32_t charted = gdb().scalar("select count(*) from WarpPoint W join RaceWPSurvey RW on RW.WarpPointID = "
                                             "W.WarpPointID where RW.RaceID = ? and RW.Charted = 1 and W.SystemID = ?",
                                             {raceID, s->SystemID})
                                    .toLongOr(0);
        s->WPs = charted;
        setItem(raceID, s->SystemID, kItemDSBCom, charted);
        s->DSBCom = charted;
        setSurveyColumn(raceID, s->SystemID, "ICNStatus", 5);
        s->ICNStatus = 5;
    }
}

namespace {
struct RaceLevel {
    int32_t TechLevel{};
    VT_COLUMNS(RaceLevel, TechLevel)
};
}  // namespace

std::vector<std::pair<int32_t, std::string>> givableItems(RaceId raceID) {
    std::vector<std::pair<int32_t, std::string>> out;
    const auto raceLevel = rows::queryFirst<RaceLevel>(gdb(), "select TechLevel from Race where RaceID = ?", {raceID});
    if (!raceLevel) return out;
    const auto tech = rules<row::TechSystem>();
    std::multimap<int32_t, const row::Expendables*> byTech;
    for (const row::Expendables& e : *rules<row::Expendables>())
        if (e.Type != 2) byTech.emplace(e.TechSystemID.value(), &e);
    // The race's tech systems that are items, by tech level and name; a tech-level-limited one only
    // up to the race's own level.
    std::vector<std::pair<const row::TechSystem*, ExpendId>> found;
    for (const row::RaceTech& r : rows::select<row::RaceTech>(gdb(), "WHERE RaceID = ?", {raceID})) {
        const row::TechSystem* t = tech->find(TechSystemId(r.TechID));
        if (!t || (t->NoteID == NoteKind::TechLevelLimited && t->TechLevel > raceLevel->TechLevel)) continue;
        for (auto [it, end] = byTech.equal_range(r.TechID); it != end; ++it) found.emplace_back(t, it->second->ExpendID);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first->TechLevel != b.first->TechLevel) return a.first->TechLevel < b.first->TechLevel;
        return lessNoCase(a.first->Name, b.first->Name);
    });
    for (const auto& [t, item] : found) out.emplace_back(item.value(), t->Name);
    return out;
}

// ---------------------------------------------------------------- Fast Pops

double populationCap(int cls) {
    static const double caps[] = {3200, 150, 16, 50, 16, 0};
    return cls >= 0 && cls < 6 ? caps[cls] : 0;
}

std::string clampPopulationText(int cls, const std::string& text) {
    const double v = LeadingNumber(text);
    if (v < 0) return "0";
    const double cap = populationCap(cls);
    if (cap > 0 && v > cap) return num(cap);
    return text;
}

std::string clampIUText(const std::string& popText, const std::string& iuText) {
    const double pop = LeadingNumber(popText), iu = LeadingNumber(iuText);
    if (iu > pop / 2) return num(std::floor(pop / 2));
    return iuText;
}

bool readPopBoxes(PopPlan& plan, const std::array<std::pair<std::string, std::string>, 6>& popAndIU, std::string& refusal) {
    for (size_t i = 0; i < plan.size(); ++i) {
        if (!plan[i].ticked) continue;
        const double cap = populationCap(static_cast<int>(i));
        const auto pop = readNumberBox(popAndIU[i].first, NumberField{"Population", 0, cap > 0 ? cap : 1e6, false}, &refusal);
        const auto iu = pop ? readNumberBox(popAndIU[i].second, NumberField{"IU", 0, std::floor(*pop / 2), false}, &refusal)
                            : std::nullopt;
        if (!pop || !iu) return false;
        plan[i].pop = *pop;
        plan[i].iu = *iu;
    }
    return true;
}

namespace {

// The class of a planet for Fast Pops; -1 for none. Belts are class 2.
int planetClass(const std::string& type, double habIndex) {
    if (type == "T" || type == "ST") {
        switch (DeterminePlanetHab(type, static_cast<int32_t>(habIndex))) {
            case kHabBenign: return 0;
            case kHabHarsh: return 5;
            case kHabHostile: return 1;
            default: return -1;
        }
    }
    if (type == "Ast") return 2;
    if (type == "O2") return 3;
    if (type == "O1") return 4;
    return -1;
}

struct SystemPlanet {
    int32_t PlanetID{};
    std::string Type;
    double HabIndex{}, Distance{};
    int32_t RaceID{};
    VT_COLUMNS(SystemPlanet, PlanetID, Type, HabIndex, Distance, RaceID)
};
std::vector<SystemPlanet> systemPlanets(SystemId systemID) {
    return rows::query<SystemPlanet>(gdb(),
                                     "select PlanetID, Type, HabIndex, Distance, RaceID from Planet "
                                     "where StarID in (select StarID from Star where SystemID = ?)",
                                     {systemID});
}
const char* kSystemMoons = "PlanetID in (select p.PlanetID from Planet p, Star s where s.SystemID = ? and "
                           "p.StarID = s.StarID)";

}  // namespace

std::vector<std::string> populateTakeovers(RaceId raceID, const std::vector<System*>& systems, const PopPlan& plan) {
    SetRaceHIValues(raceID);
    std::vector<std::string> lines;
    for (System* s : systems) {
        std::map<int32_t, int32_t> byRace;
        auto other = [&](int32_t r) {
            if (r != 0 && r != raceID.value()) ++byRace[r];
        };
        for (const SystemPlanet& p : systemPlanets(s->SystemID)) {
            const int cls = planetClass(p.Type, p.HabIndex);
            if (cls < 0 || !plan[static_cast<std::size_t>(cls)].active()) continue;
            if (cls == 2) {
                for (const row::Moon& m : rows::select<row::Moon>(gdb(), "WHERE PlanetID = ?", {PlanetId(p.PlanetID)})) {
                    other(m.RaceID.value());
                    other(m.RaceID2);
                }
            } else {
                other(p.RaceID);
            }
        }
        for (int cls : {3, 4}) {
            if (!plan[static_cast<std::size_t>(cls)].active()) continue;
            for (const row::Moon& m : rows::select<row::Moon>(gdb(), std::string("WHERE ") + kSystemMoons + " AND Type = ?",
                                                              {s->SystemID, Variant(std::string(cls == 3 ? "O2" : "O1"))}))
                other(m.RaceID.value());
        }
        for (const auto& [race, n] : byRace) {
            const Variant title = gdb().scalar("select RaceTitle from Race where RaceID = ?", {RaceId(race)});
            lines.push_back(s->SystemName + ": " + num(n) + (n == 1 ? " body of " : " bodies of ") +
                            (title.isNull() ? "race " + num(race) : title.toText()));
        }
    }
    return lines;
}

CommandRefusal PopulateSystems::check() const { return raceRefusal(raceID); }

void PopulateSystems::apply() {
    SetRaceHIValues(raceID);
    Database& db = gdb();
    for (System* s : systems) {
        std::vector<std::pair<int32_t, double>> belts;
        for (const SystemPlanet& p : systemPlanets(s->SystemID)) {
            const int cls = planetClass(p.Type, p.HabIndex);
            if (cls < 0) continue;
            const PopClass& c = plan[static_cast<std::size_t>(cls)];
            if (!c.active()) continue;
            if (cls == 2) {
                belts.emplace_back(p.PlanetID, p.Distance);
                continue;
            }
            db.execute("update Planet set RaceID = ?, Population = ?, IU = ? where PlanetID = ?",
                       {raceID, Variant(c.pop), Variant(c.iu), PlanetId(p.PlanetID)});
        }
        const PopClass& ast = plan[2];
        for (const auto& [beltID, distance] : belts) {
            const double pop = roundHalfEven(ast.pop), iu = roundHalfEven(ast.iu);
            const char* gone = "(select MoonID from Moon where PlanetID = ?)";
            db.execute(std::string("delete from MoonName where MoonID in ") + gone, {PlanetId(beltID)});
            db.execute(std::string("delete from RacePCF where MoonID > 0 and MoonID in ") + gone, {PlanetId(beltID)});
            db.execute("delete from Moon where PlanetID = ?", {PlanetId(beltID)});
            const int positions = 6 * (static_cast<int>(std::floor((distance - 1) / 12)) + 1);
            for (int r = 1; r <= positions; ++r)
                for (char letter = 'A'; letter <= 'E'; ++letter) {
                    row::Moon m;
                    m.PlanetID = PlanetId(beltID);
                    m.Name = "Asteroid " + num(r) + std::string(1, letter);
                    m.Type = "Ast";
                    m.Distance = 0;
                    m.Radian = r;
                    m.EnvValueID = EnvValueId(4);
                    m.MinContentID = MinContentId(4);
                    m.Population = pop;
                    m.IU = iu;
                    m.RaceID = raceID;
                    rows::insert(db, m);
                }
        }
        for (int cls : {3, 4}) {
            const PopClass& c = plan[static_cast<std::size_t>(cls)];
            if (!c.active()) continue;
            db.execute(std::string("update Moon set Population = ?, IU = ?, RaceID = ? where ") + kSystemMoons +
                           " and Type = ?",
                       {Variant(roundHalfEven(c.pop)), Variant(roundHalfEven(c.iu)), raceID, s->SystemID,
                        Variant(std::string(cls == 3 ? "O2" : "O1"))});
        }
    }
}

// ---------------------------------------------------------------- sectors

CommandRefusal CreateSector::check() const {
    if (auto r = raceRefusal(raceID)) return r;
    // The capital is a system the race knows, never another race's record.
    if (capitalID.real() && !rows::find<row::RaceSysSurvey>(gdb(), raceID, capitalID)) return std::string(kNoRecordOfSystem);
    return std::nullopt;
}

void CreateSector::apply() {
    Database& db = gdb();
    row::AdminCommand sector;
    sector.RaceID = raceID;
    sector.ACDescription = name;
    sector.Sector = true;
    sector.Red = RollDice(255);
    sector.Blue = RollDice(255);
    sector.Green = RollDice(255);
    sector.SystemID = capitalID;
    rows::insert(db, sector);
    created = sector.AdminCommandID;
    if (!systemIDs.empty()) {
        // Only the race's own records join: a system it has none of is passed over.
        Params p{created, raceID};
        for (SystemId s : systemIDs) p.push_back(s);
        db.execute("update RaceSysSurvey set SectorID = ? where RaceID = ? and SystemID in (" +
                       placeholders(systemIDs.size()) + ")",
                   p);
    }
}

// ---------------------------------------------------------------- transfers

bool mayGiveAway() {
    auto& l = logon();
    if (l.bSM) return true;
    l.RacePassword = GetRacePassword(l.nDefaultRaceID);
    l.bSMPrompt = false;
    return askPassword();
}

namespace {

CommandRefusal receiverRefusal(RaceId fromRace, RaceId toRace) {
    if (!fromRace) return std::string("Please choose a Race");
    if (toRace == fromRace || !toRace) return std::string(kNoReceivingRace);
    return std::nullopt;
}

int32_t transferPops(RaceId fromRace, RaceId toRace, const std::vector<SystemId>& systemIDs) {
    Database& db = gdb();
    int32_t changed = 0;
    for (SystemId sys : systemIDs) {
        db.execute("update Planet set RaceID = ? where RaceID = ? and StarID in "
                   "(select StarID from Star where SystemID = ?)",
                   {toRace, fromRace, sys});
        changed += db.changes();
        db.execute(std::string("update Moon set RaceID = ? where RaceID = ? and ") + kSystemMoons,
                   {toRace, fromRace, sys});
        changed += db.changes();
    }
    return changed;
}

void transferSystems(RaceId fromRace, RaceId toRace, const std::vector<System>& systems, bool warpPoints,
                     bool bodies, int32_t turn) {
    Database& db = gdb();
    for (const System& given : systems) {
        const System* s = &given;
        const SystemId sys = s->SystemID;
        // What the giver knows is its record's; the map gives only its name and place.
        const auto giver = rows::find<row::RaceSysSurvey>(db, fromRace, sys);
        const row::RaceSysSurvey had = giver ? *giver : row::RaceSysSurvey{};
        auto known = rows::find<row::RaceSysSurvey>(db, toRace, sys);
        if (!known) {
            // The receiver's record: the giver's name, position and probe knowledge of the system.
            row::RaceSysSurvey k;
            k.RaceID = toRace;
            k.SystemID = sys;
            k.Name = s->SystemName;
            k.ControlRaceID = s->ControlRaceID;
            k.Probe = had.Probe;
            k.TurnDiscovered = turn;
            k.Xcor = s->OriginalXcor;
            k.Ycor = s->OriginalYcor;
            rows::insertAll(db, k);  // an empty name stays an empty text
            known = k;
        }
        known->LastSaved = turn;
        auto raise = [](int32_t& stored, int32_t value) { stored = std::max(stored, value); };
        if (warpPoints) {
            raise(known->RoughPoints, had.RoughPoints);
            raise(known->DetailedPoints, had.DetailedPoints);
            raise(known->ClosedWP, had.ClosedWP == 1 ? 1 : 0);
        }
        if (bodies) {
            raise(known->HWPoints, had.HWPoints);
            raise(known->NHWPoints, had.NHWPoints);
            raise(known->AstPoints, had.AstPoints);
            raise(known->CHWPoints, had.CHWPoints);
            raise(known->CNHWPoints, had.CNHWPoints);
            raise(known->CAstPoints, had.CAstPoints);
        }
        using S = row::RaceSysSurvey;
        rows::update(db, *known, &S::LastSaved, &S::RoughPoints, &S::DetailedPoints, &S::ClosedWP, &S::HWPoints,
                     &S::NHWPoints, &S::AstPoints, &S::CHWPoints, &S::CNHWPoints, &S::CAstPoints);

        if (!warpPoints) continue;
        // The giver's records of the system's warp points.
        const std::string mine = "select R.WarpPointID from RaceWPSurvey R join WarpPoint W on W.WarpPointID = "
                                 "R.WarpPointID where R.RaceID = ? and W.SystemID = ?";
        db.execute("insert into RaceWPSurvey (RaceID, WarpPointID) select ?, M.WarpPointID from (" + mine +
                       ") M where not exists (select 1 from RaceWPSurvey X where X.RaceID = ? and "
                       "X.WarpPointID = M.WarpPointID)",
                   {toRace, fromRace, sys, toRace});
        db.execute("update RaceWPSurvey set Charted = 1 where RaceID = ? and Charted = 0 and WarpPointID in (" + mine +
                       " and R.Charted = 1)",
                   {toRace, fromRace, sys});
        // Explored points whose far end the receiver knows: both ends become known and explored.
        const std::string explored =
            "select W.WarpPointID, W.WPLink from RaceWPSurvey R join WarpPoint W on W.WarpPointID = R.WarpPointID "
            "where R.RaceID = ? and W.SystemID = ? and R.Explored = 1 and W.WPLink > 0 "
            "and exists (select 1 from RaceWPSurvey O where O.RaceID = ? and O.WarpPointID = W.WarpPointID and "
            "O.Explored = 0) and exists (select 1 from RaceWPSurvey F where F.RaceID = ? and F.WarpPointID = W.WPLink)";
        const Params ep{fromRace, sys, toRace, toRace};
        Params far{toRace};
        far.insert(far.end(), ep.begin(), ep.end());
        Params near = far;
        db.execute("update RaceWPSurvey set Charted = 1, Explored = 1 where RaceID = ? and WarpPointID in "
                   "(select WPLink from (" + explored + "))",
                   far);
        db.execute("update RaceWPSurvey set Explored = 1 where RaceID = ? and WarpPointID in (select WarpPointID from (" +
                       explored + "))",
                   near);
    }
}

}  // namespace

CommandRefusal TransferPops::check() const { return receiverRefusal(fromRace, toRace); }
void TransferPops::apply() { changed = transferPops(fromRace, toRace, systemIDs); }

NamedRows TransferSystems::rows() const {
    NamedRows r = NamedRows().subject(fromRace).named(toRace).known(systemIDs(systems));
    for (const System& s : systems) r.named(s.ControlRaceID);
    return r;
}

CommandRefusal TransferSystems::check() const { return receiverRefusal(fromRace, toRace); }
void TransferSystems::apply() { transferSystems(fromRace, toRace, systems, warpPoints, bodies, currentGameTurn()); }

}  // namespace vt
