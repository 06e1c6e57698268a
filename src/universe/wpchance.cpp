#include "universe/wpchance.h"

#include "core/action.h"
#include <map>

#include "core/context.h"
#include "core/rules/catalogue.h"
#include "core/db/recordset.h"
#include "core/errors.h"
#include "core/numberbox.h"
#include "core/numbers.h"
#include "core/passwords.h"
#include "core/state.h"

namespace vt {

namespace {

constexpr int32_t kBlackHoleType = 1;

bool hasStarBox(int32_t id) { return id >= 1 && id <= 8; }
bool hasSystemBox(int32_t id) { return id >= 2 && id <= 4 && id != kBlackHoleType; }

}  // namespace

WPChanceBoxes loadWPModifiers(bool defaults) {
    return trap(defaults ? "cmdDefault" : "Form Load", [&] {
        WPChanceBoxes b;
        const char* column = defaults ? "DefaultWPM" : "WPModifier";
        Database& db = dbVeltrane();
        Recordset st = db.openRecordset("SELECT StarTypeID, WPModifier, DefaultWPM FROM StarType ORDER BY StarTypeID", {},
                                        RecordsetType::Snapshot);
        for (; !st.eof(); st.moveNext()) {
            const int32_t id = st["StarTypeID"].toLong();
            if (hasStarBox(id) && !st[column].isNull()) b.star[id] = NumberText(st[column].toDouble());
        }
        Recordset sy = db.openRecordset(
            "SELECT SystemTypeID, WPModifier, DefaultWPM FROM SystemType ORDER BY SystemTypeID", {},
            RecordsetType::Snapshot);
        for (; !sy.eof(); sy.moveNext()) {
            const int32_t id = sy["SystemTypeID"].toLong();
            if (hasSystemBox(id) && !sy[column].isNull()) b.system[id] = NumberText(sy[column].toDouble());
        }
        return b;
    });
}

bool saveWPModifiers(const WPChanceBoxes& boxes) {
    return trap("cmdSave", [&] {
        if (!logon().bSM && !askSpaceMasterPassword()) {
            dialogs().message(kWPChanceNotAllowed);
            return false;
        }
        // Every box is read before anything is written; the modifier is added to a d100 roll.
        const NumberField field{"A warp point chance modifier", -100, 100, true};
        std::map<int32_t, double> star, system;
        std::string refusal;
        for (const auto& [id, text] : boxes.star)
            if (hasStarBox(id)) {
                const auto v = readNumberBox(text, field, &refusal);
                if (!v) return dialogs().message(refusal), false;
                star[id] = *v;
            }
        for (const auto& [id, text] : boxes.system)
            if (hasSystemBox(id)) {
                const auto v = readNumberBox(text, field, &refusal);
                if (!v) return dialogs().message(refusal), false;
                system[id] = *v;
            }
        Database& db = dbVeltrane();
        Transaction tx(db);
        for (const auto& [id, v] : star)
            db.execute("UPDATE StarType SET WPModifier = ? WHERE StarTypeID = ?", {Variant(v), Variant(id)});
        for (const auto& [id, v] : system)
            db.execute("UPDATE SystemType SET WPModifier = ? WHERE SystemTypeID = ?", {Variant(v), Variant(id)});
        tx.commit();
        reloadRules();
        return true;
    });
}

}  // namespace vt
