#pragma once
// The kinds of rules rows that code names, by name rather than by number. Each value is listed in
// data/rules/manifest (so the database check insists on the row) and its description in the rules
// data is checked by the tests.
#include <cstdint>

#include "row/ids.h"

namespace vt {

// GovType.GovTypeID: the governments whose economies run by rules of their own.
enum class GovKind : int32_t {
    MachineConsensus = 28,
    RUzorBroodMind = 29,
};
constexpr GovTypeId govTypeId(GovKind k) { return GovTypeId(static_cast<int32_t>(k)); }
constexpr bool operator==(GovTypeId id, GovKind k) { return id.value() == static_cast<int32_t>(k); }

// ReadinessState.ReadinessID: the state in which a fleet pays no maintenance.
enum class ReadinessKind : int32_t {
    OutOfSupply = 7,
};
constexpr bool operator==(ReadinessId id, ReadinessKind k) { return id.value() == static_cast<int32_t>(k); }

// HullType.HullTypeID: the hull the fleet figures leave out of the hull spaces.
enum class HullKind : int32_t {
    SpaceStation = 14,
};
constexpr HullTypeId hullTypeId(HullKind k) { return HullTypeId(static_cast<int32_t>(k)); }
constexpr bool operator==(HullTypeId id, HullKind k) { return id.value() == static_cast<int32_t>(k); }

// ExpendType.ExpendTypeID, as Expendables.Type holds it: what carries the craft.
enum class ExpendTypeKind : int32_t {
    SmallCraft = 1,
    Fighter = 2,
    Gunboat = 5,
};
constexpr int32_t expendType(ExpendTypeKind k) { return static_cast<int32_t>(k); }

// TaskType.TaskTypeID: the shipyard tasks the supply rules make or leave out.
enum class TaskKind : int32_t {
    SmallCraft = 9,
    MagazineLoadout = 13,
};
constexpr TaskTypeId taskTypeId(TaskKind k) { return TaskTypeId(static_cast<int32_t>(k)); }

// DesignType.DesignTypeID: what a design is built as.
enum class DesignTypeKind : int32_t {
    Warship = 1,
    Freighter = 2,
    Base = 3,
    SpaceStation = 4,
    Carrier = 5,
    PdcBenignHarsh = 6,
    PdcHostile = 7,
    AsteroidFort = 8,
};
constexpr DesignTypeId designTypeId(DesignTypeKind k) { return DesignTypeId(static_cast<int32_t>(k)); }

// Notes.NoteID: what a tech system is, as TechSystem.NoteID says.
enum class NoteKind : int32_t {
    MilitaryEngine = 1,
    HangarBay = 2,
    CommercialEngine = 3,
    MilitaryEngineHalf = 4,
    CommercialEngineHalf = 5,
    LifeSupport = 6,
    Quarters = 7,
    QuartersAndLifeSupport = 8,
    JumpEngine = 9,
    JumpEngineHalf = 10,
    JcEngineA = 11,
    JcEngineAHalf = 12,
    PassengerAccommodation = 14,
    JcEngineB = 15,
    JcEngineBHalf = 16,
    JcEngineC = 17,
    JcEngineCHalf = 18,
    Magazine = 19,
    TechLevelLimited = 20,
    SurveyInstrument = 21,
    BoatBay = 22,
    HiveResearch = 23,
    SurveyAid = 24,
    Armour = 26,
    CargoItem = 27,
    CargoHold = 28,
    StoresHold = 29,
    JumpEngineGrade1 = 30,
    JumpEngineGrade2 = 31,
    JumpEngineGrade3 = 32,
    ArmourPriced = 33,
    Shields = 34,
    Structural = 35,
    Jammer = 36,
};

constexpr NoteId noteId(NoteKind k) { return NoteId(static_cast<int32_t>(k)); }
constexpr bool operator==(NoteId id, NoteKind k) { return id.value() == static_cast<int32_t>(k); }

// Expendables.ExpendID: the buoys the map stocks, sells and counts.
enum class ExpendKind : int32_t {
    DSBc = 6,
    DSBXr = 7,
    DSBXr2 = 24,
    DSBCom = 29,
};

constexpr ExpendId expendId(ExpendKind k) { return ExpendId(static_cast<int32_t>(k)); }
constexpr bool operator==(ExpendId id, ExpendKind k) { return id.value() == static_cast<int32_t>(k); }

// PoliticalState.PoliticalStateID: a military alliance and every closer relation above it.
enum class PoliticalKind : int32_t {
    MilitaryAlliance = 7,
};

constexpr PoliticalStateId politicalStateId(PoliticalKind k) { return PoliticalStateId(static_cast<int32_t>(k)); }

// TechSystem.TechSystemID of the instruments a fleet's survey pools are made of.
enum class SurveyTech : int32_t {
    SurveySensor = 24,
    LongRangeSensor = 51,
    SurveyArray = 442,
    SurveyLaboratory = 443,
};

constexpr TechSystemId techId(SurveyTech k) { return TechSystemId(static_cast<int32_t>(k)); }

}  // namespace vt
