#include "ordnance/colours.h"

#include "core/action.h"
#include "core/commandwrites.h"
#include "core/databases.h"
#include "core/db/database.h"

namespace vt::ordnance {

namespace {

const char* column(SchemeOf which) {
    switch (which) {
        case SchemeOf::Battle: return "BattleColour";
        case SchemeOf::WeaponResolver: return "AWRColour";
        case SchemeOf::ModifyTG: return "ModColour";
    }
    return "BattleColour";
}

}  // namespace

uint32_t windowBackColour(int32_t value) { return plainScheme(value) ? kButtonFace : kDarkBlue; }

std::optional<ControlColours> controlColours(const std::string& name, int32_t value) {
    if (name.size() < 2) return std::nullopt;
    const std::string p = name.substr(0, 2);
    const bool plain = plainScheme(value);
    ControlColours c;
    if (p == "fm" || p == "op" || p == "ch" || p == "lb" || p == "La") {
        c.kind = ControlKind::Box;
        c.back = plain ? kButtonFace : kDarkBlue;
        c.fore = plain ? kBlack : kYellow;
    } else if (p == "cm") {
        c.kind = ControlKind::Button;
        c.back = plain ? kButtonFace : kGreen;
        c.bold = !plain;
    } else if (p == "cb" || p == "tx" || p == "ls") {
        c.kind = ControlKind::Input;
        c.back = plain ? kWhite : kDarkBlue;
        c.fore = plain ? kBlack : kYellow;
    } else if (p == "gr") {
        c.kind = ControlKind::Grid;
        c.back = plain ? kWhite : kDarkBlue;
        c.backBkg = plain ? kGrey : kDarkBlue;
        c.backFixed = c.backSel = plain ? kButtonFace : kDarkBlue;
        c.fore = c.foreFixed = plain ? kBlack : kYellow;
        c.gridLines = plain ? 1 : 0;
        c.gridLinesFixed = plain ? 2 : 0;
        c.borderStyle = plain ? 1 : 0;
    } else {
        return std::nullopt;
    }
    return c;
}

int32_t readScheme(SchemeOf which) {
    // The column comes from the fixed list above, never from outside.
    return static_cast<int32_t>(dbVeltrane().scalar(std::string("SELECT ") + column(which) + " FROM App LIMIT 1").toLongOr(0));
}

int32_t toggleScheme(SchemeOf which, int32_t current) {
    const int32_t next = current == 0 ? 1 : 0;
    runAction("cmdColour_Click", [&] {
        WindowSettingWrite setting;
        dbVeltrane().execute(std::string("UPDATE App SET ") + column(which) + " = ?", {next});
    });
    return next;
}

}  // namespace vt::ordnance
