#include "races/ui/diplomacyflow.h"

#include "core/action.h"
#include "core/dialogs.h"
#include "core/ui/runcommand.h"

namespace vt::ui {

namespace {
void showAll(const std::vector<std::string>& said) {
    for (const std::string& text : said) dialogs().message(text);
}
}  // namespace

std::optional<relations::RaceOne> acceptRaceOne(RaceId raceID, std::string& refusal) {
    std::optional<int32_t> contacts;
    if (!runAction("cboRace", [&] { contacts = relations::raceOneContacts(raceID, refusal); }) || !contacts) return std::nullopt;
    RaceAccess access = askRaceAccess(raceID);
    if (!access.covers(raceID)) {
        refusal = relations::kNotAuthorised;
        return std::nullopt;
    }
    return relations::RaceOne{access, *contacts};
}

diplomacy::Outcome communicate(const RaceAccess& access, RaceId contacting, RaceId contacted,
                               const diplomacy::CommunicationModifiers& modifiers) {
    diplomacy::CommunicationAttempt cmd{access, contacting, contacted, modifiers};
    if (!mayRun(cmd)) return {};
    std::string refusal;
    const auto ships = diplomacy::readShips(modifiers.ships, &refusal);
    if (!ships) {
        dialogs().message(refusal);
        return {};
    }
    cmd.ships = *ships;
    std::optional<std::string> summary;
    if (!runAction("cmdComm", [&] { summary = diplomacy::attemptSummary(contacting, contacted, modifiers, cmd.ships); })) return {};
    if (summary) dialogs().message(*summary, diplomacy::kSummaryTitle);
    if (!runShown(cmd)) return {};
    showAll(cmd.said);
    return cmd.out;
}

diplomacy::Outcome makeOffer(const RaceAccess& access, RaceId offering, RaceId receiving, PoliticalStateId offered) {
    diplomacy::PoliticalOffer cmd{access, offering, receiving, offered};
    CommandRefusal refused;
    if (!runAction("cmdComm", [&] { refused = refusalNow(cmd); })) return {};
    if (refused) {
        dialogs().message(*refused);
        diplomacy::Outcome out;
        out.focusOffer = *refused == diplomacy::kSelectOffer;
        return out;
    }
    cmd.roll = diplomacy::rollOffer();
    std::optional<std::string> question;
    if (!runAction("cmdComm", [&] { question = diplomacy::offerQuestion(cmd.offered, cmd.roll); })) return {};
    if (question) cmd.acceptCounter = dialogs().yesNo(*question);
    if (!runShown(cmd)) return {};
    showAll(cmd.said);
    return cmd.out;
}

}  // namespace vt::ui
