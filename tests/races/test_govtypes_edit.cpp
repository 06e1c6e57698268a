// The government types editor: Save, Add New and Delete, with the number boxes and the refusals.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/access.h"
#include "core/action.h"
#include "races/govtypes_edit.h"
#include "core/command.h"
#include "core/numbers.h"
#include "races/ui/frmGovTypes.h"
#include "support/builders.h"
#include "support/fixture.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

class GovTypesEditTest : public DbTest {
protected:
    // The types are the Space Master's to change.
    void SetUp() override {
        DbTest::SetUp();
        setSpaceMasterMode(true);
    }
    int64_t count(const std::string& sql, const Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
    std::array<std::string, kGovModifiers> boxes(const std::string& first = "1.5") {
        std::array<std::string, kGovModifiers> b;
        b.fill("1");
        b[0] = first;
        b[8] = "0.25";
        return b;
    }
};

TEST_F(GovTypesEditTest, SaveWritesTheModifiersOrRefusesTheWholeSave) {
    auto save = [&](const std::string& first) {
        std::string refusal;
        const auto values = readGovModifiers(boxes(first), nullptr, &refusal);
        if (!values) return refusal;
        SaveGovType cmd{currentAccess(), GovTypeId(1), *values};
        const CommandResult r = run(cmd);
        EXPECT_EQ(r.done, cmd.saved);
        return r.refusal;
    };
    EXPECT_EQ(save("1.5"), "");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT ResearchRate FROM GovType WHERE GovTypeID = 1").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT ICN FROM GovType WHERE GovTypeID = 1").toDouble(), 0.25);
    for (const char* bad : {"abc", "", "1.5x"}) {
        EXPECT_NE(save(bad), "") << bad;
        EXPECT_DOUBLE_EQ(db().scalar("SELECT ResearchRate FROM GovType WHERE GovTypeID = 1").toDouble(), 1.5) << bad;
    }
    // Any figure is the Space Master's to give, negative and large ones too.
    for (const auto& [legal, value] : {std::pair{"-1", -1.0}, {"25000", 25000.0}, {"1e300", 1e300}, {"-1e300", -1e300}}) {
        EXPECT_EQ(save(legal), "") << legal;
        EXPECT_DOUBLE_EQ(db().scalar("SELECT ResearchRate FROM GovType WHERE GovTypeID = 1").toDouble(), value) << legal;
    }
    EXPECT_EQ(save("1.5"), "");
    // Only what a later step cannot hold is refused, saying which step: a modifier read in single
    // precision, an initial contact number beyond 32 bits. Values built past the boxes meet the same.
    struct Past {
        int box;
        double value;
        const char* why;
    };
    for (const Past& p : {Past{3, 1e39, "it is read in single precision"}, Past{9, -1e39, "it is read in single precision"},
                          Past{10, 1e39, "the upkeep it multiplies is kept in single precision"},
                          Past{8, 3e9, "a figure above 1 is taken as a 32-bit whole number"}}) {
        GovModifiers wild{};
        wild[static_cast<std::size_t>(p.box)] = p.value;
        SaveGovType past{currentAccess(), GovTypeId(1), wild};
        const CommandResult r = run(past);
        EXPECT_EQ(r.refusal, rangeMessage(govModifierFields()[static_cast<std::size_t>(p.box)])) << p.box;
        EXPECT_NE(r.refusal.find(p.why), std::string::npos) << r.refusal;
        EXPECT_DOUBLE_EQ(db().scalar("SELECT ResearchRate FROM GovType WHERE GovTypeID = 1").toDouble(), 1.5);
    }
    // The ends a message names can be typed back.
    for (const NumberField& f : govModifierFields()) {
        EXPECT_TRUE(readNumberBox(NumberText(f.high), f)) << f.name << " " << NumberText(f.high);
        EXPECT_TRUE(readNumberBox(NumberText(f.low), f)) << f.name << " " << NumberText(f.low);
    }
    EXPECT_TRUE(dlg.shown.empty());
}

TEST_F(GovTypesEditTest, AddNewMakesAUserDefinedTypeAndOnlySuchAreDeleted) {
    const int64_t types = count("SELECT count(*) FROM GovType");
    GovModifiers values{};
    values.values().fill(1);
    values[0] = 2;
    AddGovType unnamed{currentAccess(), values};  // Cancel: no name
    ASSERT_TRUE(run(unnamed).done);
    EXPECT_FALSE(unnamed.added);
    AddGovType add{currentAccess(), values, std::string(35, 'x')};
    ASSERT_TRUE(run(add).done);
    const GovTypeId id = add.added;
    ASSERT_TRUE(id);
    EXPECT_EQ(count("SELECT count(*) FROM GovType"), types + 1);
    Recordset rs = db().openRecordset("SELECT * FROM GovType WHERE GovTypeID = ?", {Variant(id)});
    EXPECT_EQ(rs["SuccessStats"].toText(), "UD");
    EXPECT_TRUE(rs["UserDefined"].toBool());
    EXPECT_EQ(rs["GovName"].toText().size(), 30u);
    EXPECT_DOUBLE_EQ(rs["ResearchRate"].toDouble(), 2);

    const long long gameA = build::game(db()).name("A").insert();
    const long long gameB = build::game(db()).name("B").insert();
    const long long r1 = build::race(db(), gameA).title("One").govType(id.value()).insert();
    const long long r2 = build::race(db(), gameB).title("Two").govType(id.value()).insert();
    DeleteGovType builtIn{currentAccess(), GovTypeId(1)};
    EXPECT_EQ(run(builtIn).refusal, kOnlyUserDefinedDeleted);
    DeleteGovType del{currentAccess(), id};
    ASSERT_TRUE(run(del).done);
    EXPECT_TRUE(del.deleted);
    EXPECT_EQ(count("SELECT count(*) FROM GovType WHERE GovTypeID = ?", {Variant(id)}), 0);
    EXPECT_EQ(count("SELECT GovTypeID FROM Race WHERE RaceID = ?", {Variant(r1)}), 1);
    EXPECT_EQ(count("SELECT GovTypeID FROM Race WHERE RaceID = ?", {Variant(r2)}), 1);
}

TEST_F(GovTypesEditTest, WindowShowsTheFirstTypeAndKeepsARefusedEdit) {
    ui::frmGovTypes w;
    EXPECT_EQ(w.shownTypeID(), 1);
    EXPECT_TRUE(w.windowTitle().startsWith("Modify Government Types - "));
    EXPECT_FALSE(child<QPushButton>(w, "cmdDelete")->isEnabled());
    child<QLineEdit>(w, "txtRR")->setText("lots");
    click(w, "cmdSave");
    EXPECT_EQ(child<QLineEdit>(w, "txtRR")->text(), "lots");
    EXPECT_EQ(dlg.messages().size(), 1u);
    child<QLineEdit>(w, "txtRR")->setText("3");
    click(w, "cmdSave");
    EXPECT_DOUBLE_EQ(db().scalar("SELECT ResearchRate FROM GovType WHERE GovTypeID = 1").toDouble(), 3);
    EXPECT_EQ(child<QLineEdit>(w, "txtRR")->text(), "3");
    EXPECT_EQ(w.model()->rowCount(), count("SELECT count(*) FROM GovType"));
}

}  // namespace
}  // namespace vt::test
