#include "research/monthresearch.h"

#include <set>
#include <string>
#include <vector>

#include "core/currentgame.h"
#include "core/db/rows.h"
#include "core/dice.h"
#include "core/messages.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/textlog.h"
#include "economy/racemoney.h"
#include "row/ELResearchType.h"
#include "row/EconomicLevel.h"
#include "row/GovType.h"
#include "row/TechResearchType.h"
#include "row/TechSystem.h"

namespace vt::research {

namespace {

using vt::shorthand::db;
using vt::shorthand::kCrLf;
using vt::shorthand::L;

constexpr double kComplete = 25.0;

std::string comingTurnText() { return std::to_string(currentGameTurn() + 1); }

void addTechAdvanceLine(int32_t race, const std::string& line) {
    db().execute("UPDATE ReportTurn SET TechAdvance = COALESCE(TechAdvance, '') || ? WHERE RaceID = ? AND GameTurn = ?",
                 {line + kCrLf, L(race), L(currentGameTurn() + 1)});
}

void tellScientist(int32_t race, const std::string& subject, const std::string& body) {
    const std::string text = std::string("Sir,") + kCrLf + kCrLf + body + kCrLf + kCrLf + "Respectfully, " + kCrLf + kChiefScientist;
    AddRaceMessage(RaceId(race), msgtype::Research, kChiefScientist, subject, text, "Turn " + comingTurnText(),
                   static_cast<int16_t>(currentGameTurn() + 1));
}

std::string techName(int32_t tech) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(TechSystemId(tech));
    return t ? t->Name : std::string();
}

void gainReport(int32_t race, const std::string& name) {
    addTechAdvanceLine(race, name);
}
void gainHistory(int32_t race, const std::string& name) {
    appendText(db(), TextLog::RaceHistory, race, "New Tech System available: " + name + kCrLf);
}
void gainMessage(int32_t race, const std::string& name) {
    tellScientist(race, kNewTechSubject, "Our scientists have completed research into " + name + ". ");
}

bool holds(int32_t race, int32_t tech) {
    return db().scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ? AND TechID = ?", {L(race), L(tech)}).toLongOr(0) > 0;
}

// The systems that develop from `completed` for the race: pass 1 by the first prerequisite,
// pass 2 by the second, each needing the other prerequisite held (in any state) when it has one.
void autoDevelop(int32_t race, int32_t completed) {
    for (int pass = 1; pass <= 2; ++pass) {
        for (const auto& x : rules<row::TechSystem>()->rows()) {
            const int32_t mine = pass == 1 ? x.AutoDevelopID : x.AutoDevelopID2;
            const int32_t other = pass == 1 ? x.AutoDevelopID2 : x.AutoDevelopID;
            if (mine != completed || completed <= 0) continue;
            if (other > 0 && !holds(race, other)) continue;
            const int32_t xID = x.TechSystemID.value();
            if (holds(race, xID)) continue;  // never a second row, nor a second letter
            db().execute("INSERT INTO RaceTech (RaceID, TechID) VALUES (?, ?)", {L(race), L(xID)});
            gainReport(race, x.Name);
            gainHistory(race, x.Name);
            gainMessage(race, x.Name);
        }
    }
}

struct TechRow {
    int64_t id{};
    int32_t race{}, tech{}, researching{}, type{}, govType{};
    double points{};
    VT_COLUMNS(TechRow, id, race, tech, researching, type, govType, points)
};

struct LevelRow {
    int32_t race{}, status{}, type{}, level{}, govType{};
    double points{};
    VT_COLUMNS(LevelRow, race, status, type, level, govType, points)
};

}  // namespace

std::vector<std::string> TechSystemResearch(const std::function<void()>& tick) {
    std::vector<std::string> told = economy::UpdateTechResearchPayment();
    const auto techRows = rows::query<TechRow>(
        db(),
        "SELECT t.RaceTechID AS id, t.RaceID AS race, t.TechID AS tech, t.Researching AS researching, t.Type AS type,"
        " r.GovTypeID AS govType, t.Points AS points FROM RaceTech t"
        " JOIN Race r ON r.RaceID = t.RaceID WHERE r.GameID = ? AND t.Researching > 0 ORDER BY t.RaceTechID",
        {currentGameId()});
    for (const TechRow& r : techRows) {
        const row::TechResearchType* type = rules<row::TechResearchType>()->find(ResearchTypeId(r.type));
        const row::GovType* gov = rules<row::GovType>()->find(GovTypeId(r.govType));
        if (!type || !gov) continue;
        int32_t researching = r.researching == 3 ? 1 : r.researching;
        double points = r.points;
        // Complete before its roll (gained last month, or points set by hand): known now, told
        // nothing. A gained row whose points were lowered by hand is rolled again.
        if (points >= kComplete) {
            db().execute("UPDATE RaceTech SET Points = 0, Researching = 0 WHERE RaceTechID = ?", {L(r.id)});
            if (tick) tick();
            continue;
        }
        points += RollDice(10) * type->Modifier * gov->ResearchRate;
        if (points >= kComplete) {
            researching = 2;
            const std::string name = techName(r.tech);
            gainHistory(r.race, name);
            gainReport(r.race, name);
            gainMessage(r.race, name);
            autoDevelop(r.race, r.tech);
        }
        db().execute("UPDATE RaceTech SET Points = ?, Researching = ? WHERE RaceTechID = ?", {points, L(researching), L(r.id)});
        if (tick) tick();
    }
    return told;
}

void EconomicLevelResearch(const std::function<void()>& tick) {
    const auto levelRows = rows::query<LevelRow>(
        db(),
        "SELECT RaceID AS race, ResearchStatus AS status, ResearchType AS type, TechLevel AS level, GovTypeID AS govType,"
        " ResearchPoints + 0.0 AS points FROM Race WHERE GameID = ? AND ResearchStatus > 0 ORDER BY RaceID",
        {currentGameId()});
    for (const LevelRow& r : levelRows) {
        const row::ELResearchType* type = rules<row::ELResearchType>()->find(ELResearchTypeId(r.type));
        const row::EconomicLevel* next = rules<row::EconomicLevel>()->find(r.level + 1);
        const row::GovType* gov = rules<row::GovType>()->find(GovTypeId(r.govType));
        if (!type || !next || !gov) continue;
        if (r.status == 1) {
            db().execute("UPDATE Race SET ResearchStatus = 2 WHERE RaceID = ?", {L(r.race)});
        } else if (r.status == 3) {
            db().execute("UPDATE Race SET ResearchStatus = 0 WHERE RaceID = ?", {L(r.race)});
        } else if (r.status == 2) {
            const double points = r.points + RollDice(10) * type->Modifier * gov->ResearchRate;
            if (points >= next->Points) {
                const int32_t level = r.level + 1;
                const std::string line = "Economic Level increased to HT" + std::to_string(level);
                appendText(db(), TextLog::RaceHistory, r.race, line + kCrLf);
                addTechAdvanceLine(r.race, line);
                tellScientist(r.race, kNewLevelSubject,
                              "Our Economic Level has been increased to HT" + std::to_string(level) +
                                  ". This will increase our Empire's productivity and shipbuilding rates and provide the basis for new"
                                  " technological developments");
                db().execute("UPDATE Race SET TechLevel = ?, ResearchStatus = 3, ResearchPoints = 0, StartupModPaid = 0,"
                             " NewStartupMod = 0 WHERE RaceID = ?",
                             {L(level), L(r.race)});
            } else {
                db().execute("UPDATE Race SET ResearchPoints = ? WHERE RaceID = ?", {points, L(r.race)});
            }
        }
        if (tick) tick();
    }
}

}  // namespace vt::research
