#include "universe/ui/systemeditui.h"

#include <optional>
#include <string>

#include "core/access.h"
#include "core/action.h"
#include "core/currentgame.h"
#include "core/namelength.h"
#include "core/numberbox.h"
#include "core/services.h"
#include "core/state.h"
#include "core/ui/runcommand.h"
#include "universe/systemedit.h"
#include "universe/ui/frmAstColonies.h"
#include "universe/ui/frmMoon.h"
#include "universe/ui/frmPlanet.h"

namespace vt::ui {

bool createAsteroidColoniesInteractive(QWidget* parent, const RaceAccess& given, RaceId raceID, PlanetId beltID,
                                       const std::function<std::optional<AstColonyCounts>()>& askCounts) {
    RaceAccess access = given;
    if (AsteroidColoniesNeedSpaceMaster(access)) {
        access = askSpaceMasterAccess();
        if (!access) {
            dialogs().message(kNotClearedAstColony);
            return false;
        }
    }
    CreateAsteroidColonies colonies{access, raceID, beltID, {}};
    if (!mayRun(colonies)) return false;
    const Answer mode = dialogs().yesNoCancel(kAstColonyQuestion);
    if (mode == Answer::Cancel) return false;
    if (mode == Answer::No) {
        std::string prompt;
        if (!runAction("cmdAstColony_Click", [&] { prompt = AsteroidHexPrompt(beltID); })) return false;
        // Cancel is 0 (no asteroid); a typed text that is no whole number is out of range.
        AddAsteroid add{access, raceID, beltID, 0};
        for (;;) {
            const auto text = dialogs().inputNumber(prompt, kAsteroidHexTitle, kAsteroidHexField);
            add.hex = text ? static_cast<int32_t>(readNumberBox(*text, kAsteroidHexField).value_or(-1.0)) : 0;
            if (add.hex == 0) return false;
            CommandRefusal r;
            if (!runAction(AddAsteroid::command, [&] { r = refusalNow(add); })) return false;
            if (!r) break;
            dialogs().message(*r);  // a hex beyond the belt or full: asked again
        }
        return runShown(add);
    }
    std::optional<AstColonyCounts> asked;
    if (askCounts) {
        asked = askCounts();
    } else {
        frmAstColonies dlg(parent);
        dlg.exec();
        asked = dlg.counts();
    }
    if (!asked || asked->colonies <= 0) return false;
    colonies.counts = *asked;
    if (!runShown(colonies)) return false;
    dialogs().message(colonies.doneText());
    return true;
}

bool depopulateSystemInteractive(QWidget*, SystemId systemID) {
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kNotClearedDepopulate);
        return false;
    }
    DepopulateSystem depop{referee, systemID};
    if (!dialogs().yesNo(kDepopulateQuestion1, kDepopulateTitle1) || !dialogs().yesNo(kDepopulateQuestion2, kDepopulateTitle2))
        return false;
    return runShown(depop);
}

bool saveSystemNameInteractive(QWidget*, const RaceAccess& access, RaceId raceID, SystemId systemID, const QString& newName) {
    RenameSystem rename{access, raceID, systemID, newName.toStdString()};
    keepNameLength(rename.newName, kMaxSystemName, "system");
    if (!mayRun(rename)) return false;
    bool asks = false;
    if (!runAction(RenameSystem::command, [&] { asks = RenameAsksAboutBodies(systemID); })) return false;
    rename.nameBodies = asks && dialogs().yesNo(kRenameBodiesQuestion);
    return runShown(rename);
}

bool deleteSystemInteractive(QWidget*, SystemId systemID) {
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kNotClearedDeleteSystem);
        return false;
    }
    DeleteSystem del{referee, systemID};
    if (!mayRun(del)) return false;
    if (!dialogs().yesNo(kDeleteSystemQuestion1) || !dialogs().yesNo(kDeleteSystemQuestion2)) return false;
    return runShown(del);
}

RaceAccess modifyPlanetsAccess() {
    RaceAccess referee = askSpaceMasterAccess();
    if (!referee) dialogs().message(kNotClearedModifyPlanets);
    return referee;
}

bool editPlanetInteractive(QWidget* parent, PlanetId planetID) {
    const RaceAccess referee = modifyPlanetsAccess();
    if (!referee) return false;
    frmPlanet dlg(referee, planetID, parent);
    dlg.exec();
    return dlg.changed();
}

bool editMoonInteractive(QWidget* parent, MoonId moonID) {
    const RaceAccess referee = modifyPlanetsAccess();
    if (!referee) return false;
    frmMoon dlg(referee, moonID, parent);
    dlg.exec();
    return dlg.changed();
}

bool addMoonInteractive(QWidget* parent, PlanetId planetID) {
    const RaceAccess referee = modifyPlanetsAccess();
    if (!referee) return false;
    frmMoon dlg(referee, planetID, parent);
    dlg.exec();
    return dlg.changed();
}

PopulationSave savePopulationInteractive(const RaceAccess& access, RaceId viewer, BodyKey body, PopulationEntry e) {
    PopulationSave out;
    keepNameLength(e.name, kMaxBodyName, body.isMoon() ? "moon" : "planet");
    SavePopulation save{access, viewer, body, e.name, {}, e.shown};
    if (const CommandRefusal r = ReadPopulationEntry(e, save.typed)) {
        dialogs().message(*r);
        return out;
    }
    PopulationPlan plan;
    if (!runAction("cmdUpdate_Click", [&] { plan = SavePopulationPlan(save.body, save.typed, save.shown); })) return out;
    if (plan.refusal) {
        dialogs().message(*plan.refusal);
        out.changedElsewhere = plan.changedElsewhere;
        return out;
    }
    if (plan.slotsChange && !save.access.spaceMaster()) {
        save.access = askSpaceMasterAccess();
        if (!save.access) {
            dialogs().message(kNotClearedUpdatePlanet);
            return out;
        }
    }
    if (!mayRun(save)) {
        out.refused = true;
        return out;
    }
    if (e.askIULoss)
        for (const std::string& q : plan.iuQuestions)
            if (!dialogs().yesNo(q)) return out;
    if (!runShown(save)) return out;
    out = save.out;
    if (save.typed.unknown) {
        out.iu1 = e.iu1;
        out.iu2 = e.iu2;
    }
    if (out.slotsChanged && currentGameTurn() > 0 && windowFlags().bEconomicsOpen && services().displayRaceEconomics)
        services().displayRaceEconomics();
    return out;
}

bool setGrowthSwitchInteractive(BodyKey body, int slot, bool on) {
    if (slot != 1 && slot != 2) return false;
    bool found = false;
    if (!runAction("chkPopGrowth_Click", [&] { found = ReadBody(body).has_value(); }) || !found) return false;
    const RaceAccess referee = askSpaceMasterAccess();
    if (!referee) {
        dialogs().message(kNotClearedUpdatePlanet);
        return false;
    }
    SetGrowthSwitch set{referee, body, slot, on};
    return runShown(set);
}

EditResult savePlanetInteractive(const RaceAccess& referee, PlanetId planetID, const PlanetEntry& e) {
    EditResult r;
    SavePlanet save{referee, planetID, {}};
    if (const auto refused = ReadPlanetEntry(e, save.figures)) {
        dialogs().message(refused->text);
        r.focus = refused->focus;
        return r;
    }
    std::optional<BodyRecord> planet;
    if (!runAction("cmdSave", [&] { planet = ReadBody(BodyKey::ofPlanet(planetID)); })) return r;
    if (!planet) {
        r.close = true;  // gone meanwhile: nothing left to write
        return r;
    }
    if (MakesAsteroidBelt(*planet, e.type) && !dialogs().yesNo(kToBeltQuestion)) return r;
    r.written = runShown(save);
    r.close = r.written;
    return r;
}

EditResult deletePlanetInteractive(const RaceAccess& referee, PlanetId planetID) {
    EditResult r;
    if (!dialogs().yesNo(kDeletePlanetQuestion)) return r;
    r.close = true;
    DeletePlanet del{referee, planetID};
    r.written = runShown(del);
    return r;
}

EditResult addMoonInteractive(const RaceAccess& referee, PlanetId planetID, const MoonEntry& e) {
    EditResult r;
    AddMoon add{referee, planetID, {}};
    if (const auto refused = ReadMoonEntry(e, add.figures)) {
        dialogs().message(refused->text);
        r.focus = refused->focus;
        return r;
    }
    r.close = true;
    r.written = runShown(add);
    return r;
}

EditResult saveMoonInteractive(const RaceAccess& referee, MoonId moonID, const MoonEntry& e) {
    EditResult r;
    SaveMoon save{referee, moonID, {}};
    if (const auto refused = ReadMoonEntry(e, save.figures)) {
        dialogs().message(refused->text);
        r.focus = refused->focus;
        return r;
    }
    r.close = true;
    bool found = false;
    if (!runAction("cmdSave", [&] { found = ReadBody(BodyKey::ofMoon(moonID)).has_value(); }) || !found) return r;
    r.written = runShown(save);
    return r;
}

EditResult deleteMoonInteractive(const RaceAccess& referee, MoonId moonID) {
    EditResult r;
    if (!dialogs().yesNo(kDeleteMoonQuestion)) return r;
    r.close = true;
    DeleteMoon del{referee, moonID};
    r.written = runShown(del);
    return r;
}

}  // namespace vt::ui
