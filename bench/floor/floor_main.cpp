// The month's floor as a process of its own: opens FILE and runs the statements read from standard
// input after its first line, the folder's password, with nothing else loaded, so its time holds
// what a new process pays (start, key, cache filled) as the month's process does. It opens the file
// as the month opens it: the program's own heap settings and key derivation (the same code, linked
// in), the heap made before the month's work, the raw key handed to the library. With
// --library-key the library derives the key from the password, as its own shell would.
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "core/db/pagecheck.h"
#include "core/heap.h"

namespace {
std::string sqlText(const std::string& text) {
    std::string out = "'";
    for (char ch : text) out += ch == '\'' ? std::string("''") : std::string(1, ch);
    return out + "'";
}
}  // namespace

int main(int argc, char** argv) {
    const bool libraryKey = argc == 3 && std::strcmp(argv[2], "--library-key") == 0;
    if (argc != 2 && !libraryKey) {
        std::fprintf(stderr, "usage: %s FILE [--library-key] < password-line-then-statements\n", argv[0]);
        return 2;
    }
    vt::keepHeapForGames();
    std::string password;
    std::getline(std::cin, password);
    const std::string script((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string key = "PRAGMA key = " + sqlText(password) + ";";
    if (!libraryKey) {
        const auto keys = vt::PageKeys::forFile(argv[1], password);
        if (!keys) {
            std::fprintf(stderr, "%s: cannot derive the key of %s\n", argv[0], argv[1]);
            return 1;
        }
        key = "PRAGMA key = \"" + keys->rawKey() + "\";";
        std::error_code sized;
        if (const auto bytes = std::filesystem::file_size(argv[1], sized); !sized) vt::prepareHeapFor(bytes);
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[1], db ? sqlite3_errmsg(db) : "?");
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, (key + "\n" + script).c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) std::fprintf(stderr, "%s: %s\n", argv[0], error ? error : sqlite3_errstr(rc));
    sqlite3_free(error);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
