#include "combat/rulestables.h"

#include "core/rules/catalogue.h"
#include "row/CrewGrade.h"
#include "row/PointDefence.h"
#include "row/SBMHAWKs.h"

namespace vt::combat {

std::vector<PointDefenceType> readPointDefenceTypes() {
    std::vector<PointDefenceType> out;
    for (const row::PointDefence& r : *rules<row::PointDefence>()) {
        PointDefenceType t;
        t.id = r.PointDefenceID.value();
        t.techSystemID = r.TechSystemID.value();
        t.name = r.Name;
        t.toHit = r.ToHit;
        t.shots = r.Shots;
        t.multiple = r.Multiple;
        t.minePenalty = r.MinePenalty;
        const double sw[kStrikeWaveColumns] = {r.SW1, r.SW2, r.SW3, r.SW4, r.SW5, r.SW6,
                                               r.SW7, r.SW8, r.SW9, r.SW10, r.SW11, r.SW12};
        for (int n = 0; n < kStrikeWaveColumns; ++n) t.sw[n] = static_cast<float>(sw[n]);
        out.push_back(std::move(t));
    }
    return out;
}

std::vector<CrewGradeRow> readCrewGrades() {
    std::vector<CrewGradeRow> out;
    for (const row::CrewGrade& r : *rules<row::CrewGrade>())
        out.push_back({r.CrewGradeID.value(), r.CrewGrade_, r.AttackMod, r.SWMod});
    return out;
}

std::vector<PodType> readPodTypes() {
    std::vector<PodType> out;
    for (const row::SBMHAWKs& r : *rules<row::SBMHAWKs>())
        out.push_back({r.CPID.value(), r.Name, r.Description, r.Missiles, r.Damage, r.PDMod, r.ToHit, r.AffectedByPD});
    return out;
}

std::optional<PointDefenceType> findPointDefence(const std::vector<PointDefenceType>& types, int32_t id) {
    for (const auto& t : types)
        if (t.id == id) return t;
    return std::nullopt;
}

}  // namespace vt::combat
