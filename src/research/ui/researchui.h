#pragma once
// What the research windows share.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QItemSelectionModel>
#include <QTableView>
#include <string>
#include <vector>

#include "core/access.h"
#include "core/action.h"
#include "core/dialogs.h"
#include "core/menuguards.h"
#include "core/ui/runcommand.h"
#include <functional>
#include <optional>
#include "core/fillers.h"
#include "core/numberbox.h"
#include "core/ui/confirm.h"
#include "core/ui/fillers.h"
#include "core/ui/qstrings.h"
#include "core/ui/tablemodel.h"
#include "core/ui/windowregistry.h"
#include "core/rules/catalogue.h"
#include "research/economiclevel.h"
#include "research/gifts.h"
#include "research/research.h"
#include "row/TechSystem.h"

namespace vt::ui::researchui {

inline int px(int twips) { return twips / kTwipsPerPixel; }

// A filled grid opens on its first row; when that is the empty row that ends it (no research at
// all), nothing is shown chosen, as there is nothing to act on.
inline void chooseFirstRow(QTableView* grid, const TableModel<research::GridRow>& model) {
    if (model.rowCount() == 0 || model.idAt(0) == 0) {
        grid->selectionModel()->clear();
        return;
    }
    grid->setCurrentIndex(model.index(0, 0));
}

inline std::vector<FillItem> techItems(const std::vector<research::NewTechEntry>& entries) {
    std::vector<FillItem> items;
    items.reserve(entries.size());
    for (const auto& e : entries) items.push_back({e.text, e.TechSystemID.value()});
    return items;
}

// A tech system's name, as the foot line names it (the list's entry adds its level).
inline QString techName(TechSystemId tech) {
    const row::TechSystem* t = rules<row::TechSystem>()->find(tech);
    return t ? QString::fromStdString(t->Name) : QString();
}

// A research window's races, for its race chooser.
inline std::vector<FillItem> raceItems() {
    std::vector<research::RaceEntry> races;
    runAction("PopulateRaceList", [&] { races = research::researchRaces(); });
    std::vector<FillItem> items;
    for (const auto& r : races) items.push_back({r.title, r.RaceID.value()});
    return items;
}

// The research windows' access to a chosen race: a race of another game is said, and so is a
// refused access.
inline RaceAccess askResearchRace(RaceId race) {
    if (!research::raceFacts(race)) {
        dialogs().message(research::kNoRaceRecord);
        return {};
    }
    RaceAccess a = askRaceAccess(race);
    if (!a.covers(race)) dialogs().message(research::kRefusedTech);
    return a;
}

// The Space Master's access for one referee's command: the window's own when it is the Space
// Master's, else the password now; none after `refusal` has been shown.
inline std::optional<RaceAccess> refereeAccess(const RaceAccess& held, const char* refusal) {
    RaceAccess a = held;
    if (!a.spaceMaster()) runAction("SpaceMasterAccess", [&] { a = askSpaceMasterAccess(); });
    if (a.spaceMaster()) return a;
    dialogs().message(refusal);
    return std::nullopt;
}
inline std::optional<RaceAccess> giftAccess(const RaceAccess& held) { return refereeAccess(held, kNoValidSMPassword); }

// Shows what a command's figures met, one message each.
inline void showTold(const std::vector<std::string>& told) {
    for (const auto& t : told) dialogs().message(t);
}

// A referee's correction: the command's own refusal first, then `open` (false stops quietly), the
// Space Master's access (`refusal` when the password fails), then `read` (the boxes into the
// command; false after its message) and the command.
template <Command C>
bool runCorrection(C& cmd, const char* refusal, const std::function<bool()>& open, const std::function<bool(C&)>& read = {}) {
    CommandRefusal choice;
    bool go = true;
    if (!runAction(C::command, [&] {
            choice = checkOf(cmd, raceOf(cmd));
            if (!choice && open) go = open();
        }))
        return false;
    if (choice) {
        dialogs().message(*choice);
        return false;
    }
    if (!go) return false;
    const auto referee = refereeAccess(cmd.access, refusal);
    if (!referee) return false;
    cmd.access = *referee;
    if (read && !read(cmd)) return false;
    return runShown(cmd);
}

// The choices' refusal first (the gift's own check), then `between` (false stops), the Space
// Master's access, the question (none when empty) and the gift.
template <Command C>
bool runGift(C& gift, const std::function<std::string()>& question, const std::function<bool()>& between = {}) {
    CommandRefusal choice;
    if (!runAction(C::command, [&] { choice = checkOf(gift, raceOf(gift)); })) return false;
    if (choice) {
        dialogs().message(*choice);
        return false;
    }
    if (between && !between()) return false;
    const auto referee = giftAccess(gift.access);
    if (!referee) return false;
    gift.access = *referee;
    if (!mayRun(gift)) return false;
    const std::string q = question ? question() : std::string();
    if (!q.empty() && !dialogs().yesNo(q)) return false;
    return runShown(gift);
}

// The tech systems of `kind`'s list for the race, into `list`.
inline void showTechList(QComboBox* list, const RaceAccess& access, RaceId race, int32_t techLevel, GovTypeId gov, bool dorvess,
                         research::ListKind kind) {
    std::vector<research::NewTechEntry> entries;
    runAction("DisplayTechSystems", [&] { entries = research::newTechList(access, race, techLevel, gov, dorvess, kind); });
    fillCombo(list, techItems(entries));
}

// The facts of the race chosen, its tech level shown in `level`; none (the box as it was) without
// the race's row.
inline std::optional<research::RaceFacts> chosenRace(RaceId race, QLineEdit* level) {
    std::optional<research::RaceFacts> facts;
    runAction("cboRace", [&] { facts = research::raceFacts(race); });
    if (facts) level->setText(QString::number(facts->TechLevel));
    return facts;
}

// The development cost of the tech system chosen in `list`, shown in `cost` (empty without a
// choice); none while no tech system is chosen.
inline std::optional<research::TechChoice> showTechChoice(const QComboBox* list, QLineEdit* cost) {
    const TechSystemId tech(selectedItemData(list));
    if (!tech) return std::nullopt;
    std::optional<research::TechChoice> choice;
    runAction("cboNewTech", [&] { choice = research::techChoice(tech); });
    cost->setText(choice ? QString::fromStdString(choice->developCost) : QString());
    return choice;
}

// The referee's gift of every tech system of the level typed in `typed` or lower to the race
// named `raceName`, said to `window` once given; `spaced` as the question takes it. False when the
// box holds no level or the gift did not go.
inline bool giveTechLevel(research::GiveTechLevel& gift, const QString& typed, bool spaced, QWidget* window, const QString& raceName) {
    const auto level = [&] {
        std::string message;
        const auto n = readNumberBox(typed.toStdString(), research::kGiftLevelField, &message);
        if (!n) {
            dialogs().message(message);
            return false;
        }
        gift.level = static_cast<int32_t>(*n);
        return true;
    };
    if (!runGift(gift, [&] { return research::giveLevelQuestion(gift.level, spaced); }, level)) return false;
    confirmStored(window, "Gave " + raceName + " every tech system of TL " + QString::number(gift.level) + " or lower");
    return true;
}

// The next economic level ordered for the race after its question, said to `window` once stored.
inline bool orderNewLevel(research::NewEconomicLevel& level, QWidget* window) {
    if (!mayRun(level)) return false;
    std::optional<std::string> question;
    if (!runAction("cmdEL", [&] { question = research::newLevelQuestion(level.access, level.raceID); })) return false;
    if (question && !dialogs().yesNo(*question)) return false;
    if (!runShown(level)) return false;
    confirmStored(window, QStringLiteral("Started research of the next economic level"));
    return true;
}

// The referee's head start to the race's economic level research, said to `window` once given.
inline bool giveHeadStart(const RaceAccess& access, RaceId race, QWidget* window) {
    research::HeadStart cmd{access, race};
    if (!runCorrection<research::HeadStart>(cmd, research::kNoHeadStart, [&] { return research::headStartOpen(access, race); }) || !cmd.started)
        return false;
    confirmStored(window, QStringLiteral("Gave the economic level research a head start"));
    return true;
}

// The figures and kinds both tech system editors show, between their boxes (named alike in both
// windows) and their forms (the old editor's and the catalogue's, each with more of its own).
template <class Ui, class Form>
void showTechBoxes(Ui& ui, const Form& f) {
    ui.txtCode->setText(QString::fromStdString(f.code));
    ui.txtTL->setText(QString::fromStdString(f.level));
    ui.txtCost->setText(QString::fromStdString(f.cost));
    ui.txtSpaces->setText(QString::fromStdString(f.spaces));
    ui.txtDev->setText(QString::fromStdString(f.developCost));
    ui.chkMil->setChecked(f.military);
    ui.chkOffMil->setChecked(f.offensive);
    ui.chkShips->setChecked(f.ships);
    ui.chkBases->setChecked(f.bases);
    ui.chkPDC->setChecked(f.pdcs);
    ui.chkAF->setChecked(f.afs);
    ui.chkStand->setChecked(f.standAlone);
}
template <class Ui, class Form>
void readTechBoxes(const Ui& ui, Form& f) {
    f.code = ui.txtCode->text().toStdString();
    f.level = ui.txtTL->text().toStdString();
    f.cost = ui.txtCost->text().toStdString();
    f.spaces = ui.txtSpaces->text().toStdString();
    f.developCost = ui.txtDev->text().toStdString();
    f.military = ui.chkMil->isChecked();
    f.offensive = ui.chkOffMil->isChecked();
    f.ships = ui.chkShips->isChecked();
    f.bases = ui.chkBases->isChecked();
    f.pdcs = ui.chkPDC->isChecked();
    f.afs = ui.chkAF->isChecked();
    f.standAlone = ui.chkStand->isChecked();
}

}  // namespace vt::ui::researchui
