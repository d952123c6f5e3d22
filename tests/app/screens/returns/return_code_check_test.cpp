// The return code typed at the till: the store's count while it can be asked, the till's
// own count and lock on a LAN client whose server is away.
#include "app/screens/returns/return_code_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "store/clock.h"
#include "store/editions.h"
#include "store/text_fold.h"
#include "tests/app/fake_client.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

const char* const OFFLINE_WRONG = "Qaytarma kodu səhvdir (oflayn yoxlama)";

// A client store that, without its server, checks the code against its copy of the
// settings as a LAN client does: no count, no lock. It can lose its server in mid-call.
class AwayClient : public varokan::testing::FakeClient {
  public:
    using FakeClient::FakeClient;
    Record check_return_attempt(const Record& code) override {
        if (drop_during_call) is_offline = true;
        if (!is_offline) return FakeClient::check_return_attempt(code);
        ++offline_checks;
        if (trim(text_of(code)) == "1234") return Record::array({true, ""});
        return Record::array({false, OFFLINE_WRONG});
    }
    int offline_checks = 0;
    bool drop_during_call = false;
};

class ReturnCodeCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        varokan::testing::init_store_module(true);
        set_data_dir(dir.path().string());
        set_fake_now(local_time(2025, 3, 1, 9, 0, 0));
        net::RemoteTarget target;
        target.mode = "market";
        target.host = "10.0.0.2";
        client = std::make_unique<AwayClient>(target, true);
        client->set_return_code("1234");
        codes = std::make_unique<TillReturnCodes>(TillReturnCodes::default_path());
    }
    void TearDown() override {
        codes.reset();
        client.reset();
        set_fake_now(std::nullopt);
    }
    std::pair<bool, std::string> try_code(const std::string& code) { return codes->attempt(*client, code); }
    void advance(std::chrono::seconds s) { set_fake_now(now() + s); }
    Texts audit(const std::string& action) { return varokan::testing::audit_details(*client, action); }

    varokan::testing::TempDir dir;
    std::unique_ptr<AwayClient> client;
    std::unique_ptr<TillReturnCodes> codes;
};

using Answer = std::pair<bool, std::string>;

TEST_F(ReturnCodeCheck, WithoutItsServerTheTillLocksAfterFiveWrongCodes) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(try_code("0000"), Answer(false, OFFLINE_WRONG)) << i;
    EXPECT_TRUE(audit("Qaytarma bloklandı").empty());
    EXPECT_EQ(try_code(""), Answer(false, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı"));
    EXPECT_EQ(audit("Qaytarma bloklandı"), Texts{"5 səhv kod cəhdi — 10 dəqiqə"});

    // Locked: even the right code is refused, and it is not even looked at.
    const int checks = client->offline_checks;
    advance(std::chrono::seconds(1));
    EXPECT_EQ(try_code("1234"), Answer(false, "Çox səhv cəhd — qaytarma 10 dəqiqəlik bloklanıb"));
    advance(std::chrono::seconds(569));
    EXPECT_EQ(try_code("1234"), Answer(false, "Çox səhv cəhd — qaytarma 1 dəqiqəlik bloklanıb"));
    EXPECT_EQ(client->offline_checks, checks);
    advance(std::chrono::seconds(31));
    EXPECT_EQ(try_code(" 1234 "), Answer(true, ""));

    // The store's own count was never touched: the server keeps its own.
    EXPECT_EQ(text_of(client->get_meta("return_fail_count", "")), "");
}

TEST_F(ReturnCodeCheck, ARightCodeStartsTheTillCountAgain) {
    for (int i = 0; i < 4; ++i) try_code("9");
    EXPECT_EQ(try_code("1234"), Answer(true, ""));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(try_code("9"), Answer(false, OFFLINE_WRONG)) << i;
    EXPECT_EQ(try_code("9").second, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");
}

TEST_F(ReturnCodeCheck, TheTillCountOutlivesTheProgramAndAFileThatCannotBeWritten) {
    for (int i = 0; i < 3; ++i) try_code("9");
    codes = std::make_unique<TillReturnCodes>(TillReturnCodes::default_path());  // a new start
    try_code("9");
    EXPECT_EQ(try_code("9").second, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");

    codes = std::make_unique<TillReturnCodes>((dir.path() / "yoxdur" / "kilid.json").string());
    for (int i = 0; i < 4; ++i) try_code("9");
    EXPECT_EQ(try_code("9").second, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");
    EXPECT_FALSE(try_code("1234").first);
}

TEST_F(ReturnCodeCheck, TheTillLockHoldsOnlyWhileTheServerIsAway) {
    for (int i = 0; i < 5; ++i) try_code("9");
    EXPECT_FALSE(try_code("1234").first);
    client->is_offline = false;  // the server is back: it decides, with its own clean count
    EXPECT_EQ(try_code("1234"), Answer(true, ""));
    client->is_offline = true;
    advance(std::chrono::seconds(1));
    EXPECT_EQ(try_code("1234").second, "Çox səhv cəhd — qaytarma 10 dəqiqəlik bloklanıb");
}

TEST_F(ReturnCodeCheck, AServerLostDuringTheCheckCountsOnTheTill) {
    client->is_offline = false;
    client->drop_during_call = true;
    for (int i = 0; i < 4; ++i) try_code("9");
    EXPECT_EQ(try_code("9").second, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");
    EXPECT_EQ(text_of(client->get_meta("return_fail_count", "")), "");
}

TEST_F(ReturnCodeCheck, WhileTheServerAnswersItCountsAndLocksForEveryTill) {
    client->is_offline = false;
    EXPECT_EQ(try_code("9"), Answer(false, "Qaytarma kodu səhvdir (4 cəhd qaldı)"));
    EXPECT_EQ(text_of(client->get_meta("return_fail_count", "")), "1");
    for (int i = 0; i < 3; ++i) try_code("9");
    EXPECT_EQ(try_code("9").second, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");
    EXPECT_FALSE(std::filesystem::exists(TillReturnCodes::default_path()));
}

}  // namespace
}  // namespace varokan::app
