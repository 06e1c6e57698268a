#include "core/rules/catalogue.h"

#include <map>
#include <mutex>
#include <string>

#include "core/context.h"
#include "core/db/rows.h"
#include "row/rules.h"

namespace vt {

namespace {

struct Cache {
    std::mutex lock;
    std::weak_ptr<Database> db;  // the game database the tables were read from
    Database* dbAddress = nullptr;
    std::map<std::string, std::shared_ptr<const void>> tables;
};

Cache& tableCache() {
    static Cache c;
    return c;
}

template <class R>
std::string keyOrder() {
    const std::string out = rows::detail::keyColumns<R>("ORDER BY ", ", ", "");
    return out.empty() ? "ORDER BY rowid" : out;
}

}  // namespace

template <class R>
std::shared_ptr<const RulesTable<R>> rules() {
    Cache& c = tableCache();
    std::lock_guard<std::mutex> guard(c.lock);
    const std::shared_ptr<Database>& game = ctx().game;
    if (c.db.expired() || c.dbAddress != game.get()) {
        c.tables.clear();
        c.db = game;
        c.dbAddress = game.get();
    }
    auto& slot = c.tables[R::kTable];
    if (!slot) slot = std::make_shared<const RulesTable<R>>(rows::select<R>(dbVeltrane(), keyOrder<R>()));
    return std::static_pointer_cast<const RulesTable<R>>(slot);
}

void reloadRules() {
    std::lock_guard<std::mutex> guard(tableCache().lock);
    tableCache().tables.clear();
}

#define VT_RULES_INSTANCE(T) template std::shared_ptr<const RulesTable<row::T>> rules<row::T>();
VT_RULES_TABLES(VT_RULES_INSTANCE)
#undef VT_RULES_INSTANCE

}  // namespace vt
