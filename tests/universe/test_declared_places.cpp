// The race's own commands on a system: a system its race has no record of, one of another game and
// one that is gone are refused for its player before the command looks, and so are figures no
// box gives; every table stays as it was.
#include <functional>
#include <string>

#include "gen_support.h"
#include "support/access.h"
#include "support/logon.h"
#include "universe/survey.h"
#include "universe/systemedit.h"
#include "universe/systemwindow.h"
#include "universe/warpgrid.h"

namespace vt::test {
namespace {

class DeclaredPlacesTest : public GenTest {
protected:
    std::string everything() {
        std::string out;
        auto tables = db().openRecordset("select name from sqlite_master where type = 'table' order by name", {}, RecordsetType::Snapshot);
        for (; !tables.eof(); tables.moveNext()) {
            const std::string t = tables.field(0).toText();
            out += t + ":";
            auto rs = db().openRecordset("select * from \"" + t + "\"", {}, RecordsetType::Snapshot);
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c) out += rs.field(c).toTextOr("null") + ",";
        }
        return out;
    }
};

TEST_F(DeclaredPlacesTest, APlayersSystemCommandsNameOnlySystemsHisRaceKnows) {
    setSpaceMasterMode(false);
    game().bPlayerUpdate = true;  // the survey and colony commands are the players' this month
    const RaceId me(raceID);
    const SystemId known(addSystem(1)), unknown(addSystem(2, 4, false));
    const int32_t knownBelt = static_cast<int32_t>(insert("Planet", {{"StarID", insert("Star", {{"SystemID", known.value()}})}, {"Type", "Ast"}, {"Distance", 5}}));
    const int32_t unknownBelt = static_cast<int32_t>(insert("Planet", {{"StarID", insert("Star", {{"SystemID", unknown.value()}})}, {"Type", "Ast"}, {"Distance", 5}}));
    const WarpPointId unknownWP(addWarpPoint(unknown.value()));
    const long long elsewhere = insert("Game", {{"GameName", "Elsewhere"}});
    const SystemId otherGame(static_cast<int32_t>(insert("System", {{"GameID", elsewhere}, {"SystemNumber", 3}, {"SystemTypeID", 4}})));
    const SystemId gone(99999);
    const RaceAccess player = playerOf(raceID);

    using Attempt = std::function<CommandResult(SystemId)>;
    const std::pair<const char*, Attempt> commands[] = {
        {"setControlRace", [&](SystemId s) { SetControlRace c{player, me, s, me}; return run(c); }},
        {"setSector", [&](SystemId s) { SetSector c{player, me, s, AdminCommandId()}; return run(c); }},
        {"setICNStatus", [&](SystemId s) { SetICNStatus c{player, me, s, 1}; return run(c); }},
        {"saveSystemNotes", [&](SystemId s) { SaveSystemNotes c{player, me, s, "Pirates"}; return run(c); }},
        {"setProbe", [&](SystemId s) { SetProbe c{player, me, s, true}; return run(c); }},
        {"addSurveyOrder", [&](SystemId s) { AddSurveyOrder c{player, me, s, 1}; return run(c); }},
        {"removeLastSurveyOrder", [&](SystemId s) { RemoveLastSurveyOrder c{player, me, s}; return run(c); }},
        {"renameSystem", [&](SystemId s) { RenameSystem c{player, me, s, "Mine"}; return run(c); }},
        {"saveSystemSurvey", [&](SystemId s) { SaveSystemSurvey c{player, me, s, {}}; return run(c); }},
    };
    const std::pair<SystemId, std::string> places[] = {
        {unknown, unknownPlaceRefusal(rowKind(SystemId()))},
        {otherGame, otherGameRefusal(rowKind(SystemId()))},
        {gone, goneRefusal(rowKind(SystemId()))},
    };
    for (const auto& [name, attempt] : commands)
        for (const auto& [place, refusal] : places) {
            const std::string before = everything();
            const CommandResult r = attempt(place);
            EXPECT_EQ(r.refusal, refusal) << name;
            EXPECT_EQ(everything(), before) << name;
        }
    // Rows below a system: a belt and a warp point of one the race does not know.
    const std::string planet = unknownPlaceRefusal(rowKind(PlanetId()));
    const std::pair<const char*, std::function<CommandResult()>> below[] = {
        {"addAsteroid", [&] { AddAsteroid c{player, me, PlanetId(unknownBelt), 1}; return run(c); }},
        {"createAsteroidColonies", [&] { CreateAsteroidColonies c{player, me, PlanetId(unknownBelt), {2, 5}}; return run(c); }},
    };
    for (const auto& [name, attempt] : below) {
        const std::string before = everything();
        EXPECT_EQ(attempt().refusal, planet) << name;
        EXPECT_EQ(everything(), before) << name;
    }
    {
        const std::string before = everything();
        HideOwnWarpLink c{player, me, unknownWP, "System 2"};
        EXPECT_EQ(run(c).refusal, unknownPlaceRefusal(rowKind(WarpPointId())));
        EXPECT_EQ(everything(), before);
    }
    // Figures no box gives: an ICN status beyond the list, colonies of a negative population.
    {
        const std::string before = everything();
        SetICNStatus icn{player, me, known, 9};
        EXPECT_EQ(run(icn).refusal, rangeMessage(kICNStatusField));
        CreateAsteroidColonies negative{player, me, PlanetId(knownBelt), {2, -5}};
        EXPECT_EQ(run(negative).refusal, rangeMessage(kColonyPopulationField));
        CreateAsteroidColonies many{player, me, PlanetId(knownBelt), {kMaxColonies + 1, 5}};
        EXPECT_EQ(run(many).refusal, rangeMessage(kColonyCountField));
        EXPECT_EQ(everything(), before);
    }
    // The race's own system is its to act on.
    SetICNStatus mine{player, me, known, 1};
    EXPECT_TRUE(run(mine).done);
    CreateAsteroidColonies colonies{player, me, PlanetId(knownBelt), {2, 5}};
    EXPECT_TRUE(run(colonies).done);
}

}  // namespace
}  // namespace vt::test
