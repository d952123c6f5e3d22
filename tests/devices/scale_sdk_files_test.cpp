// Finding the Rongta SDK files in temporary trees and archives: any letter case, a "bin"
// sub-folder, the data files copied beside the library, the missing names told, and an
// archive unpacked by file names only into a folder of the user's own (0700).
#include "devices/scale_sdk_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "store/file_bytes.h"
#include "store/private_folder.h"
#include "store/zip_archive.h"

namespace varokan::devices {
namespace {

namespace fs = std::filesystem;

class ScaleSdkFiles : public ::testing::Test {
  protected:
    PrivateFolder tmp{"vr_sdk_test_"};
    // May be called again for the same name, as the case loops do with "data", because creating an
    // existing folder is no error.
    fs::path dir(const std::string& name) {
        fs::create_directories(tmp.path() / name);
        return tmp.path() / name;
    }
    // Creates the parent folders first, so a file can be put straight into a sub-folder such as
    // "bin".
    static void put(const fs::path& p, const std::string& bytes = "x") {
        fs::create_directories(p.parent_path());
        write_file_atomic(p.string(), bytes);
    }
    // Gives "" when the files were found, so a success where an error was expected shows up as a
    // mismatch.
    static std::string error_of(const std::variant<SdkFiles, std::string>& r) {
        return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : "";
    }
};

TEST_F(ScaleSdkFiles, FoundInAnyCaseBelowTheFolderWithDataCopiedBesideTheLibrary) {
    const fs::path sdk = dir("sdk");
    put(sdk / "bin" / "pbusdrv.DLL");
    // Lies one level above the library on purpose: the result must name a copy in "bin" that keeps
    // this spelling, while System.Cfg, already beside the library, is used where it is.
    put(sdk / "Lfzk.dat");
    put(sdk / "bin" / "System.Cfg");
    const auto r = scale_sdk_files(sdk.string(), dir("data").string());
    ASSERT_TRUE(std::holds_alternative<SdkFiles>(r)) << error_of(r);
    const SdkFiles f = std::get<SdkFiles>(r);
    EXPECT_EQ(f.library, (sdk / "bin" / "pbusdrv.DLL").string());
    EXPECT_EQ(f.data, (sdk / "bin" / "Lfzk.dat").string());
    EXPECT_TRUE(fs::exists(f.data));
    EXPECT_EQ(f.config, (sdk / "bin" / "System.Cfg").string());
}

TEST_F(ScaleSdkFiles, UnusableFoldersAreTold) {
    const fs::path part = dir("part");
    put(part / "PBUSDRV.dll");
    // A name of spaces counts as not chosen, while a path that does not exist is quoted in the
    // message. Missing files are listed in a fixed order, so the folder holding only the library
    // names the other two.
    struct Case {
        std::string folder;
        std::string error;
    } cases[] = {{"", "Tərəzi SDK qovluğu tapılmadı: (seçilməyib)"},
                 {"  ", "Tərəzi SDK qovluğu tapılmadı: (seçilməyib)"},
                 {(tmp.path() / "nowhere").string(), "Tərəzi SDK qovluğu tapılmadı: " + (tmp.path() / "nowhere").string()},
                 {part.string(), "SDK qovluğunda tapılmadı: LFZK.DAT, SYSTEM.CFG"},
                 {dir("empty").string(), "SDK qovluğunda tapılmadı: PBUSDRV.dll, LFZK.DAT, SYSTEM.CFG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(error_of(scale_sdk_files(c.folder, dir("data").string())), c.error);
    }
}

TEST_F(ScaleSdkFiles, AnArchiveIsUnpackedByFileNamesIntoAPrivateFolder) {
    const fs::path sdk = dir("zipped");
    write_zip((sdk / "RLS_SDK.ZIP").string(), {{"SDK/x86/PBUSDRV.DLL", "library"},
                                               {"SDK/x86/lfzk.dat", "data"},
                                               {"SDK/SYSTEM.CFG", "config"},
                                               {"../../outside.dll", "evil"}});
    const fs::path data = dir("data");
    const auto r = scale_sdk_files(sdk.string(), data.string());
    ASSERT_TRUE(std::holds_alternative<SdkFiles>(r)) << error_of(r);
    const SdkFiles f = std::get<SdkFiles>(r);
    const fs::path unpacked = data / "terezi_sdk_unpacked";
    // The entry was called PBUSDRV.DLL, but the unpacked file gets the expected spelling, and the
    // entries' sub-folders are dropped.
    EXPECT_EQ(f.library, (unpacked / "PBUSDRV.dll").string());
    EXPECT_EQ(read_file_bytes(f.library), "library");
    EXPECT_EQ(read_file_bytes(f.data), "data");
    EXPECT_EQ(read_file_bytes(f.config), "config");
    struct stat st {};
    ASSERT_EQ(::stat(unpacked.c_str(), &st), 0);
    // The mask removes the file type bits and leaves only the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // From the unpack folder "../.." leads to the test's root, so this is where the entry would
    // land if its path were followed. The next check shows that it is not unpacked under its bare
    // name either.
    EXPECT_FALSE(fs::exists(tmp.path() / "outside.dll"));
    EXPECT_FALSE(fs::exists(unpacked / "outside.dll"));
}

TEST_F(ScaleSdkFiles, AnUnpackFolderThatIsALinkIsRefused) {
    const fs::path sdk = dir("zipped");
    write_zip((sdk / "sdk.zip").string(), {{"PBUSDRV.dll", "l"}, {"LFZK.DAT", "d"}, {"SYSTEM.CFG", "c"}});
    const fs::path data = dir("data");
    // The archive holds all three files, so only the link in place of the unpack folder can make
    // them be reported as missing.
    fs::create_symlink(dir("elsewhere"), data / "terezi_sdk_unpacked");
    EXPECT_EQ(error_of(scale_sdk_files(sdk.string(), data.string())),
              "SDK qovluğunda tapılmadı: PBUSDRV.dll, LFZK.DAT, SYSTEM.CFG");
    // Nothing may be written through the link into the folder it points to.
    EXPECT_FALSE(fs::exists(tmp.path() / "elsewhere" / "PBUSDRV.dll"));
}

}  // namespace
}  // namespace varokan::devices
