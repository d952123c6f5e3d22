// The scan and search entry and the code lookup of the sale screen: what Enter makes of a
// barcode, a scale barcode, a PLU, a box barcode, a coupon, a gift card, a receipt number,
// a name or nothing; a scanner's burst against a person's typing; the clear button, the
// kept text and the reset; a code only the LAN server knows; and telling a code from a name.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "app/monotonic_clock.h"
#include "app/screens/returns/partial_return_dialog.h"
#include "net/client_store.h"
#include "store/note_text.h"
#include "store/scale_barcodes.h"
#include "ui/theme.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

using std::chrono::milliseconds;

TEST(LooksLikeBarcode, CodesAndNames) {
    const std::pair<Record, bool> cases[] = {
        {"12345", false},           {"123456", true},
        {"12345678901234", true},   {"123456789012345", true},
        {"  4760001000011 ", true}, {"AB12CD34", true},       // four of eight are digits
        {"ABCDEFG1", false},        {"1234 5678", false},
        {"Süd 1 L", false},         {"Çay Azərçay 100 q", false},
        {"ABC1234", false},         {"ABCDE1234", true},      // nine characters, four digits
        {"", false},                {Record(), false},
    };
    for (const auto& [text, answer] : cases) EXPECT_EQ(ScanEntry::_looks_like_barcode(text), answer) << text;
}

class ScanEntry : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        set_scale_format("22", 5);
        apples = varokan::testing::add_product_with(
            db(), Record{{"name", "Alma Qızıl"}, {"price", 2.5}, {"barcode", "31"}, {"weighed", 1},
                         {"category", "Meyvə"}, {"plu", "00031"}, {"alt_barcodes", "4760001000301"}},
            Record{{"stock", 40}});
        nuts = varokan::testing::add_product_with(
            db(), Record{{"name", "Fındıq"}, {"price", 12.0}, {"weighed", 1}, {"plu", "00056"},
                         {"category", "Meyvə"}},
            Record{{"stock", 9}});
        water = varokan::testing::add_product_with(
            db(), Record{{"name", "Su Sirab 0.5"}, {"price", 0.6}, {"barcode", "036000291452"},
                         {"box_barcode", "14760001000400"}, {"box_qty", 12}, {"category", "Su"}},
            Record{{"stock", 200}});
        db().reload_products();
        open_shift();
        open_pos();
        till().pos_cat_filter = "Hamısı";
    }
    void TearDown() override {
        set_scale_format("22", 5);
        PosTest::TearDown();
    }
    // The cart as (product id, quantity) pairs.
    std::vector<std::pair<std::string, double>> lines() {
        std::vector<std::pair<std::string, double>> out;
        for (const Record& l : to_record(till().cart().lines))
            out.emplace_back(varokan::text_of(l["product"]["id"]), number_of(l["quantity"]));
        return out;
    }
    // The entry's keys as its watch notes them: the characters of `text`, `step_ms`
    // apart, the last one `enter_ms` before now.
    void keys(const std::string& text, int step_ms, int enter_ms = 5) {
        const double now = SteadyClock().seconds();
        const std::string entry = page()->search_entry->entry_path();
        for (size_t i = 0; i < text.size(); ++i) {
            const auto before = static_cast<double>(step_ms * static_cast<int>(text.size() - 1 - i) + enter_ms);
            till().scan()._search_keys.key(now - before / 1000.0, std::string(1, text[i]), entry);
        }
    }
    // Types `text` as a scanner does: every key within a few milliseconds, then Enter.
    void scanner(const std::string& text) {
        keys(text, 5);
        scan(text);
    }
    std::string search() { return page()->search_var->get(); }
    std::string apples, nuts, water;
};

TEST_F(ScanEntry, OnlyAWholeFastBurstIsAScan) {
    struct Case {
        std::string keys;  // what the keys typed
        int step_ms, enter_ms;
        std::string text;  // what the entry holds at Enter
        bool scanned;
    } cases[] = {
        {"4760001000011", 15, 20, "4760001000011", true},
        {"4760001000011", 15, 20, " 4760001000011  ", true},    // blanks around it
        {"4760001000011", 59, 20, "4760001000011", true},       // just within the longest pause
        {"4760001000011", 75, 20, "4760001000011", false},      // a person's pace
        {"47600", 10, 10, "47600", false},                      // too short for a code
        {"476000100001100000000", 55, 10, "476000100001100000000", false},  // over a second
        {"4760001000011", 10, 1200, "4760001000011", false},    // Enter long after the burst
        {"AB-1234", 10, 10, "AB-1234", true},                   // letters and a dash
        {"11111111", 10, 10, "s11111111", false},               // typed by hand before the burst
        {"4760001000011", 10, 10, "476000100001", false},       // the entry holds less
    };
    for (const Case& c : cases) {
        keys(c.keys, c.step_ms, c.enter_ms);
        EXPECT_EQ(till().scan()._search_typed_by_scanner(c.text), c.scanned) << c.keys << " / " << c.text;
    }
    // The keys are forgotten at Enter: the next one finds no burst.
    keys("4760001000011", 10);
    ASSERT_TRUE(till().scan()._search_typed_by_scanner("4760001000011"));
    EXPECT_FALSE(till().scan()._search_typed_by_scanner("4760001000011"));
}

// The sale screen's own entry is watched: keys typed into it as fast as the events go,
// then Enter, are a scanner's code, which a truncated code then shows (it is not taken
// for the part of a barcode).
TEST_F(ScanEntry, TheBuiltEntryWatchesItsOwnKeys) {
    const std::string path = page()->search_entry->entry_path();
    loop::give_focus(path);
    loop::settle();
    for (char c : std::string("476000100001"))
        tk({"event", "generate", path, "<KeyPress>", "-keysym", std::string(1, c)});
    ASSERT_EQ(search(), "476000100001");
    tk({"event", "generate", path, "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().scan()._scan_error_code, "476000100001");
}

TEST_F(ScanEntry, LookupChainCases) {
    struct Case {
        std::string code;
        std::string* id;
        double qty;
    } cases[] = {
        {"4760001000028", &milk, 1.0},     // a main barcode
        {"  4760001000028 ", &milk, 1.0},  // blanks around it
        {"4760001000301", &apples, 1.0},   // an additional barcode
        {"0036000291452", &water, 1.0},    // the EAN-13 form of a stored UPC-A code
        {"0104760001000035172512311010A", &tea, 1.0},  // a GS1 text by its product number
        {"2200031012500", &apples, 1.0},   // a scale barcode: the weight is not read here
        {"2200056007505", &nuts, 1.0},     // a scale barcode through the PLU
    };
    for (const Case& c : cases) {
        const auto [p, qty] = till()._lookup_code(c.code);
        ASSERT_TRUE(p) << c.code;
        EXPECT_EQ(varokan::text_of((*p)["id"]), *c.id) << c.code;
        EXPECT_DOUBLE_EQ(qty, c.qty) << c.code;
    }
    const auto [none, zero] = till()._lookup_code("4760009999999");
    EXPECT_FALSE(none);
    EXPECT_DOUBLE_EQ(zero, 0.0);
}

TEST_F(ScanEntry, EnterChainCases) {
    struct Case {
        std::string code;
        std::string* id;  // null: nothing goes into the cart
        double qty;
        bool error;
    } cases[] = {
        {"4760001000011", &plov, 1.0, false},
        {"2200031012500", &apples, 1.25, false},   // the weight of a scale barcode
        {"2200056007505", &nuts, 0.75, false},     // a scale barcode through the PLU
        {"2200031012505", nullptr, 0, true},       // a misread check digit sells no weight
        {"012345678905", nullptr, 0, true},        // a code nobody has
        {"14760001000400", &water, 12.0, false},   // a box barcode: one box of twelve
        {"Fındıq", &nuts, 1.0, false},             // a name that matches one product
        {"azərçay", &tea, 1.0, false},
        {"0000000000035", nullptr, 0, true},       // 13 digits that no code carries whole
    };
    for (const Case& c : cases) {
        till().cart().lines.clear();
        till()._clear_scan_error();
        scan(c.code);
        const auto got = lines();
        if (c.id) {
            ASSERT_EQ(got.size(), 1u) << c.code;
            EXPECT_EQ(got[0].first, *c.id) << c.code;
            EXPECT_DOUBLE_EQ(got[0].second, c.qty) << c.code;
        } else {
            EXPECT_TRUE(got.empty()) << c.code;
        }
        EXPECT_EQ(till().scan()._scan_error_on, c.error) << c.code;
        if (c.error) {
            EXPECT_EQ(till().scan()._scan_error_code, c.code);
        }
        EXPECT_EQ(search(), "") << c.code;
    }
}

TEST_F(ScanEntry, SeveralNameMatchesAreCountedAndKeptInTheEntry) {
    for (const char* name : {"Süd 2 L", "Süd 0.5 L"})
        varokan::testing::add_product_with(db(), Record{{"name", name}, {"price", 1.0}, {"category", "Süd"}},
                                           Record{{"stock", 5}});
    db().reload_products();
    till().grid().pos_page = 3;
    scan("süd");
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(text_of(page()->scan_msg), "3 məhsul tapıldı — birini seçin");
    EXPECT_EQ(page()->scan_msg->cget("text_color"), COLOR_AMBER);
    EXPECT_EQ(search(), "süd");
    EXPECT_EQ(till().grid().pos_page, 0);
    EXPECT_EQ(till().scan()._scan_grid_q, "süd");  // the grid shows the matches
    // A name of goods outside the chosen chip is not found.
    till().pos_cat_filter = "Çay";
    scan("Fındıq");
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(till().scan()._scan_grid_q, "");  // not found: the full grid again
}

TEST_F(ScanEntry, ATruncatedScanRingsUpNothingWhileTypedDigitsStillFindTheirProduct) {
    scan("476000100001");  // typed: the start of the bread's barcode only
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first, plov);
    till().cart().lines.clear();
    scanner("476000100001");  // the same digits from the scanner: a code cut short
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().scan()._scan_error_code, "476000100001");
    till()._clear_scan_error();  // the cashier confirmed the card
    scanner("4760001000011");  // a whole code from the scanner
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first, plov);
}

TEST_F(ScanEntry, CouponsGoToTheCouponStep) {
    const std::string cid = "c-1";
    varokan::testing::insert_customer(db(), cid, "Leyla Məmmədova");
    const Record made = store().create_winback_coupon(cid, "Leyla Məmmədova", 10, 30);
    const std::string code = varokan::text_of(made[0]);
    ASSERT_EQ(code.size(), 8u);
    scan("4760001000011");
    std::string small = code;
    small[0] = 'g', small[1] = 'd';
    scan(small);  // small letters: applied with capital ones
    EXPECT_EQ(till().cart().discount->record["coupon"], code);
    EXPECT_EQ(till().cart().discount->record["value"], 10);
    EXPECT_EQ(text_of(page()->scan_msg), "🎁 Geri dönüş endirimi 10% — Leyla Məmmədova");
    EXPECT_EQ(search(), "");
    // An unknown coupon is a scan error and the discount stays.
    scan("AD000000");
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().cart().discount->record["coupon"], code);
    // Five or seven digits, or other letters, are looked up as codes.
    for (const char* not_coupon : {"AD12345", "AD1234567", "AB123456"}) {
        till()._clear_scan_error();
        scan(not_coupon);
        EXPECT_EQ(till().scan()._scan_error_code, not_coupon);
    }
}

TEST_F(ScanEntry, GiftCardsOnlyWhileSwitchedOn) {
    varokan::testing::insert_gift_card(db(), "M000000001", 100, 60);
    scan("M000000001");  // switched off: an ordinary code, found nowhere
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
    store().set_meta("gift_cards", "1");
    till()._clear_scan_error();
    scan("M000000001");  // into an empty cart the card only tells its balance
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
    EXPECT_EQ(search(), "");
    ASSERT_TRUE(till()._add_to_cart(milk));
    scan("M000000001");
    EXPECT_EQ(till().till_state().cart_gift["code"], "M000000001");
    EXPECT_EQ(search(), "");
    scan("M000000002");  // a card code no card has goes on as a product code
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().scan()._scan_error_code, "M000000002");
}

TEST_F(ScanEntry, AReceiptNumberOpensItsReturnAfterEnter) {
    varokan::testing::insert_row(db(), "sales",
                                 Record{{"id", "a1b2c3d4e5f6"}, {"created_at", "2025-03-01T10:00:00"},
                                        {"total", 0.8}, {"status", "completed"}});
    window->scheduled.clear();
    scan("A1B2C3D4E5F6");
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(search(), "");
    EXPECT_EQ(window->times_scheduled("_receipt_return"), 1);
    loop::wait(60);
    ASSERT_NE(till()._return_dlg_open(), nullptr);  // the return dialog of that receipt
    till()._return_dlg_open()->close();
    scan("A1B2C3D4E5F7");  // no sale has it
    EXPECT_TRUE(till().scan()._scan_error_on);
    till()._clear_scan_error();
    scan("a1b2c3d4e5fg");  // a letter beyond f
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().scan()._scan_error_code, "a1b2c3d4e5fg");
}

TEST_F(ScanEntry, TheNotFoundCardAndTheRepeatedCodeEndAtEnter) {
    // The card is open: the next scan's Enter closes it, and its code is taken.
    till()._scan_error("✗ Tapılmadı: 111", true);
    ASSERT_NE(page()->_scan_popup, nullptr);
    scan("4760001000011");
    EXPECT_EQ(page()->_scan_popup, nullptr);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first, plov);
    EXPECT_EQ(search(), "");
    till().cart().lines.clear();
    // The code just reported, entered again over its error, is only dismissed.
    scan("9999999");
    ASSERT_TRUE(till().scan()._scan_error_on);
    scan("9999999");
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(search(), "");
    // Blank Enter clears the error; with the card standing it empties the entry too, and
    // without a card it keeps the blanks.
    scan("9999998");
    scan("   ");
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(search(), "");
    till()._scan_error("✗ Tapılmadı: 9999998", false);
    scan("   ");
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(search(), "   ");
}

// A code not found, then the next one at once, as a cashier scans a basket: the card of the
// first never costs the second its line, whether the Enter reaches the entry or, with the
// keyboard elsewhere on the screen, the screen's own keys. The same code scanned again only
// closes the card.
TEST_F(ScanEntry, TheScanAfterANotFoundCardIsNeverLost) {
    struct Case {
        const char* second;
        bool enter_in_entry;
        std::string* added;  // null: nothing added
    } cases[] = {
        {"4760001000028", true, &milk},
        {"4760001000028", false, &milk},
        {"4760009999999", true, nullptr},  // the same code again
        {"4760009999999", false, nullptr},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.second) + (c.enter_in_entry ? " in the entry" : " elsewhere");
        till().cart().lines.clear();
        till()._clear_scan_error();
        scanner("4760009999999");
        ASSERT_NE(page()->_scan_popup, nullptr) << what;
        keys(c.second, 5);
        page()->search_var->set(c.second);
        if (c.enter_in_entry)
            press_key(page()->search_entry->entry_path(), "Return");
        else
            press_key(page()->pos_container->path(), "Return");
        EXPECT_EQ(page()->_scan_popup, nullptr) << what;
        EXPECT_EQ(search(), "") << what;
        if (c.added) {
            ASSERT_EQ(lines().size(), 1u) << what;
            EXPECT_EQ(lines()[0].first, *c.added) << what;
            EXPECT_FALSE(till().scan()._scan_error_on) << what;
        } else {
            EXPECT_TRUE(lines().empty()) << what;
        }
    }
}

// "*" asks for the quantity of the last line; digits typed before it ("20*") never stay in
// the entry to be read glued to the next scan, with an empty cart or not.
TEST_F(ScanEntry, AStarLeavesNothingInTheEntryForTheNextScan) {
    const std::string entry = page()->search_entry->entry_path();
    press_key(entry, "2");
    press_key(entry, "0");
    ASSERT_EQ(search(), "20");
    press_key(entry, "asterisk");
    EXPECT_EQ(search(), "");
    EXPECT_EQ(text_of(page()->scan_msg), "Səbət boşdur — əvvəl malı vurun, sonra * basıb sayı yazın");
    for (const char c : std::string("4760001000028")) press_key(entry, std::string(1, c));
    EXPECT_EQ(search(), "4760001000028");
    press_key(entry, "Return");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first, milk);
    // With goods in the cart the quantity dialog opens and the digits go all the same.
    press_key(entry, "3");
    press_key(entry, "asterisk");
    EXPECT_EQ(search(), "");
    EXPECT_TRUE(run_until([&] { return till()._line_dialog_win() != nullptr; }));
    till()._line_dialog_close();
    loop::settle();
    EXPECT_EQ(lines()[0].second, 1.0);
}

// A receipt's return from the number the screens and receipts show: its 8 characters, in
// any letter case, with or without "№", open the return of the one sale they name; a
// number two sales share says so and keeps the entry; the whole id works as before.
TEST_F(ScanEntry, TheShownReceiptNumberOpensItsReturn) {
    for (const char* id : {"cb18b9f4a1b2", "ab12cd34e5f6", "ab12cd34ffff", "00cb18b9f4aa"})
        varokan::testing::insert_row(db(), "sales",
                                     Record{{"id", id}, {"created_at", "2025-03-01T10:00:00"},
                                            {"total", 0.8}, {"status", "completed"}});
    struct Case {
        const char* typed;
        const char* opens;  // the sale whose return opens; null none
        bool several;
    } cases[] = {
        {"CB18B9F4", "cb18b9f4a1b2", false},     {"cb18b9f4", "cb18b9f4a1b2", false},
        {"№ CB18B9F4", "cb18b9f4a1b2", false},   {"№CB18B9F4", "cb18b9f4a1b2", false},
        {"CB18B9F4A1B2", "cb18b9f4a1b2", false}, {"AB12CD34", nullptr, true},
        {"AB12CD34E5F6", "ab12cd34e5f6", false}, {"DEADBEEF", nullptr, false},
        {"CB18B9F", nullptr, false},
    };
    for (const Case& c : cases) {
        till()._clear_scan_error();
        window->scheduled.clear();
        scan(c.typed);
        if (c.opens) {
            EXPECT_FALSE(till().scan()._scan_error_on) << c.typed;
            EXPECT_EQ(search(), "") << c.typed;
            ASSERT_TRUE(run_until([&] { return till()._return_dlg_open() != nullptr; })) << c.typed;
            ASSERT_NE(till()._return_dlg_open()->heading, nullptr) << c.typed;
            EXPECT_EQ(text_of(till()._return_dlg_open()->heading), "↩  Çek № " + upper_ascii(c.opens)) << c.typed;
            till()._return_dlg_open()->close();
            loop::settle();
        } else if (c.several) {
            EXPECT_FALSE(till().scan()._scan_error_on) << c.typed;
            EXPECT_EQ(text_of(page()->scan_msg), "2 çekin nömrəsi AB12CD34 ilə başlayır — çekdəki tam nömrəni yazın");
            EXPECT_EQ(search(), c.typed);
            EXPECT_EQ(window->times_scheduled("_receipt_return"), 0) << c.typed;
            page()->search_var->set("");
        } else {
            EXPECT_TRUE(till().scan()._scan_error_on) << c.typed;
            EXPECT_EQ(window->times_scheduled("_receipt_return"), 0) << c.typed;
        }
    }
}

TEST_F(ScanEntry, ClearKeptTextAndReset) {
    till().scan()._scan_grid_q.clear();
    till().grid().pos_page = 2;
    till()._pos_clear_search();  // empty entry, full grid: no redraw
    EXPECT_EQ(till().grid().pos_page, 2);
    page()->search_var->set("süd");
    till()._pos_clear_search();
    EXPECT_EQ(till().grid().pos_page, 0);
    EXPECT_EQ(search(), "");
    // The reset forgets the kept text even over an empty entry; the page only moves when
    // the entry held text.
    till().scan()._pos_kept_q = "süd";
    till().grid().pos_page = 4;
    till()._pos_reset_search();
    EXPECT_EQ(till().scan()._pos_kept_q, "");
    EXPECT_EQ(till().grid().pos_page, 4);
    page()->search_var->set("çay");
    till()._pos_reset_search();
    EXPECT_EQ(search(), "");
    EXPECT_EQ(till().grid().pos_page, 0);
}

TEST_F(ScanEntry, ACouponLeavesTheTypingRedrawInPlace) {
    const std::string path = page()->search_entry->entry_path();
    loop::give_focus(path);
    tk({"event", "generate", path, "<KeyRelease>", "-keysym", "a"});
    ASSERT_FALSE(till().grid()._grid_job.empty());
    scan("AD000001");
    EXPECT_FALSE(till().grid()._grid_job.empty());
    till()._clear_scan_error();  // the coupon's error confirmed
    scan("4760001000011");  // a product code cancels it
    EXPECT_TRUE(till().grid()._grid_job.empty());
}

class ScanEntryPictures : public ScanEntry {};

// Several name matches: the amber count on the message line over the filtered grid; then a
// scale barcode rung up, in the classic and the column layout, light and dark.
TEST_F(ScanEntryPictures, NameMatchesAndAWeighedLine) {
    for (const char* name : {"Süd 2 L", "Süd 0.5 L"})
        varokan::testing::add_product_with(db(), Record{{"name", name}, {"price", 1.0}, {"category", "Süd"}},
                                           Record{{"stock", 5}});
    db().reload_products();
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col"}) {
            ui::set_appearance_mode(mode);
            window->_invalidate_views();
            set_layout(layout);
            open_pos();
            till().pos_cat_filter = "Hamısı";
            till().cart().lines.clear();
            loop::wait(200);
            const std::string name = std::string("scan_") + (*layout ? layout : "classic") + "_" + mode;
            scan("süd");
            loop::wait(100);
            picture(name + "_three_found");
            till()._pos_clear_search();
            scan("2200031012500");
            loop::wait(100);
            picture(name + "_weighed");
        }
    ui::set_appearance_mode("light");
}

// A LAN client whose cached list lacks a product its server has: the server's answer to
// `resolve_barcode` (given off the window thread, after a pause) brings the product and a
// newer list with it.
class ServerKnowsMore : public DataStore, public net::ClientLink {
  public:
    ServerKnowsMore(const std::string& path, bool offline) : DataStore("market", path), offline_(offline) {}
    bool is_local() const override { return false; }
    void reload_if_changed() override {}
    ProductList products() const override {
        std::lock_guard<std::mutex> hold(m_);
        return list_ ? list_ : DataStore::products();
    }
    int64_t products_ver() const override {
        std::lock_guard<std::mutex> hold(m_);
        return list_ ? ver_ : DataStore::products_ver();
    }
    Record resolve_barcode(const Record& code) override {
        if (std::this_thread::get_id() == window_thread_) return DataStore::resolve_barcode(code);
        asked_off_window = true;
        std::this_thread::sleep_for(milliseconds(150));
        if (varokan::text_of(code) != "4760005000050") return Record::array({nullptr, 0.0});
        Records next = *DataStore::products();
        next.push_back(Record{{"id", "srv-1"}, {"name", "Qəhvə"}, {"price", 7.5}, {"stock", 3},
                              {"barcode", "4760005000050"}});
        std::lock_guard<std::mutex> hold(m_);
        list_ = std::make_shared<const Records>(next);
        ver_ = 900;
        return Record::array({next.back(), 1.0});
    }
    std::string host() const override { return "10.0.0.2"; }
    int port() const override { return 8765; }
    std::string token() const override { return ""; }
    bool offline() const override { return offline_; }
    std::optional<std::chrono::system_clock::time_point> offline_since() const override { return std::nullopt; }
    std::string terminal() const override { return "Kassa"; }
    void set_terminal(const std::string&) override {}
    void set_user_name(const std::string&) override {}
    std::pair<int64_t, int64_t> pending_counts() const override { return {0, 0}; }
    std::atomic<bool> asked_off_window{false};

  private:
    mutable std::mutex m_;
    const std::thread::id window_thread_ = std::this_thread::get_id();
    ProductList list_;
    int64_t ver_ = 0;
    bool offline_;
};

class ScanEntryLan : public ScanEntry {
  protected:
    void use_client(bool offline) {
        const std::string path = db().db_path();
        window->replace_store(nullptr);
        auto lan = std::make_unique<ServerKnowsMore>(path, offline);
        server = lan.get();
        window->replace_store(std::move(lan));
    }
    ServerKnowsMore* server = nullptr;
};

TEST_F(ScanEntryLan, ACodeOnlyTheServerKnowsIsAskedOffTheWindowAndAdded) {
    use_client(false);
    page()->search_var->set("4760005000050");
    const auto before = std::chrono::steady_clock::now();
    till().scan()._on_search_enter();
    EXPECT_LT(std::chrono::steady_clock::now() - before, milliseconds(140));  // no wait
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(search(), "");
    EXPECT_FALSE(till().scan()._scan_error_on);
    for (int i = 0; i < 40 && lines().empty(); ++i) loop::wait(25);
    EXPECT_TRUE(server->asked_off_window);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first, "srv-1");
    EXPECT_EQ(till()._pos_seen_pver, 900);
    // A code the server does not know either ends as not found.
    scan("4760005000067");
    for (int i = 0; i < 40 && !till().scan()._scan_error_on; ++i) loop::wait(25);
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(till().scan()._scan_error_code, "4760005000067");
}

TEST_F(ScanEntryLan, OfflineNoServerIsAsked) {
    use_client(true);
    scan("4760005000050");
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_FALSE(server->asked_off_window);
}

}  // namespace
}  // namespace varokan::app::pos_test
