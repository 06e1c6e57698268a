#include "designs/classtexts.h"

#include <algorithm>
#include <cmath>

#include "core/db/sqltext.h"
#include "core/db/variant.h"
#include "core/numbers.h"

namespace vt {

namespace {

std::string plain(double v) { return NumberText(v); }

// Systems of the design in design-list order, with how many the design holds.
std::vector<std::pair<const TechSystemRow*, int32_t>> fitted(const WorkingDesign& d, const TechCatalogue& cat) {
    std::vector<std::pair<const TechSystemRow*, int32_t>> out;
    for (const TechSystemRow& r : cat.rows())
        if (int32_t n = d.number(r.TechSystemID.value()); n > 0) out.push_back({&r, n});
    return out;
}

std::string repeat(const std::string& s, int32_t n) {
    std::string out;
    for (int32_t i = 0; i < n; ++i) out += s;
    return out;
}

std::string withoutLineBreaks(const std::string& t) {
    std::string out;
    for (char c : t)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Pixel widths of the printable ASCII characters in the 8-point window font at 96 dots per inch.
constexpr int kCharPixels[95] = {
    3, 3, 4, 7, 6, 9, 8, 2, 4, 4, 5, 7, 3, 4, 3, 4,   // space ! " # $ % & ' ( ) * + , - . /
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6,                     // 0-9
    3, 3, 7, 7, 7, 6, 11,                             // : ; < = > ? @
    7, 7, 8, 8, 7, 6, 8, 8, 3, 5, 7, 6, 9, 8, 8, 7,   // A-P
    8, 8, 7, 7, 8, 7, 11, 7, 7, 7,                    // Q-Z
    3, 4, 3, 5, 6, 4,                                 // [ \ ] ^ _ `
    6, 6, 5, 6, 6, 3, 6, 6, 2, 2, 5, 2, 8, 6, 6, 6,   // a-p
    6, 4, 5, 3, 6, 5, 8, 5, 5, 5,                     // q-z
    4, 2, 4, 7};                                      // { | } ~
constexpr int kTwipsPerPixel = 15;

}  // namespace

ClassTextInput classTextInput(const WorkingDesign& d, const DesignStats& s, const std::string& hullAbbr,
                              const std::string& className) {
    ClassTextInput in;
    in.className = className;
    in.hullAbbr = hullAbbr;
    in.spaces = s.txtSpaces;
    in.tl = s.txtTL;
    in.cost = s.txtCost;
    in.maint = s.txtMaint;
    in.xo = s.xoText;
    in.xog = s.xogText;
    in.htk = s.txtHTK;
    in.ls = s.txtLS;
    in.hangarBays = s.nHangarBays;
    in.crewFreeSpaces = s.nSpecialSpaces;
    in.engineMark = s.sJEngineCode;
    in.mods = d.mods;
    in.designTypeID = d.designTypeID;
    return in;
}

ClassTexts composeClassTexts(const ClassTextInput& in, const WorkingDesign& d, const TechCatalogue& cat,
                             ClassTextRule rule) {
    const bool save = rule == ClassTextRule::SaveDesign;
    ClassTexts t;
    auto systems = fitted(d, cat);

    std::string upper = in.className;
    for (char& c : upper)  // letters a to z only, as the database's upper() does
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    t.NameAndType = upper + " class " + in.hullAbbr + "  ";

    if (in.mods.AC) t.HullMods += "(AC) ";
    if (in.mods.AM) t.HullMods += "AM ";
    if (in.mods.AM2) t.HullMods += "AM2 ";
    if (in.mods.AM3) t.HullMods += "AM3 ";
    t.HullMods += in.engineMark;

    double x = LeadingNumber(in.xo), g = LeadingNumber(in.xog);
    bool armoured = in.mods.ArmXO && !save;
    if (x > 0 && g == 0)
        t.Racks = in.xo + (armoured ? " XOa Racks" : " XO Racks");
    else if (g > 0 && x == 0)
        t.Racks = in.xog + " XOg Racks";
    else if (x > 0 && g > 0)
        t.Racks = in.xo + (armoured ? " XOa, " : " XO, ") + in.xog + " XOg Racks";

    t.SpacesTL = in.spaces + " Hull" + "     TL " + in.tl;
    t.ControlSheetA = "\t" + t.HullMods + "\t" + t.Racks + "\t" + in.spaces + " Hull" + "\t" + " TL " + in.tl;

    double rcp = LeadingNumber(in.spaces);
    if (in.designTypeID == DesignTypeId(7)) rcp -= in.crewFreeSpaces;
    double fcp = g * 10 + in.hangarBays;
    if (save) {
        rcp = roundHalfEven(rcp);
        fcp = roundHalfEven(fcp);
    }
    double mcp = LeadingNumber(in.ls) - rcp - 25 * std::floor(in.hangarBays / 6.0 + 0.9) - 50 * std::floor(g / 5 + 0.9);
    if (save) mcp = roundHalfEven(mcp);
    t.Crew = plain(rcp) + " RCP";
    if (mcp > 0) t.Crew += "  " + plain(mcp) + " MCP";
    if (fcp > 0) t.Crew += "  " + plain(fcp) + " FCP";

    // Survey figures from the first survey system (lowest identifier).
    const TechSystemRow* survey = nullptr;
    int32_t surveyCount = 0;
    bool surveyAid = false;
    for (auto [r, n] : systems) {
        if (r->NoteID == NoteKind::SurveyInstrument && (!survey || r->TechSystemID.value() < survey->TechSystemID.value())) survey = r, surveyCount = n;
        if (r->NoteID == NoteKind::SurveyAid) surveyAid = true;
    }
    if (survey) {
        if (survey->TechSystemID.value() == techid::SurveySensor) {
            t.SurveyCapable = static_cast<int32_t>(roundHalfEven(survey->AdditionalInfo + (surveyAid ? 1 : 0)));
            t.BodySurveyCapable = static_cast<int32_t>(roundHalfEven(survey->AdditionalInfo2));
        } else if (survey->TechSystemID.value() == techid::SurveyArray) {
            t.SurveyCapable = static_cast<int32_t>(roundHalfEven(static_cast<double>(survey->AdditionalInfo) * surveyCount));
            t.BodySurveyCapable =
                static_cast<int32_t>(roundHalfEven(static_cast<double>(survey->AdditionalInfo2) * surveyCount));
        } else {
            t.SurveyCapable = static_cast<int32_t>(roundHalfEven(survey->AdditionalInfo));
            t.BodySurveyCapable = static_cast<int32_t>(roundHalfEven(survey->AdditionalInfo2));
        }
    }

    // Fire modifiers.
    int32_t trg = 1, atk = 0, def = 0, bmp = 0, tem = 0;
    bool cloakSystem = false;
    for (auto [r, n] : systems) {
        if (r->TargetsBonus > 0) trg = static_cast<int32_t>(roundHalfEven(trg + static_cast<double>(r->TargetsBonus) * n));
        if (r->AttDefBonus == 0 && r->EMBonus == 0) continue;
        atk = std::max(atk, r->AttDefBonus);
        def = std::min(def, r->AttDefBonus);
        bmp = std::max(bmp, r->EMBonus);
        tem = std::min(tem, r->EMBonus);
        if (r->NoteID == NoteKind::CargoItem) cloakSystem = true;
    }
    std::string cloak;
    if (save)
        cloak = cloakSystem ? "  Cloak" : in.mods.Cloak ? "Cloak" : "";
    else
        cloak = (in.mods.Cloak || cloakSystem) ? "Cloak" : "";
    std::string run = "  ";
    if (atk > 0) run += "  Atk +" + std::to_string(atk) + "  ";
    if (def < 0) run += "  Def " + std::to_string(def) + "  ";
    if (bmp > 0) run += "Bmp +" + std::to_string(bmp) + "  ";
    if (tem < 0) run += "Tem " + std::to_string(tem) + "  ";
    t.FireMods = "Trg:" + std::to_string(trg) + run + cloak;

    t.CostMaint = "Cost = " + in.cost + "/" + in.maint;

    std::vector<std::pair<const TechSystemRow*, int32_t>> weapons;
    for (auto sys : systems)
        if (sys.first->CSDisplayLevel > 0) weapons.push_back(sys);
    std::stable_sort(weapons.begin(), weapons.end(),
                     [](auto& a, auto& b) { return a.first->CSDisplayLevel < b.first->CSDisplayLevel; });
    std::string entries;
    for (auto [r, n] : weapons) entries += r->Code + "x" + std::to_string(n) + "  ";
    t.WeaponList = "HTK " + in.htk + "    " + entries;

    t.ControlSheetB = t.Crew + "    " + "\t" + t.FireMods + "\t" + "   Cost = " + in.cost + "/" + in.maint + "\r\n" +
                      "HTK " + in.htk + "\t" + entries;
    return t;
}

int textWidthTwips(const std::string& text) {
    int px = 0;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127)
            px += kCharPixels[c - 32];
        else if ((c & 0xC0) != 0x80)  // the first byte of any other character; continuation bytes add nothing
            px += 7;
    }
    return px * kTwipsPerPixel;
}

std::string standardControlSheet(const std::string& controlSheet, const std::string& turnMode,
                                 const std::string& speed) {
    std::string t = withoutLineBreaks(controlSheet);
    if (textWidthTwips(t) <= 6750) return "[" + turnMode + "] " + t + " [" + speed + "]";
    return "[" + turnMode + "]" + t + "[" + speed + "]";
}

namespace {
std::optional<int> bracketNumber(const std::string& code, bool last) {
    size_t open = last ? code.rfind('[') : code.find('[');
    if (open == std::string::npos) return std::nullopt;
    size_t close = code.find(']', open);
    if (close == std::string::npos) return std::nullopt;
    double v = 0;
    if (!parseNumber(code.substr(open + 1, close - open - 1), v)) return std::nullopt;
    return static_cast<int>(v);
}
}  // namespace

std::optional<int> controlSheetTurnMode(const std::string& code) { return bracketNumber(code, false); }
std::optional<int> controlSheetSpeed(const std::string& code) { return bracketNumber(code, true); }

std::string controlSheetText(const std::vector<OrderLine>& lines, const TechCatalogue& cat) {
    std::string text;
    for (const OrderLine& line : lines) {
        const TechSystemRow* r = cat.find(line.techSystemID);
        if (!r) continue;
        int32_t n = line.count;
        if (r->Engine)
            text += "(" + repeat(r->Code, n) + ")";
        else if (r->TechSystemID.value() == techid::Tuner) {
            if (!text.empty()) text = text.substr(0, text.size() - 1) + "-It)";
        } else if (n == 1)
            text += r->Code;
        else if (n == 2)
            text += r->Code + r->Code;
        else
            text += r->Code + "x" + std::to_string(n);
    }
    return text;
}

std::string wrapDesignCode(const std::string& code) {
    std::string t = withoutLineBreaks(code);
    for (size_t i = 1; i <= 5; ++i)
        if (t.size() > 70 * i) t.insert(70 * i, "\r\n");
    return t;
}

std::vector<DesignPrintLine> designPrintOut(const WorkingDesign& d, const DesignStats& s, const std::string& hullAbbr,
                                      const TechCatalogue& cat) {
    using Style = DesignPrintLine::Style;
    std::vector<DesignPrintLine> out;
    out.push_back({Style::Title, 2500, {{1, d.name}}});
    out.push_back({Style::Normal, 0, {}});
    std::string mods = std::string(d.mods.AC ? "(AC) " : "") + (d.mods.AM ? "AM" : "") + (d.mods.AM2 ? "AM2" : "") +
                       (d.mods.AM3 ? "AM3" : "");
    double xo = LeadingNumber(s.xoText), xog = LeadingNumber(s.xogText);
    std::string racks;
    if (xo > 0) racks += NumberText(xo) + " XO   ";
    if (xog > 0) racks += NumberText(xog) + " XOg";
    DesignPrintLine classLine{Style::Normal, 0, {{1, d.name + " Class " + hullAbbr}}};
    if (!mods.empty()) classLine.items.push_back({40, mods});
    if (!racks.empty()) classLine.items.push_back({60, racks});
    classLine.items.push_back({85, "TL " + s.txtTL});
    out.push_back(classLine);
    out.push_back({Style::Normal, 0, {{1, "(" + s.txtTM + ") " + wrapDesignCode(d.controlSheet) + " (" + s.txtSpeed + ")"}}});
    out.push_back({Style::Normal, 0, {{1, "Hull Spaces " + s.txtSpaces}, {40, "HTK " + s.txtHTK}}});
    out.push_back({Style::Heading, 0, {}});
    out.push_back({Style::Heading, 0, {{1, "Tech Systems"}}});
    auto systems = fitted(d, cat);
    std::stable_sort(systems.begin(), systems.end(),
                     [](auto& a, auto& b) { return toLower(a.first->Name) < toLower(b.first->Name); });
    for (auto [r, n] : systems) {
        float total = static_cast<float>(static_cast<double>(n) * r->Cost);
        out.push_back({Style::Normal, 50,
                       {{1, std::to_string(n) + "x"}, {8, r->Name}, {50, "@ " + singleText(r->Cost)},
                        {60, std::string(total < 0 ? "" : " ") + singleText(total) + " "}}});
    }
    out.push_back({Style::Normal, 0, {}});
    out.push_back({Style::Normal, 0, {{1, "Total Cost: "}, {20, s.txtCost}}});
    out.push_back({Style::Normal, 0, {{1, "Maintenance: "}, {20, s.txtMaint}}});
    return out;
}

}  // namespace vt
