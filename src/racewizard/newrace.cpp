#include "racewizard/newrace.h"
#include "core/errors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "autodesign/designrun.h"
#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/ownfolder.h"
#include "core/db/database.h"
#include "core/db/rows.h"
#include "core/db/variant.h"
#include "core/dice.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/rules/catalogue.h"
#include "core/shorthand.h"
#include "core/session.h"
#include "core/text.h"
#include "core/textlog.h"
#include "economy/figurebounds.h"
#include "fleets/organise.h"
#include "races/govtype.h"
#include "races/starttech.h"
#include "row/CrewGrade.h"
#include "row/EnvValue.h"
#include "row/Fleet.h"
#include "row/MinContent.h"
#include "row/GovType.h"
#include "row/Planet.h"
#include "row/Race.h"
#include "row/RaceClassName.h"
#include "row/RaceSystemName.h"
#include "row/Shipyards.h"
#include "row/System.h"
#include "row/TechSystem.h"
#include "row/Theme.h"
#include "row/ThemeClass.h"
#include "row/ThemeRank.h"
#include "row/ThemeSystem.h"
#include "universe/growth.h"
#include "universe/habitability.h"
#include "universe/homesystem.h"

namespace vt::racewizard {

namespace fs = std::filesystem;
using shorthand::db;
using shorthand::kCrLf;

namespace {

constexpr int kHangarItemType = 43;
constexpr int32_t kMothballed = 1;

fs::path baseFolder(const fs::path& workingFolder) {
    std::error_code ec;
    return workingFolder.empty() ? fs::current_path(ec) : workingFolder;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The media folder of `kind`, found without regard to letter case; nullopt when there is none.
std::optional<fs::path> mediaDir(MediaKind kind, const fs::path& workingFolder) {
    std::error_code ec;
    const fs::path base = baseFolder(workingFolder);
    const std::string want = lower(mediaFolder(kind));
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && lower(it->path().filename().string()) == want) return it->path();
    return std::nullopt;
}

bool isPictureFile(const fs::path& p) {
    static const std::set<std::string> kinds = {".bmp", ".gif", ".jpg", ".jpeg", ".png"};
    return kinds.count(lower(p.extension().string())) > 0;
}

bool sameContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(fa), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(fb));
}

std::string timesText(double v) { return NumberText(v) + "x"; }

}  // namespace

NewRace startNewRace(bool player) {
    NewRace r;
    r.player = player;
    if (player) {
        r.govTypeID = GovTypeId(1);
        r.baseGradeID = CrewGradeId(4);
    }
    if (game().bUseThemes) {
        const auto themes = themeItems();
        // A random theme other than the first, as the list offers them.
        if (themes.size() >= 2) r.themeID = ThemeId(themes[RollDice(static_cast<int>(themes.size()) - 1)].itemData);
    }
    rollColour(r);
    return r;
}

// ---- Pictures -------------------------------------------------------------------------------

std::string randomRacePicture(const fs::path& workingFolder) {
    for (int draw = 0; draw < 101; ++draw) {
        const std::string name = racePictureName(RollDice(999));
        if (findMediaFile(MediaKind::RacePicture, name, workingFolder)) return name;
    }
    return {};
}

std::string randomFlagPicture(const fs::path& workingFolder) {
    const std::string name = flagFileName(RollDice(181));
    return findMediaFile(MediaKind::Flag, name, workingFolder) ? name : std::string();
}

std::string randomHullPicture(const fs::path& workingFolder) {
    auto dir = mediaDir(MediaKind::Hull, workingFolder);
    if (!dir) return {};
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && isPictureFile(it->path())) files.push_back(it->path().filename().string());
    if (files.empty()) return {};
    std::sort(files.begin(), files.end());
    return files[RollDice(static_cast<int>(files.size())) - 1];
}

AdoptedPicture adoptPicture(MediaKind kind, const fs::path& chosen, const fs::path& workingFolder) {
    if (!isPictureFile(chosen)) return {{}, kNotAnImage};
    const std::string name = chosen.filename().string();
    std::error_code ec;
    if (auto inFolder = findMediaFile(kind, name, workingFolder)) {
        if (fs::equivalent(*inFolder, chosen, ec) || sameContent(*inFolder, chosen)) return {inFolder->filename().string(), {}};
        return {{}, kPictureNameTaken};
    }
    auto dir = mediaDir(kind, workingFolder);
    fs::path target = dir ? *dir : baseFolder(workingFolder) / mediaFolder(kind);
    if (auto problem = ownFolderProblem(target)) return {{}, *problem};
    fs::copy_file(chosen, target / name, fs::copy_options::skip_existing, ec);
    if (ec) return {{}, "The picture could not be copied into the " + std::string(mediaFolder(kind)) + " folder: " + systemErrorText(ec.value())};
    return {name, {}};
}

// ---- Characteristics and government ---------------------------------------------------------

void rollCharacteristics(NewRace& r) {
    r.militancy = RollDice(100);
    r.determination = RollDice(100);
    r.chauvanism = RollDice(100);
}

void rollColour(NewRace& r) {
    r.red = RollDice(255);
    r.green = RollDice(255);
    r.blue = RollDice(255);
}

int32_t boxValue(const std::string& text) {
    const double v = roundHalfEven(LeadingNumber(text));
    return static_cast<int32_t>(std::clamp(v, -1.0e6, 1.0e6));
}

void rollGovernment(NewRace& r) {
    auto clamp16 = [](int32_t v) {
        return static_cast<int16_t>(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                                        std::numeric_limits<int16_t>::max()));
    };
    if (auto gov = SelectGovType(clamp16(r.militancy), clamp16(r.chauvanism), clamp16(r.determination))) {
        r.govTypeID = GovTypeId(gov->GovTypeID);
        r.baseGradeID = CrewGradeId(gov->BaseGradeID);
    }
    r.nprExpID = NPRexpId(SelectNPRExploration(clamp16(r.chauvanism), PercentRounding::HalfEven));
}

std::vector<FillItem> govTypeItems() {
    std::vector<FillItem> out;
    for (const auto& g : rows::select<row::GovType>(db(), "ORDER BY GovTypeID"))
        out.push_back({g.GovName, g.GovTypeID.value()});
    return out;
}

std::optional<GovFigures> govFigures(GovTypeId govTypeID) {
    auto g = rows::find<row::GovType>(db(), govTypeID);
    if (!g) return std::nullopt;
    GovFigures f{timesText(g->ResearchRate), timesText(g->ResearchCost), timesText(g->GrowthMod),
                 timesText(g->VLargeIM),     timesText(g->ConstMod),     {}};
    if (auto grade = rules<row::CrewGrade>()->find(CrewGradeId(g->BaseGradeID))) f.crewGrade = grade->CrewGrade_;
    return f;
}

int32_t outlookOf(int32_t militancy, int32_t determination, int32_t chauvanism) {
    const int64_t sum = int64_t{militancy} + determination + chauvanism;
    return static_cast<int32_t>(sum >= 0 ? sum / 3 : -((-sum + 2) / 3));
}

// ---- Theme ----------------------------------------------------------------------------------

std::vector<FillItem> themeItems() {
    std::vector<const row::Theme*> themes;
    const auto table = rules<row::Theme>();
    for (const row::Theme& t : *table) themes.push_back(&t);
    // By name as the database orders it (without case), then by number.
    std::stable_sort(themes.begin(), themes.end(),
                     [](const row::Theme* a, const row::Theme* b) { return lessNoCase(a->ThemeName, b->ThemeName); });
    std::vector<FillItem> out;
    for (const row::Theme* t : themes) out.push_back({t->ThemeName, t->ThemeID.value()});
    return out;
}

ThemeNames themeNames(ThemeId themeID) {
    const ThemeId theme = themeID;
    ThemeNames n;
    for (const row::ThemeSystem& s : *rules<row::ThemeSystem>())
        if (s.ThemeID == theme) n.systems.push_back(s.SystemName);
    for (const row::ThemeClass& c : *rules<row::ThemeClass>())
        if (c.ThemeID == theme) n.classes.push_back(c.ClassName);
    std::vector<const row::ThemeRank*> ranks;
    const auto rankTable = rules<row::ThemeRank>();
    for (const row::ThemeRank& r : *rankTable)
        if (r.ThemeID == theme) ranks.push_back(&r);
    std::stable_sort(ranks.begin(), ranks.end(),
                     [](const row::ThemeRank* a, const row::ThemeRank* b) { return a->ThemeRankID < b->ThemeRankID; });
    for (const row::ThemeRank* r : ranks) n.ranks.push_back(r->RankName);
    return n;
}

// ---- Names and password ---------------------------------------------------------------------

Refusal checkNames(const NewRace& r) {
    if (r.title.empty()) return {kSelectRaceName, NameField::Title};
    if (r.shortName.empty()) return {kSelectShortName, NameField::ShortName};
    // A race without a password could be logged on as by anyone.
    if (r.password.empty()) return {kEnterPassword, NameField::Password};
    if (r.password != r.confirmPassword) return {kPasswordsDiffer, NameField::Password};
    return {};
}

CommandRefusal CreateNewRace::check() const {
    if (const Refusal r = checkNames(newRace)) return r.message;
    if (auto no = homePopulationRefusal(newRace)) return *no;
    // As the list offers them (its level aside: the level may be typed again after choosing).
    for (const int32_t w : newRace.wildcards) {
        const row::TechSystem* t = w > 0 ? rules<row::TechSystem>()->find(TechSystemId(w)) : nullptr;
        if (!t || t->DevelopCost <= 0) return std::string(kUnknownWildcard);
    }
    return std::nullopt;
}

void CreateNewRace::apply() {
    trap("cmdFinish", [&] { made = createNewRace(newRace); });
}

// ---- Home system ----------------------------------------------------------------------------

std::array<int, 11> benignWorlds(const NewRace& r) {
    std::array<int, 11> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = r.hi[i];
    return out;
}

int hiMode(const std::array<int, 11>& hi) {
    const bool st = hi[0] == 1;
    const bool t = std::any_of(hi.begin() + 1, hi.end(), [](int v) { return v == 1; });
    if (st && t) return 2;
    if (t) return 1;
    if (st) return 0;
    return 3;
}

std::vector<FillItem> systemItems() {
    std::vector<FillItem> out;
    for (const auto& s : rows::select<row::System>(db(), "WHERE GameID = ? ORDER BY SystemNumber", {game().nGameID}))
        out.push_back({"System " + std::to_string(s.SystemNumber), s.SystemID.value()});
    return out;
}

std::vector<FillItem> planetItems(SystemId systemID, const std::array<int, 11>& hi) {
    std::string types;
    switch (hiMode(hi)) {
        case 0: types = " AND Type = 'ST'"; break;
        case 1: types = " AND Type = 'T'"; break;
        case 2: types = " AND Type IN ('T', 'ST')"; break;
        default: break;
    }
    std::vector<FillItem> out;
    for (const auto& p : rows::select<row::Planet>(
             db(), "WHERE StarID IN (SELECT StarID FROM Star WHERE SystemID = ?)" + types + " ORDER BY PlanetID",
             {Variant(systemID)}))
        out.push_back({p.Name + ", Type " + p.Type + ", HI " + NumberText(p.HabIndex), p.PlanetID.value()});
    if (out.empty()) out.push_back({kNoSuitablePlanets, 0});
    return out;
}

std::optional<PlanetFacts> planetFacts(PlanetId planetID, const std::array<int, 11>& hi) {
    auto p = rows::find<row::Planet>(db(), planetID);
    if (!p) return std::nullopt;
    PlanetFacts f;
    f.population = NumberText(p->Population);
    f.owner = kUninhabited;
    if (p->RaceID.value() > 0)
        if (auto owner = rows::find<row::Race>(db(), p->RaceID)) f.owner = owner->RaceName;
    if (const row::MinContent* m = rules<row::MinContent>()->find(p->MinContentID)) f.minerals = m->Description;
    const int mode = hiMode(hi);
    const int index = static_cast<int>(p->HabIndex);
    const bool benignIndex = index >= 0 && index <= 10 && hi[index] == 1;
    if (p->Type == "T") f.environment = mode == 0 ? "Hostile" : mode <= 2 ? (benignIndex ? "Benign" : "Harsh") : "";
    else if (p->Type == "ST") f.environment = mode == 1 ? "Hostile" : mode <= 2 ? "Benign" : "";
    return f;
}

HomeRefusal takeExistingHome(NewRace& r, SystemId systemID, PlanetId planetID, const std::string& population,
                             const std::string& iu, const std::string& name, std::optional<std::string>* iuCut) {
    if (systemID.value() <= 0) return {" ", HomeField::None};
    const double pop = LeadingNumber(population);
    if (pop == 0) return {kSelectNewPopulation, HomeField::Population};
    if (name.empty()) return {kSelectSystemName, HomeField::Name};
    double newIU = LeadingNumber(iu);
    if (newIU > pop / 2) {
        newIU = pop / 2;
        if (iuCut) *iuCut = NumberText(newIU);
    }
    if (planetID.value() > 0) {
        // Another race's people are never displaced by a new race.
        auto p = rows::find<row::Planet>(db(), planetID);
        if (p && p->RaceID.value() > 0 && p->Population > 0) return {kPlanetTaken, HomeField::Planet};
    }
    NewRace taken = r;
    taken.home = HomeOption::Existing;
    taken.homeSystemID = systemID;
    taken.homePlanetID = planetID;
    taken.population = pop;
    taken.iu = newIU;
    taken.homeName = name;
    if (auto no = homePopulationRefusal(taken)) return {*no, HomeField::Population};
    r = std::move(taken);
    return {};
}

namespace {
struct HomeBody {
    EnvValueId EnvValueID;
    MinContentId MinContentID;
    int32_t AB{};
    VT_COLUMNS(HomeBody, EnvValueID, MinContentID, AB)
};
}  // namespace

std::optional<std::string> homePopulationRefusal(const NewRace& r) {
    if (r.home != HomeOption::Existing || !r.homePlanetID.real()) return std::nullopt;
    const auto b = rows::queryFirst<HomeBody>(
        db(), "SELECT b.EnvValueID, b.MinContentID, s.AsteroidBelts AS AB FROM Planet b JOIN Star st ON st.StarID = b.StarID"
              " JOIN System s ON s.SystemID = st.SystemID WHERE b.PlanetID = ?",
        {r.homePlanetID});
    if (!b) return std::nullopt;
    const row::EnvValue* env = rules<row::EnvValue>()->find(b->EnvValueID);
    const row::MinContent* mineral = rules<row::MinContent>()->find(b->MinContentID);
    // The month works no production from a body its rules do not know.
    if (!env || !mineral) return std::nullopt;
    const economy::Body body{env->Value, mineral->Value, b->AB, false};
    // The tech level as the race is stored.
    const economy::Industry race = economy::industryOf(r.assignTech ? r.techLevel.value() : 1, r.govTypeID);
    // The bound is a figure whose text the box takes back as itself.
    const double largest = economy::largestPopulation(body, race, economy::gameGrowthFactor(r.govTypeID));
    if (r.population <= largest) return std::nullopt;
    return economy::populationRefusal(kHomePopulationName, largest);
}

std::optional<std::string> homeAboveMaximum(const NewRace& r) {
    // Without growth months nothing ever cuts it.
    if (r.home != HomeOption::Existing || !r.homePlanetID.real() || game().bGrowthOff || game().nGrowthFreq < 1) return std::nullopt;
    // The growth month passes over a race without a government, and a machine race grows only by
    // its own rules, which a new race has none of yet.
    if (!rules<row::GovType>()->find(r.govTypeID) || r.govTypeID == GovTypeId(kMachineGovType)) return std::nullopt;
    auto p = rows::find<row::Planet>(db(), r.homePlanetID);
    if (!p) return std::nullopt;
    Habitability h;
    const std::array<int, 11> hi = benignWorlds(r);
    for (int i = 0; i <= 10; ++i) h.RaceHI[i] = hi[static_cast<std::size_t>(i)];
    h.nHIMode = hiMode(hi);
    const int32_t most = planetPopulationMaximum(p->EnvValueID.value(), p->Type, static_cast<int32_t>(p->HabIndex), h);
    if (r.population <= most) return std::nullopt;
    // The growth month cuts it without a word, so the referee hears it here. A low tech level or a
    // falling growth rate leaves fewer.
    return "This planet holds at most " + NumberText(most) + " PU of this race: the " + NumberText(r.population) +
           " PU typed are stored, and the next growth month brings them down to " + NumberText(most) + " PU or fewer.";
}

// ---- Starting technology --------------------------------------------------------------------

std::vector<FillItem> wildcardCandidates(int32_t level, const std::set<int32_t>& chosen) {
    std::vector<const row::TechSystem*> list;
    auto tech = rules<row::TechSystem>();
    for (const auto& t : *tech)
        if (t.TechLevel > level && t.DevelopCost > 0 && !chosen.count(t.TechSystemID.value())) list.push_back(&t);
    std::stable_sort(list.begin(), list.end(), [](const row::TechSystem* a, const row::TechSystem* b) {
        if (a->TechLevel != b->TechLevel) return a->TechLevel < b->TechLevel;
        return lower(a->Name) < lower(b->Name);
    });
    std::vector<FillItem> out;
    for (const auto* t : list)
        out.push_back({t->Name + "  (TL" + std::to_string(t->TechLevel) + ")", t->TechSystemID.value()});
    return out;
}

int32_t techLevelOf(const std::string& text) { return boxValue(text); }

std::optional<std::string> aboveHighestPlayerTechLevel(const NewRace& r) {
    const int highest = game().nHighestPlayerTechLevel;
    if (!r.player || r.techLevel <= highest) return std::nullopt;
    const std::string level = std::to_string(r.techLevel.value());
    return "The race is made at tech level " + level + ", above the game's Highest Player Tech Level of " +
           std::to_string(highest) + ". That figure is kept by hand: raise it on the Game window if this race is now the "
           "highest player race.";
}

// ---- Creating the race ----------------------------------------------------------------------

FleetId addHomeFleets(RaceId raceID, SystemId homeSystemID) {
    // Each fleet is shown on the map (and offered for movement) as what it is; the complex
    // stays out of the movement list, as a yard does not move.
    struct Made {
        const char* name;
        bool mothballed;
        int16_t show;
    };
    static const Made kFleets[] = {{"Home Fleet", false, 1}, {"Survey Fleet", false, 3}, {"Shipyard Complex", false, 6}, {"Mothball Fleet", true, 8}};
    FleetId complexFleet;
    const std::string history = "Created on turn " + std::to_string(game().nGameTurn) + kCrLf;
    for (const auto& m : kFleets) {
        row::Fleet f;
        f.RaceID = raceID;
        f.SystemID = homeSystemID;
        f.History = history;
        f.FleetName = m.name;
        f.ShowFleet = m.show;
        if (m.mothballed) f.ReadinessID = ReadinessId(kMothballed);
        rows::insert(db(), f);
        fleets::createMainGroup(f.FleetID, f.SystemID, m.name);
        if (std::string(m.name) == "Shipyard Complex") complexFleet = f.FleetID;
    }
    row::Shipyards yard;
    yard.RaceID = raceID;
    yard.ComplexFleetID = complexFleet;
    yard.ShipyardName = "Home System Shipyard";
    rows::insert(db(), yard);
    return complexFleet;
}

Created createNewRace(const NewRace& in) {
    if (Refusal no = checkNames(in)) throw VtError::condition(err::InvalidArgument, kProgramSource, no.message);
    Database& d = db();
    Created out;

    row::Race r;
    r.Militancy = in.militancy;
    r.Determination = in.determination;
    r.Chauvanism = in.chauvanism;
    r.Outlook = outlookOf(in.militancy, in.determination, in.chauvanism);
    r.TechLevel = 1;
    r.RaceTitle = in.title;
    r.RaceName = in.shortName;
    r.GameID = game().nGameID;
    r.Contacts = 0;
    r.RaceHistory = "Race history started on turn " + std::to_string(game().nGameTurn) + kCrLf;
    r.Red = std::clamp(in.red.value(), 0, 255);
    r.Green = std::clamp(in.green.value(), 0, 255);
    r.Blue = std::clamp(in.blue.value(), 0, 255);
    r.ThemeID = in.themeID;
    r.GovTypeID = in.govTypeID;
    r.NPRexpID = in.nprExpID;
    r.BaseGradeID = in.baseGradeID.value();
    r.FlagPic = bareMediaName(in.flagPic);
    r.RacePic = bareMediaName(in.racePic);
    r.HullPic = bareMediaName(in.hullPic);
    r.Password = HashPassword(in.password);
    r.HomeType = 1;
    int32_t* hi[] = {&r.HI0, &r.HI1, &r.HI2, &r.HI3, &r.HI4, &r.HI5, &r.HI6, &r.HI7, &r.HI8, &r.HI9, &r.HI10};
    for (int i = 0; i <= 10; ++i) *hi[i] = in.hi[i] == 1 ? 1 : 0;
    rows::insert(d, r);
    const RaceId raceID = r.RaceID;
    out.raceID = raceID;
    const Variant id(raceID);

    d.execute("INSERT INTO RaceMapDisplay (RaceID) VALUES (?)", {id});
    d.execute("INSERT INTO RaceMessages (RaceID) VALUES (?)", {id});
    d.execute("INSERT INTO EconomicTurns (RaceID, StartingTurn) VALUES (?, 1)", {id});
    // Pools left by an earlier race of the same number go first.
    d.execute("DELETE FROM RaceSystemName WHERE RaceID = ?", {id});
    d.execute("DELETE FROM RaceClassName WHERE RaceID = ?", {id});
    {
        // A system name the theme lists twice (without regard to case) goes in once.
        const ThemeNames theme = themeNames(in.themeID);
        std::vector<std::string> systems;
        for (const std::string& name : theme.systems)
            if (std::none_of(systems.begin(), systems.end(),
                             [&](const std::string& s) { return !lessNoCase(s, name) && !lessNoCase(name, s); }))
                systems.push_back(name);
        for (const std::string& name : systems) {
            row::RaceSystemName r;
            r.RaceID = raceID;
            r.RaceSystemName_ = name;
            rows::insert(d, r);
        }
        for (const std::string& name : theme.classes) {
            row::RaceClassName r;
            r.RaceID = raceID;
            r.RaceClassName_ = name;
            rows::insert(d, r);
        }
    }

    SetRaceHIValues(raceID);

    switch (in.home) {
        case HomeOption::Standard: {
            const HomeSystemMade made = createStandardHomeSystem(raceID, in.homeName);
            if (made.system.value() <= 0) throw VtError::condition(err::Internal, kProgramSource, made.refusal);
            const SystemId sys = made.system;
            out.homeSystemID = sys;
            break;
        }
        case HomeOption::Existing: {
            if (in.homeSystemID.value() <= 0) break;
            if (in.homePlanetID.value() > 0) {
                auto p = rows::find<row::Planet>(d, in.homePlanetID);
                if (p) {
                    if (p->RaceID.value() > 0 && p->RaceID != raceID && p->Population > 0)
                        throw VtError::condition(err::InvalidArgument, kProgramSource, kPlanetTaken);
                    p->RaceID = raceID;
                    p->Population = in.population;
                    p->IU = in.iu;
                    rows::update(d, *p, &row::Planet::RaceID, &row::Planet::Population, &row::Planet::IU);
                }
            }
            d.execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {Variant(in.homeSystemID), id});
            CreateSystemSurvey(raceID, in.homeSystemID, in.homeName);
            out.homeSystemID = in.homeSystemID;
            break;
        }
        case HomeOption::Custom:
        case HomeOption::None: break;
    }

    if (in.assignTech) AssignTechLevel(raceID, in.techLevel);
    if (in.assignTech)
        for (int32_t tech : in.wildcards)
            d.execute("INSERT INTO RaceTech (RaceID, TechID) SELECT ?, ? WHERE NOT EXISTS "
                  "(SELECT 1 FROM RaceTech WHERE RaceID = ? AND TechID = ?)",
                  {id, Variant(tech), id, Variant(tech)});

    if (out.homeSystemID.value() > 0 && in.makeFleets) {
        addHomeFleets(raceID, out.homeSystemID);
        out.fleets = true;
    }

    if (in.makeDesigns && in.techLevel > 0) {
        out.philosophy = autodesign::CreateDesignPhil(raceID);
        d.execute("UPDATE Race SET DesignPhilosophy = ? WHERE RaceID = ?", {Variant(out.philosophy), id});
    }
    return out;
}

CommandRefusal AdoptCustomHome::check() const {
    if (!raceID || !systemID) return std::string(kNoCustomHome);
    return std::nullopt;
}

void AdoptCustomHome::apply() {
    db().execute("UPDATE Race SET SystemID = ? WHERE RaceID = ?", {Variant(systemID), Variant(raceID)});
    const std::string name =
        "System " + std::to_string(db().scalar("SELECT SystemNumber FROM System WHERE SystemID = ?", {Variant(systemID)})
                                       .toLongOr(0));
    CreateSystemSurvey(raceID, systemID, name);
    if (fleets) addHomeFleets(raceID, systemID);
}

void logOnAs(RaceId raceID, const std::string& title) {
    logon().nDefaultRaceID = raceID;
    logon().sDefaultRaceTitle = title;
}

std::vector<int> designSlots(RaceId raceID) {
    const bool hangars = autodesign::GetBestTechType(raceID, kHangarItemType) > 0;
    std::vector<int> slots;
    for (int slot = 1; slot <= 7; ++slot)
        if ((slot != 4 && slot != 5) || hangars) slots.push_back(slot);
    return slots;
}

}  // namespace vt::racewizard
