#pragma once
// The kinds of rules rows that code names, by name rather than by number. Each value is listed in
// data/rules/manifest (so the database check insists on the row) and its description in the rules
// data is checked by the tests.
#include <cstdint>

#include "row/ids.h"

namespace vt {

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

// TechSystem.TechSystemID of the instruments a fleet's survey pools are made of.
enum class SurveyTech : int32_t {
    SurveySensor = 24,
    LongRangeSensor = 51,
    SurveyArray = 442,
    SurveyLaboratory = 443,
};

constexpr TechSystemId techId(SurveyTech k) { return TechSystemId(static_cast<int32_t>(k)); }

// GovType.GovTypeID of the governments code names.
enum class GovKind : int32_t {
    MachineConsensus = 28,
};

constexpr bool operator==(GovTypeId id, GovKind k) { return id.value() == static_cast<int32_t>(k); }

}  // namespace vt
