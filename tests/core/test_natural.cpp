// Names with numbers sort by the numbers' values, in code and in the database's lists.
#include "core/natural.h"
#include "support/fixture.h"

namespace vt::test {
namespace {

TEST(Natural, NumbersCompareByValueAndLettersWithoutCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"Race 2", "Race 10", -1},  {"Race 10", "Race 9", 1}, {"race 2", "Race 2", 0},
        {"Race", "Race 1", -1},     {"Fleet 007", "Fleet 7", 0}, {"Alpha 2b", "Alpha 2a", 1},
        {"12 Monkeys", "9 Lives", 1}, {"", "A", -1},
        // Only ASCII letters fold, as in the database; a UTF-8 letter sorts after them by its bytes.
        {"\xC3\x84gir", "\xC3\xA4gir", -1}, {"Zeta", "\xC3\x84gir", -1},
    };
    for (const auto& c : cases) {
        const int r = naturalCompare(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}

class NaturalOrder : public DbTest {};

TEST_F(NaturalOrder, TheDatabaseSortsNamesNaturally) {
    withoutNativeRaces();
    for (const char* t : {"Race 10", "Race 2", "race 1", "Race 1b"}) insert("Race", {{"RaceTitle", t}});
    std::vector<std::string> order;
    auto rs = db().openRecordset("select RaceTitle from Race order by RaceTitle COLLATE NATURALSORT");
    for (; !rs.eof(); rs.moveNext()) order.push_back(rs.field(0).toText());
    EXPECT_EQ(order, (std::vector<std::string>{"race 1", "Race 1b", "Race 2", "Race 10"}));
}

}  // namespace
}  // namespace vt::test
