#include "supply/batchinsert.h"

#include "core/shorthand.h"

namespace vt::supply {

void insertRows(const std::string& head, size_t columns, const Params& values) {
    if (columns == 0) return;
    const size_t rows = values.size() / columns;
    // SQLite binds at most 999 values to one statement.
    size_t most = 1;
    while (most * 2 * columns <= 999 && most < 256) most *= 2;
    std::string one = "(";
    for (size_t c = 0; c < columns; ++c) one += c == 0 ? "?" : ", ?";
    one += ")";
    size_t at = 0;
    for (size_t size = most; size >= 1; size /= 2) {
        while (rows - at >= size) {
            std::string sql = head;
            for (size_t r = 0; r < size; ++r) sql += (r == 0 ? " " : ", ") + one;
            const auto from = values.begin() + static_cast<std::ptrdiff_t>(at * columns);
            shorthand::db().execute(sql, Params(from, from + static_cast<std::ptrdiff_t>(size * columns)));
            at += size;
        }
        if (size == 1) break;
    }
}

}  // namespace vt::supply
