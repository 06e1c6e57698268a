// The shorter tech system editor: its boxes shown and saved, the checks in order, the special
// types and the control sheet tick, and the window's two modes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/access.h"
#include "core/action.h"
#include "core/command.h"
#include "core/keycommands.h"
#include "core/services.h"
#include "core/ui/keycommands_ui.h"
#include "core/ui/windowregistry.h"
#include "core/windowids.h"
#include "research/ui/install.h"
#include "research/oldtechedit.h"
#include "research/ui/frmEditTech.h"
#include "support.h"
#include "support/logon.h"
#include "support/widgets.h"

namespace vt::test {
namespace {

using research::OldTechBox;
using research::OldTechForm;

class OldTechEditTest : public ResearchTest {
protected:
    void SetUp() override {
        ResearchTest::SetUp();
        setSpaceMasterMode(true);
        tech(9001, "Root", 0, 10, {{"Code", "Rt"}, {"NoteID", 34}, {"CSDisplayLevel", 500}});
        tech(9002, "Bay", 3, 10, {{"Code", "By"}, {"NoteID", 22}, {"AdditionalInfo", 4.0}});
        reloadRules();
    }
    OldTechForm shown(int32_t id) {
        std::optional<OldTechForm> f;
        EXPECT_TRUE(runAction("show", [&] { f = research::showOldTechSystem(TechSystemId(id)); }));
        return f.value_or(OldTechForm{});
    }
    struct Saved {
        int32_t techSystemID = 0;  // 0 when refused
        OldTechBox focus = OldTechBox::None;
    };
    // As the window saves: the boxes read, then the command.
    Saved save(int32_t id, const OldTechForm& f) {
        const research::OldTechRead read = research::readOldTechForm(f);
        refusal = read.message;
        if (!read.entry) return {0, read.focus};
        research::SaveOldTechSystem cmd{currentAccess(), TechSystemId(id), f, {}};
        const CommandResult r = run(cmd);
        refusal = r.refusal;
        return {r.done ? cmd.saved.value() : 0, OldTechBox::None};
    }
    std::string refusal;
    double col(const std::string& column, long long id) {
        return db().scalar("select " + column + " from TechSystem where TechSystemID = ?", {Variant(id)}).toDouble();
    }
};

TEST_F(OldTechEditTest, ShowsAndKeepsWhatItDoesNotKnow) {
    OldTechForm f = shown(9001);
    EXPECT_EQ(f.level, "IND2");
    EXPECT_EQ(f.special, 0);  // NoteID 34 shows as no special type
    EXPECT_TRUE(f.onControlSheet);
    f.onControlSheet = false;
    f.cost = "12";
    ASSERT_EQ(save(9001, f).techSystemID, 9001);
    EXPECT_EQ(col("NoteID", 9001), 34);
    EXPECT_EQ(col("CSDisplayLevel", 9001), 500);
    EXPECT_EQ(col("TechLevel", 9001), 0);
    EXPECT_EQ(col("Cost", 9001), 12);

    OldTechForm b = shown(9002);
    EXPECT_EQ(b.special, 22);
    EXPECT_TRUE(b.capacityShown);
    EXPECT_EQ(b.capacity, "4");
    b.onControlSheet = true;
    b.capacity = "6";
    b.name = "Big Bay";
    ASSERT_EQ(save(9002, b).techSystemID, 9002);
    EXPECT_EQ(col("CSDisplayLevel", 9002), 10000);
    EXPECT_EQ(col("AdditionalInfo", 9002), 6);
    EXPECT_EQ(db().scalar("select Name from TechSystem where TechSystemID = 9002").toText(), "Big Bay");
}

TEST_F(OldTechEditTest, ChecksInOrderAndNumbersRefuseTheWholeSave) {
    const OldTechForm good = shown(9002);
    struct Case {
        std::string OldTechForm::*box;
        std::string text;
        OldTechBox focus;
    } cases[] = {
        {&OldTechForm::code, "", OldTechBox::Code},
        {&OldTechForm::level, "", OldTechBox::Level},
        {&OldTechForm::cost, "", OldTechBox::Cost},
        {&OldTechForm::spaces, "", OldTechBox::Spaces},
        {&OldTechForm::developCost, "", OldTechBox::DevelopCost},
        {&OldTechForm::capacity, "", OldTechBox::Capacity},
        {&OldTechForm::name, "Enter Tech Name", OldTechBox::Name},
        {&OldTechForm::level, "12abc", OldTechBox::Level},
        {&OldTechForm::cost, "lots", OldTechBox::Cost},
        {&OldTechForm::capacity, "-3", OldTechBox::Capacity},
    };
    for (const auto& c : cases) {
        OldTechForm f = good;
        f.spaces = "99";  // would be stored by any save that went through
        f.*c.box = c.text;
        EXPECT_EQ(save(9002, f).focus, c.focus) << c.text;
        EXPECT_FALSE(refusal.empty()) << c.text;
        EXPECT_NE(col("Spaces", 9002), 99) << c.text;
    }
}

TEST_F(OldTechEditTest, NewRowAndReferencedDeleteRefused) {
    OldTechForm f;
    f.name = "Lance";
    f.code = "Ln";
    f.level = "4";
    f.cost = "2";
    f.spaces = "1";
    f.developCost = "100";
    f.special = 1;
    f.onControlSheet = true;
    const int32_t id = save(0, f).techSystemID;
    ASSERT_GT(id, 0);
    EXPECT_EQ(db().scalar("select ShortName from TechSystem where TechSystemID = ?", {Variant(id)}).toText(), "Lance");
    EXPECT_EQ(col("NoteID", id), 1);
    EXPECT_EQ(col("CSDisplayLevel", id), 10000);
    EXPECT_EQ(col("UserAdded", id), 0);

    insert("RaceTech", {{"RaceID", race}, {"TechID", id}});
    research::DeleteTechSystem del{currentAccess(), TechSystemId(id)};
    EXPECT_EQ(run(del).refusal, "Cannot delete Lance as the game still uses it");
    EXPECT_EQ(count("select count(*) from TechSystem where TechSystemID = " + std::to_string(id)), 1);
    db().execute("delete from RaceTech where TechID = ?", {Variant(id)});
    EXPECT_TRUE(run(del));
    EXPECT_TRUE(del.deleted);
    EXPECT_EQ(count("select count(*) from TechSystem where TechSystemID = " + std::to_string(id)), 0);
}

TEST_F(OldTechEditTest, WindowNewCancelAndARefusedSaveKeepsWhatWasTyped) {
    ui::frmEditTech w;
    const int32_t first = w.shownTechSystem();
    EXPECT_GT(first, 0);
    click(w, "cmdNew");
    EXPECT_TRUE(w.enteringNew());
    EXPECT_EQ(child<QLineEdit>(w, "txtTech")->text(), "Enter Tech Name");
    EXPECT_FALSE(child<QPushButton>(w, "cmdClose")->isEnabled());
    EXPECT_EQ(child<QPushButton>(w, "cmdDelete")->text(), "C&ancel");
    click(w, "cmdDelete");
    EXPECT_FALSE(w.enteringNew());
    EXPECT_EQ(w.shownTechSystem(), first);

    auto* list = child<QComboBox>(w, "cboTech");
    list->setCurrentIndex(list->findData(9002));
    emit list->activated(list->currentIndex());
    EXPECT_TRUE(child<QRadioButton>(w, "optBB")->isChecked());
    child<QLineEdit>(w, "txtCost")->setText("cheap");
    click(w, "cmdUpdate");
    EXPECT_EQ(child<QLineEdit>(w, "txtCost")->text(), "cheap");
    EXPECT_EQ(dlg.messages().size(), 1u);
    child<QRadioButton>(w, "optNone")->click();
    EXPECT_TRUE(child<QLineEdit>(w, "txtSpecial")->isHidden());
}

TEST_F(OldTechEditTest, CtrlEOpensTheShorterEditor) {
    resetServices();
    ui::installResearchWindows();
    ui::KeyCommands(vk::Letter('E'), kCtrlMask);
    QWidget* w = ui::findForm(win::frmEditTech);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ui::findForm(win::frmNewEditTech), nullptr);
    w->close();
    delete w;
    resetServices();
}

}  // namespace
}  // namespace vt::test
