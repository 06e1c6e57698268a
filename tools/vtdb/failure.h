#pragma once
// What a vtdb command says of a failure nothing else handled, and its exit status: called from
// inside the handler of the command's last catch.
#include <exception>
#include <filesystem>
#include <iostream>

namespace vt::tools {

inline int reportFailure() {
    try {
        throw;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "vtdb: " << (e.path1().empty() ? "" : "'" + e.path1().string() + "': ") << e.code().message() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "vtdb: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace vt::tools
