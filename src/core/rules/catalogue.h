#pragma once
// The rules catalogue: the rules tables of the open game database (those filled from
// data/rules), each read once into a read-only table of its generated row type and kept until
// the game database changes or a rules edit calls reloadRules(). Domains read rules through it:
//
//   auto tech = rules<row::TechSystem>();
//   if (const row::TechSystem* t = tech->find(TechSystemId(35)); t && t->NoteID == NoteKind::Structural) ...
//
// A table that is not a rules table does not link.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/db/row.h"

namespace vt {

template <class R>
class RulesTable {
public:
    explicit RulesTable(std::vector<R> rows) : rows_(std::move(rows)) {}
    // In key order (the order the rows were loaded in when the table has no key).
    const std::vector<R>& rows() const { return rows_; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    std::size_t size() const { return rows_.size(); }

    // The row with this key (tables with a one-column key), or null.
    template <class K>
    const R* find(const K& key) const {
        auto it = std::lower_bound(rows_.begin(), rows_.end(), key,
                                   [](const R& r, const K& k) { return r.*R::kKey < k; });
        return it != rows_.end() && (*it).*R::kKey == key ? &*it : nullptr;
    }

private:
    std::vector<R> rows_;
};

// The open game database's table R, read on first use. The table stays valid while it is held.
template <class R>
std::shared_ptr<const RulesTable<R>> rules();

// Drops every table read, so the next use reads the database again (after a rules edit).
void reloadRules();

}  // namespace vt
