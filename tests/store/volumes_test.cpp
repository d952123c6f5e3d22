// Tests of platform/volumes: the mount table and the removable media mounted now.
#include "platform/volumes.h"

#include <gtest/gtest.h>

#include "tests/store/backup_places.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

// Each line is taken by itself: the fifth field is the mount point, and the octal escape \040 in
// it becomes a blank, so "MY\040STICK" is read as "MY STICK". A line with too few fields, or with
// a mount point that does not begin with "/", is left out without failing the lines around it.
TEST(Volumes, MountinfoGivesMountPointsWithTheirBlanks) {
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "90 22 8:17 / /media/ali/MY\\040STICK rw,nosuid - vfat /dev/sdb1 rw\n"
        "garbage\n"
        "91 22 0:5 / relative rw - tmpfs x rw\n";
    EXPECT_EQ(platform::parse_mountinfo(text),
              (std::vector<std::string>{"/", "/media/ali/MY STICK"}));
}

TEST(Volumes, MediaAreTheMountsAtEachRootsDepth) {
    TempDir dir;
    FakeVolumes v(dir.path());
    // A medium lies two levels below "media" (user, then stick) but one level below "mnt", so
    // "inner", one level too deep, is no medium either.
    v.mount(dir.path() / "media" / "ali" / "STICK");
    v.mount(dir.path() / "media" / "ali");  // a user's folder mounted: no medium
    v.mount(dir.path() / "mnt" / "disk2");
    v.mount(dir.path() / "mnt" / "disk2" / "inner");
    const auto media = platform::mounted_media(platform::volumes());
    // ASSERT stops the test here on a wrong count, before media[0] and media[1] are read.
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(media[0].name, "STICK");
    EXPECT_EQ(media[1].name, "disk2");
}

TEST(Volumes, AFolderOnAStickThatIsOutLiesOnTheSystemDisk) {
    TempDir dir;
    FakeVolumes v(dir.path());
    const auto stick = dir.path() / "media" / "ali" / "STICK";
    const std::string folder = (stick / "Varokan_nusxe").string();
    // The path is the same before and after the mount; only the mount table changes the answer.
    EXPECT_FALSE(platform::on_mounted_medium(platform::volumes(), folder));
    v.mount(stick);
    EXPECT_TRUE(platform::on_mounted_medium(platform::volumes(), folder));
    EXPECT_TRUE(platform::on_mounted_medium(platform::volumes(), folder + "/"));
    EXPECT_FALSE(platform::media_root_of(platform::volumes(), (dir.path() / "other").string()));
    // The folder that holds the stick's mount point is not itself on the stick.
    EXPECT_FALSE(platform::on_mounted_medium(platform::volumes(),
                                             (dir.path() / "media" / "ali").string()));
}

}  // namespace
}  // namespace varokan::testing
