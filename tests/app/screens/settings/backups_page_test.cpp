// The backups page under a real window: the extra folder on a faked removable medium (saved
// by the save button or by the copy, copied into, refused when the stick is out), the
// restore from a file with its summary and one question (an empty copy asked "no" first),
// the refusals, the cloud and cabinet lines with their late callbacks, and the restore
// from a site copy running through the same step.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/settings/backups/backups_page.h"
#include "store/backups.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/installation.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_client.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/settings/page_on_window.h"
#include "tests/app/window_fixture.h"
#include "tests/store/backup_places.h"
#include "tests/store/foreign_copies.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

// The choice is tidied as text before the name is added: "a/.." cancels out and "//" becomes one
// slash, so USB/a/../b//c ends as USB/b/c/Varokan_nusxe. The last part is compared with regard to
// case, which is why the lower-case varokan_nusxe still gets the folder added beneath it.
TEST(ExtraFolderChoice, TheFolderNameIsAddedUnlessItIsTheLastPartAlready) {
    struct Case {
        std::string chosen, folder;
    } cases[] = {
        {"/media/kassa/USB", "/media/kassa/USB/Varokan_nusxe"},
        {"/media/kassa/USB/", "/media/kassa/USB/Varokan_nusxe"},
        {"/media/kassa/USB/Varokan_nusxe", "/media/kassa/USB/Varokan_nusxe"},
        {"/media/kassa/USB/varokan_nusxe", "/media/kassa/USB/varokan_nusxe/Varokan_nusxe"},
        {"/media/kassa/USB/a/../b//c", "/media/kassa/USB/b/c/Varokan_nusxe"},
        {"/", "/Varokan_nusxe"},
    };
    for (const Case& c : cases) EXPECT_EQ(extra_folder_of_choice(c.chosen), c.folder) << c.chosen;
}

// Builds the question from plain records, without a window or a database, so each combination of
// missing and present facts can be tried.
TEST(RestoreQuestion, AnEmptyCopyIsAskedWithItsWarningAndCountsShowUnknownAsAQuestionMark) {
    // An empty copy is one with no shop name and no goods or sales. The third argument, the facts
    // of the current base, is an empty object here, and its missing counts are what become
    // question marks in the text.
    const Record empty{{"business", ""}, {"products", 0}, {"sales", 0}, {"customers", 0}, {"last_sale", ""}};
    const RestoreQuestion q = restore_question("/x/Baza 15.03.2025.db", empty, Record::object());
    EXPECT_TRUE(q.empty_copy);
    EXPECT_EQ(q.title, "⚠ Nüsxə BOŞDUR");
    EXPECT_EQ(q.text,
              "Baza 15.03.2025.db\n\nNÜSXƏDƏ:\n  Dükan: — (dükan məlumatı doldurulmayıb)\n  Mallar: 0"
              "   Satışlar: 0   Müştərilər: 0\n  Son satış: satış yoxdur\n\nİNDİKİ BAZADA: mallar ?, "
              "satışlar ?\n\nBu nüsxədə məlumat yoxdur (və ya dükan məlumatı doldurulmayıb). Bərpa "
              "etsəniz, proqram BOŞ baza ilə açılacaq.\n\nYenə də bərpa edilsin?");
    // A shop name alone, or products alone, is no empty copy.
    for (const Record& copy : {Record{{"business", "Mərkəz"}, {"products", 0}, {"sales", 0}},
                               Record{{"business", ""}, {"products", 3}, {"sales", 0}}}) {
        // Either fact alone is enough for the ordinary title: a shop name with no goods, or 3
        // goods with no name. The current base's 9 goods and 4 sales now replace the question
        // marks.
        const RestoreQuestion r = restore_question("k.db", copy, Record{{"products", 9}, {"sales", 4}});
        EXPECT_FALSE(r.empty_copy);
        EXPECT_EQ(r.title, "Nüsxədən bərpa");
        EXPECT_NE(r.text.find("İNDİKİ BAZADA: mallar 9, satışlar 4"), std::string::npos);
    }
    // The stored time 2025-03-05T14:07:10 is shown as 05.03.2025 14:07, day first and without the
    // seconds.
    const Record sold{{"business", "Mərkəz"}, {"products", 2}, {"sales", 5}, {"customers", 1},
                      {"last_sale", "2025-03-05T14:07:10"}};
    EXPECT_NE(restore_question("k.db", sold, Record()).text.find("  Dükan: Mərkəz\n"), std::string::npos);
    EXPECT_NE(restore_question("k.db", sold, Record()).text.find("Son satış: 05.03.2025 14:07"), std::string::npos);
}

// Puts one BackupsPage on a real window while its ways out of the program are replaced: uploads,
// pickers, the site dialog and the program's end all lead to members below, which the tests set or
// read.
class BackupsPageTest : public varokan::testing::WindowFixture<MainWindow>,
                        protected testing_pages::PageOnWindow {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
        window->geometry("1280x900");
        // An Admin is the default because restoring is closed to other roles; the role test signs
        // in somebody else.
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        // The page's calls to the system, such as opening the browser, land in the fake platform,
        // where they can be read back.
        window->set_os(os.bundle());
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    // The page goes before the window it stands on.
    void TearDown() override {
        close_page();
        WindowFixture::TearDown();
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    // The default "∅" tells a key that was never stored from one stored as an empty string. The
    // extra folder needs that difference: picking stores nothing, while switching the copies off
    // stores "".
    std::string meta(const std::string& key) { return text_of(db().get_meta(key, "∅")); }
    BackupsPage& open_page() {
        // The two upload hooks do no work and only keep the page's callback, so a test decides
        // when an upload ends and with what result, even after the page has closed.
        return open_on<BackupsPage>(*window, "backup", [this](BackupsPage& p) {
            p.cloud_backup = [this](bool force, BackupsPage::Done done) {
                cloud_forced.push_back(force);
                cloud_done = std::move(done);
            };
            p.cabinet_send = [this](bool, BackupsPage::Done done) { cab_done = std::move(done); };
            p.cloud_restore_dialog = [this](BackupsPage::OnFile on_file) { dialog_on_file = std::move(on_file); };
            p.pick_folder = [this] { return folder_answer; };
            // Remembers the folder the picker was asked to start in; an empty list afterwards also
            // proves that no picker was opened.
            p.pick_file = [this](const std::string& dir) {
                file_dirs.push_back(dir);
                return file_answer;
            };
            // Counted instead of carried out, since a real end would take the test process with
            // it.
            p.end_program = [this] { ++ends; };
        });
    }
    static std::string text(ui::Label* l) { return text_of(l->cget("text")); }
    static std::string color(ui::Label* l) { return text_of(l->cget("text_color")); }

    varokan::testing::FakePlatform os;
    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::vector<bool> cloud_forced;
    // They hold the latest callback only: a new upload by hand replaces the one before.
    BackupsPage::Done cloud_done, cab_done;
    BackupsPage::OnFile dialog_on_file;
    // Empty answers stand for a cancelled picker, and that is the state a test begins with.
    std::string folder_answer, file_answer;
    std::vector<std::string> file_dirs;
    int ends = 0;
};

// With nothing stored yet, the three status lines show their "not yet" texts and the folder entry
// shows its placeholder, not a value.
TEST_F(BackupsPageTest, AFreshComputerShowsItsPlaceholderAndNothingDoneYet) {
    BackupsPage& p = open_page();
    EXPECT_EQ(p.folder->get(), "");
    EXPECT_EQ(p.folder->placeholder(), "məs. E:\\Varokan_nusxe");
    EXPECT_EQ(text(p.status1), "Hələ köçürülməyib");
    EXPECT_EQ(text(p.status2), "Hələ yüklənməyib (proqram açılandan 5 dəq. sonra avtomatik)");
    EXPECT_EQ(text(p.status3), "Hələ göndərilməyib (proqram açılandan 2 dəq. sonra avtomatik)");
    EXPECT_EQ(color(p.status3), window->look()._muted());
    // The page registers a single saver with the kit, and the shared save button works through it.
    EXPECT_EQ(kit->_set_savers.size(), 1u);
    EXPECT_FALSE(loop::screenshot("backups_page_fresh").empty());
}

// One stick is mounted and another is only named, so the same steps show both a copy that works
// and one that is refused.
TEST_F(BackupsPageTest, TheFolderIsStoredBySaveOrCopyAndCopiedToTheMountedStick) {
    const fs::path root = fs::path(data_dir()) / "vols";
    // Volumes are looked up below a folder of the test's own, so sticks plugged into the real
    // machine play no part.
    varokan::testing::FakeVolumes volumes(root);
    const fs::path stick = root / "media" / "kassa" / "USB";
    volumes.mount(stick);
    BackupsPage& p = open_page();
    folder_answer = stick.string();
    p.pick();
    // The entry shows the folder that will be used, with the program's own folder name already
    // added to the chosen stick.
    EXPECT_EQ(p.folder->get(), (stick / "Varokan_nusxe").string());
    EXPECT_EQ(meta("backup_extra_dir"), "∅");  // nothing stored by picking
    folder_answer = "";
    p.pick();  // cancelled: the entry stays
    EXPECT_EQ(p.folder->get(), (stick / "Varokan_nusxe").string());

    // Blanks at the end of the entry must not reach the setting: what is stored below is the bare
    // path.
    p.folder->insert("end", "  ");
    EXPECT_EQ(save(), "✓ Yadda saxlanıldı");
    EXPECT_EQ(meta("backup_extra_dir"), (stick / "Varokan_nusxe").string());

    p.copy_now();  // on a worker under the busy window
    // The copy runs beside the window, so the test waits until the progress text has gone. Reading
    // the line earlier would find neither a path nor an error.
    ASSERT_TRUE(run_until([&] { return text(p.status1) != "Köçürülür…"; }, 10000, 5));
    const std::string line = text(p.status1);
    ASSERT_EQ(line.rfind("✓ Köçürüldü: ", 0), 0u) << line;
    EXPECT_EQ(color(p.status1), COLOR_EMERALD);
    // The success line ends in the full path of the new file, so cutting off its fixed beginning
    // gives the copy to examine.
    const fs::path copy = line.substr(std::string("✓ Köçürüldü: ").size());
    EXPECT_EQ(copy.parent_path(), stick / "Varokan_nusxe");
    EXPECT_TRUE(fs::is_regular_file(copy));
    // A summary can be read only from a database that opens, so this tells a usable copy from a
    // file that merely exists.
    EXPECT_TRUE(backup_summary(copy.string()).is_object());
    // 19 characters is the length of a time such as 2025-03-15T14:20:05.
    EXPECT_EQ(meta("backup_extra_last").size(), 19u);
    EXPECT_FALSE(loop::screenshot("backups_page_copied").empty());

    // The next build shows the time of that copy.
    BackupsPage& again = open_page();
    EXPECT_EQ(again.folder->get(), (stick / "Varokan_nusxe").string());
    EXPECT_EQ(text(again.status1).rfind("Son köçürmə: ", 0), 0u) << text(again.status1);

    // A stick that is not plugged in: the folder is stored, the copy refused.
    const fs::path out = root / "media" / "kassa" / "OTHER" / "Varokan_nusxe";
    again.folder->erase("0");
    again.folder->insert("0", out.string());
    // No save comes before this: copy_now stores the typed folder itself. It does so before the
    // copy is tried, which is why the setting changes even though the stick is missing.
    again.copy_now();
    ASSERT_TRUE(run_until([&] { return text(again.status1) != "Köçürülür…"; }, 10000, 5));
    EXPECT_EQ(meta("backup_extra_dir"), out.string());
    EXPECT_EQ(text(again.status1), "✗ " + out.string() + " tapılmadı (fləşka taxılmayıb?)");
    EXPECT_EQ(color(again.status1), COLOR_RED);

    // Blanks only switch the extra copies off.
    again.folder->erase("0");
    // Blanks are trimmed to an empty setting, which means no extra copies. The result is checked
    // at once, without waiting, because no copy is started.
    again.folder->insert("0", "   ");
    again.copy_now();
    EXPECT_EQ(meta("backup_extra_dir"), "");
    EXPECT_EQ(text(again.status1), "Əlavə nüsxə söndürüldü");
}

// Goes through the three ways a restore can end: the file is refused, the question is answered no,
// and the copy is put in place.
TEST_F(BackupsPageTest, ARestoreShowsTheCopyAgainstTheCurrentBaseAndEndsTheProgram) {
    // One sale exists when the copy is taken and a second is added after it. From here on 1 means
    // the copy and 2 the current base, so the counts tell which of them is being read.
    varokan::testing::insert_row(db(), "sales", {{"id", "s1"}, {"created_at", "2025-03-05T14:07:10"}, {"total", 4}});
    // The name is set before the copy is taken, so the copy is not an empty one and gets the
    // ordinary question.
    db().set_meta("business_name", "Mərkəz");
    const std::string copy = db().backup(true);
    varokan::testing::insert_row(db(), "sales", {{"id", "s2"}, {"created_at", "2025-03-06T09:00:00"}, {"total", 5}});
    BackupsPage& p = open_page();

    // Not a database of this program: refused before any question.
    const std::string junk = (fs::path(data_dir()) / "junk.db").string();
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the restore reads it.
    std::ofstream(junk) << "not a database";
    file_answer = junk;
    p.restore();
    // The picker starts in the program's own backup folder, where the user's copies are.
    EXPECT_EQ(file_dirs, (std::vector<std::string>{db().backup_dir()}));
    EXPECT_EQ(dialogs->messages, (std::vector<std::string>{"error|Bərpa|Bu fayl Varokan bazası deyil və ya oxunmadı."}));
    EXPECT_TRUE(dialogs->questions.empty());

    dialogs->answer = false;  // no: nothing changes
    // restore_file is the step after the picker. Calling it directly gives the test its file
    // without another picker answer.
    p.restore_file(copy);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    const std::string& q = dialogs->questions[0];
    EXPECT_EQ(q.rfind("Nüsxədən bərpa|" + fs::path(copy).filename().string() + "\n\nNÜSXƏDƏ:\n  Dükan: Mərkəz\n", 0), 0u) << q;
    EXPECT_NE(q.find("Satışlar: 1"), std::string::npos) << q;
    // The question sets the copy beside the current base: one sale in the copy, two in use now.
    EXPECT_NE(q.find("İNDİKİ BAZADA: mallar 0, satışlar 2"), std::string::npos) << q;
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM sales").get<int64_t>(), 2);

    dialogs->answer = true;
    p.restore_file(copy);
    EXPECT_EQ(dialogs->messages.back(), "info|Bərpa|Baza bərpa olundu. Proqram bağlanacaq — yenidən açın.");
    EXPECT_EQ(ends, 1);
    // Read from the file on disk: one sale instead of two shows that the copy has replaced the
    // base.
    EXPECT_EQ(backup_summary(db().db_path())["sales"], 1);  // the copy is in place
    // The base that was in use is kept too: a file with this prefix in the backup folder lets a
    // mistaken restore be undone.
    bool safety = false;
    for (const auto& e : fs::directory_iterator(db().backup_dir()))
        safety |= e.path().filename().string().rfind("berpadan_evvel_market_", 0) == 0;
    EXPECT_TRUE(safety);
}

// Both ways to a restore, from a file and from the site, have to check the role before they open
// anything.
TEST_F(BackupsPageTest, OnlyAnAdminRestoresAndTheSiteRestoreRunsTheSameStep) {
    window->set_signed_in_user(Record{{"username", "k1"}, {"role", "Kassir"}});
    BackupsPage& p = open_page();
    p.restore();
    p.cloud_restore();
    EXPECT_EQ(text(p.status1), "Bərpanı yalnız Admin edə bilər");
    EXPECT_EQ(color(p.status1), COLOR_RED);
    EXPECT_TRUE(file_dirs.empty());
    // The hook was never called, so no dialog was opened for the cashier.
    EXPECT_FALSE(dialog_on_file);

    // The user changes while the page stays open, so the role has to be read at the time of the
    // press and not when the page was built.
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    p.cloud_restore();
    ASSERT_TRUE(dialog_on_file);
    // The store holds no shop name, goods or sales, so its copy counts as empty. The warning title
    // then shows that a file from the site passes through the same question as one from disk.
    const std::string copy = db().backup(true);
    dialogs->answer = false;
    dialog_on_file(copy);  // the dialog's downloaded file
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0].rfind("⚠ Nüsxə BOŞDUR|", 0), 0u);
}

TEST_F(BackupsPageTest, ALostComputersCopyIsRestoredWithItsOldInstallationFile) {
    if (!db_encrypted()) GTEST_SKIP() << "plain files have no key to differ";
    // Temporary files go to a folder of the test's own, so the check at the end can tell whether
    // anything was left behind.
    varokan::testing::OwnTempFolder tmp(fs::path(data_dir()) / "tmp");
    db().set_meta("business_name", "Köhnə Market");
    varokan::testing::insert_row(db(), "sales", {{"id", "s1"}, {"created_at", "2026-12-20T11:00:00"}, {"total", 4}});
    const std::string copy = db().backup(true);
    const std::string secret(64, 'd');
    // From here this computer's key no longer opens the copy, as with a file brought from another
    // installation.
    varokan::testing::rekey_as_other_installation(copy, secret);
    const std::string install = (fs::path(data_dir()) / "old_install.json").string();
    varokan::testing::write_installation_file(install, secret);
    // Opens the page with its own hooks instead of open_page, because this test has to answer the
    // request for the old installation file.
    BackupsPage& p = open_on<BackupsPage>(*window, "backup", [&](BackupsPage& page) {
        page.pick_installation = [install] { return install; };
        page.end_program = [this] { ++ends; };
    });
    p.restore_file(copy);
    // Two questions in a fixed order: first whether to go on with another computer's copy, then
    // the usual one. The second can name the shop only because the copy has been opened with the
    // old key by then.
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions[0].rfind("Başqa kompüterin nüsxəsi|", 0), 0u);
    EXPECT_NE(dialogs->questions[1].find("Dükan: Köhnə Market"), std::string::npos) << dialogs->questions[1];
    EXPECT_EQ(ends, 1);
    // The restored base is read in the ordinary way, without the old installation file, so it is
    // now under this computer's key.
    EXPECT_EQ(backup_summary(db().db_path())["sales"], 1);
    EXPECT_TRUE(fs::is_empty(tmp.path()));  // the copy under this key went after the restore
}

TEST_F(BackupsPageTest, ALanClientRestoresNothingAndLeavesTheUploadsToItsServer) {
    // A store reached over the network takes the place of the local one before the page is built,
    // since the page words its status lines by the kind of store.
    window->replace_store(std::make_unique<varokan::testing::FakeClient>(
        net::RemoteTarget{"market", "192.168.1.5", 8765, "t"}, false, (fs::path(data_dir()) / "c.db").string()));
    BackupsPage& p = open_page();
    EXPECT_EQ(text(p.status2), "Nüsxəni bazanın olduğu kompüter (server) yükləyir");
    EXPECT_EQ(color(p.status2), COLOR_RED);
    EXPECT_EQ(text(p.status3), "Kabinetə məlumatı server kompüteri göndərir");
    EXPECT_EQ(color(p.status3), window->look()._muted());
    // The user is still the Admin from SetUp, so this refusal comes from the kind of store and not
    // from the role.
    p.restore();
    EXPECT_EQ(text(p.status1), "Bərpa yalnız server kompüterində edilir");
    EXPECT_EQ(color(p.status1), COLOR_RED);
    p.cloud_restore();
    EXPECT_TRUE(file_dirs.empty());
    EXPECT_FALSE(dialog_on_file);
}

// The test plays the part of the uploader: it writes the settings an upload would leave behind and
// then calls the kept callback, in that order, because the page reads the settings when the
// callback arrives.
TEST_F(BackupsPageTest, UploadsByHandShowTheirOutcomeWhileThePageLives) {
    BackupsPage& p = open_page();
    p.cloud_now();
    EXPECT_EQ(text(p.status2), "Yüklənir… (internetdən asılı olaraq bir neçə dəqiqə)");
    // Pressing the button forces the upload, which is the flag the hook receives.
    EXPECT_EQ(cloud_forced, (std::vector<bool>{true}));
    db().set_meta("cloud_last", "2025-03-15T14:20:05");
    // On success the time comes from cloud_last, cut to the minute, and the callback's text is
    // added in brackets.
    cloud_done(true, "1.2 MB yükləndi");
    EXPECT_EQ(text(p.status2), "✓ Son yükləmə: 15.03.2025 14:20  (1.2 MB yükləndi)");
    EXPECT_EQ(color(p.status2), COLOR_EMERALD);
    p.cloud_now();
    // On failure the callback's text is shown by itself, although cloud_last still holds the time
    // of the earlier success.
    cloud_done(false, "Yükləmə artıq gedir — bir az gözləyin");
    EXPECT_EQ(text(p.status2), "✗ Yükləmə artıq gedir — bir az gözləyin");
    EXPECT_EQ(color(p.status2), COLOR_RED);

    p.cab_now();
    EXPECT_EQ(text(p.status3), "Göndərilir…");
    db().set_meta("cab_err", "15.03.2025 14:20 — RuntimeError: bağlıdır");
    cab_done(false, "RuntimeError: bağlıdır");
    EXPECT_EQ(text(p.status3), "✗ RuntimeError: bağlıdır");  // not the refreshed status
    EXPECT_EQ(color(p.status3), COLOR_RED);
    p.cab_now();
    // The old error is cleared along with the new time, as the status line is built from both
    // settings. Unlike the cloud line, this one leaves out the callback's own text.
    db().set_meta("cab_err", "");
    db().set_meta("cab_last", "2025-03-15T14:25:00");
    cab_done(true, "2 gün göndərildi");
    EXPECT_EQ(text(p.status3), "✓ Son göndərmə: 15.03.2025 14:25");
    EXPECT_EQ(color(p.status3), COLOR_EMERALD);

    p.open_cabinet();
    EXPECT_EQ(os.browser.opened, (std::vector<std::string>{MAKER_SITE() + "/kabinet/"}));

    // An upload that ends after the page has gone changes nothing and raises nothing.
    p.cloud_now();
    // Both uploads are still open when the page closes. After that the test touches only the two
    // kept callbacks, no longer p, and each has to notice by itself that its page has gone.
    p.cab_now();
    close_page();
    cloud_done(true, "1.2 MB yükləndi");
    cab_done(false, "x");
}

}  // namespace
}  // namespace varokan::app
