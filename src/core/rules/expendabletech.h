#pragma once
// The tech system an expendable (a small craft, an ordnance or cargo item) is made of, through the
// rules catalogue: lists that show an expendable by its tech system's name read the name here
// rather than joining the rules tables.
#include <memory>

#include "core/rules/catalogue.h"
#include "row/Expendables.h"
#include "row/TechSystem.h"

namespace vt {

// Holds both tables for one piece of work.
class ExpendableTech {
public:
    ExpendableTech() : items_(rules<row::Expendables>()), tech_(rules<row::TechSystem>()) {}

    // The expendable's tech system; null when either row is missing (a join would drop it).
    const row::TechSystem* find(ExpendId id) const {
        const row::Expendables* e = items_->find(id);
        return e ? tech_->find(e->TechSystemID) : nullptr;
    }
    const RulesTable<row::Expendables>& items() const { return *items_; }
    const RulesTable<row::TechSystem>& tech() const { return *tech_; }

private:
    std::shared_ptr<const RulesTable<row::Expendables>> items_;
    std::shared_ptr<const RulesTable<row::TechSystem>> tech_;
};

}  // namespace vt
