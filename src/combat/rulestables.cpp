#include "combat/rulestables.h"

#include "core/context.h"
#include "core/db/database.h"
#include "core/db/recordset.h"

namespace vt::combat {

namespace {

template <typename Row, typename Read>
std::vector<Row> readAll(const char* sql, Read read) {
    std::vector<Row> rows;
    for (Recordset rs = dbVeltrane().openRecordset(sql, {}, RecordsetType::Snapshot); !rs.eof(); rs.moveNext())
        rows.push_back(read(rs));
    return rows;
}

}  // namespace

std::vector<PointDefenceType> readPointDefenceTypes() {
    return readAll<PointDefenceType>("select * from PointDefence order by PointDefenceID", [](const Recordset& rs) {
        PointDefenceType t;
        t.id = rs["PointDefenceID"].toLong();
        t.techSystemID = rs["TechSystemID"].toLong();
        t.name = rs["Name"].toTextOr("");
        t.toHit = rs["ToHit"].toLong();
        t.shots = rs["Shots"].toLong();
        t.multiple = rs["Multiple"].toLong();
        t.minePenalty = rs["MinePenalty"].toLong();
        for (int n = 1; n <= kStrikeWaveColumns; ++n) t.sw[n - 1] = rs["SW" + std::to_string(n)].toSingle();
        return t;
    });
}

std::vector<CrewGradeRow> readCrewGrades() {
    return readAll<CrewGradeRow>("select * from CrewGrade order by CrewGradeID", [](const Recordset& rs) {
        return CrewGradeRow{rs["CrewGradeID"].toLong(), rs["CrewGrade"].toTextOr(""), rs["AttackMod"].toLong(),
                            rs["SWMod"].toLong()};
    });
}

std::vector<PodType> readPodTypes() {
    return readAll<PodType>("select * from SBMHAWKs order by CPID", [](const Recordset& rs) {
        PodType p;
        p.id = rs["CPID"].toLong();
        p.name = rs["Name"].toTextOr("");
        p.description = rs["Description"].toTextOr("");
        p.missiles = rs["Missiles"].toLong();
        p.damage = rs["Damage"].toLong();
        p.pdMod = rs["PDMod"].toLong();
        p.toHit = rs["ToHit"].toLong();
        p.affectedByPD = rs["AffectedByPD"].toBoolOr(false);
        return p;
    });
}

std::optional<PointDefenceType> findPointDefence(const std::vector<PointDefenceType>& types, int32_t id) {
    for (const auto& t : types)
        if (t.id == id) return t;
    return std::nullopt;
}

}  // namespace vt::combat
