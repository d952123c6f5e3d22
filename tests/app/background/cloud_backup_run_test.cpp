// The daily cloud copy: the real store copied on the worker and sent by the real uploader
// to the fake maker site, whose parts put together are an encrypted copy of the shop with
// its sales; the once-a-day rule, forced runs, refusals, the busy guard, the outcome keys
// and the state text, and no copy left in the temporary folder.
#include "app/background/cloud_backup_run.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "app/look/colors.h"
#include "store/backups.h"
#include "store/db_files.h"
#include "store/demo_store.h"
#include "store/text_fold.h"
#include "tests/app/background/site_upload_fixture.h"
#include "tests/app/fake_client.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using net::testing_site::Received;
using varokan::testing::repeat_text;
using varokan::testing::site_json;

constexpr const char* MUTED = "#94a3b8";

class CloudBackup : public varokan::testing::SiteUploadTest {
  protected:
    void SetUp() override {
        SiteUploadTest::SetUp();
        varokan::testing::insert_row(*store, "sales", {{"id", "s1"}, {"created_at", "2025-03-15T10:00:00"}, {"total", 12.5}});
        varokan::testing::insert_row(*store, "sales", {{"id", "s2"}, {"created_at", "2025-03-15T11:00:00"}, {"total", 3}});
        site.answer([this](const Received& r, httplib::Response& res) {
            if (refuse) return site_json(res, R"({"ok":false,"error":"Disk dolu"})", 507);
            if (r.q.at("op") == "list") return site_json(res, R"({"ok":true,"files":[]})");
            std::lock_guard<std::mutex> lock(m);
            parts[std::stoi(r.q.at("i"))] = r.file_part;
            days.push_back(r.q.at("d"));
            shops.push_back(r.q.at("n"));
            const bool done = static_cast<int>(parts.size()) == std::stoi(r.q.at("t"));
            site_json(res, done ? R"({"ok":true,"done":true})" : R"({"ok":true,"done":false})");
        });
    }
    CloudBackupRun::Host host() {
        CloudBackupRun::Host h;
        h.store = store_now();
        h.schedule = schedule();
        return h;
    }
    void run(CloudBackupRun& c, bool force = false, bool by_hand = true) {
        c._cloud_backup(force, by_hand ? note() : CloudBackupRun::Done{});
        settle();
    }
    // The file the site holds: its parts put together.
    std::string received_file() {
        std::lock_guard<std::mutex> lock(m);
        std::string whole;
        for (const auto& [i, part] : parts) whole += part;
        parts.clear();
        return whole;
    }
    // What the uploads left in the temporary folder.
    std::vector<std::string> temp_left() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp.path())) out.push_back(e.path().filename().string());
        return out;
    }

    varokan::testing::OwnTempFolder tmp{dir.path() / "tmp"};
    std::mutex m;
    std::map<int, std::string> parts;
    std::vector<std::string> days, shops;
    bool refuse = false;
};

TEST_F(CloudBackup, SendsAnEncryptedCopyOfTheShopOnceADayAndForcedAgain) {
    CloudBackupRun c(host());
    run(c, false, false);  // the timer's check
    const std::string file = received_file();
    ASSERT_FALSE(file.empty());
    EXPECT_NE(file.substr(0, 16), std::string(SQLITE_MAGIC, 16));  // never a plain file
    const std::string back = dir.file("back.db");
    std::ofstream(back, std::ios::binary) << file;
    const Record info = backup_summary(back);  // opens under this installation's key
    ASSERT_TRUE(info.is_object());
    EXPECT_EQ(info["sales"], 2);
    EXPECT_EQ(info["business"], "  Günəş Market ");
    EXPECT_EQ(days.back(), "2025-03-15");
    EXPECT_EQ(shops.back(), "Günəş Market");  // trimmed
    EXPECT_EQ(meta("cloud_last"), "2025-03-15T14:20:05");
    EXPECT_EQ(meta("cloud_err"), "");
    EXPECT_EQ(delays.front(), CloudBackupRun::POLL_MS);
    EXPECT_TRUE(temp_left().empty());
    EXPECT_TRUE(outcomes.empty());  // the timer's run calls nobody

    const size_t sent = requests();
    run(c);  // the same day, not forced: nothing, and no callback either
    EXPECT_EQ(requests(), sent);
    EXPECT_TRUE(outcomes.empty());

    set_fake_now(local_time(2025, 3, 15, 18, 0, 0));
    run(c, true);  // forced (a shift closed, the page's button) sends again
    EXPECT_GT(requests(), sent);
    EXPECT_EQ(meta("cloud_last"), "2025-03-15T18:00:00");
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].rfind("ok|", 0), 0u) << outcomes[0];
    EXPECT_TRUE(fs::exists(dir.file("back.db")));

    set_fake_now(local_time(2025, 3, 16, 0, 0, 30));  // just after midnight
    const size_t before = requests();
    run(c, false, false);
    EXPECT_GT(requests(), before);
    EXPECT_EQ(days.back(), "2025-03-16");
    EXPECT_TRUE(temp_left().empty());
}

TEST_F(CloudBackup, AFailureKeepsTheLastGoodTimeAndTheNextSuccessClearsIt) {
    CloudBackupRun c(host());
    const CloudState fresh = cloud_status_text(shop, MUTED);
    EXPECT_EQ(fresh.text, "Hələ yüklənməyib (proqram açılandan 5 dəq. sonra avtomatik)");
    EXPECT_EQ(fresh.color, MUTED);

    run(c);
    EXPECT_EQ(cloud_status_text(shop, MUTED).text, "✓ Son yükləmə: 15.03.2025 14:20");
    EXPECT_EQ(cloud_status_text(shop, MUTED).color, COLOR_EMERALD);

    refuse = true;
    set_fake_now(local_time(2025, 3, 16, 9, 5, 0));
    run(c);
    EXPECT_EQ(meta("cloud_last"), "2025-03-15T14:20:05");
    EXPECT_EQ(meta("cloud_err"),
              "16.03.2025 09:05 — Sayta qoşulmaq alınmadı (yoxlama sorğusu): RuntimeError: Disk dolu");
    const CloudState failed = cloud_status_text(shop, MUTED);
    EXPECT_EQ(failed.text, "✓ Son yükləmə: 15.03.2025 14:20\n✗ Son cəhd alınmadı: " + meta("cloud_err"));
    EXPECT_EQ(failed.color, COLOR_RED);
    EXPECT_TRUE(temp_left().empty());

    refuse = false;
    run(c, false, false);  // the day's copy failed, so the next check sends again
    EXPECT_EQ(meta("cloud_err"), "");
    EXPECT_EQ(meta("cloud_last"), "2025-03-16T09:05:00");
    EXPECT_EQ(cloud_status_text(shop, MUTED).color, COLOR_EMERALD);
}

TEST_F(CloudBackup, AnErrorOnTheWorkerIsItsKindAndTextCutTo300) {
    CloudBackupRun::Host h = host();
    std::string copy_seen;
    h.upload = [&copy_seen](const std::string& path, const std::string&, const std::string&,
                            const std::string&) -> std::pair<bool, std::string> {
        copy_seen = path;
        throw std::runtime_error(repeat_text("ş", 400));
    };
    CloudBackupRun c(std::move(h));
    run(c);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], "fail|" + cut_chars("RuntimeError: " + repeat_text("ş", 400), 300));
    EXPECT_EQ(meta("cloud_err"), "15.03.2025 14:20 — " + cut_chars("RuntimeError: " + repeat_text("ş", 400), 300));
    // The copy lived in a private folder of the temporary folder, under this edition and
    // process's name, and went with it.
    EXPECT_EQ(fs::path(copy_seen).filename(), CloudBackupRun::copy_name("market"));
    EXPECT_EQ(fs::path(copy_seen).parent_path().parent_path(), tmp.path());
    EXPECT_TRUE(temp_left().empty());
    EXPECT_NE(CloudBackupRun::copy_name("market"), CloudBackupRun::copy_name("restoran"));
}

TEST_F(CloudBackup, ARunByHandWhileOneRunsIsRefusedAndTheRunningOneStillRecords) {
    CloudBackupRun c(host());
    c._cloud_backup();  // the timer's run, its poll waiting
    EXPECT_TRUE(c.busy());
    c._cloud_backup(true, note());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail|Yükləmə artıq gedir — bir az gözləyin"}));
    settle();
    EXPECT_FALSE(c.busy());
    EXPECT_EQ(meta("cloud_last"), "2025-03-15T14:20:05");
}

TEST_F(CloudBackup, ComputersThatMayNotSendStartNothing) {
    DemoStore demo("market", dir.file("demo.db"));
    varokan::testing::FakeClient client(net::RemoteTarget{"market", "192.168.1.5", 8765, "t"}, false,
                                        dir.file("client.db"));
    struct Case {
        StoreInterface* store;
        std::string why;
    } cases[] = {
        {&demo, "Demo rejimdə nüsxə yüklənmir"},
        {&client, "Nüsxəni bazanın olduğu kompüter (server) yükləyir"},
        {nullptr, "Nüsxəni bazanın olduğu kompüter (server) yükləyir"},
    };
    for (const Case& k : cases) {
        shop = k.store;
        outcomes.clear();
        CloudBackupRun c(host());
        run(c, false, false);  // the timer stays silent
        EXPECT_TRUE(outcomes.empty());
        run(c, true);
        EXPECT_EQ(outcomes, (std::vector<std::string>{"fail|" + k.why}));
        EXPECT_EQ(cloud_status_text(k.store, MUTED).text, k.why);
        EXPECT_EQ(cloud_status_text(k.store, MUTED).color, COLOR_RED);
    }
    EXPECT_EQ(requests(), 0u);
}

}  // namespace
}  // namespace varokan::app
