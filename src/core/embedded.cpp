#include "core/embedded.h"

#include <cstddef>

namespace vt::embedded {

struct Entry { const char* path; const unsigned char* data; std::size_t size; };
extern const Entry kEntries[];

std::vector<File> files(std::string_view prefix) {
    std::vector<File> out;
    for (const Entry* e = kEntries; e->path; ++e) {
        std::string_view p(e->path);
        if (p.substr(0, prefix.size()) == prefix)
            out.push_back({std::string(p), std::string_view(reinterpret_cast<const char*>(e->data), e->size)});
    }
    return out;
}

}  // namespace vt::embedded
