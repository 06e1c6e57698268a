// A command's numbers are typed, as its ids are: a figure its user gives is a Typed number (the
// field it is read through, with its range), so a number without a declaration cannot be written.
// A member of a plain arithmetic type is one its user does not type: a result the command writes
// back, or a figure worked out from others; each is named below with why. Ids, flags and choices
// from a list are allowed by their own types (Id, bool, an enum). The commands are read from the
// headers, so a new one is covered without a change here.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "codebase/sourcetree.h"

using namespace vt::test;

namespace {

// Plain numbers no user types, by command and member.
const std::map<std::string, const char*> kNotTyped = {
    {"MoveRank::to", "the place in the list a rank is dragged to, which check() holds to the list"},
    {"MoveOfficer::to", "the place in the list an officer is dragged to, which check() holds to the list"},
    {"TransferXO::moved", "the rounds apply() moved, for the window"},
    {"TransferAmmo::moved", "the rounds apply() moved, for the window"},
    {"TransferCraft::moved", "the craft apply() moved, for the window"},
    {"SaveTurnNote::turn", "a turn chosen from the race's history, which check() finds a record of"},
    {"SendMessage::sent", "the letters apply() sent, for the window"},
    {"DeleteAllMessages::deleted", "the letters apply() deleted, for the window"},
    {"SaveComponentOrder::damagedKept", "the damaged ships apply() left their sheets, for the window"},
    {"SaveDesign::damagedKept", "the damaged ships apply() left their sheets, for the window"},
    {"ChooseWeaponType::rank", "a rank of the philosophy's list, which check() holds to its ranks"},
    {"CreateOB::added", "the ships apply() made, for the window"},
    {"MoveShipsToGroup::moved", "the ships apply() moved, for the window"},
    {"SetGrowthSwitch::slot", "which of the body's two population slots, 1 or 2, which check() holds"},
    {"CreateAsteroidColonies::created", "the colonies apply() made, for the window"},
    {"AddSurveyOrder::code", "a kind of survey order chosen by the grid's buttons, which check() holds to the kinds"},
    {"PoliticalOffer::roll", "the d100 the program rolled for the offer's question (0: apply() rolls it)"},
    {"SetFleetVisibility::written", "the fleets apply() wrote, for the window"},
    {"CreateRace::themeEntries", "the theme list's length, which the race's random theme is drawn within"},
    {"SaveRace::shownThemeIndex", "the theme list's index when the race was shown, to tell a change"},
    {"NextTurn::next", "the battle turn apply() moved on to, for the window"},
    {"MaxoutIU::bought", "the IU apply() bought, for the window's message"},
    {"BuyDSBCom::stock", "the count apply() leaves, for the window"},
    {"BuySensorNet::stock", "the count apply() leaves, for the window"},
    {"TransferPops::changed", "the populations apply() changed, for the window"},
    {"SaveSurveyPoints::charted", "the warp points a completed survey charted, for the window"},
    {"SaveViewOption::viewOption", "a choice of the three hab world buttons, which check() holds to them"},
    {"SetSystemKnowledge::mark", "a mark set or clear, which check() holds to 0 or 1"},
    // A figure whose field the command's `which` names, named in its list by chosenBy with the
    // table of its fields: a Typed number's field is fixed.
    {"SetFleetChoice::value", "the map display, the allies box or the importance, as `which` says"},
    {"SetRaceFleetChoice::value", "the fleet view, the filter type or the filter importance, as `which` says"},
    {"SetYardChoice::value", "the yard list's sort order or its names box, as `which` says"},
    {"SetRCModifier::value", "the temporary or the permanent modifier, as `temporary` says"},
    {"SetIUPercentage::change", "the IU the new percentage buys or sells, worked out by check()"},
};

std::size_t structEnd(const std::string& code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == '{') ++depth;
        else if (code[i] == '}' && --depth == 0) return i + 1;
    }
    return std::string::npos;
}

// The statements of a struct's body at its own level (nested bodies left out).
std::vector<std::string> memberStatements(const std::string& body) {
    std::vector<std::string> out;
    std::string cur;
    int depth = 0;
    for (char c : body) {
        if (c == '{') {
            if (depth++ == 0) cur += '{';
            continue;
        }
        if (c == '}') {
            if (--depth == 0) {
                cur += '}';
                // A function's body ends its statement.
                if (cur.find('(') != std::string::npos && cur.find('=') == std::string::npos) out.push_back(cur), cur.clear();
            }
            continue;
        }
        if (depth > 0) continue;
        if (c == ';') out.push_back(cur), cur.clear();
        else cur += c;
    }
    return out;
}

// The names a declaration of a plain number declares ("double a = 0, b = 0"), or none.
std::vector<std::string> plainNumbers(const std::string& statement) {
    static const std::regex arith(R"re(^\s*(?:std::optional<|std::array<|std::vector<)?\s*(?:std::)?(?:double|float|int|long|short|unsigned|signed|u?int(?:8|16|32|64)_t|size_t)\b)re");
    static const std::regex name(R"re((?:^|,)\s*(?:[\w:<>, ]+?\s)?\s*(\w+)\s*(?:=[^,]*|\{[^}]*\})?\s*(?=,|$))re");
    std::vector<std::string> out;
    if (!std::regex_search(statement, arith)) return out;
    const std::size_t paren = statement.find('(');
    const std::size_t assign = statement.find_first_of("={");
    if (paren != std::string::npos && (assign == std::string::npos || paren < assign)) return out;  // a function
    // Past the type: the declarators, split at commas outside braces and angle brackets.
    std::string decl = statement;
    const std::size_t close = decl.rfind('>', assign);
    std::size_t start = close != std::string::npos && decl.find('<') < assign ? close + 1 : 0;
    if (start == 0) {
        static const std::regex type(R"re(^\s*(?:std::)?(?:(?:unsigned|signed|long|short)\s+)*(?:double|float|int|long|short|unsigned|u?int(?:8|16|32|64)_t|size_t)\b)re");
        std::smatch m;
        std::regex_search(decl, m, type);
        start = static_cast<std::size_t>(m.length(0));
    }
    std::string rest = decl.substr(start), part;
    int depth = 0;
    auto take = [&] {
        static const std::regex id(R"re(^\s*(\w+))re");
        std::smatch m;
        if (std::regex_search(part, m, id)) out.push_back(m[1]);
        part.clear();
    };
    for (char c : rest) {
        if (c == '{' || c == '(' || c == '<') ++depth;
        if (c == '}' || c == ')' || c == '>') --depth;
        if (c == ',' && depth == 0) take();
        else part += c;
    }
    take();
    return out;
}

TEST(TypedNumbers, ACommandHoldsItsUsersNumbersTyped) {
    const std::regex head(R"re(\bstruct\s+(\w+)\s*\{\s*static\s+constexpr\s+const\s+char\s*\*\s*command\s*=)re");
    std::string report;
    std::set<std::string> listedSeen;
    std::size_t commands = 0, typedSeen = 0;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (file.extension() != ".h") continue;
        const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
        const std::string code = withoutComments(readFile(file), true);
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            ++commands;
            const std::size_t open = code.find('{', static_cast<std::size_t>(m->position(0)));
            const std::string body = code.substr(open + 1, structEnd(code, open) - open - 2);
            for (const std::string& s : memberStatements(body)) {
                if (s.find("Typed<") != std::string::npos) ++typedSeen;
                if (std::regex_search(s, std::regex(R"re(^\s*(static|using|friend|template|enum|struct|class)\b)re"))) continue;
                for (const std::string& n : plainNumbers(s)) {
                    const std::string key = (*m)[1].str() + "::" + n;
                    if (kNotTyped.contains(key)) listedSeen.insert(key);
                    else report += "  " + rel + ": " + key + " is a plain number\n";
                }
            }
        }
    }
    ASSERT_GT(commands, 100u);
    ASSERT_GT(typedSeen, 0u) << "the walk read no typed number: it cannot tell one from a plain one";
    EXPECT_EQ(report, "") << "A command's number its user types is a Typed number of its field (core/typednumber.h);"
                             " one no user types is named in kNotTyped with why:\n"
                          << report;
    for (const auto& [key, why] : kNotTyped)
        EXPECT_TRUE(listedSeen.contains(key)) << key << " is listed as not typed, but no command holds it";
}

// Commands whose figures are no Typed member yet (plain figures of a row or a part the window
// fills, or a field the command's choice names): their values() still says each figure's field by
// hand. Every other command names its typed members once, in typedNumbers(), which run reads; this
// list may only shrink.
const std::set<std::string> kValuesByHand = {};

// Where `text` first stands in a struct's body outside the bodies nested in it.
std::size_t atOwnLevel(const std::string& body, const std::string& text) {
    int depth = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '{') ++depth;
        else if (body[i] == '}') --depth;
        else if (depth == 0 && body.compare(i, text.size(), text) == 0) return i;
    }
    return std::string::npos;
}

// The names a declaration of a Typed member declares ("Typed<kF, int32_t> bodyX = 0, bodyY = 0"),
// or none.
std::vector<std::string> typedNames(const std::string& statement) {
    std::vector<std::string> out;
    if (!std::regex_search(statement, std::regex(R"re(^\s*(?:std::optional<\s*)?(?:vt::)?Typed(?:Table)?<)re"))) return out;
    // Past the type's last '>' before the first initialiser.
    const std::size_t close = statement.rfind('>', statement.find_first_of("={"));
    std::string part;
    int depth = 0;
    auto take = [&] {
        std::smatch m;
        if (std::regex_search(part, m, std::regex(R"re(^\s*(\w+))re"))) out.push_back(m[1]);
        part.clear();
    };
    for (char c : statement.substr(close + 1)) {
        if (c == '{' || c == '(' || c == '<') ++depth;
        if (c == '}' || c == ')' || c == '>') --depth;
        if (c == ',' && depth == 0) take();
        else part += c;
    }
    take();
    return out;
}

// A figure run checks is found from the command's own list of its typed members, so one left out
// of a hand-written list cannot pass unchecked: a command names each Typed member it holds in its
// typedNumbers() (the walk checks the same for the members of its parts), and writes no values()
// beside it. The commands are read from the headers.
TEST(TypedNumbers, ACommandNamesEachTypedMemberInItsList) {
    const std::regex head(R"re(\bstruct\s+(\w+)\s*\{\s*static\s+constexpr\s+const\s+char\s*\*\s*command\s*=)re");
    const std::regex byHand(R"re(^\s*Values\s+values\s*\(\s*\)\s*const\b)re");
    const std::regex listed(R"re(^\s*auto\s+typedNumbers\s*\(\s*\)\s*const\b)re");
    std::string report;
    std::set<std::string> handSeen;
    std::size_t lists = 0;
    for (const auto& file : codeFiles(sourceRoot())) {
        if (file.extension() != ".h") continue;
        const std::string rel = file.lexically_relative(sourceRoot()).generic_string();
        const std::string code = withoutComments(readFile(file), true);
        for (std::sregex_iterator m(code.begin(), code.end(), head), end; m != end; ++m) {
            const std::string name = (*m)[1].str();
            const std::size_t open = code.find('{', static_cast<std::size_t>(m->position(0)));
            const std::string body = code.substr(open + 1, structEnd(code, open) - open - 2);
            std::vector<std::string> members;
            std::string list;
            bool hand = false;
            for (const std::string& s : memberStatements(body)) {
                for (const std::string& n : typedNames(s)) members.push_back(n);
                // The statement keeps no body: the list is read from the struct's text, at its own
                // level (a part declared inside it has a list of its own).
                if (std::regex_search(s, listed)) {
                    const std::size_t at = atOwnLevel(body, "typedNumbers() const");
                    const std::size_t from = body.find('{', at);
                    list = body.substr(from, structEnd(body, from) - from);
                }
                if (std::regex_search(s, byHand)) hand = true;
            }
            if (hand) {
                if (kValuesByHand.contains(name)) handSeen.insert(name);
                else report += "  " + rel + ": " + name + " writes values() by hand\n";
                if (!list.empty()) report += "  " + rel + ": " + name + " writes values() beside its typedNumbers()\n";
                continue;
            }
            if (!list.empty()) ++lists;
            for (const std::string& n : members)
                if (!std::regex_search(list, std::regex("\\b" + n + "\\b")))
                    report += "  " + rel + ": " + name + "::" + n + " is not in its typedNumbers()\n";
        }
    }
    ASSERT_GT(lists, 50u) << "the reading found too few lists: it cannot tell a listed member from a left-out one";
    EXPECT_EQ(report, "") << "A command names every Typed member it holds in typedNumbers() (core/typednumber.h):\n" << report;
    for (const std::string& n : kValuesByHand)
        EXPECT_TRUE(handSeen.contains(n)) << n << " is named as writing values() by hand, but no command does: take it off the list";
}

// The reading of a declaration, on the cases the rule names.
TEST(TypedNumbers, PlainNumbersAreToldFromTypedOnes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(plainNumbers(" double miscIncome = 0, miscExp = 0"), (V{"miscIncome", "miscExp"}));
    EXPECT_EQ(plainNumbers(" int32_t red = 0, green = 0, blue = 0"), (V{"red", "green", "blue"}));
    EXPECT_EQ(plainNumbers(" std::optional<double> units"), (V{"units"}));
    EXPECT_EQ(plainNumbers(" std::array<int32_t, 4> maxima{}"), (V{"maxima"}));
    EXPECT_EQ(plainNumbers(" long long bought = 0"), (V{"bought"}));
    EXPECT_EQ(plainNumbers(" Typed<kMiscIncomeField> miscIncome = 0"), V{});
    EXPECT_EQ(plainNumbers(" std::optional<Typed<kPCFUnitsField>> units"), V{});
    EXPECT_EQ(plainNumbers(" RaceId raceID"), V{});
    EXPECT_EQ(plainNumbers(" bool saved = false"), V{});
    EXPECT_EQ(plainNumbers(" double total() const"), V{});
    EXPECT_EQ(memberStatements(" int a = 0; Values values() const { return {}; } double b{};").size(), 3u);
    EXPECT_EQ(atOwnLevel(" struct P { auto typedNumbers() const { return 1; } }; auto typedNumbers() const", "typedNumbers() const"), 60u);
    EXPECT_EQ(typedNames(" Typed<kSystemPointField, int32_t> bodyX = 0, bodyY = 0"), (V{"bodyX", "bodyY"}));
    EXPECT_EQ(typedNames(" std::optional<Typed<kGroupSpeed>> speed"), V{"speed"});
    EXPECT_EQ(typedNames(" TypedTable<kMaxChanceFields, int32_t> maxima{}"), V{"maxima"});
    EXPECT_EQ(typedNames(" Typed<kCostField, double, TypedBy::Referee> cost = 0"), V{"cost"});
    EXPECT_EQ(typedNames(" int32_t count = 0"), V{});
}

}  // namespace
