#include "core/windows.h"

#include "core/gamesettings.h"
#include "core/monthwatch.h"

#include "core/commandwrites.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/errors.h"
#include "core/loggedon.h"

namespace vt {

namespace {
struct CaptionState {
    std::string text = "Veltrane Assistant";
    std::function<void(const std::string&)> sink;
};
CaptionState& caption() {
    static CaptionState c;
    return c;
}
struct Place {
    int32_t Left{}, Top{};
    VT_COLUMNS(Place, Left, Top)
};
struct CaptionRace {
    std::string RaceTitle;
    bool UnreadMessages{};
    VT_COLUMNS(CaptionRace, RaceTitle, UnreadMessages)
};
struct CaptionGame {
    std::string GameName;
    int32_t GameTurn{}, GameImpulse{};
    VT_COLUMNS(CaptionGame, GameName, GameTurn, GameImpulse)
};
void putCaption(const std::string& text) {
    caption().text = text;
    if (caption().sink) caption().sink(text);
}
}  // namespace

bool GetWindowPosition(const std::string& formName, long& left, long& top) {
    return trap("GetWindowPosition", [&] {
        if (!game().bRememberPosition) return false;
        auto place = rows::queryFirst<Place>(
            dbVeltrane(), "select \"Left\", \"Top\" from WindowPosition where FormName = ? and GameID = ?",
            {Variant(formName), game().nGameID});
        if (!place) return false;
        left = place->Left;
        top = place->Top;
        return true;
    });
}

void SaveWindowPosition(const std::string& formName, long left, long top) {
    trap("SaveWindowPosition", [&] {
        // A window minimised or moved off the screen reports a huge Left; keep the old place.
        if (left > 20000) return;
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        // A place kept for the window, not a game row: it may be written while an action is open
        // (a window closed during a question of another window's action).
        WindowSettingWrite setting;
        Database& db = dbVeltrane();
        // Never into a game another program restored or replaced under this copy (its windows
        // close as the game is opened again).
        if (replacedElsewhere() || db.restoredElsewhere()) return;
        Params key{Variant(formName), game().nGameID};
        auto n = db.scalar("select count(*) from WindowPosition where FormName = ? and GameID = ?", key);
        if (n.toLongOr(0) == 0)
            db.execute("insert into WindowPosition (FormName, GameID, \"Left\", \"Top\") values (?, ?, ?, ?)",
                       {Variant(formName), game().nGameID, Variant(left), Variant(top)});
        else
            db.execute("update WindowPosition set \"Left\" = ?, \"Top\" = ? where FormName = ? and GameID = ?",
                       {Variant(left), Variant(top), Variant(formName), game().nGameID});
    });
}

bool CheckForSystems() {
    return trap("CheckForSystems", [&] {
        auto n = dbVeltrane().scalar("select count(*) from System where GameID = ?", {game().nGameID});
        return n.toLongOr(0) > 0;
    });
}

std::string MDICaptionText() {
    return trap("SetMDICaption", [&] {
        std::string raceText;
        bool mail = false;
        if (loggedOnRace().value() > 0) {
            auto race = rows::queryFirst<CaptionRace>(
                dbVeltrane(), "select RaceTitle, UnreadMessages from Race where RaceID = ?",
                {Variant(loggedOnRace())});
            if (!race)
                throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
            raceText = race->RaceTitle;
            mail = race->UnreadMessages;
        }
        std::string gameText;
        if (game().nGameID.real()) {
            auto shown = rows::queryFirst<CaptionGame>(
                dbVeltrane(), "select GameName, GameTurn, GameImpulse from Game where GameID = ?",
                {game().nGameID});
            if (!shown)
                throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
            gameText = shown->GameName + "  Turn " + std::to_string(shown->GameTurn);
            if (game().nGameImpulse == 7)
                gameText += " Impulses Complete";
            else
                gameText += " Impulse " + std::to_string(shown->GameImpulse);
        }
        // A separator only between two parts: with no default race the caption would otherwise
        // end in blanks, or show them before " (SM)".
        std::string text = gameText;
        auto add = [&](const char* separator, const std::string& part) { text += (text.empty() ? "" : separator) + part; };
        if (!raceText.empty()) add("   ", raceText);
        if (spaceMasterMode()) add(" ", "(SM)");
        if (mail) add(" - ", "You've Got Mail");
        // Nothing of this copy is saved any more (Database refuses it): the caption says why.
        if (replacedElsewhere()) add(" - ", "The game file was replaced or changed by another program: nothing is saved into it");
        else if (restoredElsewhere()) add(" - ", "Restored by another copy: open the game again");
        return text;
    });
}

void SetMDICaption() { putCaption(MDICaptionText()); }

void setLoadingCaption(const std::string& text) { putCaption(text); }

const std::string& currentCaption() { return caption().text; }

void setCaptionSink(std::function<void(const std::string&)> sink) { caption().sink = std::move(sink); }

}  // namespace vt
