#pragma once
// The change notice: every committed change to the databases is announced to whoever listens,
// by table (the kind of record) and, where few rows changed, by id (the row's rowid, which is the
// table's INTEGER PRIMARY KEY). The database layer gathers the changes itself, so no action has to
// remember to say what it wrote; they are announced once the action that wrote them has
// committed, and never for an action that was rolled back. A window that shows records listens
// for their tables and shows them again (see `onRecordsChanged` in core/ui/windowregistry.h).
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class VtError;

// What one or more committed actions changed.
class Changes {
public:
    // Beyond this many rows of one table the ids are no longer kept: the table counts as wholly
    // changed.
    static constexpr std::size_t kMaxIds = 64;

    void add(std::string_view table, int64_t id);
    void addWhole(std::string_view table);
    void merge(const Changes& other);
    void clear() {
        tables_.clear();
        last_.rows = nullptr;
    }
    bool empty() const { return tables_.empty(); }

    // Whether any of the tables changed (names compare without regard to case).
    bool touches(std::string_view table) const;
    bool touches(std::initializer_list<std::string_view> tables) const;
    bool touches(const std::vector<std::string>& tables) const;
    // Whether row `id` of `table` may have changed: true also when the table's ids are not known.
    bool touchesRow(std::string_view table, int64_t id) const;
    // The changed ids of `table`; empty when it did not change or too many rows did.
    std::vector<int64_t> ids(std::string_view table) const;
    // The changed tables.
    std::vector<std::string> tables() const;
    // The number of the latest announcement these changes came with (see announcementSerial).
    uint64_t serial() const { return serial_; }
    void setSerial(uint64_t serial) { serial_ = serial; }

private:
    struct Rows {
        bool whole = false;
        std::set<int64_t> ids;
    };
    struct NoCase {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::map<std::string, Rows, NoCase> tables_;
    // The table the last row was added to: a month's run adds hundreds of thousands of rows of a
    // few tables in runs, and the exact name compares faster than the case-blind lookup.
    // A copy (or a move) starts without it: the pointer is into this object's own map.
    struct Last {
        std::string table;
        Rows* rows = nullptr;
        Last() = default;
        Last(const Last&) {}
        Last& operator=(const Last&) {
            rows = nullptr;
            return *this;
        }
    } last_;
    uint64_t serial_ = 0;
};

using ChangeListener = std::function<void(const Changes&)>;

// Calls `listener` after each announcement that touches one of `tables`. Returns a token for
// stopListening.
int listenForChanges(std::vector<std::string> tables, ChangeListener listener);
void stopListening(int token);

// The database layer hands over what a transaction changed once it has committed.
void noteCommitted(const Changes& changes);
// Runs the listeners for everything committed since the last announcement. The action runner
// calls it when an action ends with no transaction open; a listener's own actions may announce
// in turn. An error of a listener goes to `showError` (the runner's error box) and does not stop
// the others.
void announceChanges(const std::function<void(const VtError&)>& showError);
// The number of the latest announcement. A window that has read everything afresh notes it and
// can pass over a refresh for changes it has already read (`Changes::serial` not above it).
uint64_t announcementSerial();
// Drops what was committed but not yet announced (a database closed or replaced).
void forgetUnannounced();

}  // namespace vt
