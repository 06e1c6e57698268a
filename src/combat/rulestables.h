#pragma once
// The rules tables the calculators read: point defence types, crew grades and carrier pod types.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::combat {

// The strike-wave share columns SW1 ... SW12 of a point defence type.
constexpr int kStrikeWaveColumns = 12;

struct PointDefenceType {
    int32_t id = 0, techSystemID = 0;
    std::string name;
    int32_t toHit = 0, shots = 0, multiple = 0, minePenalty = 0;
    float sw[kStrikeWaveColumns] = {};  // sw[n - 1] is column SWn
};

struct CrewGradeRow {
    int32_t id = 0;
    std::string name;
    int32_t attackMod = 0, swMod = 0;
};

struct PodType {
    int32_t id = 0;
    std::string name, description;
    int32_t missiles = 0, damage = 0, pdMod = 0, toHit = 0;
    bool affectedByPD = false;
};

// Every row in key order.
std::vector<PointDefenceType> readPointDefenceTypes();
std::vector<CrewGradeRow> readCrewGrades();
std::vector<PodType> readPodTypes();

std::optional<PointDefenceType> findPointDefence(const std::vector<PointDefenceType>& types, int32_t id);

}  // namespace vt::combat
