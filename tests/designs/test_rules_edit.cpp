// Hull types and maintenance rates: Space Master rights, refusals, engine counts.
#include "core/access.h"
#include "core/action.h"
#include "design_fixture.h"
#include "core/command.h"
#include "designs/rules_edit.h"
#include "support/logon.h"

using namespace vt;

namespace {

class RulesEditTest : public test::DesignTest {
protected:
    std::string hullRow(int32_t id) {
        auto rs = db().openRecordset("select * from HullType where HullTypeID = ?", {Variant(id)});
        std::string out;
        for (int i = 0; i < rs.fieldCount(); ++i) out += rs.field(i).toTextOr("") + "|";
        return out;
    }
    long field(int32_t hull, const std::string& column) {
        return db().scalar("select " + column + " from HullType where HullTypeID = ?", {hull}).toLong();
    }
    std::optional<std::string> save(int32_t hull, const HullFields& f) {
        SaveHullType c{currentAccess(), HullTypeId(hull), f};
        const CommandResult r = run(c);
        if (r.refused()) return r.refusal;
        return std::nullopt;
    }
    // The refusal of a maintenance save of the boxes as the window reads them (the right first, a
    // box that does not read then); "" when stored.
    std::string saveBoxes(const std::array<std::string, 8>& boxes) {
        const MaintenanceRead read = readMaintenanceBoxes(boxes);
        SaveMaintenance c{currentAccess(), read.percentages};
        if (const CommandRefusal r = refusalNow(c)) return *r;
        if (read.refused >= 0) return kMaintenanceRange;
        const CommandResult r = run(c);
        EXPECT_TRUE(r.done || r.refused());
        return r.refusal;
    }
};

TEST_F(RulesEditTest, HullEngineCountsFollowChangedSpeeds) {
    setSpaceMasterMode(true);
    auto list = hullEditorList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].text, "Corvette");  // lowest display order
    auto f = hullFields(HullTypeId(2));  // freighter: 1.5 engines a point, commercial standard engine
    ASSERT_TRUE(f);
    EXPECT_EQ(f->abbr, "FT");
    EXPECT_EQ(f->hullClass, "Freighter");
    EXPECT_EQ(f->cost, "0.5");

    f->size = "44";
    EXPECT_FALSE(save(2, *f));
    EXPECT_EQ(field(2, "HullSpaces"), 44);
    EXPECT_EQ(field(2, "MaxMilEngines"), 5);
    EXPECT_EQ(field(2, "MaxEngines"), 5);

    f->milSpeed = "4";
    EXPECT_FALSE(save(2, *f));
    EXPECT_EQ(field(2, "MaxMilEngines"), 6);
    EXPECT_EQ(field(2, "MaxEngines"), 5);  // the standard engine is commercial
    f->milSpeed = "5";
    f->commSpeed = "5";
    EXPECT_FALSE(save(2, *f));
    EXPECT_EQ(field(2, "MaxMilEngines"), 8);  // 7.5 goes up
    EXPECT_EQ(field(2, "MaxCommEngines"), 8);
    EXPECT_EQ(field(2, "MaxEngines"), 8);
}

TEST_F(RulesEditTest, HullRefusalsWriteNothing) {
    setSpaceMasterMode(true);
    std::string before = hullRow(15);
    auto good = *hullFields(HullTypeId(15));
    struct Case {
        const char* what;
        HullFields f;
    };
    std::vector<Case> cases;
    auto with = [&](auto change) {
        HullFields f = good;
        change(f);
        return f;
    };
    cases.push_back({"zero size", with([](HullFields& f) { f.size = "0"; })});
    cases.push_back({"letters in size", with([](HullFields& f) { f.size = "abc"; })});
    cases.push_back({"empty cost", with([](HullFields& f) { f.cost = ""; })});
    cases.push_back({"zero speed on a warship", with([](HullFields& f) { f.milSpeed = "0"; })});
    cases.push_back({"speed with letters", with([](HullFields& f) { f.jSpeed = "5x"; })});
    for (const auto& c : cases) {
        EXPECT_TRUE(save(15, c.f)) << c.what;
        EXPECT_EQ(hullRow(15), before) << c.what;
    }
    // A base keeps its speeds of 0.
    auto base = *hullFields(HullTypeId(7));
    base.size = "25";
    EXPECT_FALSE(save(7, base));
    EXPECT_EQ(field(7, "HullSpaces"), 25);
}

TEST_F(RulesEditTest, RulesNeedSpaceMasterRights) {
    // A player's access is refused before any box is read; the Space Master's writes.
    setSpaceMasterMode(false);
    setLoggedOnRace(RaceId(1));
    auto f = *hullFields(HullTypeId(15));
    f.size = "33";
    f.cost = "not a number";
    EXPECT_EQ(save(15, f), std::optional<std::string>(kRefereeOnly));
    EXPECT_EQ(field(15, "HullSpaces"), 30);
    auto boxes = maintenancePercentages();
    boxes[0] = "7";
    EXPECT_EQ(saveBoxes(boxes), kRefereeOnly);
    EXPECT_EQ(maintenancePercentages()[0], "5");

    setSpaceMasterMode(true);
    f.cost = hullFields(HullTypeId(15))->cost;
    EXPECT_FALSE(save(15, f));
    EXPECT_EQ(field(15, "HullSpaces"), 33);
}

TEST_F(RulesEditTest, MaintenancePercentages) {
    setSpaceMasterMode(true);
    auto boxes = maintenancePercentages();
    EXPECT_EQ(boxes[0], "5");
    EXPECT_EQ(boxes[7], "2.5");
    const std::pair<const char*, bool> cases[] = {{"1", true},     {"100", true},  {"0", false}, {"0.5", false},
                                                  {"100.5", false}, {"", false},   {"abc", false}};
    for (auto [text, ok] : cases) {
        auto b = boxes;
        b[3] = text;
        b[5] = "200";
        EXPECT_EQ(refusedMaintenanceBox(b), ok ? 5 : 3) << text;  // only the first box out of range is named
        EXPECT_EQ(saveBoxes(b), kMaintenanceRange) << text;
        EXPECT_EQ(maintenancePercentages(), boxes) << text;
    }
    boxes[1] = "12.5";
    EXPECT_EQ(refusedMaintenanceBox(boxes), -1);
    EXPECT_EQ(saveBoxes(boxes), "");
    EXPECT_EQ(maintenancePercentages()[1], "12.5");
    EXPECT_DOUBLE_EQ(db().scalar("select Maintenance from DesignType where DesignTypeID = 2").toDouble(), 0.125);
}

}  // namespace
