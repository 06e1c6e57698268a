// vtdb-results: what `vtdb results` hands over to. It alone of vtdb's work lays out text in fonts
// (the PDFs), so it alone loads Qt Gui. vtdb checks the options and the folder first and passes them
// on as the user gave them: vtdb-results DIR [--turn N] [--race RACE].
#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/db/database.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "vtdb/failure.h"
#include "vtdb/races_run.h"
#include "vtdb/results_run.h"
#include "results/turnresults.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0) {
        std::cerr << "vtdb-results: run by vtdb (vtdb help results)\n";
        return 2;
    }
    const fs::path dir = argv[1];
    std::optional<int> turn;
    std::optional<std::string> race;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--turn") {
            turn = std::stoi(argv[i + 1]);
        } else if (option == "--race") {
            race = argv[i + 1];
        } else {
            std::cerr << "vtdb-results: unknown option " << option << " (vtdb help results)\n";
            return 2;
        }
    }
    vt::Database::setWaitNotice([](const std::string& text) { std::cerr << "vtdb: " << text << "\n"; });
    try {
        std::optional<long> raceID;
        if (race) raceID = vt::tools::raceByIdOrName(dir, *race);
        const auto start = std::chrono::steady_clock::now();
        const vt::tools::ResultsRun r = vt::tools::writeResultsInFolder(dir, turn, raceID);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& f : r.files) std::cout << f.string() << "\n";
        std::cout << r.files.size() << (r.files.size() == 1 ? " result" : " results") << " of turn " << r.turn << " written in "
                  << vt::FixedText(seconds, 2) << " s\n";
        return r.files.empty() ? 1 : 0;
    } catch (const vt::results::ResultsUnconfirmed& e) {
        // Written, their folder not confirmed: told as the month and the restore tell it.
        for (const auto& f : e.files) std::cout << f.string() << "\n";
        std::cerr << "vtdb: " << e.description() << "\n";
        return 3;
    } catch (const std::exception&) {
        return vt::tools::reportFailure();
    }
}
