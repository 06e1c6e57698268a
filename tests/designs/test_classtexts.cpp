// Class record texts, the standard control sheet and the control-sheet text of an order.
#include "design_fixture.h"
#include "designs/classtexts.h"

using namespace vt;

namespace {

class ClassTextTest : public test::DesignTest {};

TEST_F(ClassTextTest, TextsOfOneDesignFieldByField) {
    WorkingDesign d = design(1, 15, {{22, 6}, {124, 2}, {15, 1}, {8, 2}, {4, 1}, {26, 4}, {43, 1}, {73, 1}});
    d.xoText = "1";
    d.mods.AM = true;
    DesignStats s = stats(d);
    ASSERT_EQ(s.txtCost, " 78");
    ASSERT_EQ(s.txtMaint, " 3.9");
    ClassTexts t = composeClassTexts(classTextInput(d, s, "DD", "Bulwark"), d, cat);
    EXPECT_EQ(t.NameAndType, "BULWARK class DD  ");
    EXPECT_EQ(t.HullMods, "AM ");
    EXPECT_EQ(t.Racks, "1 XO Racks");
    EXPECT_EQ(t.SpacesTL, " 20 Hull     TL 5");
    EXPECT_EQ(t.ControlSheetA, "\tAM \t1 XO Racks\t 20 Hull\t TL 5");
    EXPECT_EQ(t.Crew, "20 RCP  80 MCP");
    EXPECT_EQ(t.FireMods, "Trg:1    Atk +1  Bmp +3  ");
    EXPECT_EQ(t.CostMaint, "Cost =  78/ 3.9");
    EXPECT_EQ(t.WeaponList, "HTK 19    Lx2  ");
    EXPECT_EQ(t.ControlSheetB, "20 RCP  80 MCP    \tTrg:1    Atk +1  Bmp +3  \t   Cost =  78/ 3.9\r\nHTK 19\tLx2  ");
    EXPECT_FALSE(t.SurveyCapable);
}

TEST_F(ClassTextTest, RacksCrewAndCloakCases) {
    ClassTextInput in;
    in.className = "x";
    in.spaces = "100";
    in.ls = "300";
    struct Case {
        const char *xo, *xog;
        bool armoured;
        int32_t hangarBays;
        const char *racks, *crew;
    } cases[] = {
        {"0", "0", false, 0, "", "100 RCP  200 MCP"},
        {"0", "3", false, 0, "3 XOg Racks", "100 RCP  150 MCP  30 FCP"},
        {"4", "0", true, 0, "4 XOa Racks", "100 RCP  200 MCP"},
        {"4", "2", false, 7, "4 XO, 2 XOg Racks", "100 RCP  100 MCP  27 FCP"},
        {"-1", "0", false, 6, "", "100 RCP  175 MCP  6 FCP"},
    };
    WorkingDesign d;
    for (const auto& c : cases) {
        in.xo = c.xo;
        in.xog = c.xog;
        in.mods.ArmXO = c.armoured;
        in.hangarBays = c.hangarBays;
        ClassTexts t = composeClassTexts(in, d, cat);
        EXPECT_EQ(t.Racks, c.racks) << c.xo << "/" << c.xog;
        EXPECT_EQ(t.Crew, c.crew) << c.xo << "/" << c.xog;
    }
    // Save never uses the armoured words and counts whole crew points.
    in.xo = "4", in.xog = "0", in.mods.ArmXO = true, in.hangarBays = 0;
    in.designTypeID = DesignTypeId(7), in.crewFreeSpaces = 12.5f;
    EXPECT_EQ(composeClassTexts(in, d, cat, ClassTextRule::SaveDesign).Racks, "4 XO Racks");
    EXPECT_EQ(composeClassTexts(in, d, cat, ClassTextRule::SaveDesign).Crew, "88 RCP  212 MCP");
    EXPECT_EQ(composeClassTexts(in, d, cat).Crew, "87.5 RCP  212.5 MCP");
    in.mods.Cloak = true;
    EXPECT_EQ(composeClassTexts(in, d, cat).FireMods, "Trg:1  Cloak");
}

TEST_F(ClassTextTest, SurveyFigures) {
    ClassTextInput in;
    EXPECT_EQ(composeClassTexts(in, design(1, 15, {{442, 3}}), cat).SurveyCapable, 6);
    EXPECT_EQ(composeClassTexts(in, design(1, 15, {{442, 3}}), cat).BodySurveyCapable, 6);
    EXPECT_EQ(composeClassTexts(in, design(1, 15, {{24, 2}}), cat).SurveyCapable, 1);
    EXPECT_EQ(composeClassTexts(in, design(1, 15, {{24, 2}, {51, 1}}), cat).SurveyCapable, 2);
}

TEST(ControlSheet, TextOfAnOrder) {
    auto row = [](int32_t id, const char* code, bool engine = false) {
        TechSystemRow r;
        r.TechSystemID = TechSystemId(id), r.Name = code, r.Code = code, r.Engine = engine;
        return r;
    };
    TechCatalogue cat({row(1, "B"), row(2, "E", true), row(74, "It"), row(3, "S"), row(4, "A"), row(5, "W")});
    std::vector<OrderLine> lines = {{1, 1}, {2, 4}, {74, 1}, {3, 3}, {4, 2}, {5, 1}, {4, 12}};
    EXPECT_EQ(controlSheetText(lines, cat), "B(EEEE-It)Sx3AAWAx12");
    EXPECT_EQ(controlSheetText({{2, 4}, {74, 1}, {74, 1}}, cat), "(EEEE-It-It)");
    EXPECT_EQ(controlSheetText({{99, 3}, {3, 2}}, cat), "SS");
    // Runs of one-letter codes: AA, (III), the tuner's -It) and Sx5.
    TechCatalogue single({row(4, "A"), row(21, "I", true), row(74, "It"), row(3, "S")});
    EXPECT_EQ(controlSheetText({{4, 2}, {21, 3}, {74, 1}, {3, 5}}, single), "AA(III-It)Sx5");
    EXPECT_EQ(controlSheetText({}, cat), "");
}

TEST(ControlSheet, StandardForm) {
    EXPECT_EQ(standardControlSheet("B(EEEE-It)Sx3AAWAx12", "2", "6"), "[2] B(EEEE-It)Sx3AAWAx12 [6]");
    EXPECT_EQ(standardControlSheet("", "2", "6"), "[2]  [6]");
    EXPECT_EQ(standardControlSheet("AB\r\nCD", "3", "12"), "[3] ABCD [12]");
    // 75 digits are exactly 6750 twips wide; one more is wider.
    std::string fits(75, '0'), wide(76, '0');
    EXPECT_EQ(textWidthTwips(fits), 6750);
    EXPECT_EQ(standardControlSheet(fits, "2", "6"), "[2] " + fits + " [6]");
    EXPECT_EQ(standardControlSheet(wide, "2", "6"), "[2]" + wide + "[6]");
    EXPECT_EQ(controlSheetSpeed("[2] AB [12]"), 12);
    EXPECT_EQ(controlSheetTurnMode("[2]AB[12]"), 2);
    EXPECT_FALSE(controlSheetSpeed("AB"));
}

TEST_F(ClassTextTest, PrintOut) {
    WorkingDesign d = design(1, 15, {{22, 6}, {124, 3}});
    d.name = "Bulwark";
    d.mods.AC = true, d.mods.AM2 = true;
    d.xoText = "1";
    d.controlSheet = std::string(150, 'A');
    DesignStats s = stats(d, {false, true});
    auto lines = designPrintOut(d, s, "DD", cat);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0].items[0].second, "Bulwark");
    EXPECT_EQ(lines[2].items[0].second, "Bulwark Class DD");
    EXPECT_EQ(lines[2].items[1], (std::pair<int, std::string>{40, "(AC) AM2"}));
    EXPECT_EQ(lines[2].items[2], (std::pair<int, std::string>{60, "1 XO   "}));
    std::string wrapped(70, 'A');
    wrapped.append("\r\n").append(68, 'A').append("\r\n").append(12, 'A');
    EXPECT_EQ(wrapDesignCode(std::string(150, 'A')), wrapped);
    // Laser before Military Drive by name; 3 lasers at 4 make 12.
    EXPECT_EQ(lines[7].items[1].second, "Laser");
    EXPECT_EQ(lines[7].items[3].second, " 12 ");
}

}  // namespace
