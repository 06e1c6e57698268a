// The integrity check's findings as the referee reads them.
#include <gtest/gtest.h>

#include "core/db/checkwords.h"

namespace vt {
namespace {

TEST(IntegrityFindingInWords, NamesTheDamagedPagesAndNotTheLibrarysReport) {
    const std::pair<const char*, const char*> cases[] = {
        {"*** in database main ***\nPage 151: btreeInitPage() returns error code 11", "its page 151 is damaged"},
        {"*** in database main ***\nPage 151: btreeInitPage() returns error code 11\nOn tree page 151 cell 2: Page 151 ...",
         "its page 151 is damaged"},
        {"*** in database main ***\nPage 7: x\nPage 9: y", "its pages 7 and 9 are damaged"},
        {"Page 1: a\nPage 2: b\nPage 3: c\nPage 4: d", "its pages 1, 2, 3 and more are damaged"},
        {"row 12 missing from index ix_Ship_Fleet", "its tables and their indexes do not agree"},
    };
    for (const auto& [finding, words] : cases) EXPECT_EQ(integrityFindingInWords(finding), words) << finding;
}

}  // namespace
}  // namespace vt
