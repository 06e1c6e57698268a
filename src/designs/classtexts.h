#pragma once
// The ready-made texts of a ship class, composed from a design's figures and systems; the class
// standard control sheet; and the design print-out, all as plain text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "designs/catalogue.h"
#include "designs/design.h"
#include "designs/stats.h"

namespace vt {

// What the class texts are composed from: the design's box texts and flags.
struct ClassTextInput {
    std::string className;
    std::string hullAbbr;
    std::string spaces, tl, cost, maint, xo, xog, htk, ls;
    int32_t hangarBays = 0;
    float crewFreeSpaces = 0;  // spaces of the armour systems (notes 26 and 33)
    std::string engineMark;
    Modifications mods;
    DesignTypeId designTypeID;
};

// The input from a design value and its recompute.
ClassTextInput classTextInput(const WorkingDesign& d, const DesignStats& s, const std::string& hullAbbr,
                              const std::string& className);

struct ClassTexts {
    std::string NameAndType, HullMods, Racks, SpacesTL, ControlSheetA, Crew, FireMods, CostMaint, WeaponList,
        ControlSheetB;
    std::optional<int32_t> SurveyCapable, BodySurveyCapable;  // not set without a survey system
};

// How the design's Save composes them, where it differs from class creation: no armoured rack
// words, whole crew points, and its own cloak word.
enum class ClassTextRule { CreateClass, SaveDesign };

ClassTexts composeClassTexts(const ClassTextInput& in, const WorkingDesign& d, const TechCatalogue& cat,
                             ClassTextRule rule = ClassTextRule::CreateClass);

// Width of a text in twips in the windows' standard 8-point font, from one fixed table so that
// stored codes never depend on the machine.
int textWidthTwips(const std::string& text);
// "[TM] t [SPD]" when the text fits in 6750 twips, else "[TM]t[SPD]"; line breaks removed.
std::string standardControlSheet(const std::string& controlSheet, const std::string& turnMode,
                                 const std::string& speed);
// Turn mode and speed read back from a standard control sheet's bracket fields; nullopt when the
// text has none.
std::optional<int> controlSheetTurnMode(const std::string& code);
std::optional<int> controlSheetSpeed(const std::string& code);

// One line of the component order: a tech system and how many stand on it.
struct OrderLine {
    int32_t techSystemID = 0;
    int32_t count = 0;
};
// The control-sheet text of an order: B(EEEE-It)Sx3AAWAx12.
std::string controlSheetText(const std::vector<OrderLine>& lines, const TechCatalogue& cat);

// The design print-out, line by line; a tab character separates the columns a line is set in,
// each item preceded by its column ("\t40\t" = column 40). The printer helper lays them out.
struct DesignPrintLine {
    enum class Style { Title, Normal, Heading } style = Style::Normal;
    int indentTwips = 0;
    std::vector<std::pair<int, std::string>> items;  // tab column (1 = the left edge) and text
};
std::vector<DesignPrintLine> designPrintOut(const WorkingDesign& d, const DesignStats& s, const std::string& hullAbbr,
                                      const TechCatalogue& cat);
// The design code wrapped as the print-out wraps it (70, then 68 a line, at most six lines).
std::string wrapDesignCode(const std::string& code);

}  // namespace vt
