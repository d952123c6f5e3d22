/*
 * Downloads a package from a local TLS server and installs it through a command runner, checking
 * what is left on disk and which error text comes back. The download fixture builds a request
 * whose digest and size match one served body, and each test then changes the path, the version,
 * the cancel answer or the file already on disk. Bytes are collected in a ".part" file, and the
 * final name appears only for a file that passed its checks. The install tests show the file being
 * checked once more before the command runs.
 */
#include "update/installer_download.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>

#include "store/digest.h"
#include "tests/net/test_web_servers.h"
#include "tests/store/store_fixture.h"
#include "update/release_check.h"

namespace varokan::update {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Long enough to arrive in several reads, which the test expecting more than one progress call
// relies on.
const std::string PACKAGE(200000, 'p');

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next line reads them. An existing file is overwritten.
void write_file(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

std::string upper(std::string s) {
    // toupper is undefined for negative values, hence the cast to unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class Download : public ::testing::Test {
  protected:
    Download() : server_("tls") {
        server_.serve("/pkg.deb", PACKAGE, "application/octet-stream");
    }
    // Only the URL follows the argument. Digest and size stay those of PACKAGE, so a path that
    // serves other bytes becomes a bad transfer.
    DownloadAsk ask(const std::string& body_path = "/pkg.deb") {
        DownloadAsk a;
        a.info = json{{"url", server_.url(body_path)},
                      {"sha256", sha256_hex(PACKAGE)},
                      {"size", PACKAGE.size()}};
        a.app = "market";
        a.version = "2.6.0";
        a.folder = dir_.path();
        // Only the last pair is kept, so after a finished download both numbers must equal the
        // package size.
        a.progress = [this](std::uint64_t got, std::uint64_t total) {
            ++progress_calls_;
            last_total_ = total;
            last_got_ = got;
        };
        return a;
    }
    // Turns the outcome into text for comparison. Another exception type passes through and fails
    // the test, and "accepted" matches none of the expected messages.
    std::string error_of(const DownloadAsk& a) {
        try {
            download(a);
        } catch (const UpdateError& e) {
            return e.what();
        }
        return "accepted";
    }
    fs::path target() const { return dir_.path() / "Varokan_market_2.6.0.deb"; }
    fs::path part() const { return target().string() + ".part"; }

    testing::TempDir dir_;
    testing::TestWebServer server_;
    int progress_calls_ = 0;
    std::uint64_t last_got_ = 0, last_total_ = 0;
};

TEST_F(Download, ChecksTheFileThenReusesItWithoutAsking) {
    DownloadAsk a = ask();
    // An upper-case digest must match as well, so the comparison cannot depend on letter case.
    a.info["sha256"] = upper(sha256_hex(PACKAGE));
    EXPECT_EQ(download(a), target());
    EXPECT_EQ(read_file(target()), PACKAGE);
    EXPECT_FALSE(fs::exists(part()));
    EXPECT_GT(progress_calls_, 1);
    EXPECT_EQ(last_got_, PACKAGE.size());
    EXPECT_EQ(last_total_, PACKAGE.size());

    // With the counter back at zero, the second call must report no progress and leave the hit
    // count at 1: the finished file is returned without a request.
    progress_calls_ = 0;
    EXPECT_EQ(download(a), target());
    EXPECT_EQ(server_.hits("/pkg.deb"), 1);
    EXPECT_EQ(progress_calls_, 0);
}

TEST_F(Download, FileOfTheRightSizeButAnotherDigestIsReplaced) {
    // The size is right on purpose: a check of the length alone would reuse this file.
    write_file(target(), std::string(PACKAGE.size(), 'x'));
    EXPECT_EQ(download(ask()), target());
    EXPECT_EQ(server_.hits("/pkg.deb"), 1);
    EXPECT_EQ(read_file(target()), PACKAGE);
}

TEST_F(Download, BadTransfersAreRefusedAndTheirPartsKeptOrDropped) {
    // These two bodies sit on either side of the limit. PACKAGE plus SIZE_SLACK is read to its end
    // and refused as incomplete, while one byte more is refused as larger than expected.
    server_.serve("/slack.deb", PACKAGE + std::string(SIZE_SLACK, 'x'), "application/octet-stream");
    server_.serve("/over.deb", PACKAGE + std::string(SIZE_SLACK + 1, 'x'), "application/octet-stream");
    server_.serve("/short.deb", PACKAGE.substr(0, 5000), "application/octet-stream");
    server_.serve("/forged.deb", std::string(PACKAGE.size(), 'f'), "application/octet-stream");
    const std::string n = std::to_string(PACKAGE.size());
    // A part of the wrong length stays on disk, a part of the right length with a wrong digest is
    // removed, and a 404 leaves none. For the short body the message reads 5000 / 200000.
    struct Case {
        const char* path;
        std::string message;
        bool part_left;
    } cases[] = {
        {"/slack.deb", "Fayl tam yüklənmədi (" + std::to_string(PACKAGE.size() + SIZE_SLACK) + " / " + n + " bayt)", true},
        {"/over.deb", "Fayl gözləniləndən böyükdür", true},
        {"/short.deb", "Fayl tam yüklənmədi (5000 / " + n + " bayt)", true},
        {"/forged.deb", DIGEST_MISMATCH, false},
        {"/missing.deb", "Yükləmə kəsildi: HTTP 404", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Removes what the previous case left, so that the existence check below speaks of this
        // case alone.
        fs::remove(part());
        EXPECT_EQ(error_of(ask(c.path)), c.message);
        EXPECT_EQ(fs::exists(part()), c.part_left);
        EXPECT_FALSE(fs::exists(target()));
    }
}

TEST_F(Download, StopAskedBeforeTheFirstReadLeavesAnEmptyPart) {
    DownloadAsk a = ask();
    // Cancel answers true from the first time it is asked. By then the part has been created but
    // holds no bytes, and no progress has been reported.
    a.cancel = [] { return true; };
    EXPECT_EQ(error_of(a), "Yükləmə dayandırıldı");
    EXPECT_TRUE(fs::exists(part()));
    EXPECT_EQ(fs::file_size(part()), 0u);
    EXPECT_EQ(progress_calls_, 0);
}

TEST_F(Download, NamesThatWouldLeaveTheFolderAreRefused) {
    // The version becomes part of the file name, so separators and dot names could point outside
    // the folder.
    for (const char* version : {"../../x", "a/b", "..", ""}) {
        DownloadAsk a = ask();
        a.version = version;
        EXPECT_THROW(download(a), UpdateError) << version;
    }
    // No hits at all means the name is refused before the server is contacted.
    EXPECT_EQ(server_.all_hits(), 0);
}

TEST(UpdateFolder, IsThisUsersAloneAndRefusesALink) {
    testing::TempDir tmp;
    testing::OwnTempFolder own(tmp.path());
    const fs::path folder = update_folder();
    // lstat describes the entry itself; stat would follow a link and report the mode of its
    // target.
    struct stat st {};
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(folder.c_str(), 0777);
    // The mode was just widened to 0777. Asking again must return the same path and narrow the
    // existing folder back to 0700.
    EXPECT_EQ(update_folder(), folder);
    ::lstat(folder.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The link put in this place leads to a real directory, so code that followed it would find
    // nothing wrong; the link itself must be refused.
    fs::remove(folder);
    fs::create_directory(tmp.path() / "elsewhere");
    fs::create_directory_symlink(tmp.path() / "elsewhere", folder);
    EXPECT_THROW(update_folder(), fs::filesystem_error);
}

class Install : public ::testing::Test {
  protected:
    Install() { write_file(pkg_, PACKAGE); }
    testing::TempDir dir_;
    // Must stay declared after dir_, because its initializer reads that folder's path. Both are
    // ready when the constructor body writes the file.
    fs::path pkg_ = dir_.path() / "Varokan_market_2.6.0.deb";
};

TEST_F(Install, RunsAptGetThroughPkexecOnlyOnTheCheckedFile) {
    std::vector<std::vector<std::string>> ran;
    int code = 0;
    // Captures code by reference, so assigning to the variable changes what the next run returns.
    auto runner = [&](const std::vector<std::string>& argv) {
        ran.push_back(argv);
        return code;
    };
    install_package(pkg_, sha256_hex(PACKAGE), PACKAGE.size(), runner);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], (std::vector<std::string>{pkexec_program(), "apt-get", "install", "-y", pkg_.string()}));

    // Codes 126 and 127 are what pkexec itself returns when authorization is dismissed or not
    // obtained, so they share the permission text. Other codes, -1 included, are shown as numbers.
    struct Case {
        int code;
        std::string message;
    } cases[] = {{126, "Quraşdırıcı işə düşmədi — administrator icazəsi verilmədi"},
                 {127, "Quraşdırıcı işə düşmədi — administrator icazəsi verilmədi"},
                 {100, "Quraşdırıcı işə düşmədi (kod 100)"},
                 {-1, "Quraşdırıcı işə düşmədi (kod -1)"}};
    for (const Case& c : cases) {
        code = c.code;
        try {
            install_package(pkg_, sha256_hex(PACKAGE), PACKAGE.size(), runner);
            ADD_FAILURE() << c.code;
        } catch (const UpdateError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }

    // Forgets the earlier runs, so the last check proves that neither the altered file nor the
    // link reached the runner.
    ran.clear();
    write_file(pkg_, std::string(PACKAGE.size(), 'z'));  // swapped after the download
    EXPECT_THROW(install_package(pkg_, sha256_hex(PACKAGE), PACKAGE.size(), runner), UpdateError);
    fs::remove(pkg_);
    // The link leads to a file with the right bytes, so size and digest would agree; it is refused
    // for being a link. Creating it before its target exists is allowed.
    fs::create_symlink(dir_.path() / "real.deb", pkg_);
    write_file(dir_.path() / "real.deb", PACKAGE);
    EXPECT_THROW(install_package(pkg_, sha256_hex(PACKAGE), PACKAGE.size(), runner), UpdateError);
    EXPECT_TRUE(ran.empty());
}

TEST_F(Install, FakePkexecGetsTheCommandAndItsCodeComesBack) {
    const fs::path log = dir_.path() / "args.txt";
    const fs::path fake = dir_.path() / "fake_pkexec";
    // The script writes each argument on its own line and exits with FAKE_CODE, or 0 when that is
    // unset. The log path stands in single quotes, so it must not contain one.
    write_file(fake, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log.string() + "'\nexit ${FAKE_CODE:-0}\n");
    fs::permissions(fake, fs::perms::owner_all);
    ::setenv("VR_PKEXEC", fake.c_str(), 1);
    // No runner is passed, so the default one starts the program named in VR_PKEXEC.
    install_package(pkg_, sha256_hex(PACKAGE), PACKAGE.size());
    EXPECT_EQ(read_file(log), "apt-get\ninstall\n-y\n" + pkg_.string() + "\n");
    ::setenv("FAKE_CODE", "126", 1);
    // The child inherits FAKE_CODE and exits with 126, which must come back as an error. Both
    // variables belong to the whole process and are removed afterwards so later tests do not see
    // them.
    EXPECT_THROW(install_package(pkg_, sha256_hex(PACKAGE), PACKAGE.size()), UpdateError);
    ::unsetenv("FAKE_CODE");
    ::unsetenv("VR_PKEXEC");
}

}  // namespace
}  // namespace varokan::update
