#include "core/currentgame.h"
#include "core/declared.h"

#include <climits>
#include <cmath>
#include <optional>

#include "core/access.h"
#include "core/db/database.h"
#include "core/shorthand.h"

namespace vt {

namespace {

using O = RowKind::Owner;

const RowKind kRace{"Race", "Race", "RaceID", "race", O::RaceItself};
const RowKind kGame{"Game", "Game", "GameID", "game", O::Game};
const RowKind kSystem{"System", "System", "SystemID", "system", O::Galaxy};
const RowKind kStar{"Star", "Star", "StarID", "star", O::Galaxy, "SystemID", &kSystem};
const RowKind kPlanet{"Planet", "Planet", "PlanetID", "planet", O::Galaxy, "StarID", &kStar};
const RowKind kMoon{"Moon", "Moon", "MoonID", "moon", O::Galaxy, "PlanetID", &kPlanet};
const RowKind kWarpPoint{"WarpPoint", "WarpPoint", "WarpPointID", "warp point", O::Galaxy, "SystemID", &kSystem};

const RowKind kFleet{"Fleet", "Fleet", "FleetID", "fleet", O::Race};
const RowKind kShip{"Ship", "Ship", "ShipID", "ship", O::Race};
const RowKind kShipClass{"ShipClass", "ShipClass", "ShipClassID", "class", O::Race};
const RowKind kShipDesign{"ShipDesign", "ShipDesign", "ShipDesignID", "design", O::Race};
const RowKind kMessage{"Message", "Message", "MessageID", "message", O::Race};
const RowKind kShipyard{"Shipyard", "Shipyards", "ShipyardID", "shipyard complex", O::Race};
const RowKind kTask{"Task", "ShipyardTask", "TaskID", "shipyard task", O::Race};
const RowKind kRank{"Rank", "Ranks", "RankID", "rank", O::Race};
const RowKind kCommander{"Commander", "Commander", "CommanderID", "officer", O::Race};
const RowKind kAdminCommand{"AdminCommand", "AdminCommand", "AdminCommandID", "command", O::Race};
const RowKind kItemGroup{"ItemGroup", "ItemGroup", "ItemGroupID", "item group", O::Race};
const RowKind kRaceTech{"RaceTech", "RaceTech", "RaceTechID", "research", O::Race};
const RowKind kGovtPool{"GovtPool", "GovtPool", "GovtPoolID", "pool entry", O::Race};
const RowKind kRaceClassName{"RaceClassName", "RaceClassName", "RaceClassNameID", "class name", O::Race};
const RowKind kSystemItem{"SystemItem", "SystemItem", "SystemItemID", "system item", O::Race};
const RowKind kSystemSurvey{"SystemSurvey", "SystemSurvey", "SystemSurveyID", "survey", O::Race};
const RowKind kConHistory{"ConHistory", "ConHistory", "ConHistoryID", "construction record", O::Race};
const RowKind kCivilization{"Civilization", "Civilization", "CivilizationID", "civilization", O::Race};
const RowKind kCFNTask{"CFNTask", "CFNTasks", "CFNTaskID", "freight task", O::Race};
const RowKind kRaceWPSurvey{"RaceWPSurvey", "RaceWPSurvey", "RaceWPSurvey", "warp point record", O::Race};
const RowKind kDSBPos{"DSBPos", "DSBPosition", "DSBPosID", "base position", O::Race};
const RowKind kDatagroup{"Datagroup", "Datagroups", "DatagroupID", "datagroup", O::Parent, "FleetID", &kFleet};
const RowKind kMapGroup{"MapGroup", "MapGroup", "MapGroupID", "map group", O::Parent, "FleetID", &kFleet};
const RowKind kShipItem{"ShipItem", "ShipItem", "ShipItemID", "ship's item", O::Parent, "ShipID", &kShip};
const RowKind kShipWeapon{"ShipWeapon", "ShipWeapon", "ShipWeaponID", "ship's weapon", O::Parent, "ShipID", &kShip};
const RowKind kShipXO{"ShipXO", "ShipXO", "ShipXOID", "ship's officer", O::Parent, "ShipID", &kShip};
const RowKind kShipSC{"ShipSC", "ShipSC", "ShipSCID", "ship's small craft", O::Parent, "ShipID", &kShip};
const RowKind kClassOrdnance{"ClassOrdnance", "ClassOrdnance", "ClassOrdnanceID", "class's ordnance", O::Parent, "ShipClassID", &kShipClass};
const RowKind kClassSC{"ClassSC", "ClassSC", "ClassSCID", "class's small craft", O::Parent, "ClassID", &kShipClass};
const RowKind kRefitCost{"RefitCost", "RefitCost", "RefitCostID", "refit cost", O::Parent, "OldClassID", &kShipClass};

const RowKind kCrewGrade{"CrewGrade", "CrewGrade", "CrewGradeID", "crew grade", O::Rules};
const RowKind kDesignType{"DesignType", "DesignType", "DesignTypeID", "design type", O::Rules};
const RowKind kExpend{"Expend", "Expendables", "ExpendID", "expendable", O::Rules};
const RowKind kGovType{"GovType", "GovType", "GovTypeID", "government type", O::Rules};
const RowKind kHullType{"HullType", "HullType", "HullTypeID", "hull type", O::Rules};
const RowKind kMinContent{"MinContent", "MinContent", "MinContentID", "mineral content", O::Rules};
const RowKind kOrdnance{"Ordnance", "Ordnance", "OrdnanceID", "ordnance", O::Rules};
const RowKind kPCFType{"PCFType", "PCF", "PCFTypeID", "PCF type", O::Rules};
const RowKind kReadiness{"Readiness", "ReadinessState", "ReadinessID", "readiness", O::Rules};
const RowKind kResearchType{"ResearchType", "TechResearchType", "ResearchTypeID", "research type", O::Rules};
const RowKind kSensorNet{"SensorNet", "SensorNetType", "SensorNetID", "sensor net", O::Rules};
const RowKind kTaskType{"TaskType", "TaskType", "TaskTypeID", "task type", O::Rules};
const RowKind kTechSystem{"TechSystem", "TechSystem", "TechSystemID", "tech system", O::Rules};
const RowKind kWeapon{"Weapon", "Weapons", "WeaponID", "weapon", O::Rules};
const RowKind kCommunicationState{"CommunicationState", "CommunicationState", "CommunicationStateID", "communication state", O::Rules};
const RowKind kPoliticalState{"PoliticalState", "PoliticalState", "PoliticalStateID", "political state", O::Rules};
const RowKind kRacialRelationship{"RacialRelationship", "RacialRelationStates", "RacialRelationshipID", "relationship", O::Rules};
const RowKind kShipNameType{"ShipNameType", "ShipNameType", "ShipNameTypeID", "kind of name", O::Rules};
const RowKind kDesignItemType{"DesignItemType", "DesignItemType", "DesignItemTypeID", "kind of item", O::Rules};
const RowKind kCrewGradeAdvance{"CrewGradeAdvance", "CrewGradeAdvance", "CrewGradeAdvanceID", "grade advance", O::Rules};

int32_t asId(long long v) { return v > 0 && v <= INT32_MAX ? static_cast<int32_t>(v) : 0; }

// The value of one column of the row, or Null without the row.
Variant columnOf(const RowKind& k, const char* column, int32_t id) {
    return shorthand::db().scalar(std::string("SELECT \"") + column + "\" FROM \"" + k.table + "\" WHERE \"" + k.key + "\" = ?",
                                  {Variant(id)});
}
bool there(const RowKind& k, int32_t id) {
    return !shorthand::db()
                .scalar(std::string("SELECT 1 FROM \"") + k.table + "\" WHERE \"" + k.key + "\" = ?", {Variant(id)})
                .isEmpty();
}
// The race's game; nullopt when the race's row is gone.
std::optional<GameId> gameOfRace(RaceId race) {
    if (!race.real()) return GameId();
    const Variant game = shorthand::db().scalar("SELECT GameID FROM Race WHERE RaceID = ?", {Variant(race.value())});
    if (game.isEmpty()) return std::nullopt;
    return GameId(asId(game.toLongOr(0)));
}

bool sameValue(const Variant& stored, const Variant& value) {
    // An empty box stores as Null.
    const bool storedNothing = stored.isNull() || stored.isEmpty();
    if (storedNothing && value.type() == Variant::Type::Text) return value.toText().empty();
    if (stored.isNull() || stored.isEmpty() || value.isNull()) return (stored.isNull() || stored.isEmpty()) == value.isNull();
    if (value.type() == Variant::Type::Bool) return stored.toBool() == value.toBool();
    if (stored.type() == Variant::Type::Text || value.type() == Variant::Type::Text) return stored.toText() == value.toText();
    return std::fabs(stored.toDouble() - value.toDouble()) < 1e-9;
}

}  // namespace

#define VT_DEFINE_ROW_KIND(IdT, k) \
    const RowKind& rowKind(IdT) { return k; }
VT_DEFINE_ROW_KIND(AdminCommandId, kAdminCommand)
VT_DEFINE_ROW_KIND(CFNTaskId, kCFNTask)
VT_DEFINE_ROW_KIND(CivilizationId, kCivilization)
VT_DEFINE_ROW_KIND(ClassOrdnanceId, kClassOrdnance)
VT_DEFINE_ROW_KIND(ClassSCId, kClassSC)
VT_DEFINE_ROW_KIND(CommanderId, kCommander)
VT_DEFINE_ROW_KIND(ConHistoryId, kConHistory)
VT_DEFINE_ROW_KIND(DSBPosId, kDSBPos)
VT_DEFINE_ROW_KIND(DatagroupId, kDatagroup)
VT_DEFINE_ROW_KIND(FleetId, kFleet)
VT_DEFINE_ROW_KIND(GameId, kGame)
VT_DEFINE_ROW_KIND(GovtPoolId, kGovtPool)
VT_DEFINE_ROW_KIND(ItemGroupId, kItemGroup)
VT_DEFINE_ROW_KIND(MapGroupId, kMapGroup)
VT_DEFINE_ROW_KIND(MessageId, kMessage)
VT_DEFINE_ROW_KIND(MoonId, kMoon)
VT_DEFINE_ROW_KIND(PlanetId, kPlanet)
VT_DEFINE_ROW_KIND(RaceClassNameId, kRaceClassName)
VT_DEFINE_ROW_KIND(RaceId, kRace)
VT_DEFINE_ROW_KIND(RaceTechId, kRaceTech)
VT_DEFINE_ROW_KIND(RankId, kRank)
VT_DEFINE_ROW_KIND(RefitCostId, kRefitCost)
VT_DEFINE_ROW_KIND(ShipId, kShip)
VT_DEFINE_ROW_KIND(ShipClassId, kShipClass)
VT_DEFINE_ROW_KIND(ShipDesignId, kShipDesign)
VT_DEFINE_ROW_KIND(ShipItemId, kShipItem)
VT_DEFINE_ROW_KIND(ShipSCId, kShipSC)
VT_DEFINE_ROW_KIND(ShipWeaponId, kShipWeapon)
VT_DEFINE_ROW_KIND(ShipXOId, kShipXO)
VT_DEFINE_ROW_KIND(ShipyardId, kShipyard)
VT_DEFINE_ROW_KIND(StarId, kStar)
VT_DEFINE_ROW_KIND(SystemId, kSystem)
VT_DEFINE_ROW_KIND(SystemItemId, kSystemItem)
VT_DEFINE_ROW_KIND(SystemSurveyId, kSystemSurvey)
VT_DEFINE_ROW_KIND(TaskId, kTask)
VT_DEFINE_ROW_KIND(WarpPointId, kWarpPoint)
VT_DEFINE_ROW_KIND(RaceWPSurveyId, kRaceWPSurvey)
VT_DEFINE_ROW_KIND(CrewGradeId, kCrewGrade)
VT_DEFINE_ROW_KIND(DesignTypeId, kDesignType)
VT_DEFINE_ROW_KIND(ExpendId, kExpend)
VT_DEFINE_ROW_KIND(GovTypeId, kGovType)
VT_DEFINE_ROW_KIND(HullTypeId, kHullType)
VT_DEFINE_ROW_KIND(MinContentId, kMinContent)
VT_DEFINE_ROW_KIND(OrdnanceId, kOrdnance)
VT_DEFINE_ROW_KIND(PCFTypeId, kPCFType)
VT_DEFINE_ROW_KIND(ReadinessId, kReadiness)
VT_DEFINE_ROW_KIND(ResearchTypeId, kResearchType)
VT_DEFINE_ROW_KIND(SensorNetId, kSensorNet)
VT_DEFINE_ROW_KIND(TaskTypeId, kTaskType)
VT_DEFINE_ROW_KIND(TechSystemId, kTechSystem)
VT_DEFINE_ROW_KIND(WeaponId, kWeapon)
VT_DEFINE_ROW_KIND(CommunicationStateId, kCommunicationState)
VT_DEFINE_ROW_KIND(PoliticalStateId, kPoliticalState)
VT_DEFINE_ROW_KIND(RacialRelationshipId, kRacialRelationship)
VT_DEFINE_ROW_KIND(ShipNameTypeId, kShipNameType)
VT_DEFINE_ROW_KIND(DesignItemTypeId, kDesignItemType)
VT_DEFINE_ROW_KIND(CrewGradeAdvanceId, kCrewGradeAdvance)
#undef VT_DEFINE_ROW_KIND

const std::vector<const RowKind*>& rowKinds() {
#define VT_LIST_ROW_KIND(IdT) &rowKind(IdT()),
    static const std::vector<const RowKind*> kinds = {VT_ROW_KINDS(VT_LIST_ROW_KIND)};
#undef VT_LIST_ROW_KIND
    return kinds;
}

const RowKind* rowKindNamed(const std::string& kind) {
    for (const RowKind* k : rowKinds())
        if (kind == k->kind) return k;
    return nullptr;
}

RowOwner ownerOfRow(const RowKind& k, int32_t id) {
    RowOwner o;
    if (id <= 0) return o;
    switch (k.owner) {
        case O::Race: {
            const Variant race = columnOf(k, "RaceID", id);
            if (race.isEmpty()) return o;
            o.race = RaceId(asId(race.toLongOr(0)));
            // A row of a race that is gone is gone with it.
            const std::optional<GameId> game = gameOfRace(o.race);
            o.there = game.has_value();
            o.game = game.value_or(GameId());
            return o;
        }
        case O::Parent: {
            const Variant parent = columnOf(k, k.parentColumn, id);
            if (parent.isEmpty()) return o;
            o = ownerOfRow(*k.parent, asId(parent.toLongOr(0)));
            return o;
        }
        case O::RaceItself: {
            const Variant game = columnOf(k, "GameID", id);
            if (game.isEmpty()) return o;
            o.there = true;
            o.race = RaceId(id);
            o.game = GameId(asId(game.toLongOr(0)));
            return o;
        }
        case O::Galaxy: {
            if (!k.parent) {
                const Variant game = columnOf(k, "GameID", id);
                if (game.isEmpty()) return o;
                o.there = true;
                o.game = GameId(asId(game.toLongOr(0)));
                return o;
            }
            const Variant parent = columnOf(k, k.parentColumn, id);
            if (parent.isEmpty()) return o;
            o = ownerOfRow(*k.parent, asId(parent.toLongOr(0)));
            o.there = true;  // a row below a system that is gone is still the row named
            return o;
        }
        case O::Game:
            o.there = there(k, id);
            o.game = o.there ? GameId(id) : GameId();
            return o;
        case O::Rules:
            o.there = there(k, id);
            return o;
    }
    return o;
}

SystemId systemOfRow(const RowKind& k, int32_t id) {
    if (k.owner != O::Galaxy || id <= 0) return SystemId();
    if (!k.parent) return SystemId(id);
    return systemOfRow(*k.parent, asId(columnOf(k, k.parentColumn, id).toLongOr(0)));
}

DeclaredRace readDeclaredRows(const NamedRows& rows, bool twoRaces) {
    DeclaredRace out;
    const GameId inHand = currentGameId();
    for (const DeclaredRow& r : rows.list()) {
        if (r.id == 0) continue;
        const RowOwner o = ownerOfRow(*r.kind, r.id);
        if (!o.there) {
            out.refusal = goneRefusal(*r.kind);
            out.gone = true;
            return out;
        }
        if (inHand.real() && o.game && o.game != inHand && r.role != Role::AnyGame) {
            out.refusal = otherGameRefusal(*r.kind);
            return out;
        }
        if (r.role != Role::Subject || !o.race) continue;
        bool seen = false;
        for (RaceId x : out.races) seen = seen || x == o.race;
        if (!seen) out.races.push_back(o.race);
    }
    if (out.races.size() > (twoRaces ? 2u : 1u)) {
        out.refusal = kRowsOfTwoRaces;
        return out;
    }
    if (!out.races.empty()) out.race = out.races.front();
    return out;
}

// The same reading as run's, so a command's check and apply see the race run decided on.
RaceId raceOfRows(const NamedRows& rows) {
    const DeclaredRace d = readDeclaredRows(rows, false);
    return d.refusal.empty() ? d.race : RaceId();
}

std::string refuseDeclared(const NamedRows& rows, RaceId race, const RaceAccess& access, const Values& values,
                           const RefereeFields& fields) {
    for (const DeclaredRow& r : rows.list()) {
        if (r.id == 0) continue;
        if (r.role == Role::Own) {
            const RowOwner o = ownerOfRow(*r.kind, r.id);
            if (race && o.race != race) return otherRaceRefusal(*r.kind);
        } else if (r.role == Role::Known && race.real() && !access.spaceMaster()) {
            const SystemId sys = systemOfRow(*r.kind, r.id);
            const bool known = sys && !shorthand::db()
                                           .scalar("SELECT 1 FROM RaceSysSurvey WHERE RaceID = ? AND SystemID = ?",
                                                   {Variant(race.value()), Variant(sys.value())})
                                           .isEmpty();
            if (!known) return unknownPlaceRefusal(*r.kind);
        }
    }
    for (const DeclaredValue& v : values) {
        const NumberField& f = *v.field;
        const bool whole = !f.whole || std::floor(v.value) == v.value;
        if (v.value < f.low && f.belowLow) return f.belowLow;
        if (!std::isfinite(v.value) || v.value < f.low || v.value > f.high || !whole) return rangeMessage(f);
    }
    if (!access.spaceMaster()) {
        for (const RefereeField& f : fields.list()) {
            if (f.id <= 0) continue;
            if (!sameValue(columnOf(*f.kind, f.column, f.id), f.value)) return refereesFieldRefusal(f.label);
        }
    }
    return {};
}

namespace {
std::string capital(const char* what) {
    std::string s = what;
    return "The " + s;
}
}  // namespace

std::string goneRefusal(const RowKind& k) { return capital(k.what) + " is gone"; }
std::string otherGameRefusal(const RowKind& k) { return capital(k.what) + " is of another game"; }
std::string otherRaceRefusal(const RowKind& k) { return capital(k.what) + " is another race's"; }
std::string unknownPlaceRefusal(const RowKind& k) {
    return std::string("The race has no record of that ") + (k.owner == O::Galaxy && k.parent ? k.what : "system");
}
std::string refereesFieldRefusal(const char* label) { return std::string("Only the Space Master may change ") + label; }

}  // namespace vt
