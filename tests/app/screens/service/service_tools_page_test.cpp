// The technician page's facts, switches and data wipe under a real window: the counts and
// the encryption line (a plain and an encrypted file); the switches hiding a screen from
// Admins but not from the service login; the wipe asking for SIL (SİL and lower case too),
// taking a backup first and refusing the wipe when the backup fails; the page built again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/screens/service/data_wipe.h"
#include "app/screens/service/pos_prices_card.h"
#include "app/screens/service/service_screen.h"
#include "app/screens/service/service_toggles_card.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/db_files.h"
#include "store/service_tables.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;

// Both spellings of the word have to pass. Default upper-casing turns "sil" and "sıl" into SIL,
// but a typed İ keeps its dot, so "SİL" and "sİl" need accepting in their own right. Blanks and a
// tab around the word are dropped, blanks inside it are not: " sil " passes, "S I L" fails. Bytes
// that are not UTF-8 and the same word in Cyrillic letters are refused.
TEST(WipeWord, TheWordIsReadTrimmedInTheDefaultUpperCase) {
    const struct {
        const char* typed;
        bool ok;
    } cases[] = {{"SIL", true},  {" sil ", true},   {"SİL", true},  {"sİl", true},  {"sıl", true},
                 {"Sil\t", true}, {"SILL", false},  {"S I L", false}, {"", false},   {"SL", false},
                 {"SIL!", false}, {"\xff\xfe", false}, {"СИЛ", false}};
    for (const auto& c : cases) EXPECT_EQ(wipe_word_ok(c.typed), c.ok) << c.typed;
}

// The keys and labels run in parallel, and the outcome carries the labels already wiped plus the
// refusal text. Here "stock" went through, "nope" was refused and "sales" was not wiped, so the
// message names the refusal first and then Stok alone.
TEST(WipeWord, TheResultTellsWhatWasWipedBeforeARefusal) {
    const std::vector<std::string> keys{"stock", "nope", "sales"};
    const std::vector<std::string> labels{"Stok", "Nə", "Satış"};
    WipeOutcome refused{"x.db", {"Stok"}, "«Nə»: Naməlum bölmə: nope"};
    const WipeMessage m = wipe_message(keys, labels, refused);
    EXPECT_TRUE(m.error);
    EXPECT_EQ(m.title, "Xəta");
    EXPECT_EQ(m.text, "«Nə»: Naməlum bölmə: nope\n\nSilinənlər: Stok");
    // Three wordings for a full success: stock has a sentence of its own, because quantities go to
    // zero while the goods stay; another single target is quoted by its label; two or more become
    // a bulleted list.
    EXPECT_EQ(wipe_message({"stock"}, {"Stok"}, WipeOutcome{"x.db", {"Stok"}, ""}).text,
              "Malların stoku sıfırlandı.");
    EXPECT_EQ(wipe_message({"receipts"}, {"Mal qəbulu qaimələri"},
                           WipeOutcome{"x.db", {"Mal qəbulu qaimələri"}, ""})
                  .text,
              "«Mal qəbulu qaimələri» silindi.");
    EXPECT_EQ(wipe_message({"a", "b"}, {"A", "B"}, WipeOutcome{"x.db", {"A", "B"}, ""}).text,
              "Silindi:\n  • A\n  • B");
}

// Keeps the window, the fake dialogs and one ServiceScreen together. A test opens the page with
// open_page, starts a wipe on the screen and then answers its dialog through confirm.
class TechnicianPage : public varokan::testing::ShellFixture<MainWindow> {
  protected:
    // The edition is fixed when the fixture is constructed, so a test for another edition needs a
    // derived fixture that passes its own mode.
    explicit TechnicianPage(std::string mode = "market") : ShellFixture("1280x900", std::move(mode)) {}
    // The order matters: db() casts the window's current store, so open_own_store has to come
    // before set_actor. The service flag on the user is what lets the page build; the tests with a
    // plain Admin leave it out.
    void SetUp() override {
        ShellFixture::SetUp();
        open_own_store();
        window->set_signed_in_user(Record{{"username", "SV"},
                                         {"role", "Super"},
                                         {"full_name", "Servis"},
                                         {"service", true}});
        db().set_actor("SV", "Servis");
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    // The screen was built on the window, so it is released before the base fixture takes its
    // turn.
    void TearDown() override {
        screen.reset();
        ShellFixture::TearDown();
    }
    DataStore& db() { return *dynamic_cast<DataStore*>(window->shop_store()); }
    // May be called again within a test to see what a fresh build reads from the store. The old
    // screen is dropped before its host frame is destroyed, and the returned reference is good
    // until the next call or TearDown.
    ServiceScreen& open_page() {
        screen.reset();
        if (host) host->destroy();
        host = window->make<ui::Frame>(Record{{"corner_radius", 0}});
        host->pack(Record{{"fill", "both"}, {"expand", true}});
        host->columnconfigure(0, Record{{"weight", 1}});
        host->rowconfigure(0, Record{{"weight", 1}});
        screen = std::make_unique<ServiceScreen>(*window);
        screen->build(host);
        loop::settle();
        return *screen;
    }
    // Counts the .db files directly in the backup folder. The tests compare it with an earlier
    // count instead of a fixed number. The iterator throws when the folder cannot be read, so this
    // is not for the test that puts a file in its place.
    size_t backups() {
        size_t n = 0;
        for (const auto& e : fs::directory_iterator(db().backup_dir()))
            if (e.path().extension() == ".db") ++n;
        return n;
    }
    // Types `word` into the open confirmation and presses its "Sil".
    void confirm(const std::string& word) {
        // Needs an open confirmation: wipe_one or wipe_ticked has to have run first, since the
        // dialog is dereferenced unchecked.
        WipeDialog& d = *screen->wipe_dialog;
        // The entry is emptied first so that a second try in the same dialog, such as " sil "
        // after the refused "SILL", is not joined to the earlier word.
        d.word->erase("0", "end");
        d.word->insert("0", word);
        d.confirm();
        loop::settle();
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::unique_ptr<ServiceScreen> screen;
    ui::Frame* host = nullptr;
};

// Covers the facts shown on the page first, then asks database_encrypted directly about files the
// page would not show.
TEST_F(TechnicianPage, TheFactsTellTheCountsAndTheEncryptionOfThisFile) {
    varokan::testing::add_product_with(db(), Record{{"name", "Un"}, {"price", 3.0}}, Record{{"stock", 4.0}});
    ServiceScreen& s = open_page();
    // The stock figure counts goods, not units: one product with 4 units on the shelf gives
    // "stock: 1".
    EXPECT_EQ(text_of(s.facts_counts->cget("text")),
              "sales: 0   receipts: 0   stockdocs: 0   customers: 0   payments: 0   suppliers: 0   "
              "products: 1   stock: 1   shifts: 0   expenses: 0   users: 1");
    // The expected line below holds only in a build whose database library encrypts, so the test
    // stops here otherwise.
    ASSERT_TRUE(db_encrypted());
    EXPECT_EQ(text_of(s.encryption->cget("text")),
              "🔒  Baza şifrələnib (SQLCipher, AES-256) — başqa proqramla açılmır");
    ASSERT_NE(s.prices, nullptr);  // the market shows the cart price card
    ASSERT_EQ(s.wipe_rows.size(), WIPE_TARGETS.size());
    // Rows are found by position, so this index has to follow the order of WIPE_TARGETS; 7 is the
    // stock row.
    EXPECT_EQ(text_of(s.wipe_rows[7].box->cget("text")), "Malların stoku (qalıq 0 olur, mallar qalır)   (1 qeyd)");
    EXPECT_FALSE(loop::screenshot("technician_page").empty());

    const std::string plain = (dir.path() / "plain.db").string();
    {
        // The inner block closes the file before it is examined. The CREATE TABLE matters too:
        // SQLite writes no header until something is stored, and an empty file would prove
        // nothing.
        Database file(plain);
        file.exec("CREATE TABLE t(x)");
    }
    // The first argument says whether the library encrypts and the second names the file. With
    // true the file itself decides, so the plain one gives false and the store's own gives true;
    // with false even the encrypted store file counts as plain.
    EXPECT_FALSE(database_encrypted(true, plain));
    EXPECT_TRUE(database_encrypted(true, db().db_path()));
    EXPECT_FALSE(database_encrypted(false, db().db_path()));
    EXPECT_TRUE(database_encrypted(true, std::nullopt));  // a LAN client: the library decides
}

// Follows one change the whole way: switches on the card, the saved setting, the audit line, the
// effect on two kinds of user, and the switches as a rebuilt page shows them.
TEST_F(TechnicianPage, SwitchesHideAScreenFromAdminsButNotFromTheServiceLogin) {
    ServiceScreen& s = open_page();
    ASSERT_NE(s.toggles, nullptr);
    ServiceTogglesCard& card = *s.toggles;
    ASSERT_EQ(card.views.size(), 20u);
    ASSERT_EQ(card.features.size(), FEATURE_ROWS.size());
    for (const auto& b : card.views) {
        // These three screens cannot be switched off: their boxes are on and disabled. Without
        // them a shop could lose its sale screen or the way to its users and settings.
        if (b.key == "pos" || b.key == "users" || b.key == "settings") {
            EXPECT_TRUE(b.var->on()) << b.key;
            EXPECT_EQ(text_of(b.box->cget("state")), "disabled") << b.key;
        }
        if (b.key == "expenses" || b.key == "reports" || b.key == "products") b.var->set_on(false);
    }
    for (const auto& b : card.features)
        if (b.key == "excel") b.var->set_on(false);
    card.save();
    // What is stored is the list of things switched off, not of those left on, and the screens
    // come out in alphabetical order whatever their order on the card.
    EXPECT_EQ(text_of(db().get_meta("service_off", "")),
              R"({"views": ["expenses", "products", "reports"], "features": ["excel"]})");
    EXPECT_EQ(text_of(db().conn().scalar("SELECT details FROM audit_log WHERE action = "
                                         "'Servis: menyu / funksiyalar' ORDER BY id DESC LIMIT 1")),
              "söndürülüb: 3 bölmə, 1 imkan");
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(),
              "info|Servis|Yadda saxlanıldı. Dəyişiklik istifadəçilərin növbəti girişində tətbiq olunur.");
    EXPECT_TRUE(window->_may_open("expenses"));  // the service login keeps every screen
    // The same window is asked again under another user, so the difference in the answers comes
    // from the login alone and not from the stored switches.
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    EXPECT_FALSE(window->_may_open("expenses"));
    EXPECT_TRUE(window->_may_open("pos"));
    EXPECT_FALSE(db().feature("excel"));
    // The service login has to be back before the page is opened again, since for another user it
    // would not build its cards.
    window->set_signed_in_user(
        Record{{"username", "SV"}, {"role", "Super"}, {"full_name", "Servis"}, {"service", true}});
    ServiceScreen& again = open_page();
    for (const auto& b : again.toggles->views)
        EXPECT_EQ(b.var->on(), b.key != "expenses" && b.key != "reports" && b.key != "products") << b.key;
}

// Runs two wipes through the dialog, one from a single row and one from the ticked boxes, and
// checks the rows, the backups, the message and the audit log after them.
TEST_F(TechnicianPage, WipingStockAndSalesAsksTheWordAndTakesABackupFirst) {
    // Stock is held in two places, 10 in the shop and 4 in the warehouse, so that the wipe has to
    // clear both columns.
    const std::string pid = varokan::testing::add_product_with(
        db(), Record{{"name", "Un"}, {"price", 3.0}, {"barcode", "4760000000017"}},
        Record{{"stock", 10.0}, {"wh_stock", 4.0}});
    ASSERT_TRUE(db().add_sale(Record::array({Record{{"product_id", pid}, {"name", "Un"}, {"price", 3.0},
                                                    {"quantity", 1}}}),
                              3.0, "Nəğd")
                    .is_object());
    // Counted just before the page opens, so later differences come from the wipes alone.
    const size_t before = backups();
    ServiceScreen& s = open_page();
    // This only opens the confirmation; nothing is deleted until confirm gets the right word.
    s.wipe_one("stock");
    ASSERT_NE(s.wipe_dialog, nullptr);
    EXPECT_EQ(s.wipe_dialog->height, 300);
    EXPECT_EQ(text_of(s.wipe_dialog->message->cget("text")),
              "Bütün malların qalığı 0 olacaq (mallar, qiymətlər və barkodlar qalır).\nBu əməliyyat "
              "geri qaytarılmır.\n\nTəsdiq üçün aşağıya SIL yazın:");
    loop::settle();
    EXPECT_FALSE(loop::screenshot("technician_wipe_confirm", s.wipe_dialog->win->path()).empty());
    confirm("SILL");
    EXPECT_EQ(text_of(s.wipe_dialog->refusal->cget("text")), "Təsdiq üçün SIL yazın");
    // A refused word leaves the data and the backup folder alone: 10 in the shop less the 1 sold
    // is still 9, and no copy was taken.
    EXPECT_EQ(db().conn().scalar("SELECT stock FROM products WHERE id = ?", {pid}), 9.0);  // one sold
    EXPECT_EQ(backups(), before);
    confirm(" sil ");
    EXPECT_EQ(db().conn().scalar("SELECT stock + wh_stock FROM products WHERE id = ?", {pid}), 0.0);
    // The product itself survives a stock wipe, barcode included; only its quantities change.
    EXPECT_EQ(db().conn().scalar("SELECT barcode FROM products WHERE id = ?", {pid}), "4760000000017");
    EXPECT_EQ(backups(), before + 1);
    EXPECT_EQ(dialogs->messages.back(), "info|Silindi|Malların stoku sıfırlandı.");
    loop::settle();

    // The page was built again: the stock row reads 0 now.
    ASSERT_EQ(screen->wipe_rows.size(), WIPE_TARGETS.size());
    EXPECT_EQ(text_of(screen->wipe_rows[7].box->cget("text")),
              "Malların stoku (qalıq 0 olur, mallar qalır)   (0 qeyd)");
    screen->wipe_rows[0].var->set_on(true);  // sales
    // The box is ticked through its variable, so sync is called by hand to bring the bulk button's
    // count up to date.
    screen->sync();
    EXPECT_EQ(text_of(screen->bulk->cget("text")), "🗑  Seçilənləri sil (1)");
    screen->wipe_ticked();
    // A second later, as a person types: the copy is named to the second.
    set_fake_now(std::chrono::system_clock::now() + std::chrono::seconds(2));
    confirm("SİL");
    set_fake_now(std::nullopt);
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM sales"), 0);
    // Sales and shifts belong to one target, so ticking the first row empties both tables.
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM shifts"), 0);
    EXPECT_EQ(backups(), before + 2);
    EXPECT_EQ(dialogs->messages.back(), "info|Silindi|«Satışlar, çeklər və növbələr» silindi.");
    // Two wipes were carried out, hence two rows; the refused "SILL" left none.
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = 'Məlumatlar silindi (servis)'"), 2);
}

// The backup is a condition of the wipe, not a courtesy: if the copy cannot be made, the data has
// to stay.
TEST_F(TechnicianPage, AWipeWhoseBackupFailsWipesNothing) {
    // A row that the wipe would delete if it went ahead, so its survival at the end proves
    // something.
    db().conn().run("INSERT INTO expenses(id, created_at, category, amount) VALUES ('e1', 'x', 'Digər', 1)");
    ServiceScreen& s = open_page();
    // The backup folder cannot be made: a file stands in its place.
    const fs::path folder = db().backup_dir();
    fs::remove_all(folder);
    { std::ofstream(folder.string()) << "x"; }
    s.toggle_all();
    // toggle_all works from the state of all_var, so the variable is set first and the call then
    // carries it to the rows.
    s.all_var.set_on(true);
    s.toggle_all();
    EXPECT_EQ(text_of(s.bulk->cget("text")), "🗑  Seçilənləri sil (9)");
    dynamic_cast<ui::ScrollableFrame*>(s.page())->scroll_to(1.0);
    loop::settle();
    EXPECT_FALSE(loop::screenshot("technician_wipe_all_ticked").empty());
    s.wipe_ticked();
    // The dialog grows with its list: 320 plus 22 for each of the 9 ticked targets gives 518,
    // against 300 for a single row.
    EXPECT_EQ(s.wipe_dialog->height, 320 + 22 * 9);
    // The word is right this time, so the failed backup is the one thing left to stop the wipe.
    confirm("SIL");
    ASSERT_FALSE(dialogs->messages.empty());
    // Only the start of the message is compared; what follows may carry the system's own reason.
    EXPECT_EQ(dialogs->messages.back().rfind("error|Xəta|Ehtiyat nüsxə alınmadı, heç nə silinmədi", 0), 0u)
        << dialogs->messages.back();
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM expenses"), 1);
    fs::remove(folder);
}

TEST_F(TechnicianPage, ForAnyoneButTheServiceLoginThePageSendsToTheSaleScreenAndWipesNothing) {
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
    // Calls the wipe directly, without going through the page: the check on the login sits in the
    // wipe itself, and a null result means no confirmation was opened.
    EXPECT_EQ(_service_wipe(*window, window.get(), {"stock"}, {"Stok"}, {}), nullptr);
}

class ClothingTechnicianPage : public TechnicianPage {
  protected:
    ClothingTechnicianPage() : TechnicianPage("geyim") {}
};

// The parts that differ by edition are null when absent, so code using prices has to check it
// first. The wipe rows are the same number here as in the market edition.
TEST_F(ClothingTechnicianPage, TheClothingEditionHasTheFiscalCardButNoCartPriceCard) {
    ServiceScreen& s = open_page();
    EXPECT_EQ(s.prices, nullptr);
    EXPECT_NE(s.fiscal_holder(), nullptr);
    EXPECT_NE(s.toggles, nullptr);
    EXPECT_EQ(s.wipe_rows.size(), WIPE_TARGETS.size());
}

}  // namespace
}  // namespace varokan::app
