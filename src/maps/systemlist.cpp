#include "maps/systemlist.h"

#include <utility>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/names.h"
#include "core/numbers.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "economy/monthsteps.h"
#include "universe/warpgrid.h"
#include "row/MapLabel.h"
#include "row/RaceSysSurvey.h"
#include "row/rules.h"

namespace vt {

const std::vector<std::string>& mapRecordTables() {
    static const std::vector<std::string> tables = {
        "System",       "Star",      "Planet",    "Moon", "PlanetName", "MoonName", "WarpPoint",
        "RaceSysSurvey", "RaceWPSurvey", "Fleet", "Ship", "ShipClass", "Shipyards", "Depot",
        "SystemItem",   "Race",      "AdminCommand", "Relationship", "SystemNotes"};
    return tables;
}

namespace {

[[noreturn]] void notPresent(const std::string& what) {
    throw VtError(err::InvalidArgument, kProgramSource, "Invalid procedure call or argument: no system " + what);
}

int32_t toLongChecked(double v) {
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        throw VtError(err::Overflow, kProgramSource, "Overflow");
    return static_cast<int32_t>(v);
}

std::string keyOf(int32_t id) { return std::to_string(id); }
std::string keyOf(SystemId id) { return keyOf(id.value()); }

template <class R>
std::vector<R> readRows(const std::string& sql, const Params& params) {
    return rows::query<R>(dbVeltrane(), sql, params);
}

// Restricts a query to the race's known systems, or to one system.
struct Scope {
    RaceId race;
    std::optional<SystemId> only;
    // "<column> in (the race's systems)" or "<column> = ?", with its values appended to `p`.
    std::string systems(const std::string& column, Params& p) const {
        if (only) {
            p.emplace_back(*only);
            return column + " = ?";
        }
        p.emplace_back(race);
        return column + " in (select SystemID from RaceSysSurvey where RaceID = ?)";
    }
    // " and <column> = ?" for one system; nothing otherwise.
    std::string andOnly(const std::string& column, Params& p) const {
        if (!only) return {};
        p.emplace_back(*only);
        return " and " + column + " = ?";
    }
};

}  // namespace

// The figures worked out for one system from the rows of other tables.
struct SystemList::Figures {
    int32_t WPs = 0, UnexWP = 0;
    int32_t Fleet = 0, MaxImp = 9;
    double FleetMaint = 0;
    std::array<int32_t, 9> kinds{};  // by ShowFleet 1..8
    int32_t Shipyard = 0;
    int32_t NoPlanets = 1;
    int32_t PrimaryHab = 0, CompHab = 0, UncolonisedT = 0, UncolonisedST = 0, UnColonisedTComp = 0,
            UnColonisedSTComp = 0, OccHab = 0, Pop400 = 0;
    int32_t astPrimary = 0, astCompanion = 0;          // uncolonised asteroids
    struct O2Bodies {
        bool companion = false;  // at the companion star
        int32_t content = 0;     // mineral content
        int32_t bodies = 0;
    };
    std::vector<O2Bodies> o2;
    int32_t DSBCom = 0, DSBXR = 0, DSBXr2 = 0;
    int32_t Depots = 0;
};

namespace {

using FigureMap = std::unordered_map<int32_t, SystemList::Figures>;

// A system's record from its survey row joined with its System row.
struct SystemRow {
    SystemId SystemID;
    std::string Name;
    bool NameMissing{};
    RaceId ControlRaceID, ForeignFleetRaceID, OldControlID;
    int32_t Xcor{}, Ycor{}, SectorID{}, RoughPoints{}, DetailedPoints{}, HWPoints{}, NHWPoints{},
        AstPoints{}, CHWPoints{}, CNHWPoints{}, CAstPoints{}, ICNStatus{}, ClosedWP{}, SensorNet{},
        BH{}, NotEntered{};
    double ProductionIncome{}, OccupationIncome{}, SupplyStatus{}, SupplyUsed{};
    int32_t SupplyAllowed{}, SystemNumber{}, SystemTypeID{}, TPlanets{}, STPlanets{}, AsteroidBelts{};
    VT_COLUMNS(SystemRow, SystemID, Name, NameMissing, Xcor, Ycor, ControlRaceID, SectorID, RoughPoints, DetailedPoints,
               HWPoints, NHWPoints, AstPoints, CHWPoints, CNHWPoints, CAstPoints, ICNStatus, ForeignFleetRaceID, ClosedWP,
               SensorNet, OldControlID, BH, NotEntered, ProductionIncome, OccupationIncome, SupplyStatus, SupplyUsed,
               SupplyAllowed, SystemNumber, SystemTypeID, TPlanets, STPlanets, AsteroidBelts)
};

System systemOf(const SystemRow& r) {
    System s;
    s.SystemID = r.SystemID;
    s.SystemName = r.Name;
    s.Xcor = r.Xcor;
    s.Ycor = r.Ycor;
    s.ControlRaceID = r.ControlRaceID;
    s.SectorID = AdminCommandId(r.SectorID);
    s.RoughPoints = r.RoughPoints;
    s.DetailedPoints = r.DetailedPoints;
    s.HWPoints = r.HWPoints;
    s.NHWPoints = r.NHWPoints;
    s.AstPoints = r.AstPoints;
    s.CHWPoints = r.CHWPoints;
    s.CNHWPoints = r.CNHWPoints;
    s.CAstPoints = r.CAstPoints;
    s.ICNStatus = r.ICNStatus;
    s.ForeignFleetRaceID = r.ForeignFleetRaceID;
    s.ClosedWP = r.ClosedWP;
    s.SensorNet = r.SensorNet;
    s.OldControlID = r.OldControlID;
    s.BH = r.BH;
    s.Probe = r.NotEntered;
    s.Production = r.ProductionIncome;
    s.OccupationIncome = r.OccupationIncome;
    s.SupplyStatus = r.SupplyStatus;
    s.SupplyUsed = r.SupplyUsed;
    s.SupplyAllowed = r.SupplyAllowed;
    s.SystemNumber = r.SystemNumber;
    s.SystemTypeID = SystemTypeId(r.SystemTypeID);
    s.TPlanets = r.TPlanets;
    s.STPlanets = r.STPlanets;
    s.AsteroidBelts = r.AsteroidBelts;
    return s;
}

const char* kSystemColumns =
    "select R.SystemID, R.Name, R.Name is null as NameMissing, R.Xcor, R.Ycor, R.ControlRaceID, R.SectorID, "
    "R.RoughPoints, R.DetailedPoints, R.HWPoints, R.NHWPoints, R.AstPoints, R.CHWPoints, R.CNHWPoints, R.CAstPoints, "
    "R.ICNStatus, R.ForeignFleetRaceID, R.ClosedWP, R.SensorNet, R.OldControlID, R.BH, R.NotEntered, R.ProductionIncome, "
    "R.OccupationIncome, R.SupplyStatus, R.SupplyUsed, R.SupplyAllowed, S.SystemNumber, S.SystemTypeID, "
    "S.TPlanets, S.STPlanets, S.AsteroidBelts "
    "from RaceSysSurvey R join System S on S.SystemID = R.SystemID where R.RaceID = ?";

struct WarpCount {
    int32_t SystemID{}, N{}, Unex{};
    VT_COLUMNS(WarpCount, SystemID, N, Unex)
};

void addWarpCounts(FigureMap& f, const Scope& sc) {
    Params p{sc.race};
    std::string sql =
        "select W.SystemID, count(*) as N, sum(case when RW.Explored = 0 then 1 else 0 end) as Unex "
        "from WarpPoint W join RaceWPSurvey RW on RW.WarpPointID = W.WarpPointID "
        "where RW.RaceID = ? and RW.Charted = 1" + sc.andOnly("W.SystemID", p) + " group by W.SystemID";
    for (const WarpCount& w : readRows<WarpCount>(sql, p)) {
        auto& x = f[w.SystemID];
        x.WPs = w.N;
        x.UnexWP = w.Unex;
    }
}

struct FleetShown {
    int32_t SystemID{}, Importance{}, ShowFleet{};
    ReadinessId ReadinessID;
    double ClassMaint{};
    VT_COLUMNS(FleetShown, SystemID, Importance, ShowFleet, ReadinessID, ClassMaint)
};

// Own fleets shown on the map, each with its maintenance as the fleet window shows it (the one
// rule, to one place, not whole MCr), so the map's figure is the sum of the fleet windows'.
void addFleets(FigureMap& f, const Scope& sc) {
    Params p{sc.race};
    std::string sql =
        "select F.SystemID, F.Importance, F.ShowFleet, F.ReadinessID, " +
        economy::fleetShipMaintenanceSql("F.FleetID") + " as ClassMaint "
        "from Fleet F where F.RaceID = ? and F.ShowFleet > 0" + sc.andOnly("F.SystemID", p);
    for (const FleetShown& fl : readRows<FleetShown>(sql, p)) {
        auto& x = f[fl.SystemID];
        x.Fleet = 1;
        x.FleetMaint += economy::shownFleetMaintenance(fl.ClassMaint, fl.ReadinessID.value());
        x.MaxImp = std::min(x.MaxImp, fl.Importance);
        if (fl.ShowFleet >= 1 && fl.ShowFleet <= 8) x.kinds[static_cast<std::size_t>(fl.ShowFleet)] = 1;
    }
}

struct SystemOnly {
    int32_t SystemID{};
    VT_COLUMNS(SystemOnly, SystemID)
};

void addShipyards(FigureMap& f, const Scope& sc) {
    Params p{sc.race};
    std::string sql = "select distinct F.SystemID from Fleet F join Shipyards Y on Y.ComplexFleetID = F.FleetID "
                      "where F.RaceID = ?" + sc.andOnly("F.SystemID", p);
    for (const SystemOnly& y : readRows<SystemOnly>(sql, p)) f[y.SystemID].Shipyard = 1;
}

struct StarOfSystem {
    int32_t SystemID{};
    StarTypeId StarTypeID;
    VT_COLUMNS(StarOfSystem, SystemID, StarTypeID)
};

void addPlanetsPossible(FigureMap& f, const Scope& sc) {
    Params p;
    std::string sql = "select distinct St.SystemID, St.StarTypeID from Star St where " + sc.systems("St.SystemID", p);
    const auto types = rules<row::StarType>();
    for (const StarOfSystem& st : readRows<StarOfSystem>(sql, p))
        if (const row::StarType* t = types->find(st.StarTypeID); t && t->PlanetsPossible == 1) f[st.SystemID].NoPlanets = 0;
}

// A body type as the database compares it (COLLATE NOCASE): ASCII letters without case.
bool isType(const std::string& type, std::string_view code) {
    if (type.size() != code.size()) return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(type[i]) != lower(code[i])) return false;
    }
    return true;
}

struct PlanetOfSystem {
    int32_t SystemID{};
    double CompanionDist{};
    int64_t PlanetID{};
    std::string Type;
    RaceId RaceID, RaceID2;
    double Population{}, Population2{};
    RaceId OccupyingRaceID, OccupyingRaceID2;
    int32_t MinContentID{};
    VT_COLUMNS(PlanetOfSystem, SystemID, CompanionDist, PlanetID, Type, RaceID, RaceID2, Population, Population2, OccupyingRaceID,
               OccupyingRaceID2, MinContentID)
};

struct UnpeopledMoon {
    int64_t PlanetID{};
    std::string Type;
    int32_t MinContentID{};
    VT_COLUMNS(UnpeopledMoon, PlanetID, Type, MinContentID)
};

void addWorld(SystemList::Figures& x, const PlanetOfSystem& w, RaceId race) {
    const bool primary = w.CompanionDist == 0;
    const double pop = w.Population, pop2 = w.Population2;
    (primary ? x.PrimaryHab : x.CompHab) = 1;
    if (pop == 0 && pop2 == 0) {
        if (isType(w.Type, "T")) ++(primary ? x.UncolonisedT : x.UnColonisedTComp);
        else ++(primary ? x.UncolonisedST : x.UnColonisedSTComp);
    }
    if (pop > 0 && w.OccupyingRaceID == race && pop2 == 0) x.OccHab = 1;
    if (pop2 > 0 && w.OccupyingRaceID2 == race && pop == 0) x.OccHab = 1;
    if ((w.RaceID == race && pop > 400) || (w.RaceID2 == race && pop2 > 400)) x.Pop400 = 1;
}

void addO2Body(SystemList::Figures& x, bool companion, int32_t content) {
    for (auto& b : x.o2)
        if (b.companion == companion && b.content == content) {
            ++b.bodies;
            return;
        }
    x.o2.push_back({companion, content, 1});
}

// The worlds (T and ST planets) and, with `moons`, the uncolonised asteroids and (with `o2`) the
// uncolonised O2 bodies, from one read of the systems' planets and one of their unpeopled moons:
// a large map has hundreds of thousands of bodies, and a read a kind walked the same moons again.
void addBodies(FigureMap& f, const Scope& sc, bool o2, bool moons) {
    struct Place {
        int32_t system;
        double companionDist;
        bool asteroids;
    };
    std::unordered_map<int64_t, Place> planets;
    Params p;
    std::string sql =
        "select St.SystemID, St.CompanionDist, P.PlanetID, coalesce(P.Type, '') as Type, P.RaceID, P.RaceID2, P.Population, "
        "P.Population2, P.OccupyingRaceID, P.OccupyingRaceID2, P.MinContentID from Planet P join Star St on St.StarID = P.StarID "
        "where " + sc.systems("St.SystemID", p);
    for (const PlanetOfSystem& w : readRows<PlanetOfSystem>(sql, p)) {
        const bool asteroids = isType(w.Type, "Ast");
        planets.emplace(w.PlanetID, Place{w.SystemID, w.CompanionDist, asteroids});
        if (isType(w.Type, "T") || isType(w.Type, "ST")) addWorld(f[w.SystemID], w, sc.race);
        else if (o2 && isType(w.Type, "O2") && w.Population == 0) addO2Body(f[w.SystemID], w.CompanionDist > 0, w.MinContentID);
    }
    if (!moons) return;
    // Without the O2 bodies only the asteroids' moons are wanted.
    Params m;
    sql = "select M.PlanetID, coalesce(M.Type, '') as Type, M.MinContentID from Moon M join Planet P on P.PlanetID = M.PlanetID "
          "join Star St on St.StarID = P.StarID where M.Population = 0" + std::string(o2 ? "" : " and P.Type = 'Ast'") + " and " +
          sc.systems("St.SystemID", m);
    for (const UnpeopledMoon& moon : readRows<UnpeopledMoon>(sql, m)) {
        const auto at = planets.find(moon.PlanetID);
        if (at == planets.end()) continue;  // a planet added since its system's planets were read
        const Place& place = at->second;
        auto& x = f[place.system];
        if (place.asteroids) ++(place.companionDist == 0 ? x.astPrimary : x.astCompanion);
        if (o2 && isType(moon.Type, "O2")) addO2Body(x, place.companionDist > 0, moon.MinContentID);
    }
}

struct ItemStock {
    int32_t SystemID{};
    ExpendId ExpendID;
    int32_t NumExpend{};
    VT_COLUMNS(ItemStock, SystemID, ExpendID, NumExpend)
};

void addItems(FigureMap& f, const Scope& sc) {
    Params p{sc.race, expendId(ExpendKind::DSBCom), expendId(ExpendKind::DSBXr), expendId(ExpendKind::DSBXr2)};
    std::string sql = "select SystemID, ExpendID, NumExpend from SystemItem where RaceID = ? and ExpendID in (?, ?, ?)" +
                      sc.andOnly("SystemID", p) + " order by SystemItemID";
    for (const ItemStock& it : readRows<ItemStock>(sql, p)) {
        auto& x = f[it.SystemID];
        if (it.ExpendID == ExpendKind::DSBCom) x.DSBCom = it.NumExpend;
        else if (it.ExpendID == ExpendKind::DSBXr) x.DSBXR = it.NumExpend;
        else if (it.ExpendID == ExpendKind::DSBXr2) x.DSBXr2 = it.NumExpend;
    }
}

struct DepotCount {
    int32_t SystemID{}, N{};
    VT_COLUMNS(DepotCount, SystemID, N)
};

void addDepots(FigureMap& f, const Scope& sc) {
    Params p{sc.race};
    std::string sql = "select SystemID, count(*) as N from Depot where RaceID = ?" + sc.andOnly("SystemID", p) +
                      " group by SystemID";
    for (const DepotCount& d : readRows<DepotCount>(sql, p)) f[d.SystemID].Depots = d.N;
}

struct ChartedWarpPoint {
    WarpPointId WarpPointID;
    SystemId SystemID;
    int32_t Charted{}, Explored{}, Hide{}, WarpPointType{};
    double Distance{}, Radian{};
    int32_t WPLink{};
    VT_COLUMNS(ChartedWarpPoint, WarpPointID, SystemID, Charted, Explored, Hide, WarpPointType, Distance, Radian, WPLink)
};

struct StoredLabel {
    std::string Caption;
    int64_t Colour{};
    int32_t Xpos{}, Ypos{};
    double FontSize{};
    std::string FontName;
    bool FontBold{}, FontItalic{}, FontUnderline{};
    VT_COLUMNS(StoredLabel, Caption, Colour, Xpos, Ypos, FontSize, FontName, FontBold, FontItalic, FontUnderline)
};

// The systems of `sql` read each on its own, so one that cannot be read is left off alone.
std::vector<SystemRow> readSystemsOneByOne(const std::string& sql, const Params& params,
                                           const std::function<void(const std::string&)>& problem) {
    std::string ids = "select R.SystemID" + sql.substr(sql.find(" from RaceSysSurvey "));
    std::vector<SystemRow> out;
    for (const SystemOnly& one : readRows<SystemOnly>(ids, params)) {
        Params p = params;
        p.emplace_back(one.SystemID);
        try {
            for (SystemRow& r : readRows<SystemRow>(sql + " and R.SystemID = ?", p)) out.push_back(std::move(r));
        } catch (const VtError& e) {
            problem("System " + std::to_string(one.SystemID) + " cannot be read (" + e.description() +
                    "); it is left off the map");
        }
    }
    return out;
}

void applyFleetFigures(System& s, const SystemList::Figures& x) {
    s.Fleet = x.Fleet;
    s.MaxImp = x.MaxImp;
    s.FleetMaint = x.FleetMaint;
    s.CombatFleet = x.kinds[1];
    s.PatrolFleet = x.kinds[2];
    s.SurveyFleet = x.kinds[3];
    s.DefenceFleet = x.kinds[4];
    s.ConstructionFleet = x.kinds[5];
    s.ShipyardFleet = x.kinds[6];
    s.SupportFleet = x.kinds[7];
    s.OtherFleet = x.kinds[8];
}

// The O2 summary: uncolonised O2 bodies by mineral content where the non-habitable survey of
// their star is complete, the rest as unsurveyed.
std::string o2Status(const System& s, const SystemList::Figures& x) {
    // VR, R, N, P, VP, U
    std::array<int32_t, 6> n{};
    for (const auto& b : x.o2) {
        const bool surveyed = b.companion ? s.CNHWPoints == 50 : s.NHWPoints == 50;
        if (!surveyed) n[5] += b.bodies;
        else if (b.content >= 1 && b.content <= 5) n[static_cast<std::size_t>(5 - b.content)] += b.bodies;
    }
    static const char* marks[] = {"VR", "R", "N", "P", "VP", "U"};
    std::string text;
    for (std::size_t i = 0; i < n.size(); ++i)
        if (n[i] > 0) text += std::string(marks[i]) + std::to_string(n[i]) + " ";
    return text;
}

// What the moons add: the O2 status (with the O2 planets) and the uncolonised asteroids.
void applyMoonFigures(System& s, const SystemList::Figures& x, bool loadO2) {
    s.O2Status = loadO2 ? o2Status(s, x) : std::string();
    s.UnColAstPrim = 0;
    s.UnColAstComp = 0;
    if (s.AsteroidBelts > 0) {
        if (x.astPrimary > 0) (s.AstPoints == 50 ? s.UnColAstPrim : s.UnColAstComp) += 5 * x.astPrimary;
        if (x.astCompanion > 0) (s.CAstPoints == 50 ? s.UnColAstPrim : s.UnColAstComp) += 5 * x.astCompanion;
    }
}

void applyFigures(System& s, const SystemList::Figures& x, bool loadO2, bool moons) {
    s.WPs = x.WPs;
    s.UnexWP = x.UnexWP;
    applyFleetFigures(s, x);
    s.Shipyard = x.Shipyard;
    s.NoPlanets = x.NoPlanets;
    s.PrimaryHab = x.PrimaryHab;
    s.CompHab = x.CompHab;
    s.UncolonisedT = x.UncolonisedT;
    s.UncolonisedST = x.UncolonisedST;
    s.UnColonisedTComp = x.UnColonisedTComp;
    s.UnColonisedSTComp = x.UnColonisedSTComp;
    s.OccHab = x.OccHab;
    s.Pop400 = x.Pop400;
    if (moons) applyMoonFigures(s, x, loadO2);
    s.DSBCom = x.DSBCom;
    s.DSBXR = x.DSBXR;
    s.DSBXr2 = x.DSBXr2;
    s.SupplyDepot = x.Depots;
    s.Population = 0;
    s.Selected = false;
}

}  // namespace

// ---------------------------------------------------------------- view

int32_t MapView::PivotX() const { return static_cast<int32_t>(roundHalfEven(nMapWidth / 2.0)); }
int32_t MapView::PivotY() const { return static_cast<int32_t>(roundHalfEven(nMapHeight / 2.0)); }

namespace {
int32_t transform(int32_t map, int32_t pivot, int32_t offset, float zoom) {
    if (zoom == 1.0f) return toLongChecked(static_cast<double>(map) + offset);
    const double z = zoom;
    return toLongChecked(roundHalfEven(z * (static_cast<double>(map) - pivot) + pivot + z * offset));
}
}  // namespace

int32_t MapView::screenX(int32_t mapX) const { return transform(mapX, PivotX(), MapXOffset, nMapZoom); }
int32_t MapView::screenY(int32_t mapY) const { return transform(mapY, PivotY(), MapYOffset, nMapZoom); }

// ---------------------------------------------------------------- collection

SystemList::SystemList(RaceId viewingRaceID, bool loadO2, MapHooks hooks)
    : race_(viewingRaceID), loadO2_(loadO2), hooks_(std::move(hooks)) {
    LoadSystemData();
}

System& SystemList::Add(System record, const std::string& sKey) {
    const SystemId id = record.SystemID;
    if (sKey != keyOf(id)) notPresent("key " + sKey + " for system " + keyOf(id));
    if (byID_.count(id.value()))
        throw VtError(457, kProgramSource, "This key is already associated with an element of this collection");
    record.OriginalXcor = record.Xcor;
    record.OriginalYcor = record.Ycor;
    items_.push_back(std::make_unique<System>(std::move(record)));
    byID_[id.value()] = items_.back().get();
    return *items_.back();
}

System* SystemList::find(SystemId systemID) {
    auto it = byID_.find(systemID.value());
    return it == byID_.end() ? nullptr : it->second;
}

System& SystemList::Item(const std::string& key) {
    double id = 0;
    if (!parseNumber(key, id) || keyOf(static_cast<int32_t>(id)) != key) notPresent("with the key " + key);
    System* s = find(SystemId(static_cast<int32_t>(id)));
    if (!s) notPresent("with the key " + key);
    return *s;
}

System& SystemList::Item(int32_t position) {
    if (position < 1 || position > Count()) notPresent("at position " + std::to_string(position));
    return *items_[static_cast<std::size_t>(position - 1)];
}

void SystemList::Remove(const std::string& key) {
    System& s = Item(key);
    const SystemId id = s.SystemID;
    if (id == view_.nMapSystemID) view_.nMapSystemID = SystemId();
    items_.erase(std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &s; }));
    byID_.erase(id.value());
    if (!view_.nMapSystemID && !items_.empty()) view_.nMapSystemID = items_.front()->SystemID;
}

void SystemList::redraw() {
    if (hooks_.redraw) hooks_.redraw();
}

void SystemList::problem(const std::string& text) {
    if (std::find(problems_.begin(), problems_.end(), text) == problems_.end()) problems_.push_back(text);
}

void SystemList::reportProblems(const char* title) {
    if (problems_.empty()) return;
    std::string text;
    for (const auto& p : problems_) text += (text.empty() ? "" : "\n") + p;
    problems_.clear();
    say(text, title);
}

void SystemList::say(const std::string& text, const std::string& title) {
    if (hooks_.tell)
        hooks_.tell(text, title);
    else
        notices_.push_back({text, title});
}

std::vector<SystemList::Notice> SystemList::takeNotices() { return std::exchange(notices_, {}); }

std::string SystemList::maxProductionCaption() const {
    return "(Full Production Indicator = " + FixedText(view_.nMaxProduction * 2, 1) + ")";
}

// ---------------------------------------------------------------- loading

std::vector<System> SystemList::loadSystems(std::optional<SystemId> only) {
    const Scope sc{race_, only};
    // The moons wait until something shows them; a system added after them gets its own.
    const bool moons = moonsRead_;
    FigureMap figs;
    // The whole map counts its warp points from the charted ones it reads for its lines.
    if (only) addWarpCounts(figs, sc);
    addFleets(figs, sc);
    addShipyards(figs, sc);
    addPlanetsPossible(figs, sc);
    addBodies(figs, sc, loadO2_, moons);
    addItems(figs, sc);
    addDepots(figs, sc);

    Params p{race_};
    const std::string sql = std::string(kSystemColumns) + sc.andOnly("R.SystemID", p);
    std::vector<SystemRow> found;
    try {
        found = readRows<SystemRow>(sql, p);
    } catch (const VtError&) {
        found = readSystemsOneByOne(sql, p, [this](const std::string& text) { problem(text); });
    }
    std::vector<System> out;
    const Figures none;
    for (const SystemRow& r : found) {
        if (r.NameMissing) {
            problem("System " + keyOf(r.SystemID) + " cannot be read (Invalid use of Null); it is left off the map");
            continue;
        }
        System s = systemOf(r);
        auto it = figs.find(s.SystemID.value());
        applyFigures(s, it == figs.end() ? none : it->second, loadO2_, moons);
        out.push_back(std::move(s));
    }
    return out;
}

void SystemList::LoadSystemData() {
    view_.nMaxProduction = 0;
    trap("LoadSystemData", [&] {
        if (race_) {
            for (System& s : loadSystems(std::nullopt)) {
                view_.nMaxProduction = std::max(view_.nMaxProduction, s.Production);
                const std::string key = keyOf(s.SystemID);
                Add(std::move(s), key);
            }
        }
        view_.nMaxProduction /= 2;
        if (hooks_.maxProductionCaption) hooks_.maxProductionCaption(maxProductionCaption());
        const bool charted = readWarpPoints();
        if (!race_) return;
        FigureMap figs;
        if (charted) {
            for (const SystemListWarpPoint& w : warpPoints_) {
                auto& x = figs[w.SystemID.value()];
                ++x.WPs;
                if (w.Explored == 0) ++x.UnexWP;
            }
        } else {
            addWarpCounts(figs, Scope{race_, std::nullopt});
        }
        for (auto& s : items_) {
            const auto it = figs.find(s->SystemID.value());
            s->WPs = it == figs.end() ? 0 : it->second.WPs;
            s->UnexWP = it == figs.end() ? 0 : it->second.UnexWP;
        }
    });
    reportProblems("Error in LoadSystemData");
}

void SystemList::readMoons() {
    if (moonsRead_) return;
    moonsRead_ = true;
    if (!race_) return;
    trap("LoadSystemData", [&] {
        FigureMap figs;
        addBodies(figs, Scope{race_, std::nullopt}, loadO2_, true);
        const Figures none;
        for (auto& s : items_) {
            const auto it = figs.find(s->SystemID.value());
            applyMoonFigures(*s, it == figs.end() ? none : it->second, loadO2_);
        }
    });
    reportProblems("Error in LoadSystemData");
}

void SystemList::AddExtraSystem(SystemId nSystemID) {
    trap("AddExtraSystem", [&] {
        if (find(nSystemID)) {
            SetIndividualSystemPosition(keyOf(nSystemID));
            return;
        }
        std::vector<System> found = loadSystems(nSystemID);
        if (found.empty()) {
            problem("System " + keyOf(nSystemID) + " is not known to the race; it is not added to the map");
            return;
        }
        System& s = Add(std::move(found.front()), keyOf(nSystemID));
        if (s.Production > view_.nMaxProduction * 2) {
            view_.nMaxProduction = s.Production / 2;
            if (hooks_.maxProductionCaption) hooks_.maxProductionCaption(maxProductionCaption());
        }
        SetIndividualSystemPosition(keyOf(nSystemID));
    });
    reportProblems("Error in AddExtraSystem");
}

void SystemList::RefreshSBSurveyData(SystemId SystemID) {
    trap("RefreshSBSurveyData", [&] {
        System* s = find(SystemID);
        if (!s) return;
        const auto survey = rows::find<row::RaceSysSurvey>(dbVeltrane(), race_, SystemID);
        if (!survey) return;
        s->RoughPoints = survey->RoughPoints;
        s->DetailedPoints = survey->DetailedPoints;
        s->HWPoints = survey->HWPoints;
        s->NHWPoints = survey->NHWPoints;
        s->AstPoints = survey->AstPoints;
        s->CHWPoints = survey->CHWPoints;
        s->CNHWPoints = survey->CNHWPoints;
        s->CAstPoints = survey->CAstPoints;
        FigureMap figs;
        addWarpCounts(figs, Scope{race_, SystemID});
        s->WPs = figs[SystemID.value()].WPs;
        s->UnexWP = figs[SystemID.value()].UnexWP;
    });
}

void SystemList::UpdateFleetPositions() {
    trap("UpdateFleetPositions", [&] {
        FigureMap figs;
        addFleets(figs, Scope{race_, std::nullopt});
        const Figures none;
        for (auto& s : items_) {
            auto it = figs.find(s->SystemID.value());
            applyFleetFigures(*s, it == figs.end() ? none : it->second);
        }
    });
    redraw();
}

void SystemList::UpdateSystemName(SystemId SystemID, const std::string& Name) {
    if (System* s = find(SystemID)) s->SystemName = Name;
    redraw();
}

void SystemList::GetWarpPointData() { readWarpPoints(); }

bool SystemList::readWarpPoints() {
    warpPoints_.clear();
    bool read = false;
    trap("GetWarpPointData", [&] {
        const auto found = readRows<ChartedWarpPoint>(
            "select RW.WarpPointID, W.SystemID, RW.Charted, RW.Explored, RW.Hide, W.WarpPointType, W.Distance, "
            "W.Radian, W.WPLink from RaceWPSurvey RW join WarpPoint W on W.WarpPointID = RW.WarpPointID "
            "where RW.RaceID = ? and RW.Charted = 1 order by W.Distance",
            {race_});
        read = true;
        std::vector<int32_t> links;
        std::unordered_map<int32_t, std::size_t> byWP;
        for (const ChartedWarpPoint& c : found) {
            SystemListWarpPoint w;
            w.WarpPointID = c.WarpPointID;
            w.SystemID = c.SystemID;
            w.SystemKey = keyOf(w.SystemID);
            w.Charted = c.Charted;
            w.Explored = c.Explored;
            w.Hide = c.Hide;
            w.WarpPointType = c.WarpPointType;
            w.Capacity = w.LineCapacity = warpTypeCapacity(c.WarpPointType);
            w.Distance = c.Distance;
            w.Radian = c.Radian;
            byWP.emplace(w.WarpPointID.value(), warpPoints_.size());
            links.push_back(c.WPLink);
            warpPoints_.push_back(std::move(w));
        }
        int32_t missing = 0;
        for (std::size_t i = 0; i < warpPoints_.size(); ++i) {
            auto& w = warpPoints_[i];
            if (w.Explored != 1) continue;
            auto it = byWP.find(links[i]);
            if (it == byWP.end()) {
                ++missing;
                continue;
            }
            const auto& other = warpPoints_[it->second];
            w.ExitSystemID = other.SystemID;
            w.ExitWarpPointID = other.WarpPointID;
            w.ExitSystemKey = keyOf(other.SystemID);
            w.ExitWarpPointType = other.WarpPointType;
            w.LineCapacity = linkCapacity(w.WarpPointType, other.WarpPointType);
        }
        if (missing > 0)
            problem("ERROR: WP Link not found in GetWarpPointData (" + std::to_string(missing) +
                    " explored warp points lead to a warp point the race has not charted)");
    });
    return read;
}

void SystemList::LoadLabels() {
    labels_.assign(1, MapLabel{});
    trap("LoadLabels", [&] {
        // A label without a font name shows in Arial; an empty name stays empty.
        for (const StoredLabel& r : readRows<StoredLabel>(
                 "select Caption, Colour, Xpos, Ypos, FontSize, coalesce(FontName, 'Arial') as FontName, FontBold, "
                 "FontItalic, FontUnderline from MapLabel where RaceID = ? order by rowid limit 1000",
                 {race_})) {
            MapLabel l;
            l.Caption = r.Caption;
            l.Colour = static_cast<uint32_t>(r.Colour);
            l.Xpos = r.Xpos;
            l.Ypos = r.Ypos;
            l.FontSize = static_cast<float>(r.FontSize);
            l.FontName = r.FontName;
            l.FontBold = r.FontBold;
            l.FontItalic = r.FontItalic;
            l.FontUnderline = r.FontUnderline;
            labels_.push_back(std::move(l));
        }
    });
}

}  // namespace vt
