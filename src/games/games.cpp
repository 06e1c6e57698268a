#include "games/games.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/action.h"
#include "core/context.h"
#include "core/db/recordset.h"
#include "core/numbers.h"
#include "core/errors.h"
#include "core/passwords.h"
#include "core/removal.h"
#include "core/text.h"
#include "core/windows.h"

namespace vt {

const std::array<GameSwitch, 17>& gameSwitches() {
    static const std::array<GameSwitch, 17> table{{
        {"PlayerUpdate", "chkPlayerUpdate", &GameSettings::bPlayerUpdate, &GameForm::bPlayerUpdate},
        {"GrowthOff", "chkGrowthOff", &GameSettings::bGrowthOff, &GameForm::bGrowthOff},
        {"FractionalPUOff", "chkPU", &GameSettings::bFractionalPUOff, &GameForm::bFractionalPUOff},
        {"NoThemeNexi", "chkNexi", &GameSettings::bNoThemeNexi, &GameForm::bNoThemeNexi},
        {"SupplyRulesActive", "chkSupply", &GameSettings::bSupplyRulesActive, &GameForm::bSupplyRulesActive},
        {"SYSupplyRulesActive", "chkSYSupply", &GameSettings::bSYSupplyRulesActive, &GameForm::bSYSupplyRulesActive},
        {"MissileTracking", "chkTracking", &GameSettings::bMissileTracking, &GameForm::bMissileTracking},
        {"RememberPosition", "chkPos", &GameSettings::bRememberPosition, &GameForm::bRememberPosition},
        {"OrbitalMotion", "chkOrb", &GameSettings::bOrbitalMotion, &GameForm::bOrbitalMotion},
        {"UseGrade", "chkGrade", &GameSettings::bUseGrade, &GameForm::bUseGrade},
        {"UseThemes", "chkThemes", &GameSettings::bUseThemes, &GameForm::bUseThemes},
        {"KeepExcessGrowth", "chkXSGrowth", &GameSettings::bKeepExcessGrowth, &GameForm::bKeepExcessGrowth},
        {"NoFlags", "chkFlags", &GameSettings::bNoFlags, &GameForm::bNoFlags},
        {"MSCanRefit", "chkMSCanRefit", &GameSettings::bMSCanRefit, &GameForm::bMSCanRefit},
        {"KZR", "chkKZR", &GameSettings::bKZR, &GameForm::bKZR},
        {"PreKZR", "chkPreKZR", &GameSettings::bPreKZR, &GameForm::bPreKZR},
        {"PDMod", "chkPD", &GameSettings::bPDMod, &GameForm::bPDMod},
    }};
    return table;
}



namespace {

int wholeSetting(const Variant& v) { return v.isNull() ? 0 : v.toInteger(); }
float growthSetting(const Variant& v) { return v.isNull() ? 0.0f : v.toSingle(); }

// The percentage a growth multiplier stands for, with one decimal.
std::string growthPercentText(float rate) {
    std::string s = FixedText((static_cast<double>(rate) - 1.0) * 100.0, 1);
    return s == "-0.0" ? "0.0" : s;
}

bool blank(const std::string& s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// The values a game's boxes stand for, once every box has been read.
struct GameValues {
    int numSystems = 0, htl = 0, chance = 0, spread = 0, growthFreq = 0;
    double highGrowth = 1, mediumGrowth = 1, lowGrowth = 1;
    long popSize = 0;
};

// Reads every box; the first that cannot be stored shows why and nothing is taken.
std::optional<GameValues> readBoxes(const GameForm& f) {
    GameValues v;
    auto refuse = [](const std::string& text) {
        dialogs().message(text);
        return std::nullopt;
    };
    // A box the database takes as a whole number: the whole text must be a number.
    auto whole = [](const std::string& text, const char* label, int low, int& out) -> std::optional<std::string> {
        double d = 0;
        if (!parseNumber(text, d) || !std::isfinite(d) || roundHalfEven(d) < low || roundHalfEven(d) > 32767)
            return std::string(label) + " must be a whole number from " + std::to_string(low) + " to 32767";
        out = static_cast<int>(roundHalfEven(d));
        return std::nullopt;
    };
    // A box read by the leading-number rule; an empty box is 0, other text must begin with a number.
    auto leading = [](const std::string& text, const char* label, double low, double high,
                      double& out) -> std::optional<std::string> {
        out = 0;
        bool read = blank(text) || ReadLeadingNumber(text, out);
        if (read && out >= low && out <= high) return std::nullopt;
        return std::string(label) + " must be a number from " + FixedText(low, 0) + " to " + FixedText(high, 0);
    };
    auto growth = [](const std::string& text, const char* label, double& out) -> std::optional<std::string> {
        double percent = 0;
        if (!blank(text) && !ReadLeadingNumber(text, percent))
            return std::string(label) + " must be a percentage such as 4.2";
        out = 1.0 + percent / 100.0;
        if (!(std::fabs(out) <= FLT_MAX)) return std::string(label) + " must be a percentage such as 4.2";
        return std::nullopt;
    };

    double d = 0;
    if (auto m = whole(f.numSystems, "Maximum Number of Systems", 0, v.numSystems)) return refuse(*m);
    // Tech levels go down to -2 (pre-industrial), so a game may have no player above that.
    if (auto m = whole(f.htl, "Highest Player Tech Level", -2, v.htl)) return refuse(*m);
    // The chance and spread columns hold whole numbers; the database rounds what it is given.
    if (auto m = leading(f.chance, "Local System Gen. Chance", 0, 100, d)) return refuse(*m);
    v.chance = static_cast<int>(roundHalfEven(d));
    if (auto m = leading(f.spread, "Local System Gen. Spread", 0, 32767, d)) return refuse(*m);
    v.spread = static_cast<int>(roundHalfEven(d));
    if (auto m = growth(f.highGrowth, "High Growth Rate", v.highGrowth)) return refuse(*m);
    if (auto m = growth(f.mediumGrowth, "Medium Growth Rate", v.mediumGrowth)) return refuse(*m);
    if (auto m = growth(f.lowGrowth, "Low Growth Rate", v.lowGrowth)) return refuse(*m);
    // Growth every 0 months has no meaning, so the frequency is at least 1.
    if (auto m = leading(f.growthFreq, "Growth Frequency", 1, 32767, d)) return refuse(*m);
    v.growthFreq = static_cast<int>(std::floor(d));
    if (f.bMissileTracking) {
        if (auto m = leading(f.popSize, "Required Pop Size", 0, 2147483647.0, d)) return refuse(*m);
        v.popSize = static_cast<long>(roundHalfEven(d));
    }
    return v;
}

// The columns New and Save write, with their values; the password is added by the caller.
std::vector<std::pair<std::string, Variant>> rowValues(const GameForm& f, const GameValues& v) {
    std::vector<std::pair<std::string, Variant>> cols{
        {"GameName", Variant(f.name)},
        {"NumberOfSystems", Variant(v.numSystems)},
        {"HighestPlayerTechLevel", Variant(v.htl)},
        {"LocalSystemChance", Variant(v.chance)},
        {"LocalSystemSpread", Variant(v.spread)},
        {"HighGrowth", Variant(v.highGrowth)},
        {"MediumGrowth", Variant(v.mediumGrowth)},
        {"LowGrowth", Variant(v.lowGrowth)},
        {"GrowthFreq", Variant(v.growthFreq)},
        {"ReplenishPopSize", Variant(v.popSize)},
    };
    for (const auto& s : gameSwitches()) cols.emplace_back(s.column, Variant(f.*(s.tick)));
    return cols;
}

// The stored Space Master password of a game, for the password window.
std::optional<std::string> storedSMPassword(long gameID) { return readGameRow(gameID).SMPassword; }

bool askGamePassword(long gameID) {
    auto& l = logon();
    l.RacePassword = storedSMPassword(gameID);
    l.bSMPrompt = true;
    return askPassword();
}

void setDefaultGame(long gameID) { dbVeltrane().execute("update App set DefaultGameID = ?", {Variant(gameID)}); }

// Announces and cuts a name over the limit.
void cutLongName(GameForm& form) {
    if (Utf8Length(form.name) <= static_cast<size_t>(kMaxGameNameLength)) return;
    dialogs().message(kGameNameTooLong);
    form.name = Utf8Left(form.name, kMaxGameNameLength);
}

bool nameTaken(const std::string& name, long exceptGameID) {
    // GameName compares without regard to letter case.
    return dbVeltrane()
               .scalar("select count(*) from Game where GameName = ? and GameID <> ?",
                       {Variant(name), Variant(exceptGameID)})
               .toLong() > 0;
}

void loadGame(long gameID) { LoadGameSettings(readGameRow(gameID)); }

}  // namespace

GameRow readGameRow(long gameID) {
    auto rs = dbVeltrane().openRecordset("select * from Game where GameID = ?", {Variant(gameID)},
                                         RecordsetType::Snapshot);
    if (rs.eof()) throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
    GameRow r;
    r.GameID = static_cast<long>(rs["GameID"].toLong());
    r.GameName = rs["GameName"].toTextOr("");
    r.SMPassword = rs["SMPassword"].toTextOr("");
    r.NumberOfSystems = rs["NumberOfSystems"];
    r.GameTurn = rs["GameTurn"];
    r.GameImpulse = rs["GameImpulse"];
    r.HighestPlayerTechLevel = rs["HighestPlayerTechLevel"];
    r.LocalSystemChance = rs["LocalSystemChance"];
    r.LocalSystemSpread = rs["LocalSystemSpread"];
    r.HighGrowth = rs["HighGrowth"];
    r.MediumGrowth = rs["MediumGrowth"];
    r.LowGrowth = rs["LowGrowth"];
    r.GrowthFreq = rs["GrowthFreq"];
    r.ReplenishPopSize = rs["ReplenishPopSize"];
    for (std::size_t i = 0; i < gameSwitches().size(); ++i) r.switches[i] = rs[gameSwitches()[i].column].toBoolOr(false);
    return r;
}

GameSettings readGameSettings(const GameRow& row) {
    return trap("cboGame", [&] {
        GameSettings s;
        for (std::size_t i = 0; i < gameSwitches().size(); ++i) s.*(gameSwitches()[i].setting) = row.switches[i];
        s.nReplenishPopSize = row.ReplenishPopSize.toLongOr(0);
        s.nGameID = row.GameID;
        s.nNumberOfSystems = wholeSetting(row.NumberOfSystems);
        s.nGameTurn = wholeSetting(row.GameTurn);
        s.nGameImpulse = wholeSetting(row.GameImpulse);
        s.nHighestPlayerTechLevel = wholeSetting(row.HighestPlayerTechLevel);
        s.nLocalSystemChance = wholeSetting(row.LocalSystemChance);
        s.nLocalSystemSpread = wholeSetting(row.LocalSystemSpread);
        s.nHighGrowth = growthSetting(row.HighGrowth);
        s.nMediumGrowth = growthSetting(row.MediumGrowth);
        s.nLowGrowth = growthSetting(row.LowGrowth);
        s.nGrowthFreq = wholeSetting(row.GrowthFreq);
        return s;
    });
}

void LoadGameSettings(const GameRow& row) {
    game() = readGameSettings(row);
    logon().MasterPassword = row.SMPassword;
    SetMDICaption();
}

long DefaultGameID() {
    return trap("PopulateGameList", [] {
        Variant v = dbVeltrane().scalar("select DefaultGameID from App");
        return v.isEmpty() || v.isNull() ? 0L : static_cast<long>(v.toLong());
    });
}

std::vector<GameListEntry> PopulateGameList() {
    return trap("PopulateGameList", [] {
        long defaultID = DefaultGameID();
        std::vector<GameListEntry> list;
        auto rs = dbVeltrane().openRecordset("select GameID, GameName from Game order by GameID", {},
                                             RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            GameListEntry e{rs["GameName"].toTextOr(""), static_cast<long>(rs["GameID"].toLong())};
            if (e.gameID == defaultID)
                list.insert(list.begin(), e);
            else
                list.push_back(e);
        }
        return list;
    });
}

GameForm ShowGame(long gameID) {
    return trap("cboGame", [&] {
        const GameRow row = readGameRow(gameID);
        auto number = [](const Variant& v) { return v.isNull() ? std::string() : v.toText(); };
        GameForm f;
        f.name = row.GameName;
        f.numSystems = number(row.NumberOfSystems);
        f.htl = number(row.HighestPlayerTechLevel);
        f.chance = number(row.LocalSystemChance);
        f.spread = number(row.LocalSystemSpread);
        f.highGrowth = growthPercentText(growthSetting(row.HighGrowth));
        f.mediumGrowth = growthPercentText(growthSetting(row.MediumGrowth));
        f.lowGrowth = growthPercentText(growthSetting(row.LowGrowth));
        f.growthFreq = number(row.GrowthFreq);
        f.popSize = number(row.ReplenishPopSize);
        f.isDefault = gameID == DefaultGameID();
        for (std::size_t i = 0; i < gameSwitches().size(); ++i) f.*(gameSwitches()[i].tick) = row.switches[i];
        LoadGameSettings(row);
        return f;
    });
}

void proposeNewGame(GameForm& form) {
    form.name = kEnterGameName;
    form.numSystems = "1000";
    form.chance.clear();
    form.spread.clear();
    form.htl = "1";
    form.password.clear();
    form.confirm.clear();
    form.highGrowth = "4.2";
    form.mediumGrowth = "2.3";
    form.lowGrowth = "1.2";
    form.growthFreq = "1";
}

long CreateGame(GameForm& form) {
    return trap("cmdNew", [&]() -> long {
        if (blank(form.name) || form.name == kEnterGameName) {
            dialogs().message(kUniqueGameName);
            return 0;
        }
        if (form.password != form.confirm) {
            dialogs().message(kPasswordsDiffer);
            return 0;
        }
        cutLongName(form);
        if (nameTaken(form.name, 0)) {
            dialogs().message(kUniqueGameName);
            return 0;
        }
        auto values = readBoxes(form);
        if (!values) return 0;

        auto cols = rowValues(form, *values);
        cols.emplace_back("SMPassword", Variant(HashPassword(form.password)));
        std::string names, marks;
        Params params;
        for (const auto& [column, value] : cols) {
            names += (names.empty() ? "" : ", ") + column;
            marks += marks.empty() ? "?" : ", ?";
            params.push_back(value);
        }
        Database& db = dbVeltrane();
        db.execute("insert into Game (" + names + ") values (" + marks + ")", params);
        long id = static_cast<long>(db.lastInsertId());
        if (form.isDefault) setDefaultGame(id);

        // Nobody is logged on in the new game; Space Master mode stays as it was.
        logon().nDefaultRaceID = 0;
        logon().sDefaultRaceTitle.clear();
        // No race's habitability is loaded; mode 3 matches none of the maps' modes.
        habitability() = Habitability{};
        habitability().nHIMode = 3;
        loadGame(id);
        return id;
    });
}

SaveOutcome SaveGame(long shownGameID, GameForm& form) {
    return trap("cmdUpdate", [&] {
        if (!askGamePassword(shownGameID)) {
            dialogs().message(kSaveNotCleared);
            return SaveOutcome::NotCleared;
        }
        if (form.password != form.confirm) {
            dialogs().message(kPasswordsDiffer);
            return SaveOutcome::Refused;
        }
        cutLongName(form);
        if (blank(form.name) || nameTaken(form.name, shownGameID)) {
            dialogs().message(kUniqueGameName);
            return SaveOutcome::Refused;
        }
        auto values = readBoxes(form);
        if (!values) return SaveOutcome::Refused;

        auto cols = rowValues(form, *values);
        // Empty boxes keep the stored password.
        if (!form.password.empty()) cols.emplace_back("SMPassword", Variant(HashPassword(form.password)));
        std::string sets;
        Params params;
        for (const auto& [column, value] : cols) {
            sets += (sets.empty() ? "" : ", ") + column + " = ?";
            params.push_back(value);
        }
        params.push_back(Variant(shownGameID));
        dbVeltrane().execute("update Game set " + sets + " where GameID = ?", params);
        if (form.isDefault) setDefaultGame(shownGameID);
        // The main caption follows, so a new name shows there at once.
        loadGame(shownGameID);
        return SaveOutcome::Saved;
    });
}

bool DeleteGame(long shownGameID, long previousGameID) {
    return trap("cmdDeleteGame", [&] {
        if (!(logon().bSM && shownGameID == previousGameID) && !askGamePassword(shownGameID)) {
            dialogs().message(kDeleteNotCleared);
            return false;
        }
        if (!dialogs().yesNo(kConfirmDeleteGame)) return false;
        // The game goes with everything in it: rows left naming it could never be reached again.
        removal::removeRecord(dbVeltrane(), "Game", shownGameID);
        return true;
    });
}

void LeaveGameWindow(long previousGameID) {
    trap("cmdClose", [&] {
        auto& g = game();
        // A current game whose row was deleted is no game: the settings go back to their start.
        if (g.nGameID != 0 &&
            dbVeltrane().scalar("select count(*) from Game where GameID = ?", {Variant(g.nGameID)}).toLong() == 0) {
            g = GameSettings{};
            logon().MasterPassword.clear();
        }
        if (g.nGameID != previousGameID) {
            logon().nDefaultRaceID = 0;
            logon().sDefaultRaceTitle.clear();
            logon().bSM = false;
        }
        SetMDICaption();
    });
}

}  // namespace vt
