#pragma once
// What a command names, declared once. A command lists the rows it acts on (its subject) and the
// other rows it names, each by its typed id and with what the row must be; the amounts it takes
// with their field's range; and the fields of a stored row that are the referee's. `run` reads the
// declarations before the command's own check(): a row that is gone, a row of another game, subject
// rows of more than one race, a named row of another race where it must be the subject's, a system
// the player's race has no record of, a value outside its range and a player's change of a
// referee's field are refused there, so check() keeps only the rules of the action itself.
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/variant.h"
#include "core/numberbox.h"
#include "row/ids.h"

namespace vt {

class RaceAccess;

// A kind of row: its table, and how its race and its game are found.
struct RowKind {
    enum class Owner : std::uint8_t {
        Race,        // its RaceID column is its race (a fleet, a ship, a class)
        Parent,      // its parent row's race and game (a fleet's map group, a ship's weapon)
        RaceItself,  // the race's own row
        Galaxy,      // a row of one game that no race owns (a system; a star, a planet, a warp point of it)
        Game,        // the game itself
        Rules,       // shared by every game (a hull type, a tech system)
    };
    const char* kind;   // "Fleet": as tests and messages name it
    const char* table;
    const char* key;
    const char* what;   // "fleet", for the refusals
    Owner owner;
    const char* parentColumn = nullptr;  // Parent, or a Galaxy row below its system
    const RowKind* parent = nullptr;
};

// A race's record of a warp point (its key column names no id type of its own).
using RaceWPSurveyId = Id<struct RaceWPSurveyIdTag>;

// The kind of each id type a command may name. A command naming an id of a kind not listed here
// does not compile.
#define VT_ROW_KINDS(X)                                                                                            \
    X(AdminCommandId) X(CFNTaskId) X(CivilizationId) X(ClassOrdnanceId) X(ClassSCId) X(CommanderId)               \
    X(ConHistoryId) X(DSBPosId) X(DatagroupId) X(FleetId) X(GameId) X(GovtPoolId) X(ItemGroupId) X(MapGroupId)     \
    X(MessageId) X(MoonId) X(PlanetId) X(RaceClassNameId) X(RaceId) X(RaceTechId) X(RankId) X(RefitCostId)        \
    X(ShipId) X(ShipClassId) X(ShipDesignId) X(ShipItemId) X(ShipSCId) X(ShipWeaponId) X(ShipXOId) X(ShipyardId)  \
    X(StarId) X(SystemId) X(SystemItemId) X(SystemSurveyId) X(TaskId) X(WarpPointId) X(RaceWPSurveyId)          \
    X(CrewGradeId) X(DesignTypeId) X(ExpendId) X(GovTypeId) X(HullTypeId) X(MinContentId) X(OrdnanceId) X(PCFTypeId) \
    X(ReadinessId) X(ResearchTypeId) X(SensorNetId) X(TaskTypeId) X(TechSystemId) X(WeaponId) X(CommunicationStateId)   \
    X(PoliticalStateId) X(RacialRelationshipId) X(ShipNameTypeId) X(DesignItemTypeId) X(CrewGradeAdvanceId)
#define VT_DECLARE_ROW_KIND(IdT) const RowKind& rowKind(IdT);
VT_ROW_KINDS(VT_DECLARE_ROW_KIND)
#undef VT_DECLARE_ROW_KIND

// Every kind above, for the tests and the walk.
const std::vector<const RowKind*>& rowKinds();
const RowKind* rowKindNamed(const std::string& kind);

// What a named row must be.
enum class Role : std::uint8_t {
    Subject,  // a row the command acts on: its race is the command's race
    Own,      // another row it names that must be of the subject's race (a flagship, a fleet to join)
    Named,    // another row it names, of any race or none, of this game (a volley's target, a payee)
    Known,    // a place (a system, or a row of one) that a player's race has a record of
    IfKnown,  // a place the command takes where the race has a record of it and passes over
              // where it has none (the highlighted systems a sector is made of)
    AnyGame,  // a game of the file, the one in hand or another (the game window's): there
};

struct DeclaredRow {
    const RowKind* kind = nullptr;
    int32_t id = 0;   // 0: none asked for (an optional row); the command's check() says when one is needed
    Role role = Role::Subject;
};

// A population's body, a planet or a moon: the one the slot code the grids give says ("P", "P2" a
// planet's; "M", "M2" a moon's) holds the id, the other none. Typed both, so what names a body is
// seen as the row it is.
struct BodyId {
    PlanetId planet;
    MoonId moon;
    static BodyId of(const std::string& slot, int32_t id) {
        if (!slot.empty() && slot[0] == 'M') return {PlanetId(), MoonId(id)};
        return {PlanetId(id), MoonId()};
    }
    int32_t value() const { return planet.real() ? planet.value() : moon.value(); }
};

// The rows of a command, in the order a reader would name them:
//   NamedRows rows() const { return NamedRows().subject(fleetID).own(flagshipID).known(systemID); }
class NamedRows {
public:
    // Each takes one id or a list of them.
    template <class IdT>
    NamedRows& subject(const IdT& ids) { return as(ids, Role::Subject); }
    template <class IdT>
    NamedRows& own(const IdT& ids) { return as(ids, Role::Own); }
    template <class IdT>
    NamedRows& named(const IdT& ids) { return as(ids, Role::Named); }
    template <class IdT>
    NamedRows& known(const IdT& ids) { return as(ids, Role::Known); }
    template <class IdT>
    NamedRows& ifKnown(const IdT& ids) { return as(ids, Role::IfKnown); }
    // A game the game window keeps, whichever game is in hand.
    NamedRows& anyGame(GameId id) { return add(rowKind(id), id.value(), Role::AnyGame); }

    // A population's body: its planet or its moon, whichever it is.
    NamedRows& body(const BodyId& b, Role role = Role::Named) {
        add(rowKind(b.planet), b.planet.value(), role);
        return add(rowKind(b.moon), b.moon.value(), role);
    }

    const std::vector<DeclaredRow>& list() const { return rows_; }

private:
    template <class IdT>
    NamedRows& as(const IdT& id, Role role) { return add(rowKind(id), id.value(), role); }
    template <class IdT>
    NamedRows& as(const std::vector<IdT>& ids, Role role) {
        for (const IdT& id : ids) as(id, role);
        return *this;
    }
    NamedRows& add(const RowKind& k, int32_t id, Role role) {
        rows_.push_back({&k, id, role});
        return *this;
    }
    std::vector<DeclaredRow> rows_;
};

// An amount, count, rate or percentage a command takes, with the range of the box that gives it.
struct DeclaredValue {
    const NumberField* field = nullptr;
    double value = 0;
};
using Values = std::vector<DeclaredValue>;

// A field of a stored row that only the referee may change: the command would store `value`.
struct RefereeField {
    const RowKind* kind = nullptr;
    int32_t id = 0;         // the stored row (0: a new row, nothing stored to compare with)
    const char* column = nullptr;
    Variant value;
    const char* label = nullptr;  // as the window names it: "Tech Level"
};
class RefereeFields {
public:
    template <class IdT>
    RefereeFields& field(IdT id, const char* column, const Variant& value, const char* label) {
        fields_.push_back({&rowKind(id), id.value(), column, value, label});
        return *this;
    }
    const std::vector<RefereeField>& list() const { return fields_; }

private:
    std::vector<RefereeField> fields_;
};

// The race and game a row belongs to, read inside the transaction.
struct RowOwner {
    bool there = false;
    RaceId race;   // none for rows no race owns
    GameId game;   // none for rules rows
};
RowOwner ownerOfRow(const RowKind& kind, int32_t id);
// The system a Galaxy row lies in (the system itself for a system); none for other kinds.
SystemId systemOfRow(const RowKind& kind, int32_t id);

// The race of the subject rows as run reads it: none without any, when a row is gone or of another
// game, or when they are of more than one race.
RaceId raceOfRows(const NamedRows& rows);

// What `run` decides from the declarations, in two steps around the right of the command list.
struct DeclaredRace {
    std::string refusal;   // a row gone, of another game, or subjects of more than one race
    bool gone = false;     // ... a row gone
    RaceId race;           // the subject rows' race (none when they name none)
    std::vector<RaceId> races;  // every race of the subject rows (two for a command on two races)
};
// Before the right: every named row there and of the game in hand; the subject rows of one race
// (or of two, for a command the list marks as on two races).
DeclaredRace readDeclaredRows(const NamedRows& rows, bool twoRaces);
// After the right: the rows that must be the subject race's, the places a player's race knows,
// the values within their ranges, and no referee's field changed by a player.
std::string refuseDeclared(const NamedRows& rows, RaceId race, const RaceAccess& access, const Values& values,
                           const RefereeFields& fields);

// The refusals, one sentence each.
std::string goneRefusal(const RowKind& k);           // "The fleet is gone"
std::string otherGameRefusal(const RowKind& k);      // "The fleet is of another game"
std::string otherRaceRefusal(const RowKind& k);      // "The fleet is another race's"
std::string unknownPlaceRefusal(const RowKind& k);   // "The race has no record of that system"
std::string refereesFieldRefusal(const char* label); // "Only the Space Master may change Tech Level"
inline const char* kRowsOfTwoRaces = "These rows belong to more than one race";

}  // namespace vt
