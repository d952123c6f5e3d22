// The scale upload dialog in the retail window with a fake scale: its rows and buttons by
// brand, the files it writes, the connection check off the window thread, and the direct
// upload with its change tracking, one upload per scale, the result kept when the dialog
// closed meanwhile.
#include "app/screens/scale_upload/scale_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/scale_upload/scale_sent.h"
#include "store/private_folder.h"
#include "store/scale_items.h"
#include "store/text_fold.h"
#include "tests/app/screens/labels/label_shop.h"
#include "ui/dialogs.h"
#include "ui/window_exists.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

// A label scale that records what reaches it; an upload waits while `hold` is set.
struct FakeScale {
    // Guards `uploads`, which the fake route fills from the upload's own thread.
    std::mutex m;
    std::vector<std::pair<std::string, Records>> uploads;  // address, records
    // Atomic because the test sets it on the window thread while a waiting upload reads it in a
    // loop.
    std::atomic<bool> hold{false};
    // Counts the uploads now inside the fake. It goes up before the wait on `hold`, so a test can
    // tell that an upload has really begun.
    std::atomic<int> running{0};
    // The fake route takes the success flag from here and makes the text itself from the number of
    // records.
    ScaleAnswer answer{true, "ok"};
    bool fail_with_error = false;
};

// The dialog gets routes that point back into this fixture, so no scale, network or file chooser
// is touched. Uploads and checks still run on their own threads, as in use, which is why the tests
// hold them at chosen moments and then wait for the scale to be free.
class ScaleDialogTest : public testing::LabelShop {
  protected:
    // The address is stored before any dialog opens, since the dialog fills its field from the
    // setting.
    void SetUp() override {
        LabelShop::SetUp();
        cheese = add("Pendir", {{"weighed", 1}, {"plu", "7"}, {"unit", "kq"}, {"price", 9.5}});
        window->_set_meta("scale_ip", "10.0.0.5");
    }
    // The holds are lifted first, otherwise a waiting thread would never end and wait_idle() would
    // run out its time. The threads use members of this fixture, so they must be finished before
    // it is taken down.
    void TearDown() override {
        scale.hold = false;
        probe_hold = false;
        if (auto d = ScaleDialog::open_now()) d->close();
        wait_idle();
        LabelShop::TearDown();
    }
    void wait_idle() {
        // Waits for at most about 4 seconds, 400 times 10 ms, and returns either way. It waits
        // through the event loop, so the window goes on handling what the threads send it.
        for (int i = 0; i < 400 && !ScaleDialog::busy_scales().empty(); ++i) loop::wait(10);
    }
    // The lambdas hold a pointer to the fixture and note what they were called with, so a test can
    // check the call as well as the result. An empty note means that the route was not used.
    ScaleRoutes routes() {
        ScaleRoutes r;
        r.rongta = [this](const Records& recs, const std::string& addr, const std::string&) -> ScaleAnswer {
            ++scale.running;
            while (scale.hold) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            --scale.running;
            // Thrown after the wait and before the record is kept, so a failed upload leaves
            // nothing in `uploads`.
            if (scale.fail_with_error) throw std::runtime_error("disk full");
            std::lock_guard<std::mutex> g(scale.m);
            scale.uploads.emplace_back(addr, recs);
            return {scale.answer.first, std::to_string(recs.size()) + " mal tərəziyə yükləndi."};
        };
        r.digi_probe = [this](const std::string& a) {
            probed = a;
            while (probe_hold) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return probe;
        };
        r.digi_hosts_fix = [this](const std::string& a, int n) {
            fixes.push_back(a + " " + std::to_string(n));
            return fix_answer;
        };
        // Notes the program and the scale number and then goes through the same fake as the other
        // brand, so holds, failures and recorded uploads work alike for both.
        r.digi = [this, rongta = r.rongta](const Records& recs, const std::string& a, const std::string& tool, int n) {
            used_tool = tool;
            used_number = n;
            return rongta(recs, a, tool);
        };
        r.ping = [this](const std::string& a) {
            pinged = a;
            // One address answers and all others stay silent, which gives both outcomes without a
            // network.
            return a == "127.0.0.1";
        };
        r.save_file = [this](const ui::FileDialog& d) {
            // Keeps the dialog's title, proposed name and types for checking. An empty `save_to`
            // or `folder` plays the user's cancel.
            offered.push_back(d);
            return save_to;
        };
        r.choose_dir = [this](const ui::FileDialog& d) {
            offered.push_back(d);
            return folder;
        };
        return r;
    }
    std::shared_ptr<ScaleDialog> open() {
        auto d = ScaleDialog::_scale_dialog(*window, routes());
        loop::settle();
        return d;
    }
    int64_t audits(const std::string& action) {
        return db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = ?", {action}).get<int64_t>();
    }
    // The values of a row as shown. Index 4 is the state against the last upload: "—" for never
    // sent, "✓" for sent as it is now, "dəyişib" for changed since.
    Texts cells(const ScaleDialog& d, int row) { return d.tree->values(d.tree->items()[row]); }
    // The row's status tag (the table adds "odd" to every second row).
    std::string tag(const ScaleDialog& d, int row) {
        for (const std::string& t : ui::split_list(ui::Tk::get().call({d.tree->path(), "item", d.tree->items()[row], "-tags"})))
            if (t != "odd") return t;
        return "";
    }
    // Presses an upload button and waits for its result.
    void upload(ScaleDialog& d, bool only_changed) {
        d.direct_send(only_changed);
        wait_idle();
        // The scale is free at this point; the extra time lets the dialog show the result.
        loop::wait(350);
    }

    // DIGI's transfer program two folders below `folder`, the brand DIGI.
    fs::path digi_program(const std::string& folder) {
        const fs::path dir = tmp.path() / folder / "a" / "b";
        fs::create_directories(dir);
        // A file of two bytes is enough, since the tests need the program to be found and not run.
        std::ofstream(dir / "TWSWTCP.EXE") << "MZ";
        window->_set_meta("scale_brand", "digi");
        return dir;
    }

    std::string cheese;
    FakeScale scale;
    // The number of the scale that answers, and whether the hosts file already names it. With true
    // the upload goes on without the hosts question.
    DigiProbe probe{5, true};
    std::atomic<bool> probe_hold{false};
    ScaleAnswer fix_answer{true, ""};
    std::vector<std::string> fixes;
    std::string probed, used_tool;
    int used_number = 0;
    std::string pinged, save_to, folder;
    std::vector<ui::FileDialog> offered;
    PrivateFolder tmp{"vr_scale_test_"};
};

TEST_F(ScaleDialogTest, TheProductScreenOffersTheDialogThroughItsHook) {
    ASSERT_TRUE(product_windows().scale_dialog);
    // Calls the hook that the product screen itself would call, not open(), so this also shows
    // that the dialog was registered there.
    product_windows().scale_dialog();
    loop::settle();
    auto d = ScaleDialog::open_now();
    ASSERT_TRUE(d);
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", d->win->path()}), "Tərəziyə yüklə");
}

TEST_F(ScaleDialogTest, AScaleNeverUploadedToListsEveryRowAsNew) {
    auto d = open();
    ASSERT_EQ(d->items.size(), 2u);
    EXPECT_EQ(text(d->header), "2 çəki malı  •  barkod: 22 + PLU (5) + çəki qramla (5) + yoxlama rəqəmi");
    ASSERT_EQ(d->tree->items().size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cells(*d, i)[4], "—");
        EXPECT_EQ(tag(*d, i), "new");
    }
    EXPECT_EQ(text(d->chg_btn), "⚡  Yalnız dəyişənlər");
    EXPECT_EQ(d->ip_e->get(), "10.0.0.5");
    // No folder of the maker's files has been stored, so the field shows the dialog's default.
    EXPECT_EQ(d->sdk_e->get(), d->default_sdk);
    EXPECT_EQ(d->brand_menu->get(), "Rongta RLS 1100");
    loop::screenshot("scale_dialog_new", d->win->path());
    // With no earlier upload to this address there is nothing to compare with, so sending just the
    // changes is refused before the question is asked and before the scale is marked busy.
    d->direct_send(true);
    EXPECT_EQ(text(d->msg), "Bu tərəziyə hələ Varokan-dan yükləmə olmayıb — əvvəlcə «Hamısını yüklə» basın.");
    EXPECT_EQ(color(d->msg), COLOR_AMBER);
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(ScaleDialog::busy_scales().empty());
}

TEST_F(ScaleDialogTest, BrandsSetTheFileButtons) {
    struct Case {
        const char* title;
        const char* key;
        const char* make;
        // The second file button makes the general table. It is open for two of the brands and
        // disabled for Rongta.
        const char* generic_state;
    } cases[] = {{"DIGI SM-100", "digi", "📄  Fayl yarat (Excel)", "normal"},
                 {"Rongta RLS 1100", "rongta", "📄  Plu.csv yarat (Rongta)", "disabled"},
                 {"Digər (ümumi Excel)", "generic", "📄  Fayl yarat (Excel)", "normal"}};
    auto d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Takes the title as shown in the menu and stores the short key, so the setting does not
        // depend on the wording.
        d->on_brand(c.title);
        EXPECT_EQ(meta("scale_brand"), c.key);
        EXPECT_EQ(text(d->make_btn), c.make);
        EXPECT_EQ(text_of(d->generic_btn->cget("state")), c.generic_state);
    }
    d->close();
    // A stored key that matches no brand falls back to Rongta, in the menu and in the file button
    // alike.
    window->_set_meta("scale_brand", "nokia");
    d = open();
    EXPECT_EQ(d->brand_menu->get(), "Rongta RLS 1100");
    EXPECT_EQ(text(d->make_btn), "📄  Plu.csv yarat (Rongta)");
}

TEST_F(ScaleDialogTest, WithoutWeighedGoodsOnlyTheSettingsWork) {
    for (const std::string& id : {meat, potato, cheese}) db().update_product(id, Record{{"weighed", 0}});
    // With this brand the general file button would be enabled, so finding it disabled shows that
    // the lack of goods is the cause.
    window->_set_meta("scale_brand", "generic");
    auto d = open();
    EXPECT_EQ(text(d->header).substr(0, 2), "0 ");
    ASSERT_EQ(d->tree->items().size(), 1u);
    EXPECT_EQ(cells(*d, 0)[1], "Çəki malı yoxdur — məhsulu açıb \"Çəki ilə satılır\" qutusunu işarələyin");
    for (ui::Button* b : {d->make_btn, d->generic_btn, d->all_btn, d->chg_btn, d->folder_btn})
        EXPECT_EQ(text_of(b->cget("state")), "disabled");
    // A change of address redraws the states of the rows. The one row here is a notice and not a
    // product, and it must come through unchanged.
    d->on_ip();
    EXPECT_EQ(d->tree->items().size(), 1u);
}

TEST_F(ScaleDialogTest, FilesAreWrittenHereByBrandAndTheFolderRemembered) {
    auto d = open();
    save_to = (tmp.path() / "mine.xlsx").string();
    d->export_file(".xlsx");  // Rongta: the PLU text whatever the name
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].initialfile, "Plu.csv");
    EXPECT_EQ(offered[0].filetypes[0].label, "CSV faylı");
    EXPECT_EQ(text(d->msg), "✓ 2 mal yazıldı: " + save_to);
    std::ifstream in(save_to, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(body.find("\r\n"), std::string::npos);
    EXPECT_NE(body.substr(0, 2), "PK");  // no workbook
    // The folder of the saved file is remembered, not the file itself.
    EXPECT_EQ(meta("scale_export_dir"), tmp.path().string());

    window->_set_meta("scale_brand", "digi");
    save_to = (tmp.path() / "g.csv").string();
    d->export_file(".csv", true);
    // The proposed name ends in the date, so its beginning and its length are compared and the day
    // of the run does not matter.
    EXPECT_EQ(offered.back().initialfile.substr(0, 11), "terezi_PLU_");
    EXPECT_EQ(offered.back().initialfile.size(), std::string("terezi_PLU_20260101.csv").size());
    std::ifstream csv(save_to, std::ios::binary);
    std::string head(3, '\0');
    csv.read(head.data(), 3);
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding and show the
    // Azerbaijani letters properly.
    EXPECT_EQ(head, "\xEF\xBB\xBF");

    save_to.clear();  // cancelled: nothing changes
    d->msg->configure(Record{{"text", "keep"}});
    d->export_file(".xlsx");
    EXPECT_EQ(text(d->msg), "keep");

    // The working folder: asked once, then used while it exists.
    folder = (tmp.path() / "work").string();
    fs::create_directories(folder);
    d->quick_send();
    // The file in the working folder has a fixed name without a date, so a later send writes to
    // the same place.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "terezi_PLU.xlsx"));
    EXPECT_NE(text(d->msg).find("Tərəzi proqramında \"Download\" basın."), std::string::npos);
    const size_t asked = offered.size();
    d->quick_send();
    EXPECT_EQ(offered.size(), asked);

    // Goods gone since the dialog opened: the writer's message in red.
    for (const std::string& id : {meat, potato, cheese}) db().update_product(id, Record{{"weighed", 0}});
    save_to = (tmp.path() / "x.xlsx").string();
    d->export_file(".xlsx");
    EXPECT_EQ(text(d->msg), std::string("✗ ") + NO_SCALE_GOODS);
    EXPECT_EQ(color(d->msg), COLOR_RED);
}

TEST_F(ScaleDialogTest, ConnectionCheckRunsOffTheWindowThread) {
    auto d = open();
    // The spaces round an address are dropped. An empty field and "-f", which a ping command would
    // read as an option, are answered without any ping.
    struct Case {
        const char* typed;
        const char* shown;
        bool pings;
    } cases[] = {{"  127.0.0.1 ", "✓ Tərəzi şəbəkədədir", true},
                 {"127.0.0.2", "✗ Cavab yoxdur", true},
                 {"", "IP yazın", false},
                 {"-f", "✗ IP ünvanı düzgün deyil", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        pinged.clear();
        put(d->ip_e, c.typed);
        d->check_conn();
        // The dots stand while the check runs on its own thread. The wait ends when they are
        // replaced, or after about a second.
        for (int i = 0; i < 100 && text(d->conn_lbl) == "…"; ++i) loop::wait(10);
        EXPECT_EQ(text(d->conn_lbl), c.shown);
        EXPECT_EQ(!pinged.empty(), c.pings);
        // What was typed is stored trimmed even when it is no valid address.
        EXPECT_EQ(meta("scale_ip"), trim(c.typed));
    }
}

TEST_F(ScaleDialogTest, ChangeTrackingSendsOnlyWhatChanged) {
    auto d = open();
    upload(*d, false);
    ASSERT_EQ(scale.uploads.size(), 1u);
    EXPECT_EQ(scale.uploads[0].first, "10.0.0.5");
    EXPECT_EQ(scale.uploads[0].second.size(), 2u);
    EXPECT_EQ(dialogs->questions.back(), "Tərəziyə yüklə|" + scale_upload_question(2, false, "10.0.0.5"));
    EXPECT_EQ(text(d->msg), "✓ 2 mal tərəziyə yükləndi.");
    EXPECT_EQ(text(d->all_btn), "⚡  Hamısını yüklə (ilk yükləmə)");
    // The button is free again once the result is in, and the success has saved a snapshot of what
    // this scale now holds.
    EXPECT_EQ(text_of(d->all_btn->cget("state")), "normal");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(cells(*d, i)[4], "✓");
    EXPECT_EQ(text(d->chg_btn), "⚡  Yalnız dəyişənlər (0)");
    EXPECT_EQ(audits("Tərəziyə PLU yükləndi"), 1);

    // Nothing differs from the snapshot, so the answer comes at once and no upload starts.
    d->direct_send(true);
    EXPECT_EQ(text(d->msg), "✓ Dəyişən mal yoxdur — tərəzidəki adlar və qiymətlər hazırdır.");

    // One qəpik more on the cheese: only it is "dəyişib" (after reopening) and sent.
    db().update_product(cheese, Record{{"price", 9.51}});
    d->close();
    d = open();
    EXPECT_EQ(text(d->chg_btn), "⚡  Yalnız dəyişənlər (1)");
    int changed_row = -1;
    // The row is found by its state, so the test does not rely on the order of the goods.
    for (int i = 0; i < 2; ++i)
        if (cells(*d, i)[4] == "dəyişib") changed_row = i;
    ASSERT_GE(changed_row, 0);
    EXPECT_EQ(tag(*d, changed_row), "chg");
    loop::screenshot("scale_dialog_changed", d->win->path());
    upload(*d, true);
    ASSERT_EQ(scale.uploads.size(), 2u);
    ASSERT_EQ(scale.uploads[1].second.size(), 1u);
    // PLU 7 is the cheese, whose price went from 9.50 to 9.51.
    EXPECT_EQ(scale.uploads[1].second[0]["plu"], 7);
    // The state changes in the open dialog, without reopening it.
    EXPECT_EQ(cells(*d, changed_row)[4], "✓");

    // Another address has its own snapshot.
    put(d->ip_e, "10.0.0.6");
    d->on_ip();
    // Nothing was ever sent to this address, so the rows count as new again, although the same
    // goods are up to date on the first scale.
    EXPECT_EQ(cells(*d, 0)[4], "—");
    EXPECT_EQ(text(d->chg_btn), "⚡  Yalnız dəyişənlər");
}

TEST_F(ScaleDialogTest, OneUploadPerScaleAndTheResultKeptAfterClosing) {
    auto d = open();
    // Set before the upload begins, so the upload is sure to stop in the fake and the dialog can
    // be looked at while busy.
    scale.hold = true;
    d->direct_send(false);
    // Waits, for about a second at most, until the thread has reached the fake. The button text
    // alone would not prove that.
    for (int i = 0; i < 200 && scale.running == 0; ++i) loop::wait(5);
    EXPECT_EQ(text(d->all_btn), "⏳  Yüklənir...");
    EXPECT_EQ(text_of(d->all_btn->cget("state")), "disabled");
    loop::screenshot("scale_dialog_busy", d->win->path());
    d->direct_send(false);  // the other button or a second press: refused for this scale
    EXPECT_EQ(text(d->msg), "Bu tərəziyə yükləmə artıq gedir — qurtarmasını gözləyin.");
    d->close();
    d = open();
    d->direct_send(false);  // a new dialog refuses the same scale too
    // Still one: the mark of a busy scale belongs to no single dialog, so closing the first did
    // not free the address.
    EXPECT_EQ(scale.running, 1);
    // Both dialogs are closed before the upload may end, so its result arrives with no window to
    // show it.
    d->close();
    scale.hold = false;
    wait_idle();
    loop::wait(350);
    ASSERT_EQ(scale.uploads.size(), 1u);
    // The audit entry and the snapshot are written without a dialog. Otherwise a later send of
    // changes would compare with an out-of-date picture of the scale.
    EXPECT_EQ(audits("Tərəziyə PLU yükləndi"), 1);
    EXPECT_EQ(scale_snapshot(scale_sent_record(meta("scale_sent")), "10.0.0.5").size(), 2u);
}

TEST_F(ScaleDialogTest, AWorkerErrorIsAFailureAndFreesTheButton) {
    auto d = open();
    scale.fail_with_error = true;
    // The exception is caught on the upload's side and its text shown after the dialog's own
    // words, so an error there does not end the program.
    upload(*d, false);
    EXPECT_EQ(text(d->msg), "✗ Yükləmə başlamadı: disk full");
    EXPECT_EQ(color(d->msg), COLOR_RED);
    EXPECT_EQ(text_of(d->all_btn->cget("state")), "normal");
    EXPECT_EQ(audits("Tərəziyə PLU yükləndi"), 0);
    // After a failure nothing counts as sent, so the scale is still one that was never uploaded
    // to.
    EXPECT_EQ(meta("scale_sent"), "");
}

TEST_F(ScaleDialogTest, ThisComputersRongtaRouteTellsWhatIsMissing) {
    const fs::path sdk = tmp.path() / "sdk";
    fs::create_directories(sdk);
    // These three files make a folder count as the maker's kit; their contents are not looked at
    // before the refusals below.
    for (const char* n : {"PBUSDRV.dll", "LFZK.DAT", "SYSTEM.CFG"}) std::ofstream(sdk / n) << "x";
    const ScaleRoutes r = system_scale_routes();
    // Each call mends what the one before was refused for, which shows the order of the checks:
    // the folder, then the address, then the goods, and the upload program last. The goods are
    // missing in the first two calls as well, yet are not mentioned.
    EXPECT_EQ(r.rongta({}, "10.0.0.5", "").second, "Tərəzi SDK qovluğu tapılmadı: (seçilməyib)");
    EXPECT_EQ(r.rongta({}, "", sdk.string()).second, "Tərəzinin IP ünvanını yazın.");
    EXPECT_EQ(r.rongta({}, "10.0.0.5", sdk.string()).second, "Çəki malı yoxdur");
    const ScaleAnswer a = r.rongta(db().scale_direct_items(), "10.0.0.5", sdk.string());
    EXPECT_FALSE(a.first);
    EXPECT_NE(a.second.find("qurulmayıb"), std::string::npos);  // no Wine, or no upload helper here
}

TEST_F(ScaleDialogTest, ATypedFolderThatIsNoSdkGivesWayToTheProgramsOwn) {
    std::string used;
    ScaleRoutes r = routes();
    // Replaces the route of the fixture to catch the folder handed over. `used` is a local
    // variable, and upload() waits for the thread before the test reads it.
    r.rongta = [&used](const Records&, const std::string&, const std::string& sdk) -> ScaleAnswer {
        used = sdk;
        return {false, "no"};
    };
    auto d = ScaleDialog::_scale_dialog(*window, r);
    // Changed after opening, so the field does not show it. The dialog must turn to it by itself
    // when the typed folder proves to be no kit.
    d->default_sdk = (tmp.path() / "own").string();
    fs::create_directories(d->default_sdk);
    for (const char* n : {"PBUSDRV.dll", "LFZK.DAT", "SYSTEM.CFG"}) std::ofstream(fs::path(d->default_sdk) / n) << "x";
    put(d->sdk_e, " /no/such/sdk ");
    upload(*d, false);
    EXPECT_EQ(used, d->default_sdk);
    EXPECT_EQ(meta("scale_sdk_dir"), "/no/such/sdk");  // what the user typed stays stored
}

const char* const NO_PORT =
        "✗ 10.0.0.5 ünvanında DIGI-nin qəbul portu (2001–2099) açıq deyil. Tərəzinin menyusunda şəbəkə (LAN/TCP) ayarlarını "
        "və tərəzi nömrəsini yoxlayın.";

TEST_F(ScaleDialogTest, DigiSendFindsItsProgramOrAsksForItsFolder) {
    const fs::path kept = digi_program("kept");
    const std::string kept_dir = (tmp.path() / "kept").string();
    window->_set_meta("scale_digi_dir", kept_dir);
    auto d = open();
    // The program lies two folders below the stored one and is found there, so the stored folder
    // is left alone.
    upload(*d, false);  // found below the kept folder: no prompt, the setting as it was
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(used_tool, (kept / "TWSWTCP.EXE").string());
    EXPECT_EQ(meta("scale_digi_dir"), kept_dir);

    // Emptied so that the dialog has to ask. A new copy lies ready elsewhere for the second half.
    window->_set_meta("scale_digi_dir", "");
    const fs::path picked = digi_program("picked");
    folder = "";  // cancelled: the button never changed, nothing stored
    d->direct_send(false);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].title, "DIGI proqramının qovluğu (TWSWTCP.EXE olan)");
    EXPECT_EQ(text(d->msg), "✗ TWSWTCP.EXE tapılmadı — DIGI ötürmə proqramının qovluğunu seçin");
    EXPECT_EQ(color(d->msg), COLOR_RED);
    EXPECT_EQ(text_of(d->all_btn->cget("state")), "normal");
    // A cancelled choice must not leave the scale marked busy, or the next try would be refused.
    EXPECT_TRUE(ScaleDialog::busy_scales().empty());
    EXPECT_EQ(meta("scale_digi_dir"), "");

    folder = (tmp.path() / "picked").string();  // the program two levels down: its own folder kept
    upload(*d, false);
    // Here the program's own folder is stored and not the one chosen above it, so the next send
    // finds it directly.
    EXPECT_EQ(meta("scale_digi_dir"), picked.string());
    EXPECT_EQ(used_tool, (picked / "TWSWTCP.EXE").string());
}

TEST_F(ScaleDialogTest, DigiSendWithoutAnAnsweringPortStopsBeforeAnyQuestion) {
    digi_program("p");
    folder = (tmp.path() / "p").string();
    // No number means that no port answered at the address.
    probe = DigiProbe{std::nullopt, false};
    auto d = open();
    // Holds the search so that the state in between can be checked. It is lifted again before the
    // wait for the result.
    probe_hold = true;
    d->direct_send(false);
    // The search runs off the window thread: the window goes on, the button already held.
    EXPECT_EQ(text(d->msg), "Tərəzinin şəbəkə nömrəsi axtarılır...");
    EXPECT_EQ(text(d->all_btn), "⏳  Yüklənir...");
    EXPECT_EQ(text_of(d->all_btn->cget("state")), "disabled");
    loop::wait(100);
    loop::screenshot("scale_dialog_digi_search", d->win->path());
    probe_hold = false;
    wait_idle();
    loop::settle();
    EXPECT_EQ(probed, "10.0.0.5");
    EXPECT_EQ(text(d->msg), NO_PORT);
    EXPECT_EQ(color(d->msg), COLOR_RED);
    EXPECT_EQ(text(d->all_btn), "⚡  Hamısını yüklə (ilk yükləmə)");
    EXPECT_EQ(text_of(d->all_btn->cget("state")), "normal");
    EXPECT_EQ(dialogs->questions.size(), 1u);  // the upload's own question only
    // The upload stops before the hosts file is touched and before a record is sent.
    EXPECT_TRUE(scale.uploads.empty());
    EXPECT_TRUE(fixes.empty());
}

TEST_F(ScaleDialogTest, TheHostsLineIsWrittenOnlyAfterTheUserAgreed) {
    digi_program("p");
    folder = (tmp.path() / "p").string();
    // The scale answers as number 5 but the hosts file does not name it. The name in the question
    // is made from the number with leading zeros: 5 becomes S0005.
    probe = DigiProbe{5, false};
    const std::string question =
            "DIGI tərəzi|DIGI proqramı tərəziyə \"S0005\" adı ilə qoşulur. Bunun üçün sistemin hosts faylına\n    10.0.0.5    "
            "S0005\nsətri yazılmalıdır (bir dəfəlik).\n\nİndi yazılsın? Sistem admin icazəsi soruşacaq.";
    struct Case {
        bool yes;
        ScaleAnswer fixed;
        std::string shown;
        // Totals since the start of the test, not per case: the refusal adds nothing, the failed
        // write makes one attempt, and the successful one makes the second attempt and the first
        // upload.
        size_t fixes, uploads;
    } cases[] = {{false, {true, ""}, "✗ hosts faylı qurulmayıb — yükləmə dayandırıldı", 0, 0},
                 {true, {false, "hosts faylı dəyişmədi (icazə verilmədi?)"}, "✗ hosts faylı dəyişmədi (icazə verilmədi?)", 1, 0},
                 {true, {true, ""}, "✓ 2 mal tərəziyə yükləndi.", 2, 1}};
    auto d = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Two questions come in turn. The first, whether to upload, is always agreed to; the
        // second, about the hosts line, gets the answer of the case.
        dialogs->answers = {true, c.yes};
        fix_answer = c.fixed;
        upload(*d, false);
        EXPECT_EQ(dialogs->questions.back(), question);
        EXPECT_EQ(text(d->msg), c.shown);
        EXPECT_EQ(fixes.size(), c.fixes);
        EXPECT_EQ(scale.uploads.size(), c.uploads);
        EXPECT_EQ(text_of(d->all_btn->cget("state")), "normal");
        EXPECT_TRUE(ScaleDialog::busy_scales().empty());
    }
    EXPECT_EQ(fixes.back(), "10.0.0.5 5");
    // One entry for three tries, since the two that stopped at the hosts file sent nothing.
    EXPECT_EQ(audits("Tərəziyə PLU yükləndi (DIGI)"), 1);
}

TEST_F(ScaleDialogTest, ADigiSuccessIsAuditedWithTheScaleNumber) {
    digi_program("p");
    folder = (tmp.path() / "p").string();
    probe = DigiProbe{82, true};
    auto d = open();
    upload(*d, false);
    EXPECT_EQ(dialogs->questions.size(), 1u);  // the hosts file named the scale: no question
    // The number found by the search is handed on to the transfer, which needs it to name the
    // scale.
    EXPECT_EQ(used_number, 82);
    EXPECT_EQ(text(d->msg), "✓ 2 mal tərəziyə yükləndi.");
    EXPECT_EQ(color(d->msg), COLOR_EMERALD);
    EXPECT_EQ(text(d->all_btn), "⚡  Hamısını yüklə (ilk yükləmə)");
    EXPECT_EQ(db().conn().scalar("SELECT details FROM audit_log WHERE action = ?", {"Tərəziyə PLU yükləndi (DIGI)"}).get<std::string>(),
              "10.0.0.5 (№82): 2 mal tərəziyə yükləndi.");
    // The snapshot is kept by address, as with the other brand, so tracking of changes works for
    // this one as well.
    EXPECT_EQ(scale_snapshot(scale_sent_record(meta("scale_sent")), "10.0.0.5").size(), 2u);
    loop::screenshot("scale_dialog_digi_sent", d->win->path());
}

TEST_F(ScaleDialogTest, ADialogClosedWhileTheScaleIsSoughtSendsNothing) {
    digi_program("p");
    folder = (tmp.path() / "p").string();
    probe = DigiProbe{5, false};
    auto d = open();
    probe_hold = true;
    d->direct_send(false);
    // Closed while the search still waits. Its answer would need the hosts question, and there is
    // no longer a window to ask it in.
    d->close();
    probe_hold = false;
    wait_idle();
    loop::wait(350);
    // The upload is given up and the address is free again, so a new dialog could send to this
    // scale.
    EXPECT_TRUE(ScaleDialog::busy_scales().empty());
    EXPECT_EQ(dialogs->questions.size(), 1u);  // no hosts question without its window
    EXPECT_TRUE(scale.uploads.empty());
    EXPECT_TRUE(fixes.empty());
}

}  // namespace
}  // namespace varokan::app
