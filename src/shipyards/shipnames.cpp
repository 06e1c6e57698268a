#include "shipyards/shipnames.h"

#include <array>
#include <set>
#include <string_view>

#include "core/action.h"
#include "core/db/recordset.h"
#include "core/db/rows.h"
#include "core/rules/catalogue.h"
#include "core/text.h"
#include "row/ShipNameType.h"
#include "row/ShipNames.h"
#include "row/ShipNamesUsed.h"
#include "core/shorthand.h"

namespace vt::shipyards {

namespace {

using vt::shorthand::db;

using Pool = bool row::ShipNames::*;
struct PoolColumn {
    std::string_view name;
    Pool flag;
};

constexpr std::array<PoolColumn, 32> kPoolColumns = {{
    {"A", &row::ShipNames::A},       {"B", &row::ShipNames::B},           {"C", &row::ShipNames::C},
    {"D", &row::ShipNames::D},       {"E", &row::ShipNames::E},           {"F", &row::ShipNames::F},
    {"G", &row::ShipNames::G},       {"H", &row::ShipNames::H},           {"I", &row::ShipNames::I},
    {"J", &row::ShipNames::J},       {"K", &row::ShipNames::K},           {"L", &row::ShipNames::L},
    {"M", &row::ShipNames::M},       {"N", &row::ShipNames::N},           {"O", &row::ShipNames::O},
    {"P", &row::ShipNames::P},       {"Q", &row::ShipNames::Q},           {"R", &row::ShipNames::R},
    {"S", &row::ShipNames::S},       {"T", &row::ShipNames::T},           {"U", &row::ShipNames::U},
    {"V", &row::ShipNames::V},       {"W", &row::ShipNames::W},           {"X", &row::ShipNames::X},
    {"Y", &row::ShipNames::Y},       {"Z", &row::ShipNames::Z},           {"Capital", &row::ShipNames::Capital},
    {"Escort", &row::ShipNames::Escort}, {"Carrier", &row::ShipNames::Carrier}, {"Explorer", &row::ShipNames::Explorer},
    {"Auxiliary", &row::ShipNames::Auxiliary}, {"Station", &row::ShipNames::Station},
}};

bool sameNoCase(std::string_view a, std::string_view b) { return !lessNoCase(a, b) && !lessNoCase(b, a); }

// The flag of the pool a ShipNameType row names, or null (column names never come from data).
Pool poolFlag(const std::string& stored) {
    for (const PoolColumn& c : kPoolColumns)
        if (sameNoCase(c.name, stored)) return c.flag;
    return nullptr;
}

std::set<ShipNameId> namesUsedBy(RaceId raceID) {
    std::set<ShipNameId> used;
    for (const auto& u : rows::select<row::ShipNamesUsed>(db(), "WHERE RaceID = ?", {raceID})) used.insert(u.ShipNameID);
    return used;
}

}  // namespace

bool isNamePoolColumn(const std::string& column) { return poolFlag(column) != nullptr; }

std::string GetNextShipName(long nameTypeID, RaceId raceID, std::vector<std::string>* told) {
    if (nameTypeID == 0) {
        if (told) told->push_back(kNoNameType);
        return {};
    }
    const auto types = rules<row::ShipNameType>();
    const row::ShipNameType* type = types->find(ShipNameTypeId(nameTypeID));
    const Pool flag = type ? poolFlag(type->ColumnName) : nullptr;
    if (!flag) return kNoMoreNames;
    const auto used = namesUsedBy(raceID);
    for (const row::ShipNames& n : *rules<row::ShipNames>())
        if (n.*flag && !used.count(n.ShipNameID)) return n.ShipName.empty() ? kNoMoreNames : n.ShipName;
    return kNoMoreNames;
}

std::vector<std::string> freeNames(const std::string& stored, RaceId raceID) {
    std::vector<std::string> out;
    const Pool flag = poolFlag(stored);
    if (!flag) return out;
    const auto used = namesUsedBy(raceID);
    for (const row::ShipNames& n : *rules<row::ShipNames>())
        if (n.*flag && !used.count(n.ShipNameID)) out.push_back(n.ShipName);
    return out;
}

void CheckShipName(const std::string& name, RaceId raceID) {
    const auto used = namesUsedBy(raceID);
    for (const row::ShipNames& n : *rules<row::ShipNames>())
        if (sameNoCase(n.ShipName, name) && !used.count(n.ShipNameID)) {
            row::ShipNamesUsed u;
            u.RaceID = raceID;
            u.ShipNameID = n.ShipNameID;
            rows::insert(db(), u);
            return;
        }
}

}  // namespace vt::shipyards
