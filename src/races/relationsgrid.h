#pragma once
// What the relations window shows of one race's relationships: its race list, one grid line per
// race of the game (race one's forward rows with their rules states), the income figures of the
// "Current Trade" column, and what selecting a line brings (picture, theme tune, supply box).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/fillers.h"
#include "core/access.h"

namespace vt::relations {

// The race's income of the month (its ledger row), 0 without one.
double GetRaceIncome(RaceId raceID);
// The trade income between the two races as display text: "0" without a trade partnership, else a
// tenth of the smaller income with one decimal.
std::string GetTradeIncome(double raceIncome, RaceId raceID, RaceId otherRaceID);

inline constexpr const char* kFullCommunicationText = "Full communication established";
// A pair's state its rows hold no rules state for: set by hand for the other state only.
inline constexpr const char* kStateNotSet = "Not set";
inline constexpr const char* kNoRaceRecord = "No Record of Race in cboRace_Click";
inline constexpr const char* kNotAuthorised = "You are not authorised to view the details of this race";

// One grid line: the pair (race one, RaceID) as race one sees it. The texts of columns 1 to 9 are
// empty while no race one is chosen.
struct RelationLine {
    int32_t RaceID = 0;
    std::string RaceTitle;
    int32_t Red = 0, Green = 0, Blue = 0;
    std::string comm, political, months, tempRC, permRC, contact, nextOffer, trade, supply;
};

// The races of the current game (not the placeholders) by title, without race one's figures.
std::vector<RelationLine> relationRaces();
// Every race of the current game with its pair's figures for race one (0: none chosen, the
// figure columns stay empty; else `access` must cover it). The Space Master's access sees the true
// communication state with " (NR)" after rejected negotiations; a player's sees the displayed one.
std::vector<RelationLine> relationLines(const RaceAccess& access, RaceId raceOneID);

// The action button's caption for a line's communication column: "Offer" only for exactly the
// text of full communication, else "Communicate".
std::string actionCaption(const std::string& commText);

// Race one chosen in the Race box: its successful contacts and the access it is shown with (the
// window asks it: ui::acceptRaceOne).
struct RaceOne {
    RaceAccess access;
    int32_t contacts = 0;
};
// The race's successful contacts; nullopt and `refusal` without its row.
std::optional<int32_t> raceOneContacts(RaceId raceID, std::string& refusal);

// The two lists of the hand settings, in the rules tables' order.
std::vector<FillItem> communicationStateItems();
std::vector<FillItem> politicalStateItems();

// Selecting race two's line: the race picture to show (none while pictures are off, for an empty
// name, or for a missing file, which `said` names), the theme tune started or stopped when `music`
// (a missing file stops it and is named; "blank" stops it), and the supply box: ticked only when
// the forward row allows supply.
struct RelationSelection {
    std::optional<std::filesystem::path> picture;
    bool supplyTicked = false;
    std::vector<std::string> said;
};
RelationSelection selectRelation(RaceId raceOneID, RaceId raceTwoID, bool music);

}  // namespace vt::relations
