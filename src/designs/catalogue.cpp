#include "designs/catalogue.h"

#include "core/context.h"
#include "core/db/recordset.h"
#include "core/errors.h"

namespace vt {

namespace {
bool flag(const Variant& v) { return !v.isNull() && v.toLongOr(0) != 0; }
}  // namespace

TechSystemRow readTechSystem(const Recordset& rs) {
    TechSystemRow r;
    r.TechSystemID = rs["TechSystemID"].toLong();
    r.Name = rs["Name"].toTextOr("");
    r.Code = rs["Code"].toTextOr("");
    r.TechLevel = rs["TechLevel"].toInteger();
    r.Cost = rs["Cost"].toSingle();
    r.Spaces = rs["Spaces"].toSingle();
    r.HTK = rs["HTK"].toLong();
    r.NoteID = rs["NoteID"].toLong();
    r.AdditionalInfo = rs["AdditionalInfo"].toSingle();
    r.AdditionalInfo2 = rs["AdditionalInfo2"].toSingle();
    r.TargetsBonus = rs["TargetsBonus"].toLong();
    r.AttDefBonus = rs["AttDefBonus"].toLong();
    r.EMBonus = rs["EMBonus"].toLong();
    r.CSDisplayLevel = rs["CSDisplayLevel"].toLong();
    r.Military = flag(rs["Military"]);
    r.OffensiveMilitary = flag(rs["OffensiveMilitary"]);
    r.AllowedOnShip = flag(rs["AllowedOnShip"]);
    r.AllowedOnBase = flag(rs["AllowedOnBase"]);
    r.AllowedOnPDC = flag(rs["AllowedOnPDC"]);
    r.AllowedOnAF = flag(rs["AllowedOnAF"]);
    r.DorvessTech = flag(rs["DorvessTech"]);
    r.KZRStatus = rs["KZRStatus"].toLong();
    r.Engine = flag(rs["Engine"]);
    r.NotCompDesign = flag(rs["NotCompDesign"]);
    return r;
}

TechCatalogue TechCatalogue::load() {
    return trap("CreateTechSystemRecord", [] {
        std::vector<TechSystemRow> rows;
        auto rs = dbVeltrane().openRecordset("select * from TechSystem order by TechLevel, Name, TechSystemID", {},
                                             RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) rows.push_back(readTechSystem(rs));
        return TechCatalogue(std::move(rows));
    });
}

TechCatalogue::TechCatalogue(std::vector<TechSystemRow> rows) : rows_(std::move(rows)) {
    for (size_t i = 0; i < rows_.size(); ++i) index_.emplace(rows_[i].TechSystemID, i);
}

const TechSystemRow* TechCatalogue::find(int32_t id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &rows_[it->second];
}

DesignTypeRow readDesignType(const Recordset& rs) {
    DesignTypeRow r;
    r.DesignTypeID = rs["DesignTypeID"].toLong();
    r.DesignTypeDesc = rs["DesignTypeDesc"].toTextOr("");
    r.Ship = rs["Ship"].toInteger();
    r.Maintenance = rs["Maintenance"].toSingle();
    r.XOSpaces = rs["XOSpaces"].toInteger();
    r.XOgSpaces = rs["XOgSpaces"].toInteger();
    r.HBCostFactor = rs["HBCostFactor"].toInteger();
    r.AddOffMilFactor = rs["AddOffMilFactor"].toSingle();
    r.MaxMilPercent = rs["MaxMilPercent"].toSingle();
    r.EngineType = rs["EngineType"].toInteger();
    return r;
}

std::vector<DesignTypeRow> designTypes() {
    return trap("PopulateDesignTypes", [] {
        std::vector<DesignTypeRow> out;
        auto rs = dbVeltrane().openRecordset("select * from DesignType order by DesignTypeID", {},
                                             RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out.push_back(readDesignType(rs));
        return out;
    });
}

std::optional<DesignTypeRow> designType(int32_t id) {
    return trap("cboType", [&]() -> std::optional<DesignTypeRow> {
        auto rs = dbVeltrane().openRecordset("select * from DesignType where DesignTypeID = ?", {Variant(id)},
                                             RecordsetType::Snapshot);
        if (rs.eof()) return std::nullopt;
        return readDesignType(rs);
    });
}

HullTypeRow readHullType(const Recordset& rs) {
    HullTypeRow r;
    r.HullTypeID = rs["HullTypeID"].toLong();
    r.HullTypeDesc = rs["HullTypeDesc"].toTextOr("");
    r.HullAbbr = rs["HullAbbr"].toTextOr("");
    r.DisplayOrder = rs["DisplayOrder"].toLong();
    r.DesignTypeID = rs["DesignTypeID"].toLong();
    r.HullSpaces = rs["HullSpaces"].toLong();
    r.HullCost = rs["HullCost"].toSingle();
    r.EngineTypeID = rs["EngineTypeID"].toLong();
    r.EngPerMP = rs["EngPerMP"].toSingle();
    r.JEngPerMP = rs["JEngPerMP"].toSingle();
    r.JcEngPerMP = rs["JcEngPerMP"].toSingle();
    r.MaxMilSpeed = rs["MaxMilSpeed"].toLong();
    r.MaxCommSpeed = rs["MaxCommSpeed"].toLong();
    r.MaxJSpeed = rs["MaxJSpeed"].toLong();
    r.MaxJcSpeed = rs["MaxJcSpeed"].toLong();
    r.MaxMilEngines = rs["MaxMilEngines"].toLong();
    r.MaxCommEngines = rs["MaxCommEngines"].toLong();
    r.MaxJEngines = rs["MaxJEngines"].toLong();
    r.MaxEngines = rs["MaxEngines"].toLong();
    r.TurnMode = rs["TurnMode"].toLong();
    r.HoldType = rs["HoldType"].toLong();
    r.QType = rs["QType"].toLong();
    r.EngineRoom = rs["EngineRoom"].toLong();
    r.EngineRoomAlt = rs["EngineRoomAlt"].toLong();
    r.JEngineRoom = rs["JEngineRoom"].toLong();
    r.JEngineRoomAlt = rs["JEngineRoomAlt"].toLong();
    return r;
}

std::vector<HullTypeRow> hullTypesOf(int32_t designTypeID) {
    return trap("PopulateHullTypes", [&] {
        std::vector<HullTypeRow> out;
        auto rs = dbVeltrane().openRecordset(
            "select * from HullType where DesignTypeID = ? order by DisplayOrder, HullTypeID", {Variant(designTypeID)},
            RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) out.push_back(readHullType(rs));
        return out;
    });
}

std::optional<HullTypeRow> hullType(int32_t id) {
    return trap("cboHullTypes", [&]() -> std::optional<HullTypeRow> {
        auto rs = dbVeltrane().openRecordset("select * from HullType where HullTypeID = ?", {Variant(id)},
                                             RecordsetType::Snapshot);
        if (rs.eof()) return std::nullopt;
        return readHullType(rs);
    });
}

ModifierPrices readModifierPrices(const Recordset& rs) {
    ModifierPrices p;
    p.XORackCost = rs["XORackCost"].toInteger();
    p.XOGRackCost = rs["XOGRackCost"].toInteger();
    p.XOARackCost = rs["XOARackCost"].toInteger();
    p.ACCost = rs["ACCost"].toSingle();
    p.AMCost = rs["AMCost"].toSingle();
    p.AM2Cost = rs["AM2Cost"].toSingle();
    p.AM3Cost = rs["AM3Cost"].toSingle();
    p.IT2Cost = rs["IT2Cost"].toInteger();
    p.IT3Cost = rs["IT3Cost"].toInteger();
    p.IT4Cost = rs["IT4Cost"].toInteger();
    p.IT2Factor = rs["IT2Factor"].toSingle();
    p.CloakCost = rs["CloakCost"].toLong();
    return p;
}

ModifierPrices modifierPrices() {
    return trap("SetupInformation", [] {
        auto rs = dbVeltrane().openRecordset("select * from TechSystemModifiers", {}, RecordsetType::Snapshot);
        return rs.eof() ? ModifierPrices{} : readModifierPrices(rs);
    });
}

}  // namespace vt
