#include "core/changes.h"

#include <algorithm>
#include <utility>

#include "core/errors.h"

namespace vt {

// Table names are ASCII (the database folds only ASCII letters in them). This runs for every row
// a statement writes, so it folds the letters itself rather than call the locale's tolower.
bool Changes::NoCase::operator()(std::string_view a, std::string_view b) const {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y)); });
}

void Changes::add(std::string_view table, int64_t id) {
    if (!last_.rows || table != last_.table) {
        auto it = tables_.find(table);
        if (it == tables_.end()) it = tables_.emplace(std::string(table), Rows{}).first;
        last_.table.assign(table);
        last_.rows = &it->second;  // map nodes stay where they are until clear()
    }
    Rows& r = *last_.rows;
    if (r.whole) return;
    r.ids.insert(id);
    if (r.ids.size() > kMaxIds) {
        r.whole = true;
        r.ids.clear();
    }
}

void Changes::addWhole(std::string_view table) {
    auto it = tables_.find(table);
    if (it == tables_.end()) it = tables_.emplace(std::string(table), Rows{}).first;
    it->second.whole = true;
    it->second.ids.clear();
}

void Changes::merge(const Changes& other) {
    serial_ = std::max(serial_, other.serial_);
    for (const auto& [table, rows] : other.tables_) {
        if (rows.whole) {
            addWhole(table);
            continue;
        }
        for (int64_t id : rows.ids) add(table, id);
    }
}

bool Changes::touches(std::string_view table) const {
    return tables_.find(table) != tables_.end();
}

bool Changes::touches(std::initializer_list<std::string_view> tables) const {
    return std::any_of(tables.begin(), tables.end(), [&](std::string_view t) { return touches(t); });
}

bool Changes::touches(const std::vector<std::string>& tables) const {
    return std::any_of(tables.begin(), tables.end(), [&](const std::string& t) { return touches(t); });
}

bool Changes::touchesRow(std::string_view table, int64_t id) const {
    auto it = tables_.find(table);
    if (it == tables_.end()) return false;
    return it->second.whole || it->second.ids.count(id) > 0;
}

std::vector<int64_t> Changes::ids(std::string_view table) const {
    auto it = tables_.find(table);
    if (it == tables_.end() || it->second.whole) return {};
    return {it->second.ids.begin(), it->second.ids.end()};
}

std::vector<std::string> Changes::tables() const {
    std::vector<std::string> names;
    for (const auto& entry : tables_) names.push_back(entry.first);
    return names;
}

namespace {

struct Listener {
    int token;
    std::vector<std::string> tables;
    ChangeListener run;
};

struct Notice {
    std::vector<Listener> listeners;
    int nextToken = 1;
    Changes committed;
    bool announcing = false;
    uint64_t serial = 0;
};

Notice& notice() {
    static Notice n;
    return n;
}

}  // namespace

int listenForChanges(std::vector<std::string> tables, ChangeListener listener) {
    Notice& n = notice();
    const int token = n.nextToken++;
    n.listeners.push_back({token, std::move(tables), std::move(listener)});
    return token;
}

void stopListening(int token) {
    auto& ls = notice().listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const Listener& l) { return l.token == token; }), ls.end());
}

void noteCommitted(const Changes& changes) { notice().committed.merge(changes); }

uint64_t announcementSerial() { return notice().serial; }

void forgetUnannounced() { notice().committed.clear(); }

void announceChanges(const std::function<void(const VtError&)>& showError) {
    Notice& n = notice();
    // A listener's own saves are announced by the loop below, not by a nested one.
    if (n.announcing) return;
    n.announcing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{n.announcing};
    // A listener that writes again and again would never let this end.
    for (int round = 0; round < 8 && !n.committed.empty(); ++round) {
        Changes now = std::move(n.committed);
        n.committed = Changes{};
        now.setSerial(++n.serial);
        // Tokens, not the list: a listener may close its window and so stop listening, or open one.
        std::vector<int> tokens;
        for (const Listener& l : n.listeners)
            if (now.touches(l.tables)) tokens.push_back(l.token);
        for (int token : tokens) {
            auto it = std::find_if(n.listeners.begin(), n.listeners.end(),
                                   [&](const Listener& l) { return l.token == token; });
            if (it == n.listeners.end()) continue;
            ChangeListener run = it->run;
            try {
                try {
                    run(now);
                } catch (...) {
                    rethrowIn("announceChanges");
                }
            } catch (const VtError& e) {
                showError(e);
            }
        }
    }
}

}  // namespace vt
