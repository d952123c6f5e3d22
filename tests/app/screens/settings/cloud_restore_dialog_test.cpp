// The cloud restore dialog under a real window against the fake maker site: the site's
// copies in the table, the computer code the service login alone may change (trimmed and in
// capitals), a download checked against its digest, audited and handed on from a private
// folder that goes afterwards, a download dropped when the dialog has closed, and the LAN
// client's refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/settings/backups/cloud_restore_dialog.h"
#include "net/client_link.h"
#include "store/installation.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_client.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "tests/maker_site/fake_maker_site.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using net::testing_site::FakeMakerSite;
using net::testing_site::Received;

TEST(CloudCopyCells, DaysTimesAndSizesAsShownOrAsTheyCame) {
    struct Case {
        Record copy;
        Record cells;
    } cases[] = {
        {{{"day", "2026-12-15"}, {"uploaded", "2026-12-15T23:40:05"}, {"size", 1572864}, {"shop", "Mərkəz"}},
         Record::array({"15.12.2026", "15.12 23:40", "1.5 MB", "Mərkəz"})},
        {{{"day", "dünən"}, {"uploaded", "gec"}}, Record::array({"dünən", "gec", "0.0 MB", ""})},
        {{{"day", "2025-03-05"}, {"size", 52428800}}, Record::array({"05.03.2025", "", "50.0 MB", ""})},
    };
    for (const Case& c : cases) EXPECT_EQ(cloud_copy_cells(c.copy), c.cells) << c.copy.dump();
}

class CloudRestoreTest : public varokan::testing::WindowFixture<MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A temporary folder of this test's own: what the downloads leave there is theirs.
        tmp = std::make_unique<varokan::testing::OwnTempFolder>(fs::path(data_dir()) / "tmp");
        site.use();
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::insert_row(db(), "sales", {{"id", "s1"}, {"created_at", "2026-12-15T10:00:00"}, {"total", 4}});
        std::ifstream in(db().backup(true), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        copy_bytes = bytes.str();
        site.answer([this](const Received& r, httplib::Response& res) {
            if (r.q.at("op") == "list") {
                res.set_content(list_reply, "application/json");
                return;
            }
            res.set_content(copy_bytes, "application/octet-stream");
        });
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    CloudRestoreDialog* open(bool service = false) {
        CloudRestoreContext ctx = real_cloud_restore_context(*window);
        ctx.service = service;
        auto* d = window->make<CloudRestoreDialog>(ctx, [this](const std::string& path) {
            handed.push_back(path);
            const Record info = db().backup_info(path);
            handed_sales.push_back(info.is_object() ? info["sales"].get<int64_t>() : -1);
        });
        path = d->path();
        return d;
    }
    bool open_now() { return ui::Tk::get().call({"winfo", "exists", path}) == "1"; }
    std::string status(CloudRestoreDialog* d) { return text_of(d->status->cget("text")); }
    bool wait_status(CloudRestoreDialog* d, const std::string& not_this) {
        return run_until([&] { return !open_now() || status(d) != not_this; }, 15000, 5);
    }
    std::string listed_day(const std::string& sha) {
        return R"({"ok":true,"files":[{"day":"2026-12-15","uploaded":"2026-12-15T23:40:05","size":)" +
               std::to_string(copy_bytes.size()) + R"(,"shop":"Mərkəz","sha":")" + sha +
               R"("},{"day":"2026-12-14","size":1572864,"shop":"Mərkəz"}]})";
    }
    std::vector<std::string> site_folders() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
            if (e.path().filename().string().rfind("vr_site_copy_", 0) == 0) out.push_back(e.path().string());
        return out;
    }

    void TearDown() override {
        WindowFixture::TearDown();
        tmp.reset();
    }

    std::unique_ptr<varokan::testing::OwnTempFolder> tmp;
    FakeMakerSite site;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::string copy_bytes;
    std::string list_reply = R"({"ok":true,"files":[]})";
    std::vector<std::string> handed;
    std::vector<int64_t> handed_sales;
    std::string path;
};

TEST_F(CloudRestoreTest, ListsTheSiteCopiesAndDownloadsTheChosenDayForTheRestoreStep) {
    list_reply = listed_day(sha256_hex(copy_bytes));
    CloudRestoreDialog* d = open();
    EXPECT_EQ(text_of(d->code_entry->cget("state")), "disabled");
    EXPECT_EQ(d->code(), net::machine_id());
    ASSERT_TRUE(wait_status(d, "Siyahı yüklənir…"));
    EXPECT_EQ(status(d), "2 nüsxə");
    EXPECT_EQ(d->table->items(), (Texts{"2026-12-15", "2026-12-14"}));
    EXPECT_EQ(d->table->values("2026-12-15")[1], "15.12 23:40");
    EXPECT_EQ(d->table->values("2026-12-14"), (Texts{"14.12.2026", "", "1.5 MB", "Mərkəz"}));
    EXPECT_FALSE(loop::screenshot("cloud_restore_dialog", d->path()).empty());

    d->restore();  // nothing selected
    EXPECT_EQ(status(d), "Siyahıdan tarix seçin");
    EXPECT_EQ(text_of(d->status->cget("text_color")), COLOR_RED);

    d->table->select_only("2026-12-15");
    d->restore();
    ASSERT_TRUE(run_until([&] { return !open_now(); }, 15000, 5));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(fs::path(handed[0]).filename(), "Baza saytdan 2026-12-15.db");
    EXPECT_EQ(handed_sales, (std::vector<int64_t>{1}));  // readable while the step ran
    EXPECT_FALSE(fs::exists(handed[0]));                 // and gone with its folder after
    EXPECT_TRUE(site_folders().empty());
    EXPECT_EQ(varokan::testing::audit_details(db(), "Saytdan nüsxə endirildi"),
              (Texts{"2026-12-15 (" + net::machine_id() + ")"}));
    const Received get = site.received().back();
    EXPECT_EQ(get.q.at("op"), "get");
    EXPECT_EQ(get.q.at("d"), "2026-12-15");
}

TEST_F(CloudRestoreTest, ADamagedDownloadIsRefusedAndTheDialogStays) {
    list_reply = listed_day(std::string(64, 'a'));
    CloudRestoreDialog* d = open();
    ASSERT_TRUE(wait_status(d, "Siyahı yüklənir…"));
    d->table->select_only("2026-12-15");
    d->restore();
    ASSERT_TRUE(wait_status(d, "Endirilir…"));
    EXPECT_TRUE(open_now());
    EXPECT_EQ(status(d), "✗ Endirilən fayl zədəlidir (yoxlama cəmi uyğun deyil) — yenidən cəhd edin");
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Saytdan nüsxə endirildi").empty());
    EXPECT_TRUE(site_folders().empty());
    EXPECT_EQ(d->table->items().size(), 2u);  // the rows stay for another try
}

TEST_F(CloudRestoreTest, TheServiceLoginReadsAnotherComputersCopies) {
    CloudRestoreDialog* d = open(true);
    EXPECT_NE(text_of(d->code_entry->cget("state")), "disabled");
    ASSERT_TRUE(wait_status(d, "Siyahı yüklənir…"));
    EXPECT_EQ(status(d), "Saytda bu kompüter üçün nüsxə yoxdur");
    d->code_entry->erase("0");
    d->code_entry->insert("0", "  ab12-cd ");
    list_reply = listed_day("");
    d->load();
    ASSERT_TRUE(wait_status(d, "Siyahı yüklənir…"));
    EXPECT_EQ(site.received().back().q.at("m"), "AB12-CD");
    EXPECT_EQ(status(d), "2 nüsxə");

    // A failed list keeps the rows under the error.
    list_reply = R"({"ok":false,"error":"Kod tanınmadı"})";
    d->load();
    ASSERT_TRUE(wait_status(d, "Siyahı yüklənir…"));
    EXPECT_EQ(status(d), "✗ Kod tanınmadı");
    EXPECT_EQ(d->table->items().size(), 2u);
}

TEST_F(CloudRestoreTest, ADownloadThatEndsAfterTheDialogClosedIsDroppedWithItsFile) {
    list_reply = listed_day(sha256_hex(copy_bytes));
    CloudRestoreDialog* d = open();
    ASSERT_TRUE(wait_status(d, "Siyahı yüklənir…"));
    d->table->select_only("2026-12-15");
    d->restore();
    d->destroy();
    ASSERT_TRUE(run_until([&] {
        const std::vector<Received> got = site.received();
        return !got.empty() && got.back().q.at("op") == "get";
    }, 15000, 5));
    loop::run_for(1500);  // the worker has written the file and the poll found it by now
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(site_folders().empty());
    EXPECT_TRUE(varokan::testing::audit_details(db(), "Saytdan nüsxə endirildi").empty());
}

TEST_F(CloudRestoreTest, ALanClientIsToldThatTheServerRestores) {
    window->replace_store(std::make_unique<varokan::testing::FakeClient>(
        net::RemoteTarget{"market", "192.168.1.5", 8765, "t"}, false, (fs::path(data_dir()) / "c.db").string()));
    open_cloud_restore_dialog(*window, [this](const std::string& p) { handed.push_back(p); });
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{"info|Saytdan bərpa|Bərpa yalnız server kompüterində edilir."}));
    EXPECT_TRUE(site.received().empty());
}

}  // namespace
}  // namespace varokan::app
