// The named kinds of rules rows besides the notes: each is in the manifest and names the row it means.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "core/embedded.h"
#include "core/gamedb.h"
#include "core/rules/catalogue.h"
#include "core/rules/kinds.h"
#include "row/DesignType.h"
#include "row/ExpendType.h"
#include "row/GovType.h"
#include "row/HullType.h"
#include "row/ReadinessState.h"
#include "row/TaskType.h"
#include "support/fixture.h"

namespace vt {
namespace {

class KindsTest : public test::DbTest {};

TEST_F(KindsTest, NamedKindsAreInTheManifestAndDescribeTheirRows) {
    std::set<std::tuple<std::string, std::string, std::string>> manifest;
    for (const auto& f : embedded::files("rules/manifest/")) {
        if (f.path.find(".named.csv") == std::string::npos) continue;
        for (const auto& r : parseCsv(f.content))
            if (r.size() >= 3 && r[0] != "Table") manifest.emplace(r[0], r[1], r[2]);
    }
    const auto described = [&](auto kind, const char* table, const char* column, const std::string& text, auto rulesTable, auto id,
                               auto descriptionOf) {
        const auto n = static_cast<int32_t>(kind);
        SCOPED_TRACE(std::string(table) + " " + std::to_string(n) + " " + text);
        EXPECT_TRUE(manifest.count({table, column, std::to_string(n)}));
        const auto* row = rulesTable->find(id(n));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(descriptionOf(*row), text);
    };
    const auto govs = rules<row::GovType>();
    auto govName = [](const row::GovType& r) { return r.GovName; };
    auto govId = [](int32_t n) { return GovTypeId(n); };
    described(GovKind::MachineConsensus, "GovType", "GovTypeID", "Machine Consensus", govs, govId, govName);
    described(GovKind::RUzorBroodMind, "GovType", "GovTypeID", "R'Uzor Brood Mind", govs, govId, govName);
    described(ReadinessKind::OutOfSupply, "ReadinessState", "ReadinessID", "Out of Supply", rules<row::ReadinessState>(),
              [](int32_t n) { return ReadinessId(n); }, [](const row::ReadinessState& r) { return r.ReadinessState_; });
    described(HullKind::SpaceStation, "HullType", "HullTypeID", "Space Station", rules<row::HullType>(),
              [](int32_t n) { return HullTypeId(n); }, [](const row::HullType& r) { return r.HullTypeDesc; });
    const auto expendTypes = rules<row::ExpendType>();
    auto expendTypeDesc = [](const row::ExpendType& r) { return r.ExpendTypeDesc; };
    auto expendTypeId = [](int32_t n) { return ExpendTypeId(n); };
    described(ExpendTypeKind::SmallCraft, "ExpendType", "ExpendTypeID", "Small Craft (Boat Bay)", expendTypes, expendTypeId, expendTypeDesc);
    described(ExpendTypeKind::Fighter, "ExpendType", "ExpendTypeID", "Fighter (Hangar Bay)", expendTypes, expendTypeId, expendTypeDesc);
    described(ExpendTypeKind::Gunboat, "ExpendType", "ExpendTypeID", "Gunboat (XOg Rack)", expendTypes, expendTypeId, expendTypeDesc);
    const auto tasks = rules<row::TaskType>();
    auto taskDesc = [](const row::TaskType& r) { return r.Description; };
    auto taskId = [](int32_t n) { return TaskTypeId(n); };
    described(TaskKind::SmallCraft, "TaskType", "TaskTypeID", "Small Craft Construction", tasks, taskId, taskDesc);
    described(TaskKind::MagazineLoadout, "TaskType", "TaskTypeID", "Magazine Loadout", tasks, taskId, taskDesc);
    const auto designTypes = rules<row::DesignType>();
    auto designDesc = [](const row::DesignType& r) { return r.DesignTypeDesc; };
    auto designId = [](int32_t n) { return DesignTypeId(n); };
    const std::pair<DesignTypeKind, const char*> designs[] = {
        {DesignTypeKind::Warship, "Warship"},
        {DesignTypeKind::Freighter, "Freighter"},
        {DesignTypeKind::Base, "Base"},
        {DesignTypeKind::SpaceStation, "Space Station"},
        {DesignTypeKind::Carrier, "Carrier"},
        {DesignTypeKind::PdcBenignHarsh, "PDC (Benign/Harsh)"},
        {DesignTypeKind::PdcHostile, "PDC (Hostile/Desolate/Extreme)"},
        {DesignTypeKind::AsteroidFort, "Asteroid Fort"},
    };
    for (const auto& [kind, text] : designs) described(kind, "DesignType", "DesignTypeID", text, designTypes, designId, designDesc);
}

}  // namespace
}  // namespace vt
