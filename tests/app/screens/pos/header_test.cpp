// The header and scan row of the sale screen: the till line, the buttons each layout and
// setting brings, the order of the row, and the scan entry's services: the barcode
// look-up, the scan error and its dismissal, the typing timer, "*" and the notices.
#include <algorithm>

#include "app/look/colors.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "devices/fiscal/fiscal_journal.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// A full name with at least one word wins, and its last word is taken; a full name that is
// missing, empty or made of spaces falls back to the last word of the user name, so "kassir 2"
// gives "2". With neither there is an empty string, not an error, and a user record with no fields
// at all is accepted too.
TEST(PosHeaderTexts, WhoIsTheLastWordOfTheNameOrOfTheUserName) {
    const std::pair<Record, std::string> cases[] = {
        {Record{{"full_name", "Aysel Quliyeva"}, {"username", "admin1"}}, "Quliyeva"},
        {Record{{"full_name", "Aysel Rəşid qızı Quliyeva"}}, "Quliyeva"},
        {Record{{"full_name", "Aysel"}, {"username", "admin1"}}, "Aysel"},
        {Record{{"full_name", ""}, {"username", "kassir 2"}}, "2"},
        {Record{{"full_name", "   "}, {"username", "kassir1"}}, "kassir1"},
        {Record{{"username", "kassir1"}}, "kassir1"},
        {Record{{"full_name", ""}, {"username", ""}}, ""},
        {Record(), ""},
    };
    for (const auto& [user, who] : cases) EXPECT_EQ(SaleTill::_pos_who(user), who) << user.dump();
}

// An empty key means none is set and gets the word "Yoxdur", while a key the till does not offer
// gets an empty label, so the two cases stay apart. The match minds letter case: "F4" has a label
// and "f4" has none.
TEST(PosHeaderTexts, GiftKeyLabels) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Yoxdur"}, {"F4", "F4"}, {"F12", "F12"}, {"KP_Subtract", "Num −"}, {"F9", ""}, {"f4", ""},
    };
    for (const auto& [key, label] : cases) EXPECT_EQ(SaleTill::_gift_key_label(key), label) << key;
}

// Each call puts the rows in a newly allocated list, so two calls give two different lists even
// when the rows are equal.
ProductList list_of(Records rows) { return std::make_shared<const Records>(std::move(rows)); }

// The look-up compares whole codes: one digit fewer or a space at the end is a miss. Trimming what
// the scanner gave is therefore the caller's work, done before the index is asked.
TEST(BarcodeIndex, FindsMainAndAdditionalBarcodesExactly) {
    BarcodeIndex index;
    // The additional codes are one text with spaces between them. "222" is both an additional code
    // of p1 and the main code of p2, p4 repeats the main code of p1, and p3 has an empty code,
    // which an empty search must not find.
    const ProductList goods = list_of({
        Record{{"id", "p1"}, {"barcode", "4760001000011"}, {"alt_barcodes", "111 222"}},
        Record{{"id", "p2"}, {"barcode", "222"}},
        Record{{"id", "p3"}, {"barcode", ""}},
        Record{{"id", "p4"}, {"barcode", "4760001000011"}},
    });
    EXPECT_EQ(index.find(goods, "4760001000011"), "p1");  // the first product keeps the code
    EXPECT_EQ(index.find(goods, "111"), "p1");
    EXPECT_EQ(index.find(goods, "222"), "p2");  // a main barcode wins over an additional one
    EXPECT_EQ(index.find(goods, "476000100001"), "");
    EXPECT_EQ(index.find(goods, "4760001000011 "), "");
    EXPECT_EQ(index.find(goods, ""), "");
    // Without a list there is no match, although the same index has just found this code in a real
    // one: answers do not outlive the list they came from.
    EXPECT_EQ(index.find(nullptr, "222"), "");
}

// The same code belongs to p1 in the first list and to p2 in the second, so an answer kept from
// the old list would show. The first list is a temporary: if nothing holds it after the call, the
// next one may get its address, and telling lists apart by a bare address would not do.
TEST(BarcodeIndex, ANewProductListIsIndexedAnew) {
    BarcodeIndex index;
    EXPECT_EQ(index.find(list_of({Record{{"id", "p1"}, {"barcode", "100"}}}), "100"), "p1");
    const ProductList next = list_of({Record{{"id", "p2"}, {"barcode", "100"}}});
    EXPECT_EQ(index.find(next, "100"), "p2");
    // Asked again with the list unchanged, the index gives the same answer.
    EXPECT_EQ(index.find(next, "100"), "p2");
}

// SetUp opens a shift but does not build the sale screen. A test first stores the settings, layout
// or user it needs and then calls open_pos(), because the header takes them up as it is built; a
// later change of them needs _invalidate_views() and another open_pos() before the header shows
// it.
class PosHeader : public PosTest {
  protected:
    explicit PosHeader(std::string geometry = "1366x768") : PosTest(std::move(geometry)) {}
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
    }
    // The header is reached as the parent of the message label, so the label has to stay its
    // direct child. Without a page the helper throws, which googletest reports as a failure of the
    // one test, where a null pointer would end the whole run.
    ui::Widget* head() {
        if (!page()) throw std::runtime_error("the sale screen is not built");
        return page()->scan_msg->parent();
    }
    std::vector<std::string> button_texts() {
        std::vector<std::string> out;
        for (ui::Button* b : all<ui::Button>(head())) out.push_back(text_of(b));
        return out;
    }
    bool has_button(const std::string& text) { return button(head(), text) != nullptr; }
    std::vector<std::string> label_texts() {
        std::vector<std::string> out;
        for (ui::Label* l : all<ui::Label>(head())) out.push_back(text_of(l));
        return out;
    }
    void fiscal_on() {
        store().set_meta("fiscal_on", "1");
        store().set_meta("fiscal_ip", "192.168.1.50");
    }
    // Picks one value out of the text "grid info" gives. The space after the key keeps "-column "
    // from matching "-columnspan ". In "-column 0 -row 1 -columnspan 3" the key "row" is found at
    // 10, its value starts at 10 + 3 + 2 = 15 and the next space is at 16, which leaves the one
    // character "1". For the last value there is no next space and substr() stops at the end of
    // the text; an unknown key gives "".
    std::string grid_of(ui::Widget* w, const std::string& key) {
        const std::string info = tk({"grid", "info", w->path()});
        const auto at = info.find("-" + key + " ");
        return at == std::string::npos ? "" : info.substr(at + key.size() + 2, info.find(' ', at + key.size() + 2) - at - key.size() - 2);
    }
    // Tk hands generated key events to the window with the focus, so the focus is given first.
    // Both the press and the release are sent, as a real key does, and the loop settles so that
    // their handlers have run before a test looks at the result.
    void press(const std::string& path, const std::string& keysym) {
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        tk({"event", "generate", path, "<KeyRelease>", "-keysym", keysym});
        loop::settle();
    }
    std::string msg() { return text_of(page()->scan_msg); }
    std::string _pos_lay_name() { return till()._pos_lay.empty() ? "classic" : till()._pos_lay; }
    std::string border() { return page()->search_entry->cget("border_color").get<std::string>(); }
    // Counts the requests made with exactly this name and delay, not the timers still waiting: an
    // entry stays in the list after its job has run or been replaced. Tests that count from a
    // certain point clear the list there.
    int count_scheduled(const std::string& job, int ms) {
        return static_cast<int>(std::count(window->scheduled.begin(), window->scheduled.end(),
                                           std::pair<std::string, int>(job, ms)));
    }
};

TEST_F(PosHeader, TillLineNamesTheTillAndTheCashiersLastName) {
    open_pos();
    const auto labels = label_texts();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Kassa 1 · Quliyeva"), labels.end());
}

// The name is blanked before the screen is built, and _pos_who() then falls back to the user name.
TEST_F(PosHeader, AnEmptyFullNameShowsTheUserName) {
    varokan::testing::set_user_field(*window, "full_name", "");
    open_pos();
    const auto labels = label_texts();
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Kassa 1 · admin1"), labels.end());
}

TEST_F(PosHeader, ShortcutButtonsOnlyOutsideTheClassicLayout) {
    for (const char* layout : {"", "col", "dock", "big"}) {
        // The standing page is dropped first, so that open_pos() builds a header for the new
        // layout.
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        const bool classic = std::string(layout).empty();
        EXPECT_EQ(has_button("🏷  Qiymət yoxla  F3"), !classic) << layout;
        EXPECT_EQ(has_button("📋  Mallar  F1"), !classic) << layout;
    }
}

// The places are read back from Tk as text, hence the strings in the table. In "big" the header
// starts one row down and one column in; in the other two it starts at the grid's corner.
TEST_F(PosHeader, HeaderSpansFromItsFirstColumnInEachLayout) {
    const std::tuple<std::string, std::string, std::string, std::string> cases[] = {
        {"", "0", "0", "3"}, {"col", "0", "0", "4"}, {"big", "1", "1", "3"}};
    for (const auto& [layout, row, column, span] : cases) {
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        EXPECT_EQ(grid_of(head(), "row"), row) << layout;
        EXPECT_EQ(grid_of(head(), "column"), column) << layout;
        EXPECT_EQ(grid_of(head(), "columnspan"), span) << layout;
    }
}

// A screen wide enough for the whole header on one line.
class PosHeaderWide : public PosHeader {
  protected:
    // At 1366 pixels a full header can break into two lines, and the second starts again from the
    // left, so comparing x positions along the whole row needs the wider screen.
    PosHeaderWide() : PosHeader("1920x1080") {}
};

TEST_F(PosHeaderWide, RowOrderFromLeftToRight) {
    // A missing widget ends this lambda before it is dereferenced, but not the test around it,
    // which goes on to the next order. Neighbours are compared by their left edges on the screen,
    // and equal edges fail as well.
    auto expect_order = [&](const std::vector<ui::Widget*>& order) {
        for (ui::Widget* w : order) ASSERT_NE(w, nullptr);
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LT(order[i - 1]->root_x(), order[i]->root_x()) << _pos_lay_name() << " " << i;
    };
    fiscal_on();
    open_pos();
    // Positions on the screen are known after the layout has been worked out, so the loop runs
    // before they are compared.
    loop::wait(100);
    expect_order({page()->search_entry, button(head(), "✕"), button(head(), "🔔"), button(head(), "🏠"),
                  page()->scan_msg, page()->_fiscal_badge, page()->pos_clock});
    // The second order is that of a layout with the shortcut buttons and without the fiscal badge:
    // the buttons stand between the message and the clock, where the badge stood.
    store().set_meta("fiscal_on", "0");
    window->_invalidate_views();
    set_layout("col");
    open_pos();
    loop::wait(100);
    expect_order({button(head(), "🏠"), page()->scan_msg, button(head(), "📋  Mallar  F1"),
                  button(head(), "🏷  Qiymət yoxla  F3"), page()->pos_clock});
}

// The packer unmaps a widget it has no room left for, so being mapped shows that the entry, the
// home button and the clock still got a place. The entry must also keep at least 100 pixels, since
// a mapped entry may still be too narrow to read.
TEST_F(PosHeader, AnOverfullHeaderKeepsTheScanEntryInView) {
    fiscal_on();
    set_layout("col");
    open_pos();
    loop::wait(100);
    EXPECT_TRUE(page()->search_entry->mapped());
    EXPECT_GE(page()->search_entry->width(), 100);
    EXPECT_TRUE(button(head(), "🏠")->mapped());
    EXPECT_TRUE(page()->pos_clock->mapped());
}

// Nothing about fiscal sending is stored here, so a missing setting counts as off. The badge is
// then not made at all, and its pointer is null; code that refreshes it has to allow for that.
TEST_F(PosHeader, FiscalSendingOffGivesNeitherGiftButtonNorBadge) {
    open_pos();
    EXPECT_EQ(page()->_fiscal_badge, nullptr);
    for (const std::string& text : button_texts()) {
        EXPECT_EQ(text.find("🎁"), std::string::npos) << text;
        EXPECT_EQ(text.find("🗎"), std::string::npos) << text;
    }
}

// An address of two spaces counts as none. The answers change with no rebuild in between, so the
// settings are read at the time of the call and not kept from when the screen was built.
TEST_F(PosHeader, FiscalSendingNeedsTheSwitchAndAnAddress) {
    store().set_meta("fiscal_on", "1");
    store().set_meta("fiscal_ip", "  ");
    EXPECT_FALSE(till()._fiscal_on());
    fiscal_on();
    EXPECT_TRUE(till()._fiscal_on());
    store().set_meta("fiscal_on", "0");
    EXPECT_FALSE(till()._fiscal_on());
}

// The badge shows with fiscal sending on; no gift-sale button does, whatever key the shop
// stored for it (known or not): every paid sale goes to the register.
TEST_F(PosHeader, FiscalBadgeCountsUnsentReceiptsAndNoGiftButtonShows) {
    fiscal_on();
    open_pos();
    ASSERT_NE(page()->_fiscal_badge, nullptr);
    EXPECT_EQ(text_of(page()->_fiscal_badge), "🗎  Vergi ✓");
    EXPECT_EQ(page()->_fiscal_badge->cget("text_color"), COLOR_EMERALD);
    // Each pass leaves one more sale begun and not finished, under an id made from the key so that
    // the two are counted apart. The badge is therefore red in both passes and counts 2 after the
    // second. "KP_Subtract" is a key with a label and "F9" is one without.
    for (const char* key : {"KP_Subtract", "F9"}) {
        store().set_meta("pos_gift_key", key);
        fiscal::FiscalJournal(data_dir()).begin_send(std::string("s-") + key, "sale", Record{{"total", 5}});
        window->_invalidate_views();
        open_pos();
        for (const std::string& text : button_texts()) EXPECT_EQ(text.find("🎁"), std::string::npos) << key << " " << text;
        ASSERT_NE(page()->_fiscal_badge, nullptr);
        EXPECT_EQ(page()->_fiscal_badge->cget("fg_color"), COLOR_RED);
    }
    EXPECT_EQ(text_of(page()->_fiscal_badge), "🗎  Göndərilməyən: 2");
}

// A press on the badge opens the fiscal panel, whose refill brings the badge up to date;
// once the panel closes the badge is refreshed again and the keyboard is back in the till.
TEST_F(PosHeader, TheBadgeOpensTheFiscalPanelAndItsClosingRefreshesTheBadge) {
    fiscal_on();
    open_pos();
    ASSERT_NE(page()->_fiscal_badge, nullptr);
    EXPECT_EQ(text_of(page()->_fiscal_badge), "🗎  Vergi ✓");
    fiscal::FiscalJournal journal(data_dir());
    // The entry is written behind the screen's back, after the badge was drawn, so the new count
    // below can come from nothing but the opened panel.
    journal.log("s-unsent", "sale", "fail", Record::object());
    page()->_fiscal_badge->invoke();
    loop::settle();
    std::vector<FiscalPanel*> panels;
    for (const auto& child : window->children())
        if (auto* p = dynamic_cast<FiscalPanel*>(child.get())) panels.push_back(p);
    // Exactly one panel may come of one press; it is looked for among the window's children by its
    // type.
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(text_of(panels[0]->status), "⚠ Göndərilməmiş çek: 1");
    EXPECT_EQ(text_of(page()->_fiscal_badge), "🗎  Göndərilməyən: 1");

    // The receipt is discarded straight in the journal while the panel is open, so the badge still
    // shows 1 at this point and the refresh after closing has to bring it back to none.
    journal.discard({static_cast<int64_t>(number_of(journal.pending()[0]["id"]))});
    panels[0]->close();
    // The refresh is scheduled 80 ms after the closing, hence a wait with a limit and not a check
    // at once; the request may be made just once.
    EXPECT_TRUE(run_until([&] { return text_of(page()->_fiscal_badge) == "🗎  Vergi ✓"; }, 2000));
    EXPECT_EQ(count_scheduled("_fiscal_panel_closed", 80), 1);
    EXPECT_EQ(focus_settled(), page()->search_entry->entry_path());
}

// The kiosk flag is set before the screen is built, since the header chooses between the home
// button and the till bar then. The clear and bell buttons belong to both kinds of user.
TEST_F(PosHeader, KioskUserGetsTheTillBarAndNoHomeButton) {
    window->kiosk_user = true;
    open_pos();
    EXPECT_FALSE(has_button("🏠"));
    EXPECT_TRUE(has_button("🚪  Çıxış"));
    EXPECT_TRUE(has_button("✕"));
    EXPECT_TRUE(has_button("🔔"));
    EXPECT_TRUE(all<ui::Label>(button(head(), "🚪  Çıxış")->parent()).empty());  // no user label
}

TEST_F(PosHeader, OrdinaryUserHasTheHomeButtonAndNoTillBar) {
    open_pos();
    EXPECT_TRUE(has_button("🏠"));
    EXPECT_FALSE(has_button("🚪  Çıxış"));
}

// After a failed look-up the code moves from the entry into the message, and _scan_error_on stays
// set until it is dismissed. The entry has to be empty by then, or the next scan would be added to
// the old digits. Enter on the empty entry takes the error away and looks nothing up.
TEST_F(PosHeader, AnUnknownCodeShowsTheScanErrorUntilEnter) {
    open_pos();
    scan("4760009999999");
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 4760009999999   (Enter — davam)");
    EXPECT_EQ(page()->scan_msg->cget("text_color"), COLOR_RED);
    EXPECT_EQ(border(), COLOR_RED);
    EXPECT_EQ(page()->search_var->get(), "");  // emptied for the next scan
    // Enter again only dismisses the error.
    till().scan()._on_search_enter();
    loop::settle();
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(msg(), "");
    EXPECT_EQ(border(), COLOR_EMERALD);
    EXPECT_EQ(page()->search_var->get(), "");
}

// What Enter does while the error stands depends on the code. A different one, 222 after 111,
// replaces the error with its own look-up, so that a scan made without looking at the screen is
// not lost. The same one, 222 after 222, is taken as confirming the message, and no second error
// comes up.
TEST_F(PosHeader, AScanMadeOverTheNotFoundCardClosesItAndIsLookedUpItself) {
    open_pos();
    scan("111");
    scan("222");  // the card stood: this Enter closes it, and the code is looked up too
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 222   (Enter — davam)");
    EXPECT_EQ(till().scan()._scan_error_code, "222");
    EXPECT_EQ(page()->search_var->get(), "");
    scan("222");  // the same code again only confirms its card
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(page()->_scan_popup, nullptr);
    EXPECT_EQ(page()->search_var->get(), "");
}

// The rebuild must forget the error along with its message. If the old code were still held, the
// second scan of 111 would be taken for a confirmation and the cashier would see no error.
TEST_F(PosHeader, AfterARebuildTheSameCodeIsLookedUpAgain) {
    open_pos();
    scan("111");
    ASSERT_TRUE(till().scan()._scan_error_on);
    window->_invalidate_views();
    open_pos();
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(border(), COLOR_EMERALD);
    scan("111");
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 111   (Enter — davam)");
    EXPECT_EQ(till().scan()._scan_error_code, "111");
}

// Spaces alone count as no code, so there is neither a look-up nor an error.
TEST_F(PosHeader, EnterWithABlankSearchDoesNothing) {
    open_pos();
    scan("   ");
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(msg(), "");
}

// The look-up goes by barcode and not by name, so the full name of a product finds nothing. After
// the change of barcode the new code is found and the old one no longer is, on the same open
// screen: the look-up follows the store's current product list.
TEST_F(PosHeader, ABarcodeResolvesToItsProduct) {
    open_pos();
    EXPECT_EQ(till().scan()._scan_lookup("4760001000028"), milk);
    EXPECT_EQ(till().scan()._scan_lookup("4760001000035"), tea);
    EXPECT_EQ(till().scan()._scan_lookup("Süd 1 L"), "");
    store().update_product(milk, Record{{"barcode", "4760001000099"}});
    EXPECT_EQ(till().scan()._scan_lookup("4760001000099"), milk);
    EXPECT_EQ(till().scan()._scan_lookup("4760001000028"), "");
}

TEST_F(PosHeader, AKnownBarcodeGoesIntoTheCartAndTheEntryEmpties) {
    open_pos();
    ASSERT_TRUE(till()._add_to_cart(plov));
    till().cart().lines.clear();
    // The cart was emptied just before, so the one line counted below comes from this scan. The
    // spaces around the code are trimmed before the look-up, as BarcodeIndex itself would not
    // match them.
    scan("  4760001000028 ");
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(page()->search_var->get(), "");
    ASSERT_EQ(till().cart().size(), 1u);
}

TEST_F(PosHeader, EnterKeysOfTheEntryLookUpAndTheReleaseIsIgnored) {
    open_pos();
    for (const char* key : {"Return", "KP_Enter"}) {
        page()->search_var->set("999");
        // Cleared for each key, so that the count below covers this press and release alone. The
        // release of Enter must not start the 300 ms redraw that the release of an ordinary key
        // may start.
        window->scheduled.clear();
        press(page()->search_entry->entry_path(), key);
        EXPECT_TRUE(till().scan()._scan_error_on) << key;
        EXPECT_EQ(count_scheduled("_grid_job", 300), 0) << key;
        // Without this the second key would meet the same code with its error still on, and would
        // dismiss the error where the test expects one.
        till()._clear_scan_error();
    }
}

// Three keys make three requests, while _grid_job holds a single waiting job that each new key
// replaces. The wait of 450 ms is longer than the delay of 300 ms, so by then the job has run and
// its name is empty again.
TEST_F(PosHeader, TypingRedrawsTheTilesOnce300MsAfterTheLastKey) {
    open_pos();
    window->scheduled.clear();
    const std::string path = page()->search_entry->entry_path();
    for (const char* key : {"a", "b", "c"}) press(path, key);
    EXPECT_EQ(count_scheduled("_grid_job", 300), 3);
    EXPECT_FALSE(till().grid()._grid_job.empty());
    loop::wait(450);
    EXPECT_TRUE(till().grid()._grid_job.empty());
}

// Both star keys, of the main block and of the number pad, are kept out of the text. The "x" sent
// after them shows that keys do reach the entry, without which a missing star would prove nothing.
TEST_F(PosHeader, StarInTheEntryAsksForTheQuantityAndIsNotTyped) {
    open_pos();
    const std::string path = page()->search_entry->entry_path();
    page()->search_var->set("12");
    loop::give_focus(path);
    tk({"event", "generate", path, "<KeyPress>", "-keysym", "asterisk"});
    tk({"event", "generate", path, "<KeyPress>", "-keysym", "KP_Multiply"});
    tk({"event", "generate", path, "<KeyPress>", "-keysym", "x"});
    loop::settle();
    const std::string typed = page()->search_var->get();
    EXPECT_EQ(typed.find('*'), std::string::npos) << typed;
    EXPECT_NE(typed.find('x'), std::string::npos) << typed;  // other keys still type
}

// The first notice leaves a clearing due after 2500 ms. The scan error comes up before that, a
// second notice is turned away, and the wait of 2700 ms lets the old clearing fire while the error
// still shows.
TEST_F(PosHeader, NoticesWaitWhileTheScanErrorShows) {
    open_pos();
    till()._flash("Səbət boşdur", COLOR_AMBER);
    EXPECT_EQ(msg(), "Səbət boşdur");
    EXPECT_EQ(count_scheduled("_flash_clear", 2500), 1);
    scan("111");
    till()._flash("Başqa xəbər", COLOR_AMBER);
    EXPECT_EQ(msg(), "✗ Tapılmadı: 111   (Enter — davam)");
    loop::wait(2700);  // the first notice's clearing must not wipe the error
    EXPECT_EQ(msg(), "✗ Tapılmadı: 111   (Enter — davam)");
    EXPECT_EQ(till().scan()._scan_error_code, "111");
}

TEST_F(PosHeader, ClearingEmptiesTheSearchAndTheError) {
    open_pos();
    scan("111");
    till()._pos_clear_search();
    loop::settle();
    EXPECT_FALSE(till().scan()._scan_error_on);
    EXPECT_EQ(page()->search_var->get(), "");
    EXPECT_EQ(msg(), "");
    button(head(), "✕")->invoke();  // the clear button does the same on an empty search
    EXPECT_EQ(page()->search_var->get(), "");
}

// Both conditions are needed: "süd" against "süd 1" fails because the text has changed, and two
// equal blanks fail because there is no search to keep.
TEST_F(PosHeader, KeptSearchTextCountsOnlyWhenItIsNotBlankAndUnchanged) {
    open_pos();
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"süd", "süd", true}, {"süd", "süd 1", false}, {"", "", false}, {"  ", "  ", false}};
    for (const auto& [kept, text, answer] : cases) {
        till().scan()._pos_kept_q = kept;
        page()->search_var->set(text);
        EXPECT_EQ(till().scan()._pos_search_kept(), answer) << kept << "|" << text;
    }
}

class PosHeaderPictures : public PosHeader {};

TEST_F(PosHeaderPictures, ClassicAndBigInLightAndDark) {
    fiscal_on();
    store().set_meta("pos_gift_key", "F12");
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "big"}) {
            // The mode is set before the page is dropped and built again, so the new widgets are
            // made in it.
            ui::set_appearance_mode(mode);
            window->_invalidate_views();
            set_layout(layout);
            open_pos();
            loop::wait(250);
            tk({"focus", "."});  // the placeholder shows while the entry has no focus
            loop::settle();
            const std::string name = std::string("header_") + (*layout ? layout : "classic") + "_" + mode;
            picture(name);
            scan("4760009999999");
            loop::wait(100);
            picture(name + "_not_found");
        }
    // The mode is not part of the fixture and would stay dark for the tests that run after this
    // one.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
