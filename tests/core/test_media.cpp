// Media files are found inside their own folder only, whatever the stored name or the links in
// the folder say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/media.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace vt::test {
namespace {

TEST(MediaTest, LinksLeadingOutOfTheMediaFolderAreRefused) {
    auto d = makeTempDir();
    fs::create_directories(d / "Flags" / "sub");
    fs::create_directories(d / "secret");
    std::ofstream(d / "Flags" / "flag0001.jpg") << "flag";
    std::ofstream(d / "secret" / "key.txt") << "secret";
    std::ofstream(d / "Flags" / "sub" / "deep.jpg") << "deep";
    fs::create_symlink(d / "secret" / "key.txt", d / "Flags" / "outside.jpg");
    fs::create_symlink("../secret/key.txt", d / "Flags" / "relative.jpg");
    fs::create_symlink("/etc/passwd", d / "Flags" / "system.jpg");
    fs::create_symlink("flag0001.jpg", d / "Flags" / "alias.jpg");  // stays inside: allowed
    fs::create_symlink(d / "Flags" / "sub" / "deep.jpg", d / "Flags" / "down.jpg");

    EXPECT_EQ(findMediaFile(MediaKind::Flag, "FLAG0001.JPG", d), d / "Flags" / "flag0001.jpg");
    EXPECT_TRUE(findMediaFile(MediaKind::Flag, "alias.jpg", d));
    for (const char* name : {"outside.jpg", "relative.jpg", "system.jpg", "down.jpg", "../secret/key.txt",
                             "..\\secret\\key.txt", "sub/deep.jpg"})
        EXPECT_FALSE(findMediaFile(MediaKind::Flag, name, d)) << name;
    fs::remove_all(d);
}

}  // namespace
}  // namespace vt::test
