#include <cmath>
#include <map>
#include <set>

#include "autodesign/designrun.h"
#include "autodesign/philosophy.h"
#include "autodesign/techlookups.h"
#include "core/action.h"
#include "core/gamesettings.h"
#include "core/loggedon.h"
#include "designs/records.h"
#include "designs/stats.h"
#include "races/starttech.h"
#include "core/db/rows.h"
#include "core/numbers.h"
#include "row/ClassSC.h"
#include "row/DesignCompOrder.h"
#include "row/DesignPhil.h"
#include "row/ShipClass.h"
#include "row/ShipComponent.h"
#include "row/ShipDesign.h"
#include "autodesign_fixture.h"
#include "core/namelength.h"
#include "support/logon.h"
#include "vtdb/rulecheck.h"

namespace vt::test {
namespace {

using autodesign::CreateShipDesign;
using autodesign::DesignRunResult;

// A run as the windows make it: the class name asked when the run needs one (held to what design
// and class keep), then the run again with it; why it stopped shown.
DesignRunResult runDesign(int slot, bool pickClassName, bool noThemedNames = false, bool reuseIdentical = false) {
    DesignRunResult r = CreateShipDesign(currentAccess(), loggedOnRace(), slot, pickClassName, noThemedNames, reuseIdentical);
    if (!r.namePrompt.empty()) {
        auto typed = dialogs().inputText(r.namePrompt, autodesign::kEnterClassNameTitle);
        if (!typed) return {};
        keepNameLength(*typed, 40, "class");
        r = CreateShipDesign(currentAccess(), loggedOnRace(), slot, pickClassName, noThemedNames, reuseIdentical, *typed);
    }
    if (!r.refusal.empty()) dialogs().message(r.refusal);
    return r;
}

long count(const std::string& table) { return dbVeltrane().scalar("select count(*) from " + table).toLongOr(0); }

// A race of tech level 8 that knows a warship's and a carrier's worth of systems: drives, shields,
// armour, point defence, lasers and missiles, electronics, quarters, boat bays, hangars, fighters.
const std::initializer_list<int> kFleetTech = {19, 22, 20, 21, 26, 27, 30, 40, 41, 124, 125, 110, 111, 115, 127,
                                               132, 134, 70, 73, 48, 140, 76, 77, 74, 120, 121, 122, 93, 81, 86,
                                               90, 80, 24, 442, 36, 34, 51, 11, 72, 75, 152, 151};

class DesignRun : public AutoDesignTest {
protected:
    void SetUp() override {
        AutoDesignTest::SetUp();
        setTechLevel(8);
        setLoggedOnRace(RaceId(raceID));
    }
    RaceId race() const { return RaceId(raceID); }
    // A rolled philosophy, then the columns a test fixes.
    row::DesignPhil roll(unsigned seed) {
        dice::seed(seed);
        autodesign::CreateDesignPhil(race());
        dlg.clear();
        return rows::get<row::DesignPhil>(db(), race());
    }
    void store(const row::DesignPhil& p) { rows::update(db(), p); }
    std::map<int32_t, int32_t> components(ShipDesignId designID) {
        std::map<int32_t, int32_t> out;
        for (const auto& c : rows::select<row::ShipComponent>(db(), "WHERE ShipDesignID = ?", {Variant(designID)}))
            out[c.TechSystemID.value()] += c.NumberOfSystems;
        return out;
    }
};

TEST_F(DesignRun, EarlyStopsShowTheirMessageAndWriteNothing) {
    struct Case {
        const char* what;
        int slot;
        std::function<void()> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"carrier without hangar bays", 4, [this] { knows({22, 20, 26}); roll(3); },
         "Carrier Hull not created as this race does not have hangar bay technology"},
        {"no philosophy", 1, [this] { knows({22}); }, "Unable to find Racial Design Philosophy"},
        {"no hull type", 2,
         [this] {
             knows({22});
             auto p = roll(3);
             p.Hull2 = 9999;
             store(p);
         },
         "Unable to find the hull type of the Warship Two in the Racial Design Philosophy"},
        {"class name cancelled", 1,
         [this] {
             knows({22, 20, 26});
             roll(3);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db().execute("delete from DesignPhil");
        db().execute("delete from RaceTech");
        dlg.clear();
        c.arrange();
        const long designs = count("ShipDesign"), classes = count("ShipClass"), order = count("DesignCompOrder"),
                   comps = count("ShipComponent");
        // The run shows and asks nothing itself.
        const DesignRunResult r = CreateShipDesign(currentAccess(), loggedOnRace(), c.slot, true);
        EXPECT_FALSE(r);
        EXPECT_TRUE(dlg.shown.empty());
        EXPECT_EQ(count("ShipDesign"), designs);
        EXPECT_EQ(count("ShipClass"), classes);
        EXPECT_EQ(count("DesignCompOrder"), order);
        EXPECT_EQ(count("ShipComponent"), comps);
        if (c.message) {
            EXPECT_EQ(r.refusal, c.message);
            EXPECT_TRUE(r.namePrompt.empty());
        } else {
            EXPECT_TRUE(r.refusal.empty());
            // The question says which design it names: the wizard asks it for several in a row.
            EXPECT_EQ(r.namePrompt.rfind("No theme name is available. Please enter a name for this new design/class (Warship One", 0), 0u)
                << r.namePrompt;
            // Cancelled: nothing made.
            dlg.inputs.push_back(std::nullopt);
            EXPECT_FALSE(runDesign(c.slot, true));
            ASSERT_NE(dlg.last(), nullptr);
            EXPECT_EQ(dlg.last()->text, r.namePrompt);
            EXPECT_EQ(dlg.last()->title, "Enter Class Name");
        }
    }
}

TEST_F(DesignRun, TypedClassNameIsHeldToWhatDesignAndClassKeep) {
    knows(kFleetTech);
    auto p = roll(11);
    p.Hull1 = 17;
    p.EngineTechID = 22;
    p.Hull1Config = 1, p.WeaponConfig1 = 2, p.WeaponLayoutID = 4;
    p.WeaponChoiceBeam1 = 9, p.WeaponChoiceBeam2 = 8, p.WeaponChoiceMissile1 = 17, p.WeaponChoiceMissile2 = 18;
    store(p);
    dlg.inputs.push_back(std::string("   "));  // nothing typed: nothing made
    EXPECT_FALSE(runDesign(1, true));
    EXPECT_EQ(count("ShipDesign"), 0);
    dlg.inputs.push_back(std::string(300, 'S'));
    const auto r = runDesign(1, true);
    ASSERT_TRUE(r);
    EXPECT_TRUE(dlg.sawText("Maximum length of class name is  40 characters"));
    EXPECT_EQ(rows::get<row::ShipDesign>(db(), r.shipDesignID).Name, std::string(40, 'S'));
    EXPECT_EQ(dbVeltrane().scalar("select ClassName from ShipClass where DesignID = ?", {r.shipDesignID}).toText(), std::string(40, 'S'));
}

// The write builds its design from the rows as they stand when it runs: the philosophy's hull
// then, and nothing when the philosophy is gone.
TEST_F(DesignRun, TheWriteBuildsFromTheRowsAsItRuns) {
    knows(kFleetTech);
    auto p = roll(11);
    p.Hull1 = 17, p.EngineTechID = 22, p.Hull1Config = 1, p.WeaponConfig1 = 2, p.WeaponLayoutID = 4;
    p.WeaponChoiceBeam1 = 9, p.WeaponChoiceBeam2 = 8, p.WeaponChoiceMissile1 = 17, p.WeaponChoiceMissile2 = 18;
    store(p);
    autodesign::StoreShipDesign write{currentAccess(), RaceId(raceID), 1, "Direct"};
    ASSERT_TRUE(run(write).done);
    const auto design = rows::get<row::ShipDesign>(db(), write.result.shipDesignID);
    EXPECT_EQ(design.HullTypeID.value(), 17);
    EXPECT_EQ(design.RaceID, RaceId(raceID));
    EXPECT_EQ(dbVeltrane().scalar("select DesignID from ShipClass where ShipClassID = ?", {write.result.shipClassID}).toLongOr(0),
              write.result.shipDesignID.value());

    db().execute("delete from DesignPhil where RaceID = ?", {raceID});
    const long designs = count("ShipDesign"), classes = count("ShipClass");
    autodesign::StoreShipDesign gone{currentAccess(), RaceId(raceID), 1, "Gone"};
    EXPECT_EQ(run(gone).refusal, "Unable to find Racial Design Philosophy");
    EXPECT_EQ(count("ShipDesign"), designs);
    EXPECT_EQ(count("ShipClass"), classes);
}

TEST_F(DesignRun, FullWarshipRunStoresDesignOrderSheetClassAndTexts) {
    knows(kFleetTech);
    auto p = roll(11);
    p.Hull1 = 17;  // a large warship hull
    p.EngineTechID = 22;
    p.Shields = 0.1, p.Armour = 0.1, p.PointDefence = 0.05, p.PointDefenceID = PointDefenceId(41);
    p.Hull1Config = 1, p.WeaponConfig1 = 2, p.WeaponLayoutID = 4, p.Hull1XO = 1;
    p.WeaponChoiceBeam1 = 9, p.WeaponChoiceBeam2 = 8, p.WeaponChoiceMissile1 = 17, p.WeaponChoiceMissile2 = 18;
    store(p);
    dlg.inputs.push_back("Sentinel");

    const auto r = runDesign(1, true);
    ASSERT_TRUE(r);
    EXPECT_GE(r.freeSpaces, 0.0f);
    const auto d = rows::get<row::ShipDesign>(db(), r.shipDesignID);
    EXPECT_EQ(d.Name, "Sentinel");
    EXPECT_EQ(d.RaceID, race());
    EXPECT_EQ(d.HullTypeID.value(), 17);
    EXPECT_FALSE(d.ControlSheet.empty());
    EXPECT_GT(d.XORacks, 0);

    // Components fit the hull's crew and weapon rules, and the order holds every one of them once
    // its merged runs are added up (the fixed hold at slot 60 aside).
    auto comps = components(r.shipDesignID);
    for (const auto& [t, n] : comps) EXPECT_GT(n, 0) << t;
    EXPECT_GT(comps[22], 0);
    EXPECT_GT(comps[125] + comps[124], 0);
    std::map<int32_t, int32_t> ordered;
    int32_t previous = 0;
    for (const auto& o : rows::select<row::DesignCompOrder>(db(), "WHERE ShipDesignID = ? ORDER BY DesignCompOrderID",
                                                            {Variant(r.shipDesignID)})) {
        EXPECT_GT(o.NumberOfSystems, 0);
        if (o.TechSystemID.value() != 22) {
            EXPECT_NE(o.TechSystemID.value(), previous) << "runs are merged";
        }
        previous = o.TechSystemID.value();
        ordered[o.TechSystemID.value()] += o.NumberOfSystems;
    }
    for (const auto& [t, n] : comps) {
        // Engine rooms take the hull's room sizes, which need not add up to the engines.
        if (t != 3 && t != 22) {
            EXPECT_EQ(ordered[t], n) << "tech " << t;
        }
    }

    const auto c = rows::get<row::ShipClass>(db(), r.shipClassID);
    EXPECT_EQ(c.ClassName, "Sentinel");
    EXPECT_EQ(c.DesignID, r.shipDesignID);
    EXPECT_EQ(c.HullTypeID.value(), 17);
    EXPECT_EQ(c.HullType, rules<row::HullType>()->find(HullTypeId(17))->HullTypeDesc);
    EXPECT_EQ(c.NameAndType, "SENTINEL class " + rules<row::HullType>()->find(HullTypeId(17))->HullAbbr + "  ");
    EXPECT_EQ(c.DesignCode.front(), '[');
    EXPECT_EQ(c.DesignCode.find('\n'), std::string::npos);
    EXPECT_EQ(c.SpacesTL.find(std::to_string(c.HullSpaces) + " Hull     TL "), 0u);
    EXPECT_EQ(c.ControlSheetA.front(), '\t');
    EXPECT_EQ(c.FireMods.rfind("Trg:", 0), 0u);
    EXPECT_EQ(c.CostMaint.rfind("Cost = ", 0), 0u);
    EXPECT_EQ(c.WeaponList.rfind("HTK ", 0), 0u);
    EXPECT_NE(c.ControlSheetB.find("\r\nHTK "), std::string::npos);
    EXPECT_EQ(c.Crew.rfind(std::to_string(c.HullSpaces) + " RCP", 0), 0u);
    EXPECT_FALSE(c.Racks.empty());
    EXPECT_GT(c.Cost, 0.0);
    // The money figures are stored as the control sheet shows them, not as single-precision
    // leftovers (6.19999980926514 for 6.2).
    EXPECT_EQ(c.CostMaint, "Cost = " + NumberText(c.Cost) + "/" + NumberText(c.MaintenanceCost));
    EXPECT_EQ(c.AvailableQuarters, 0);
    EXPECT_EQ(c.Notes, "");
    EXPECT_EQ(count("ClassSC"), 0);

    // Exact counts: the hull's military engines, and its holds (HoldType - 1) with one more for
    // every 500 of maintenance, or part of it, beyond what they carry; the order holds each hold.
    const auto* hull = rules<row::HullType>()->find(HullTypeId(17));
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(comps[22], hull->MaxMilEngines);
    const int32_t own = std::max(0, hull->HoldType - 1);
    const double beyond = c.MaintenanceCost - own * 500.0;
    const int32_t holds = own + (beyond > 0 ? static_cast<int32_t>(std::ceil(beyond / 500.0)) : 0);
    EXPECT_GT(holds, 0);
    EXPECT_EQ(comps[3], holds);
    EXPECT_EQ(ordered[3], holds);
}

TEST_F(DesignRun, AnUnknownWeaponLayoutPlacesNoWeapon) {
    knows(kFleetTech);
    auto p = roll(11);
    p.Hull1 = 17;
    p.EngineTechID = 22;
    p.Shields = 0.1, p.Armour = 0.1, p.PointDefence = 0.05, p.PointDefenceID = PointDefenceId(41);
    p.Hull1Config = 1, p.WeaponConfig1 = 2, p.WeaponLayoutID = 0, p.Hull1XO = 1;
    p.WeaponChoiceBeam1 = 9, p.WeaponChoiceBeam2 = 8, p.WeaponChoiceMissile1 = 17, p.WeaponChoiceMissile2 = 18;
    store(p);
    dlg.inputs.push_back("Unplaced");

    const auto r = runDesign(1, true);
    ASSERT_TRUE(r);
    std::map<int32_t, int32_t> ordered;
    for (const auto& o : rows::select<row::DesignCompOrder>(db(), "WHERE ShipDesignID = ?", {Variant(r.shipDesignID)}))
        ordered[o.TechSystemID.value()] += o.NumberOfSystems;
    EXPECT_FALSE(ordered.empty());
    int unplaced = 0;
    for (const auto& [t, n] : components(r.shipDesignID))
        if (t != 3 && t != 22 && ordered[t] == 0) ++unplaced;
    EXPECT_GT(unplaced, 0) << "the armament stays off the order";
}

TEST_F(DesignRun, CarrierGetsHangarsQuartersAndItsStandardSmallCraft) {
    knows(kFleetTech);
    auto p = roll(5);
    p.Hull4 = 46;
    p.EngineTechID = 22;
    p.Shields = 0.05, p.Armour = 0.05, p.PointDefence = 0;
    p.CVArmedPercentage = 0.4;
    p.Hull4XO = 0;
    store(p);
    dlg.inputs.push_back("Harbour");
    const auto r = runDesign(4, false);
    ASSERT_TRUE(r);
    auto comps = components(r.shipDesignID);
    const int32_t hangars = comps[93];
    ASSERT_GT(hangars, 0);
    EXPECT_EQ(hangars % 6, 0);
    const auto c = rows::get<row::ShipClass>(db(), r.shipClassID);
    EXPECT_EQ(c.HangarBays, hangars);
    auto craft = rows::select<row::ClassSC>(db(), "WHERE ClassID = ?", {Variant(r.shipClassID)});
    bool fighters = false;
    for (const auto& sc : craft)
        if (sc.Number == hangars) fighters = true;
    EXPECT_TRUE(fighters);
    EXPECT_NE(c.Crew.find(std::to_string(hangars) + " FCP"), std::string::npos);
}

TEST_F(DesignRun, ThemedNameIsTakenWithoutAskingWhenNotPicking) {
    knows(kFleetTech);
    roll(9);
    game().bUseThemes = true;
    db().execute("update Race set ThemeID = 4 where RaceID = ?", {Variant(raceID)});
    insert("RaceClassName", {{"RaceID", Variant(raceID)}, {"RaceClassName", Variant("Vigilant")}});
    const auto r = runDesign(6, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(rows::get<row::ShipClass>(db(), r.shipClassID).ClassName, "Vigilant");
    EXPECT_EQ(count("RaceClassName"), 0);
    EXPECT_TRUE(dlg.shown.empty());
}

// Every slot of three rolled races, again and again: the run always ends, never stores a
// negative count and never leaves the design over its hull.
TEST_F(DesignRun, TwoHundredSeededRunsStayWithinTheHull) {
    const long long races[] = {
        raceID, build::race(db(), gameID).title("Orrin").techLevel(4).insert(),
        build::race(db(), gameID).title("Quessa").techLevel(12).insert()};
    knowsFor(races[0], kFleetTech);
    knowsFor(races[1], {22, 19, 20, 26, 40, 124, 110, 73, 7, 93, 81, 90, 24, 11});
    knowsFor(races[2], {22, 169, 170, 23, 25, 32, 42, 126, 113, 115, 116, 152, 150, 71, 242, 467, 466, 79, 389,
                        122, 93, 99, 100, 442, 36, 478, 52, 436, 390, 75});
    int runs = 0, built = 0;
    for (unsigned seed = 1; runs < 200; ++seed) {
        const long long r = races[seed % 3];
        setLoggedOnRace(RaceId(r));
        dice::seed(seed);
        autodesign::CreateDesignPhil(RaceId(r));
        for (int slot = 1; slot <= 7 && runs < 200; ++slot, ++runs) {
            dlg.clear();
            dlg.inputs.push_back("Run " + std::to_string(runs));
            const auto result = runDesign(slot, true);
            if (!result) continue;
            ++built;
            EXPECT_GE(result.freeSpaces, 0.0f) << "seed " << seed << " slot " << slot;
            // Exact holds: the hull's own (HoldType - 1), and one more for every 500 of
            // maintenance, or part of it, beyond what they carry.
            const auto cls = rows::get<row::ShipClass>(db(), ShipClassId(result.shipClassID));
            const auto* hull = rules<row::HullType>()->find(cls.HullTypeID);
            ASSERT_NE(hull, nullptr);
            const int32_t own = std::max(0, hull->HoldType - 1);
            const double beyond = cls.MaintenanceCost - own * 500.0;
            const int32_t holds = own + (beyond > 0 ? static_cast<int32_t>(std::ceil(beyond / 500.0)) : 0);
            EXPECT_EQ(components(result.shipDesignID)[3], holds) << "seed " << seed << " slot " << slot << ", hull " << hull->HullTypeDesc;
        }
    }
    EXPECT_GT(built, 100);
    EXPECT_EQ(dbVeltrane().scalar("select count(*) from ShipComponent where NumberOfSystems < 0").toLongOr(-1), 0);
    EXPECT_EQ(dbVeltrane().scalar("select count(*) from DesignCompOrder where NumberOfSystems <= 0").toLongOr(-1), 0);
    EXPECT_EQ(dbVeltrane().scalar("select count(*) from ClassSC where Number < 0").toLongOr(-1), 0);
    // The order names each system as often as the design carries it (engine rooms hold the
    // design's engines, not every room full), so Save and Create Class find no mismatch.
    EXPECT_EQ(dbVeltrane()
                  .scalar("select count(*) from (select o.ShipDesignID, o.TechSystemID, sum(o.NumberOfSystems) as n from DesignCompOrder o "
                          "group by o.ShipDesignID, o.TechSystemID) o join ShipComponent c on c.ShipDesignID = o.ShipDesignID and "
                          "c.TechSystemID = o.TechSystemID where o.n > c.NumberOfSystems")
                  .toLongOr(-1),
              0);
}

// What a race creation wizard asks of the designer at every tech level: every slot it asks for
// gets a class, within its hull as the design window counts it, from systems the race has, and
// a slot whose design the race already has is given that class rather than a copy.
TEST_F(DesignRun, WizardRacesGetEveryClassWithinItsHullFromTheirOwnTech) {
    const TechCatalogue cat = TechCatalogue::load();
    std::vector<std::string> faults;
    for (int level = 1; level <= 8; ++level) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const auto race = static_cast<int32_t>(build::race(db(), gameID).title("Level " + std::to_string(level) + "/" + std::to_string(seed)).insert());
            runAction("test", [&] { AssignTechLevel(RaceId(race), level); });
            setLoggedOnRace(RaceId(race));
            dice::seed(seed * 100 + level);
            autodesign::CreateDesignPhil(RaceId(race));
            const bool hangars = autodesign::GetBestTechType(RaceId(race), 43) > 0;
            std::set<std::string> seen;
            for (int slot = 1; slot <= 7; ++slot) {
                if ((slot == 4 || slot == 5) && !hangars) continue;
                const std::string where = "TL " + std::to_string(level) + " seed " + std::to_string(seed) + " slot " + std::to_string(slot);
                dlg.clear();
                dlg.inputs.push_back(where);
                const long designs = count("ShipDesign");
                const auto r = runDesign(slot, false, false, true);
                if (!r) {
                    faults.push_back(where + ": no class");
                    continue;
                }
                auto d = loadDesign(r.shipDesignID, cat);
                ASSERT_TRUE(d);
                auto c = designContext(cat, *d);
                ASSERT_TRUE(c);
                const DesignStats stats = computeStats(*d, c->cat, c->type, c->hull, c->prices, {false, true});
                if (stats.totalSpaces > static_cast<float>(c->hull.HullSpaces) + 1e-3f)
                    faults.push_back(where + ": " + singleText(stats.totalSpaces) + " spaces in a hull of " + std::to_string(c->hull.HullSpaces));
                std::string key = std::to_string(c->hull.HullTypeID.value());
                for (const auto& [tech, n] : components(r.shipDesignID)) {
                    key += " " + std::to_string(tech) + "x" + std::to_string(n);
                    if (db().scalar("SELECT COUNT(*) FROM RaceTech WHERE RaceID = ? AND TechID = ? AND Researching = 0", {race, tech}).toLongOr(0) == 0)
                        faults.push_back(where + ": " + std::to_string(n) + "x " + autodesign::GetTechName(TechSystemId(tech)) + " the race does not have");
                }
                const bool stored = count("ShipDesign") > designs;
                if (seen.insert(key).second != stored) faults.push_back(where + (stored ? ": a copy of an earlier design" : ": not the same design"));
                // The class carries what the design window gives its design, as a class made from
                // it with Create Class does (a survey ship's science rate included).
                const row::ShipClass made = rows::get<row::ShipClass>(db(), r.shipClassID);
                CreateClass create{currentAccess(), d->designID, false, RaceId(race), "Created " + where, {}};
                ASSERT_TRUE(run(create).done) << where;
                const row::ShipClass other = rows::get<row::ShipClass>(db(), create.made);
                const row::ShipClass want = designClassFigures(*d, *c);
                for (const row::ShipClass* k : {&made, &other}) {
                    const std::pair<const char*, std::pair<double, double>> figures[] = {
                        {"cost", {k->Cost, want.Cost}},
                        {"maintenance", {k->MaintenanceCost, want.MaintenanceCost}},
                        {"TL", {k->TL, want.TL}},
                        {"speed", {k->Speed, want.Speed}},
                        {"turn mode", {k->TurnMode, want.TurnMode}},
                        {"hull spaces", {k->HullSpaces, want.HullSpaces}},
                        {"quarters", {k->AvailableQuarters, want.AvailableQuarters}},
                        {"holds", {k->AvailableHolds, want.AvailableHolds}},
                        {"magazines", {k->MagazineCapacity + k->MagazineCapacitySF, want.MagazineCapacity}}};
                    for (const auto& [name, v] : figures)
                        if (std::fabs(v.first - v.second) > 1e-6)
                            faults.push_back(where + ": " + k->ClassName + " has " + name + " " + NumberText(v.first) + " where its design gives " +
                                             NumberText(v.second));
                }
                EXPECT_EQ(made.CostMaint, "Cost = " + NumberText(want.Cost) + "/" + NumberText(want.MaintenanceCost)) << where;
                db().execute("DELETE FROM ShipClass WHERE ShipClassID = ?", {create.made});
            }
        }
    }
    EXPECT_EQ(count("ShipClass"), count("ShipDesign"));
    for (const auto& f : faults) ADD_FAILURE() << f;
}

TEST_F(DesignRun, FillAndTrimAlwaysEnd) {
    // No armour or shields at all: the spaces left stay free.
    knows({22, 124, 110, 11, 73});
    auto p = roll(17);
    p.Hull1 = 17, p.EngineTechID = 22, p.Hull1Config = 1, p.WeaponConfig1 = 1;
    p.WeaponChoiceBeam1 = 9, p.WeaponChoiceBeam2 = 0, p.Hull1XO = 0;
    store(p);
    db().execute("update DPWeaponConfig set Beam1 = 50, Beam2 = 0 where WeaponConfigID = 1");  // half the free spaces armed
    reloadRules();
    dlg.inputs.push_back("Bare");
    auto r = runDesign(1, true);
    ASSERT_TRUE(r);
    EXPECT_GT(r.freeSpaces, 0.0f);

    // Weapon shares far over a small hull that armour cannot pay for: the last weapons go again,
    // and nothing is stored below 0.
    db().execute("update DesignPhil set Hull1 = 3, WeaponConfig1 = 2, Shields = 0, Armour = 0.5");
    db().execute("update DPWeaponConfig set Beam1 = 90, Missile1 = 90 where WeaponConfigID = 2");
    reloadRules();
    dlg.inputs.push_back("Crammed");
    r = runDesign(1, true);
    if (r) {
        EXPECT_EQ(r.freeSpaces, 0.0f);
    } else {
        EXPECT_TRUE(dlg.sawText("does not fit its hull"));
    }
    EXPECT_EQ(dbVeltrane().scalar("select count(*) from ShipComponent where NumberOfSystems < 0").toLongOr(-1), 0);
}

TEST_F(DesignRun, CampaignRaceGetsItsAutomaticDesignsOnce) {
    knows(kFleetTech);
    auto p = roll(13);
    p.EngineTechID = 22;
    store(p);
    setLoggedOnRace({});  // the campaign maker designs for the race it is given
    EXPECT_EQ(autodesign::makeCampaignAutoDesigns(race()), 4);
    std::vector<std::string> names;
    for (const auto& c : rows::select<row::ShipClass>(db(), "WHERE RaceID = ? ORDER BY ShipClassID", {Variant(race())}))
        names.push_back(c.ClassName);
    EXPECT_EQ(names, (std::vector<std::string>{"Warship One", "Carrier One", "Survey Ship", "Base"}));
    EXPECT_TRUE(dlg.shown.empty());
    EXPECT_EQ(autodesign::makeCampaignAutoDesigns(race()), 0);
}

// The referee may price the options at the ends of their columns: the automatic design still
// makes every class without an error box, with the design window's figures (the cost and upkeep
// held at the largest single where an option is priced there), and the class check finds them
// sound. The usual prices are the control: the same classes at their own, far smaller, figures.
TEST_F(DesignRun, AtTheLargestTechModifierPricesTheRaceGetsItsClassesAtTheHeldFigures) {
    const TechCatalogue cat = TechCatalogue::load();
    const auto classProblems = [] {
        std::string lines;
        for (const std::string& p : tools::ruleProblems())
            if (p.rfind("class ", 0) == 0) lines += p + "\n";
        return lines;
    };
    const auto messages = [&] {
        std::string lines;
        for (const auto& shown : dlg.shown)
            if (shown.kind == "message") lines += shown.text + "\n";
        return lines;
    };
    const double largestSingle = static_cast<float>(kLargestSingleFigure);
    struct Prices {
        const char* what;
        double multiplier, rack, factor, tuner;
    };
    for (const Prices& prices : {Prices{"usual", 0.5, 1, 0.2, 3}, Prices{"largest", kLargestSingleFigure, 32767, kLargestSingleFigure, 32767}}) {
        SCOPED_TRACE(prices.what);
        db().execute("update TechSystemModifiers set AMCost = ?, AM2Cost = ?, AM3Cost = ?, ACCost = ?, XORackCost = ?, "
                     "IT2Factor = ?, IT2Cost = ?, IT3Cost = ?, IT4Cost = ?",
                     {prices.multiplier, prices.multiplier, prices.multiplier, prices.multiplier, prices.rack, prices.factor,
                      prices.tuner, prices.tuner, prices.tuner});
        reloadRules();
        const RaceId race(static_cast<int32_t>(build::race(db(), gameID).title(std::string("Priced ") + prices.what).techLevel(8).insert()));
        knowsFor(race.value(), kFleetTech);
        knowsFor(race.value(), {58, 143});  // advanced manoeuvre and the later tuner
        setLoggedOnRace(race);
        dice::seed(13);
        autodesign::CreateDesignPhil(race);
        // Every hull up to 30 spaces atmosphere-capable, the later tuner from 30 spaces, XO racks.
        db().execute("update DesignPhil set EngineTechID = 22, AtmosID = 4, Tuner2ID = 1, Hull1XO = 1 where RaceID = ?", {race});
        dlg.clear();
        setLoggedOnRace({});
        ASSERT_EQ(autodesign::makeCampaignAutoDesigns(race), 4);
        EXPECT_EQ(messages(), "");
        // The window's way in makes its class too.
        setLoggedOnRace(race);
        dlg.inputs.push_back("Typed");
        ASSERT_TRUE(runDesign(1, true)) << messages();
        EXPECT_EQ(messages(), "");

        bool priced = false;
        for (const auto& c : rows::select<row::ShipClass>(db(), "WHERE RaceID = ? ORDER BY ShipClassID", {race})) {
            const auto d = loadDesign(c.DesignID, cat);
            ASSERT_TRUE(d);
            const auto context = designContext(cat, *d);
            ASSERT_TRUE(context);
            const row::ShipClass want = designClassFigures(*d, *context);
            EXPECT_EQ(c.Cost, want.Cost) << c.ClassName;
            EXPECT_EQ(c.MaintenanceCost, want.MaintenanceCost) << c.ClassName;
            EXPECT_EQ(c.HullSpaces, want.HullSpaces) << c.ClassName;
            EXPECT_EQ(c.AvailableHolds, want.AvailableHolds) << c.ClassName;
            EXPECT_EQ(c.CostMaint, "Cost = " + singleText(static_cast<float>(want.Cost)) + "/" +
                                       singleText(static_cast<float>(want.MaintenanceCost)))
                << c.ClassName;
            // Advanced manoeuvring is priced by the engines: a base without them pays nothing for it.
            const auto stored = rows::get<row::ShipDesign>(db(), c.DesignID);
            if (!(stored.AtmosCap || (stored.AdvMan && c.Speed > 0))) continue;
            priced = true;
            if (prices.multiplier == kLargestSingleFigure) {
                EXPECT_NEAR(c.Cost, largestSingle, largestSingle * 1e-14) << c.ClassName;
                EXPECT_GT(c.MaintenanceCost, 1e36) << c.ClassName;
                EXPECT_LE(c.MaintenanceCost, c.Cost) << c.ClassName;
                EXPECT_LT(c.AvailableHolds, 0) << c.ClassName;  // more upkeep than any hold carries
            } else {
                EXPECT_LT(c.Cost, 1e5) << c.ClassName;
                EXPECT_GE(c.AvailableHolds, 0) << c.ClassName;
            }
        }
        EXPECT_TRUE(priced) << "no class took a priced option";
        EXPECT_EQ(classProblems(), "");
    }
}

TEST(AutoClassTexts, WorkedExamples) {
    autodesign::AutoClassFigures f;
    f.className = "Sentinel", f.hullAbbr = "DD", f.turnMode = 2, f.speed = 6, f.hullSpaces = 30;
    f.maxTechLevel = 5, f.crewCapacity = 150, f.hangarBays = 12, f.atmosCap = true, f.advMan2 = true;
    f.jumpMod = "Je2", f.xoRacks = 4, f.xogRacks = 0, f.totalHTK = 45, f.componentCodes = "Ax4  Bx2  ";
    f.cost = 523.5f, f.maintenance = 31.4f, f.controlSheet = "AA\r\nB";
    auto t = autodesign::autoClassTexts(f);
    EXPECT_EQ(t.DesignCode, "[2] AAB [6]");
    EXPECT_EQ(t.NameAndType, "SENTINEL class DD  ");
    EXPECT_EQ(t.HullMods, "(AC) AM2 Je2");
    EXPECT_EQ(t.Racks, "4 XO Racks");
    EXPECT_EQ(t.SpacesTL, "30 Hull     TL 5");
    EXPECT_EQ(t.Crew, "30 RCP  70 MCP  12 FCP");
    EXPECT_EQ(t.FireMods, "Trg:1  ");
    EXPECT_EQ(t.CostMaint, "Cost = 523.5/31.4");
    EXPECT_EQ(t.WeaponList, "HTK 45    Ax4  Bx2  ");
    EXPECT_EQ(t.ControlSheetB, "30 RCP  70 MCP  12 FCP    \tTrg:1  \t   Cost = 523.5/31.4\r\nHTK 45\tAx4  Bx2  ");

    f.xogRacks = 2;
    f.targets = 2, f.maxAttDef = 1, f.minAttDef = -1, f.cloak = true;
    f.crewCapacity = 0, f.hangarBays = 0;
    t = autodesign::autoClassTexts(f);
    EXPECT_EQ(t.Racks, "4 XO, 2 XOg Racks");
    EXPECT_EQ(t.ControlSheetA, "\t(AC) AM2 Je2\t4 XO, 2 XOg Racks\t30 Hull\t TL 5");
    EXPECT_EQ(t.FireMods, "Trg:2    Atk +1    Def -1  Cloak");
    EXPECT_EQ(t.Crew, "30 RCP  20 FCP");
    f.xogRacks = 0;
    EXPECT_EQ(autodesign::autoClassTexts(f).Crew, "30 RCP");  // no MCP above 0, no FCP
    f.xogRacks = 2;

    // The compact form once the sheet is wider than 6750 twips; none without a sheet.
    f.controlSheet = std::string(120, 'W');
    EXPECT_EQ(autodesign::autoClassTexts(f).DesignCode, "[2]" + f.controlSheet + "[6]");
    f.controlSheet.clear();
    EXPECT_FALSE(autodesign::autoClassTexts(f).hasDesignCode);
    f.minAttDef = -1, f.maxAttDef = 0, f.targets = 1, f.cloak = false;
    EXPECT_EQ(autodesign::autoClassTexts(f).FireMods, "Trg:1    Def -1  ");
    // Armour-built hulls count only the spaces the armour leaves.
    f.designTypeID = 7, f.armourSpaces = 0.5f, f.armourTotal = 9;
    EXPECT_EQ(autodesign::autoClassTexts(f).Crew.rfind("26 RCP", 0), 0u);
}

}  // namespace
}  // namespace vt::test

namespace vt::test {
namespace {

TEST(AutoDesignRules, ArmamentLayoutsSpreadFourEntriesBehindTheEngineRooms) {
    const std::map<int, std::vector<int32_t>> expected = {
        {1, {123, 146, 169, 192}}, {2, {647, 694, 741, 788}}, {3, {352, 499, 646, 793}}, {4, {273, 446, 619, 792}},
        {5, {502, 599, 696, 793}}, {6, {302, 399, 496, 593}}, {7, {452, 499, 546, 593}}, {8, {110, 120, 130, 140}}};
    for (const auto& [layout, want] : expected) {
        std::vector<int32_t> got;
        for (int32_t j = 1; j <= 4; ++j) got.push_back(autodesign::armamentSlot(layout, 800, 4, j));
        EXPECT_EQ(got, want) << "layout " << layout;
    }
    EXPECT_EQ(autodesign::armamentSlot(0, 800, 4, 1), -1);
    EXPECT_EQ(autodesign::armamentSlot(9, 800, 4, 1), -1);
}

TEST(AutoDesignRules, BatteriesHangarsAndMagazines) {
    struct Battery {
        int32_t share, controllers, weapons, spaces;
    };
    for (const Battery b : {Battery{30, 1, 4, 20}, Battery{40, 2, 8, 40}, Battery{14, 1, 2, 14}, Battery{13, 0, 0, 0}}) {
        const auto fit = autodesign::fitBatteries(b.share, 8);
        EXPECT_EQ(fit.controllers, b.controllers) << b.share;
        EXPECT_EQ(fit.weapons, b.weapons) << b.share;
        EXPECT_EQ(fit.spaces, b.spaces) << b.share;
    }
    EXPECT_EQ(autodesign::hangarBaysFor(100, 0.4), 48);
    EXPECT_EQ(autodesign::hangarBaysFor(100, 1.0), 0);
    EXPECT_EQ(autodesign::hangarBaysFor(6, 0.0), 0);    // a share of 5 or less
    EXPECT_EQ(autodesign::hangarBaysFor(-20, 0.0), 0);  // an over-committed hull gets none
    EXPECT_EQ(autodesign::multiplexLimit(5, 3), 6);  // 2.5 halves down to 2
    EXPECT_EQ(autodesign::multiplexLimit(3, 1), 1);
    EXPECT_EQ(autodesign::multiplexLimit(4, 2), 4);
    EXPECT_EQ(autodesign::magazinesFor(300), 1);
    EXPECT_EQ(autodesign::magazinesFor(301), 2);
    EXPECT_EQ(autodesign::magazinesFor(50), 1);
    EXPECT_EQ(autodesign::magazinesFor(0), 0);
}

}  // namespace
}  // namespace vt::test
