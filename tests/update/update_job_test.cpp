/*
 * Runs the update job in the background, from the site's reply to the checked package, and reads
 * the outcome through the box it returns. The request step is replaced by one that checks a
 * prepared reply, while the download goes to a local TLS server. The box carries progress and the
 * stop flag between the job and its owner, and its result stays empty until the job ends, so the
 * tests poll for it. The last test covers the text and fraction helpers, which need no job.
 */
#include "update/update_job.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "store/digest.h"
#include "tests/net/test_web_servers.h"
#include "tests/store/store_fixture.h"
#include "update/ed25519.h"

namespace varokan::update {
namespace {

using nlohmann::json;

UpdateResult wait_for(const UpdateBox& box) {
    // Up to 1000 waits of 10 ms, about ten seconds. After that the test is marked as failed and a
    // default result is returned, so a stuck job cannot hang the run.
    for (int i = 0; i < 1000; ++i) {
        if (auto r = box.result()) return *r;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the job did not end";
    return {};
}

ReleaseAsk ask() {
    ReleaseAsk a;
    a.app = "market";
    a.version = "2.6.0";
    a.current = "2.5.0";
    return a;
}

// The whole run against a TLS server: the reply is checked under the test key before
// anything is fetched, and a forged reply never reaches the download.
class UpdateJob : public ::testing::Test {
  protected:
    void SetUp() override {
        detail::set_update_public_key(hex_of(ed25519_public_key(secret_)));
        server_.serve("/pkg.deb", package_, "application/octet-stream");
    }
    void TearDown() override { detail::set_update_public_key(""); }
    // Only the signature follows the argument; the digest field is the package's own. Passing
    // another digest gives a well-formed signature that does not match the reply.
    json reply(const std::string& signed_sha) const {
        const std::string sig =
            hex_of(ed25519_sign(secret_, *sign_message("market", "2.6.0", signed_sha, package_.size())));
        return json{{"ok", true}, {"url", server_.url("/pkg.deb")}, {"sha256", sha256_hex(package_)},
                    {"size", package_.size()}, {"sig", sig}};
    }
    UpdateWork work_for(const json& site_reply) {
        UpdateWork w;
        // The reply is captured by value, because the job may call this after the argument is
        // gone.
        w.request = [site_reply](const ReleaseAsk& a) { return checked_release(a, site_reply); };
        return w;
    }
    const std::string secret_ = std::string(32, '\x21');
    const std::string package_ = std::string(300000, 'q');
    testing::TempDir dir_;
    testing::TestWebServer server_{"tls"};
};

TEST_F(UpdateJob, SignedReleaseIsDownloadedAndChecked) {
    // The starting size is 0, so the 300000 checked below must have come from the job.
    auto box = start_update_job(ask(), 0, dir_.path(), work_for(reply(sha256_hex(package_))));
    const UpdateResult r = wait_for(*box);
    EXPECT_TRUE(r.ok) << r.text;
    EXPECT_EQ(r.text, (dir_.path() / "Varokan_market_2.6.0.deb").string());
    EXPECT_EQ(box->got.load(), package_.size());
    EXPECT_EQ(box->size.load(), package_.size());
    EXPECT_TRUE(box->downloading.load());
    // What the install checks the file against once more.
    EXPECT_EQ(r.sha256, sha256_hex(package_));
    EXPECT_EQ(r.size, package_.size());
}

TEST_F(UpdateJob, ForgedReleaseIsRefusedBeforeAnyDownload) {
    // The starting size of 77 must survive: a refused reply may not change the box. The empty
    // folder shows that not even a part was created.
    auto box = start_update_job(ask(), 77, dir_.path(), work_for(reply(std::string(64, 'a'))));
    const UpdateResult r = wait_for(*box);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.text, BAD_SIGNATURE);
    EXPECT_EQ(box->size.load(), 77u);
    EXPECT_FALSE(box->downloading.load());
    EXPECT_EQ(server_.all_hits(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(UpdateJob, StopAndUnexpectedFailuresEndTheJobWithTheirText) {
    UpdateWork w = work_for(reply(sha256_hex(package_)));
    // This lambda is called at once, and only its returned copy reaches the job. The fetch step
    // waits for the stop flag before calling the real download, so the stop cannot come too late.
    auto box = start_update_job(ask(), 0, dir_.path(), [&] {
        UpdateWork s = w;
        s.fetch = [](const DownloadAsk& d) {
            while (!d.cancel()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return download(d);
        };
        return s;
    }());
    box->cancel = true;
    EXPECT_EQ(wait_for(*box).text, "Yükləmə dayandırıldı");

    UpdateWork broken;
    // An exception that is not an UpdateError must also end the job, with its text behind a
    // general prefix.
    broken.request = [](const ReleaseAsk&) -> json { throw std::runtime_error("yaddaş bitdi"); };
    EXPECT_EQ(wait_for(*start_update_job(ask(), 0, dir_.path(), broken)).text, "Xəta: yaddaş bitdi");
}

TEST(UpdateStatus, ShowsMegabytesAndAFullBarAtMost) {
    // A megabyte is 1048576 bytes here: 12897485 / 1048576 is 12.3 after rounding, and 47815065 /
    // 1048576 is 45.6.
    EXPECT_EQ(download_status(12897485, 47815065), "✓ Faylın imzası yoxlanıldı\nYüklənir: 12.3 / 45.6 MB");
    EXPECT_DOUBLE_EQ(download_fraction(50, 100), 0.5);
    // More bytes than announced still give a full bar, and an unknown size of 0 gives 0 without a
    // division.
    EXPECT_DOUBLE_EQ(download_fraction(150, 100), 1.0);
    EXPECT_DOUBLE_EQ(download_fraction(5, 0), 0.0);
    const std::string long_message(100, 'x');
    // The message is cut to 120 characters, here 100 x and 20 of the 30 y; the version in front is
    // not counted.
    EXPECT_EQ(failure_details("2.10", long_message + std::string(30, 'y')),
              "2.10: " + long_message + std::string(20, 'y'));
    std::string az;
    // This letter takes two bytes in UTF-8. Keeping 120 of the 130 letters shows that characters
    // are counted; a cut at 120 bytes would keep 60.
    for (int i = 0; i < 130; ++i) az += "ə";
    std::string cut;
    for (int i = 0; i < 120; ++i) cut += "ə";
    EXPECT_EQ(failure_details("2.10", az), "2.10: " + cut);
}

}  // namespace
}  // namespace varokan::update
