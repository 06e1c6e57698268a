#pragma once
// The rights walk on a campaign as `vtdb campaign` makes it, with months ended and a battle under
// way: each domain's rights file runs its walk here too (one test a domain), where the campaign's
// classes, yards with tasks, freight, research, map groups, damaged ships and the battle's log
// meet every command, as the small fixture of support/rights.h never has them.
#include "support/rights.h"

#include <map>
#include <string>

namespace vt::test {

// The fixture's named rows are the campaign's: race Alpha (a) its first race and Beta (b) its
// second, both with fleets in the battle's system (sys), Alpha's fleet there with the most ships
// (fleet, its first ship damaged), the class of that ship (cls) and Beta's fleet it fights
// (enemyFleet); besides them the rows every walk needs (another game, a system no race knows).
class CampaignRights : public Rights {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // Every number each of the domain's commands declares (those of the share, dealt in the list's
    // order) given its smallest legal value, each twice (a command that adds to a stored figure
    // adds it again), as the Space Master; then a month ends. The same for the largest values.
    // After each month: it ended, no REAL column of either database holds a value that is not a
    // finite number, and `vtdb check` finds nothing it did not before. The numbers come from the
    // commands' declarations as they run, so a field added later is walked too.
    void walkFigureEnds(const std::string& domain, const std::map<std::string, Sample>& samples, WalkShare share);

private:
    // What the referee's battle set-up makes of the two fleets: the sides remembered, the log
    // begun with the first turn's heading, the ships made active, a volley fired and hit, and the
    // battle moved on to its second turn.
    void startBattle();
};

class CampaignRightsShare : public CampaignRights, public testing::WithParamInterface<WalkShare> {};

// Every REAL figure of either database that is not a finite number, "table.column: n rows", one a
// line; empty when there is none.
std::string nonFiniteFigures();

}  // namespace vt::test
