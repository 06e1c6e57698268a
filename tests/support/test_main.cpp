#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

#include "core/db/database.h"

namespace {

// With VT_SQL_SEEN naming a folder, every statement the tests compile is written there (one file
// per test program) for the query plan check.
std::set<std::string>& seen() {
    static std::set<std::string> statements;
    return statements;
}

void writeSeen(const char* folder) {
    if (seen().empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::ofstream out(std::string(folder) + "/" + std::to_string(getpid()) + ".sql", std::ios::binary);
    for (const auto& sql : seen()) out << sql << '\0';
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* sqlSeen = std::getenv("VT_SQL_SEEN");
    if (sqlSeen) vt::Database::setStatementObserver([](std::string_view sql) { seen().emplace(sql); });
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    if (sqlSeen) writeSeen(sqlSeen);
    return rc;
}
