#include "games/games.h"

#include "core/gamesettings.h"
#include "core/monthwatch.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/state.h"

#include "core/access.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <type_traits>

#include "core/action.h"
#include "core/databases.h"
#include "core/db/rows.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/errors.h"
#include "core/passwords.h"
#include "core/removal.h"
#include "core/text.h"
#include "core/windows.h"
#include "economy/figurebounds.h"

namespace vt {

const std::array<GameSwitch, 17>& gameSwitches() {
    static const std::array<GameSwitch, 17> table{{
        {"PlayerUpdate", &GameSettings::bPlayerUpdate, &GameForm::bPlayerUpdate, &row::Game::PlayerUpdate},
        {"GrowthOff", &GameSettings::bGrowthOff, &GameForm::bGrowthOff, &row::Game::GrowthOff},
        {"FractionalPUOff", &GameSettings::bFractionalPUOff, &GameForm::bFractionalPUOff, &row::Game::FractionalPUOff},
        {"NoThemeNexi", &GameSettings::bNoThemeNexi, &GameForm::bNoThemeNexi, &row::Game::NoThemeNexi},
        {"SupplyRulesActive", &GameSettings::bSupplyRulesActive, &GameForm::bSupplyRulesActive, &row::Game::SupplyRulesActive},
        {"SYSupplyRulesActive", &GameSettings::bSYSupplyRulesActive, &GameForm::bSYSupplyRulesActive, &row::Game::SYSupplyRulesActive},
        {"MissileTracking", &GameSettings::bMissileTracking, &GameForm::bMissileTracking, &row::Game::MissileTracking},
        {"RememberPosition", &GameSettings::bRememberPosition, &GameForm::bRememberPosition, &row::Game::RememberPosition},
        {"OrbitalMotion", &GameSettings::bOrbitalMotion, &GameForm::bOrbitalMotion, &row::Game::OrbitalMotion},
        {"UseGrade", &GameSettings::bUseGrade, &GameForm::bUseGrade, &row::Game::UseGrade},
        {"UseThemes", &GameSettings::bUseThemes, &GameForm::bUseThemes, &row::Game::UseThemes},
        {"KeepExcessGrowth", &GameSettings::bKeepExcessGrowth, &GameForm::bKeepExcessGrowth, &row::Game::KeepExcessGrowth},
        {"NoFlags", &GameSettings::bNoFlags, &GameForm::bNoFlags, &row::Game::NoFlags},
        {"MSCanRefit", &GameSettings::bMSCanRefit, &GameForm::bMSCanRefit, &row::Game::MSCanRefit},
        {"KZR", &GameSettings::bKZR, &GameForm::bKZR, &row::Game::KZR},
        {"PreKZR", &GameSettings::bPreKZR, &GameForm::bPreKZR, &row::Game::PreKZR},
        {"PDMod", &GameSettings::bPDMod, &GameForm::bPDMod, &row::Game::PDMod},
    }};
    return table;
}



namespace {

// The settings are 16-bit: a stored number beyond that raises the overflow error.
int wholeSetting(int32_t v) { return Variant(v).toInteger(); }
float growthSetting(double v) { return static_cast<float>(v); }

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

// Reads every box in the window's order; the first that cannot be stored says why and nothing is
// taken.
std::optional<GameFigures> readBoxes(const GameForm& f, std::string& why) {
    GameFigures v;
    bool read = true;
    const auto box = [&](const std::string& text, auto& figure) {
        if (!read) return;
        using Figure = std::remove_reference_t<decltype(figure)>;
        const auto typed = readNumberBox(text, Figure::field(), &why);
        if (typed) figure = static_cast<typename Figure::value_type>(*typed);
        read = typed.has_value();
    };
    box(f.numSystems, v.numSystems);
    box(f.htl, v.htl);
    box(f.chance, v.chance);
    box(f.spread, v.spread);
    box(f.highGrowth, v.highGrowth);
    box(f.mediumGrowth, v.mediumGrowth);
    box(f.lowGrowth, v.lowGrowth);
    box(f.growthFreq, v.growthFreq);
    // The pop size counts only with missile tracking, but a box that is shown is read.
    box(f.popSize, v.popSize);
    if (!read) return std::nullopt;
    return v;
}

// The factor a growth percentage is stored as.
double rateFactor(double percent) { return 1.0 + percent / 100.0; }

// The columns New and Save write; the password is set by the caller.
void setRowValues(row::Game& g, const GameChoices& f, const GameFigures& v) {
    g.GameName = f.name;
    g.NumberOfSystems = v.numSystems;
    g.HighestPlayerTechLevel = v.htl;
    g.LocalSystemChance = v.chance;
    g.LocalSystemSpread = v.spread;
    g.HighGrowth = rateFactor(v.highGrowth);
    g.MediumGrowth = rateFactor(v.mediumGrowth);
    g.LowGrowth = rateFactor(v.lowGrowth);
    g.GrowthFreq = v.growthFreq;
    g.ReplenishPopSize = f.bMissileTracking ? v.popSize.value() : 0;
    for (const auto& s : gameSwitches()) g.*(s.stored) = f.*(s.tick);
}

// Writes the columns setRowValues sets.
void updateRowValues(Database& db, const row::Game& g) {
    using G = row::Game;
    rows::update(db, g, &G::GameName, &G::NumberOfSystems, &G::HighestPlayerTechLevel, &G::LocalSystemChance,
                 &G::LocalSystemSpread, &G::HighGrowth, &G::MediumGrowth, &G::LowGrowth, &G::GrowthFreq, &G::ReplenishPopSize,
                 &G::PlayerUpdate, &G::GrowthOff, &G::FractionalPUOff, &G::NoThemeNexi, &G::SupplyRulesActive,
                 &G::SYSupplyRulesActive, &G::MissileTracking, &G::RememberPosition, &G::OrbitalMotion, &G::UseGrade,
                 &G::UseThemes, &G::KeepExcessGrowth, &G::NoFlags, &G::MSCanRefit, &G::KZR, &G::PreKZR, &G::PDMod);
}

void setDefaultGame(GameId gameID) { dbVeltrane().execute("update App set DefaultGameID = ?", {gameID}); }

struct GameListRow {
    GameId GameID;
    std::string GameName;
    VT_COLUMNS(GameListRow, GameID, GameName)
};

bool nameTaken(const std::string& name, long exceptGameID) {
    // GameName compares without regard to letter case.
    return dbVeltrane()
               .scalar("select count(*) from Game where GameName = ? and GameID <> ?",
                       {Variant(name), Variant(exceptGameID)})
               .toLong() > 0;
}

void loadGame(GameId gameID) { LoadGameSettings(readGameRow(gameID)); }

}  // namespace

GameRow readGameRow(GameId gameID) {
    auto row = rows::find<row::Game>(dbVeltrane(), GameId(gameID));
    if (!row) throw VtError(err::NoCurrentRecord, kDatabaseSource, "No current record.");
    return std::move(*row);
}

GameSettings readGameSettings(const GameRow& row) {
    return trap("cboGame", [&] {
        GameSettings s;
        for (const auto& sw : gameSwitches()) s.*(sw.setting) = row.*(sw.stored);
        s.nReplenishPopSize = row.ReplenishPopSize;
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
    noteMonthRead(game().nGameID, game().nGameTurn);
    logon().MasterPassword = row.SMPassword;
    SetMDICaption();
}

GameId DefaultGameID() {
    return trap("PopulateGameList", [] {
        Variant v = dbVeltrane().scalar("select DefaultGameID from App");
        return v.isEmpty() || v.isNull() ? GameId() : GameId(static_cast<int32_t>(v.toLong()));
    });
}

std::vector<GameListEntry> PopulateGameList() {
    return trap("PopulateGameList", [] {
        const GameId defaultID = DefaultGameID();
        std::vector<GameListEntry> list;
        for (const GameListRow& g : rows::query<GameListRow>(dbVeltrane(), "select GameID, GameName from Game order by GameID")) {
            GameListEntry e{g.GameName, g.GameID};
            if (e.gameID == defaultID)
                list.insert(list.begin(), e);
            else
                list.push_back(e);
        }
        return list;
    });
}

GameForm ShowGame(GameId gameID) {
    return trap("cboGame", [&] {
        const GameRow row = readGameRow(gameID);
        auto number = [](int32_t v) { return std::to_string(v); };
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
        for (const auto& sw : gameSwitches()) f.*(sw.tick) = row.*(sw.stored);
        LoadGameSettings(row);
        return f;
    });
}

void proposeNewGame(GameForm& form) {
    form.name = kEnterGameName;
    form.numSystems = "1000";
    form.chance = "0";
    form.spread = "0";
    if (blank(form.popSize)) form.popSize = "0";
    form.htl = "1";
    form.password.clear();
    form.confirm.clear();
    form.highGrowth = "4.2";
    form.mediumGrowth = "2.3";
    form.lowGrowth = "1.2";
    form.growthFreq = "1";
}

GameBoxes readGameBoxes(const GameForm& form) {
    GameBoxes out;
    if (auto v = readBoxes(form, out.refusal)) out.figures = *v;
    return out;
}

CommandRefusal confirmRefusal(const GameChoices& form) {
    if (form.password != form.confirm) return std::string(kPasswordsDiffer);
    return std::nullopt;
}

bool cutLongGameName(GameForm& form) {
    if (Utf8Length(form.name) <= static_cast<size_t>(kMaxGameNameLength)) return false;
    form.name = Utf8Left(form.name, kMaxGameNameLength);
    return true;
}

NewGame CreateGame(GameForm& form) {
    return trap("cmdNew", [&] {
        NewGame out;
        const auto refuse = [&](std::string why) {
            out.refusal = std::move(why);
            return out;
        };
        if (blank(form.name) || form.name == kEnterGameName) return refuse(kUniqueGameName);
        if (auto r = confirmRefusal(form)) return refuse(*r);
        out.nameCut = cutLongGameName(form);
        if (nameTaken(form.name, 0)) return refuse(kUniqueGameName);
        std::string why;
        auto values = readBoxes(form, why);
        if (!values) return refuse(why);

        row::Game g;
        setRowValues(g, form, *values);
        g.SMPassword = HashPassword(form.password);
        Database& db = dbVeltrane();
        rows::insert(db, g);
        // No password is stored as an empty text, as a save without one leaves it.
        if (g.SMPassword.empty()) rows::update(db, g, &row::Game::SMPassword);
        const GameId id = g.GameID;
        if (form.isDefault) setDefaultGame(id);

        // Nobody is logged on in the new game; Space Master mode stays as it was.
        logon().nDefaultRaceID = {};
        logon().sDefaultRaceTitle.clear();
        // No race's habitability is loaded; mode 3 matches none of the maps' modes.
        habitability() = Habitability{};
        habitability().nHIMode = 3;
        loadGame(id);
        out.gameID = id;
        return out;
    });
}

namespace {

struct GovernmentPopulation {
    double population{}, growthMod{};
    VT_COLUMNS(GovernmentPopulation, population, growthMod)
};

// A percentage as a referee would type it: "3.4e40", "99999900", "4.2".
std::string percentText(double percent) {
    std::string s = NumberText(percent);
    if (const auto e = s.find('e'); e != std::string::npos) {
        std::size_t digits = e + 1;
        if (digits < s.size() && s[digits] == '+') s.erase(digits, 1);
        if (digits < s.size() && s[digits] == '-') ++digits;
        while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
    }
    return s;
}

// The month grows every population of the game by its rate as its race's government scales it,
// in single precision: a changed rate the largest population of some government could not grow
// by is refused, naming the rate. A rate left as stored is kept.
CommandRefusal growthRefusal(GameId gameID, const GameFigures& v) {
    const auto stored = rows::find<row::Game>(dbVeltrane(), gameID);
    if (!stored) return std::nullopt;
    std::string slots;
    for (const char* table : {"Planet", "Moon"})
        for (const auto& [race, pop] : {std::pair{"RaceID", "Population"}, std::pair{"RaceID2", "Population2"}}) {
            if (!slots.empty()) slots += " UNION ALL ";
            slots += std::string("SELECT b.") + race + " AS race, b." + pop + " AS pop FROM " + table + " b" +
                     (std::string(table) == "Moon" ? " JOIN Planet p ON p.PlanetID = b.PlanetID JOIN Star st ON st.StarID = p.StarID"
                                                   : " JOIN Star st ON st.StarID = b.StarID") +
                     " JOIN System sy ON sy.SystemID = st.SystemID WHERE sy.GameID = ?1 AND b." + pop + " > 0";
        }
    const auto governments = rows::query<GovernmentPopulation>(
        dbVeltrane(),
        "SELECT MAX(ABS(s.pop)) AS population, g.GrowthMod AS growthMod FROM (" + slots +
            ") s JOIN Race r ON r.RaceID = s.race JOIN GovType g ON g.GovTypeID = r.GovTypeID GROUP BY g.GovTypeID",
        {gameID});
    const struct {
        const NumberField& field;
        double percent, before;
    } rates[] = {{kHighGrowthField, v.highGrowth, stored->HighGrowth},
                 {kMediumGrowthField, v.mediumGrowth, stored->MediumGrowth},
                 {kLowGrowthField, v.lowGrowth, stored->LowGrowth}};
    for (const auto& r : rates) {
        const double factor = growthSetting(rateFactor(r.percent));
        if (growthSetting(factor) == growthSetting(r.before)) continue;
        for (const GovernmentPopulation& g : governments)
            if (!economy::growthHolds(g.population, economy::growthFactor(factor, factor, factor, g.growthMod)))
                return std::string(r.field.name) + " cannot be saved at " + percentText(r.percent) +
                       " %: the month's growth of the game's largest population would be larger than a figure can hold";
    }
    return std::nullopt;
}

}  // namespace

CommandRefusal SaveGame::check() const {
    if (auto r = confirmRefusal(choices)) return r;
    // The window cuts a long name and says so before it runs the save.
    if (Utf8Length(choices.name) > static_cast<size_t>(kMaxGameNameLength)) return std::string(kGameNameTooLong);
    if (blank(choices.name) || nameTaken(choices.name, gameID.value())) return std::string(kUniqueGameName);
    if (auto r = growthRefusal(gameID, figures)) return r;
    return std::nullopt;
}

void SaveGame::apply() {
    trap("cmdUpdate", [&] {
        const GameId id = gameID;
        row::Game g;
        g.GameID = gameID;
        setRowValues(g, choices, figures);
        updateRowValues(dbVeltrane(), g);
        // Empty boxes keep the stored password.
        if (!choices.password.empty()) {
            g.SMPassword = HashPassword(choices.password);
            rows::update(dbVeltrane(), g, &row::Game::SMPassword);
        }
        if (choices.isDefault) setDefaultGame(id);
        // The main caption follows, so a new name shows there at once.
        loadGame(id);
    });
}

void DeleteGame::apply() {
    // The game goes with everything in it: rows left naming it could never be reached again.
    trap("cmdDeleteGame", [&] { removal::removeRecord(dbVeltrane(), "Game", gameID.value()); });
}

void LeaveGameWindow(GameId previousGameID) {
    trap("cmdClose", [&] {
        auto& g = game();
        // A current game whose row was deleted is no game: the settings go back to their start.
        if (g.nGameID &&
            dbVeltrane().scalar("select count(*) from Game where GameID = ?", {g.nGameID}).toLong() == 0) {
            g = GameSettings{};
            logon().MasterPassword.clear();
        }
        if (g.nGameID != previousGameID) {
            logon().nDefaultRaceID = {};
            logon().sDefaultRaceTitle.clear();
            logon().bDefaultRaceUnderSM = false;
            logon().bSM = false;
            // Nothing seen of the game before is the user's any more.
            endAllAccess();
        }
        SetMDICaption();
    });
}

}  // namespace vt
