#pragma once
// The rules rows a design is built from: tech systems, design types, hull types and the prices
// of the ship modifications. Each row type has one reader; everything else takes the structs.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/fillers.h"

namespace vt {

class Recordset;

struct TechSystemRow {
    int32_t TechSystemID = 0;
    std::string Name, Code;
    int16_t TechLevel = 0;
    float Cost = 0, Spaces = 0;
    int32_t HTK = 0;
    int32_t NoteID = 0;
    float AdditionalInfo = 0, AdditionalInfo2 = 0;
    int32_t TargetsBonus = 0, AttDefBonus = 0, EMBonus = 0, CSDisplayLevel = 0;
    bool Military = false, OffensiveMilitary = false;
    bool AllowedOnShip = false, AllowedOnBase = false, AllowedOnPDC = false, AllowedOnAF = false;
    bool DorvessTech = false;
    int32_t KZRStatus = 0;
    bool Engine = false, NotCompDesign = false;
};
TechSystemRow readTechSystem(const Recordset& rs);

// Every tech system in design-list order (tech level, then name), with a lookup by identifier.
class TechCatalogue {
public:
    static TechCatalogue load();
    explicit TechCatalogue(std::vector<TechSystemRow> rows = {});
    const std::vector<TechSystemRow>& rows() const { return rows_; }
    const TechSystemRow* find(int32_t techSystemID) const;

private:
    std::vector<TechSystemRow> rows_;
    std::map<int32_t, size_t> index_;
};

struct DesignTypeRow {
    int32_t DesignTypeID = 0;
    std::string DesignTypeDesc;
    int16_t Ship = 0;  // unit category: 0 base, 1 ship, 2 PDC, 3 asteroid fort
    float Maintenance = 0;
    int16_t XOSpaces = 0, XOgSpaces = 0, HBCostFactor = 0;
    float AddOffMilFactor = 0, MaxMilPercent = 0;
    int16_t EngineType = 0;  // which hull speed is shown: 0 none, 1 military, 2 commercial
};
DesignTypeRow readDesignType(const Recordset& rs);
std::vector<DesignTypeRow> designTypes();  // by DesignTypeID
std::optional<DesignTypeRow> designType(int32_t designTypeID);

struct HullTypeRow {
    int32_t HullTypeID = 0;
    std::string HullTypeDesc, HullAbbr;
    int32_t DisplayOrder = 0, DesignTypeID = 0, HullSpaces = 0;
    float HullCost = 0;
    int32_t EngineTypeID = 0;
    float EngPerMP = 0, JEngPerMP = 0, JcEngPerMP = 0;
    int32_t MaxMilSpeed = 0, MaxCommSpeed = 0, MaxJSpeed = 0, MaxJcSpeed = 0;
    int32_t MaxMilEngines = 0, MaxCommEngines = 0, MaxJEngines = 0, MaxEngines = 0;
    int32_t TurnMode = 0, HoldType = 0, QType = 0;
    int32_t EngineRoom = 0, EngineRoomAlt = 0, JEngineRoom = 0, JEngineRoomAlt = 0;
};
HullTypeRow readHullType(const Recordset& rs);
// The hulls of one design type, in display order (the first is the one a type change chooses).
std::vector<HullTypeRow> hullTypesOf(int32_t designTypeID);
std::optional<HullTypeRow> hullType(int32_t hullTypeID);

struct ModifierPrices {
    int16_t XORackCost = 0, XOGRackCost = 0, XOARackCost = 0;
    float ACCost = 0, AMCost = 0, AM2Cost = 0, AM3Cost = 0;
    int16_t IT2Cost = 0, IT3Cost = 0, IT4Cost = 0;
    float IT2Factor = 0;
    int32_t CloakCost = 0;
};
ModifierPrices readModifierPrices(const Recordset& rs);
// The single price row; all prices 0 when the table is empty.
ModifierPrices modifierPrices();

// Tech systems the ship modification boxes stand for.
namespace techid {
constexpr int32_t CargoHold = 3, Stores = 4, Quarters = 7, CompactQuarters = 8, LifeSupport = 10, Bridge = 15;
constexpr int32_t XORacks = 34, Atmospheric = 35, AdvMan = 58, AdvMan2 = 78, AdvMan3 = 390, Cloak = 436;
constexpr int32_t Tuner = 74, Tuner2 = 143, Tuner3 = 388, Tuner4 = 389, ArmouredXO = 478;
constexpr int32_t SurveySensor = 24, SurveyArray = 442;
}  // namespace techid

}  // namespace vt
