// The gift cards screen on the retail main window with its own store: the list with its
// cells, tags, filter, search and totals; the sale window from the screen with the drawer,
// the till message, the slip question and the list refreshed; a refused sale staying open;
// no sale without the user's open shift; Escape selling nothing; the batch dialog; the
// history box; and the slip read back from a private print server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/gift_cards/gift_card_windows.h"
#include "app/screens/gift_cards/gift_cards_screen.h"
#include "app/screens/gift_cards/gift_create_dialog.h"
#include "app/screens/gift_cards/gift_sell_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/text_fold.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using GiftWindow = varokan::testing::ViewsWindow;

// Runs the gift card page and its dialogs inside a real main window, with a local store and with
// doubles for message boxes and the network. SetUp prepares settings, user and allowed views, then
// builds the layout; a test adds a shift and cards through the store, opens the page or a dialog,
// and works the widgets directly. Results are read back from the store, the table cells and the
// lists the doubles fill. The sale window opens only while the user has an open shift, so the
// selling tests call own_shift first. After an action that changes the interface, loop::settle
// lets pending events run before the checks.
class GiftScreen : public varokan::testing::ShellFixture<GiftWindow> {
  protected:
    GiftScreen() : ShellFixture("1366x768") {}
    // The base setup comes first and _build_layout last, so the layout is built with the store,
    // the settings, the user and the allowed views already in place.
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        db().set_meta("gift_cards", "1");
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"role_name", "Admin"},
                                          {"full_name", "Aysel Quliyeva"}});
        window->allowed = role_default_views(ROLE_VIEWS(), "Admin");
        // The view is added only when the role's defaults lack it, so the list does not get it
        // twice here.
        if (std::find(window->allowed.begin(), window->allowed.end(), "gift_cards") == window->allowed.end())
            window->allowed.push_back("gift_cards");
        // The store gets the same login and full name as the signed-in user; the sale test expects
        // this full name in sold_by.
        db().set_actor("admin1", "Aysel Quliyeva");
        window->_build_layout();
        loop::settle();
    }
    // The cast is to a reference, so a shop store of another type throws std::bad_cast instead of
    // handing a null on to the tests.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void open_screen() {
        window->_navigate("gift_cards");
        loop::settle();
    }
    // Looked up anew on each call, because the page comes and goes with navigation. It is null
    // while another page is shown, so tests assert it before use.
    GiftCardsScreen* screen() { return GiftCardsScreen::live(*window); }
    // The row ids of the table are the card codes, which is why cells() can be asked by code.
    Texts row_ids() { return screen()->gift_tree->items(); }
    Texts cells(const std::string& iid) { return screen()->gift_tree->values(iid); }
    // Puts an open shift S1 for admin1 straight into the store. The id is returned, and the tests
    // also pass "S1" to gift_sell themselves.
    std::string own_shift() {
        varokan::testing::insert_shift(db(), "S1", {{"status", "open"}, {"username", "admin1"}});
        return "S1";
    }
    // The sale window open now, with doubles for the drawer, the till and the slip.
    std::shared_ptr<GiftSellWindow> sell_window(const std::string& code, std::function<void()> done = {}) {
        // Starts from the services the screen itself uses and replaces four of them, so whatever
        // is not replaced below behaves as in the program.
        GiftSellServices s = gift_sell_services(*window);
        s.open_drawer = [this] { ++drawers; };
        s.flash = [this](const std::string& text, const std::string&) { flashes.push_back(text); };
        s.print_slip = [this](const Record& card) { slips.push_back(text_of(card["code"])); };
        // Answers at once with the picked record, without a picker window. A test must therefore
        // fill picked before it presses the customer button.
        s.pick_customer = [this](const std::string& heading, std::function<void(const Record&)> on_pick) {
            headings.push_back(heading);
            on_pick(picked);
        };
        // The result is null when the window refuses to open, so callers check the pointer and
        // then its win.
        auto w = GiftSellWindow::open(*window, db().gift_get(code), std::move(done), s);
        loop::settle();
        return w;
    }
    // Finds the first button under w whose text starts with prefix; rfind with position 0 is a
    // starts-with test. Null means no such button, which the cashier test relies on.
    static ui::Button* button(ui::Widget* w, const std::string& prefix) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(w))
            if (text_of(b->cget("text")).rfind(prefix, 0) == 0) return b;
        return nullptr;
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    // Counts over the whole test unless reset; the sale test clears it before each case.
    int drawers = 0;
    std::vector<std::string> flashes, slips, headings;
    Record picked;
};

// Three cards in three states, new, sold and void, let one test tell the filter, the search, the
// row tags and the totals apart.
TEST_F(GiftScreen, ListFiltersSearchesAndTotalsEveryCard) {
    varokan::testing::insert_gift_card(db(), "M1000000001", 100, 0, {{"status", "new"}});
    varokan::testing::insert_gift_card(db(), "M5000000002", 50, 20,
                                       {{"status", "sold"}, {"sold_at", "2025-03-01T09:05:00"},
                                        {"sold_method", "Kart"}, {"customer_name", "Aysel"},
                                        {"customer_phone", "0501234567"}, {"expires", ""}});
    varokan::testing::insert_gift_card(db(), "M5000000003", 50, 0, {{"status", "void"}});
    // Stored before the page opens, since the validity menu is expected to show it from the start.
    db().set_meta("gift_expiry_months", "18");
    open_screen();
    ASSERT_TRUE(screen());
    ASSERT_TRUE(screen()->gift_exp);
    EXPECT_EQ(screen()->gift_exp->get(), "18 ay");
    Texts ids = row_ids();
    // Sorted because the order of the rows is not what is being checked.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (Texts{"M1000000001", "M5000000002", "M5000000003"}));
    EXPECT_EQ(cells("M5000000002"), (Texts{"M5000000002", "50.00 ₼", "20.00 ₼", "Aktiv", "01.03.2025 09:05", "Kart",
                                           "Aysel", "0501234567", "—", "daimi"}));
    // Tk returns the tags as one text, so the tag is searched for within it.
    EXPECT_NE(screen()->gift_tree->call("item", {"M5000000002", "-tags"}).find("act"), std::string::npos);
    EXPECT_NE(screen()->gift_tree->call("item", {"M5000000003", "-tags"}).find("off"), std::string::npos);
    // The tiles cover every card, whatever the filter.
    const auto tile_texts = [this] {
        // The labels are collected again on each call, so the later comparison reads what the row
        // shows after the refresh.
        Texts out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(screen()->gift_stats_row))
            out.push_back(text_of(l->cget("text")));
        return out;
    };
    const Texts all_tiles = tile_texts();
    ASSERT_EQ(all_tiles.size(), 8u);
    EXPECT_EQ(all_tiles[7], "1");  // one unsold card
    screen()->gift_st->set("Satılmayıb");
    screen()->_gift_refresh();
    EXPECT_EQ(row_ids(), (Texts{"M1000000001"}));
    EXPECT_EQ(tile_texts(), all_tiles);
    // Typing searches the phone a moment after the key.
    screen()->gift_st->set("Hamısı");
    // The blanks around the digits must not count: 050123 has to find the card with the phone
    // 0501234567.
    screen()->gift_q->insert("0", " 050123 ");
    screen()->_gift_refresh();
    EXPECT_EQ(row_ids(), (Texts{"M5000000002"}));
    loop::wait(400);
    EXPECT_FALSE(loop::screenshot("gift90_gift_cards_list", "").empty());
    // Away from the page a refresh does nothing.
    window->_navigate("customers");
    loop::settle();
    EXPECT_EQ(GiftCardsScreen::live(*window), nullptr);
    // With no live page this call must simply return; the test passes if nothing fails.
    _gift_refresh(*window);
}

TEST_F(GiftScreen, CashierSeesNeitherBatchNorRefundNorValidity) {
    // Replaces the administrator signed in by SetUp before the page is opened, so the page is made
    // for the cashier.
    window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"role_name", "Kassir"},
                                      {"full_name", "Kassir Bir"}});
    window->allowed.push_back("gift_cards");
    open_screen();
    ASSERT_TRUE(screen());
    // For this role the validity menu is not made at all, so code that uses gift_exp has to allow
    // for null.
    EXPECT_EQ(screen()->gift_exp, nullptr);
    ui::Widget* root = window->content_parent();
    EXPECT_EQ(button(root, "＋  Kart yarat"), nullptr);
    // This button being there shows that the page was really filled, so the missing ones around it
    // mean something.
    EXPECT_NE(button(root, "🔎  Kartı yoxla / sat"), nullptr);
    EXPECT_EQ(button(root, "↩  Pulu qaytar"), nullptr);
    EXPECT_EQ(button(root, "🗑  Ləğv et"), nullptr);
}

TEST_F(GiftScreen, SaleFromTheScreenRecordsOpensTheDrawerByMethodAndRefreshes) {
    // The drawer opens only for a cash sale with the setting at "1"; an empty setting counts as
    // off, and a card payment leaves the drawer shut even with it on.
    const struct {
        const char* method;
        const char* drawer_setting;
        int drawers;
    } cases[] = {{"Nəğd", "1", 1}, {"Nəğd", "0", 0}, {"Nəğd", "", 0}, {"Kart", "1", 0}};
    own_shift();
    open_screen();
    int n = 0;
    for (const auto& c : cases) {
        // gift_create returns the list of new codes; one card is asked for, so the code is its
        // first element.
        const std::string code = text_of(db().gift_create(50, 1, "")[0]);
        // The new card has to be in the table before the sale, so that the later check sees its
        // row change.
        screen()->_gift_refresh();
        window->settings["cash_drawer"] = c.drawer_setting;
        drawers = 0;
        flashes.clear();
        dialogs->answers = {false};  // no slip
        auto w = sell_window(code, [this] { _gift_refresh(*window); });
        ASSERT_TRUE(w && w->win);
        // No validity was stored in this test, so the window shows 12 months. Only the start of
        // the text is compared.
        EXPECT_EQ(text_of(w->terms->cget("text")).rfind("Müddət: 12 ay (satış günündən)  •  pul kassaya girir", 0), 0u);
        // A new name for each case, from "Rauf 1" to "Rauf 4", ties the record read back to this
        // very sale.
        w->name->insert("0", "Rauf " + std::to_string(++n));
        w->method->set(c.method);
        w->save();
        loop::settle();
        const Record card = db().gift_get(code);
        EXPECT_EQ(text_of(card["status"]), "sold") << c.method;
        EXPECT_EQ(text_of(card["sold_method"]), c.method);
        EXPECT_EQ(text_of(card["customer_name"]), "Rauf " + std::to_string(n));
        EXPECT_EQ(text_of(card["sold_by"]), "Aysel Quliyeva");
        // The shift is read from the card's movement of kind sell, not from the card itself.
        EXPECT_EQ(text_of(db().conn().query_one("SELECT shift_id FROM gift_card_moves WHERE code=? AND kind='sell'",
                                                 {code})["shift_id"]),
                  "S1");
        EXPECT_EQ(drawers, c.drawers) << c.method << " " << c.drawer_setting;
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0], "🎁 Kart satıldı: " + code + " • 50.00 ₼ • " + c.method);
        EXPECT_TRUE(slips.empty());
        EXPECT_EQ(dialogs->questions.back(), "Hədiyyə kartı|Müştəriyə qəbz çap edilsin?");
        EXPECT_EQ(cells(code)[3], "Aktiv") << "the list is refilled after the sale";
    }
}

TEST_F(GiftScreen, RefusedSaleStaysOpenAndPickedCustomerIsKept) {
    own_shift();
    const std::string code = text_of(db().gift_create(100, 1, "")[0]);
    int done = 0;
    auto w = sell_window(code, [&done] { ++done; });
    ASSERT_TRUE(w && w->win);
    // The picked customer without a phone keeps the typed phone; clearing the name keeps the id.
    varokan::testing::insert_row(db(), "customers", {{"id", "c7"}, {"name", "Zaur Həsənov"}, {"phone", ""},
                                                     {"created_at", "2025-01-15T09:30:00"}, {"active", 1}});
    w->phone->insert("0", "0559998877");
    picked = Record{{"id", "c7"}, {"name", "Zaur Həsənov"}, {"phone", ""}};
    // The phone was typed before this, and the customer's phone is empty, so the pick must fill
    // the name without wiping the phone.
    button(w->win, "👥")->invoke();
    EXPECT_EQ(headings, (Texts{"Kartı alan müştəri"}));
    EXPECT_EQ(w->name->get(), "Zaur Həsənov");
    EXPECT_EQ(w->phone->get(), "0559998877");
    w->name->erase("0");
    // Another till sells the card meanwhile.
    db().gift_sell(code, "Kart", "", "", nullptr, "S1", "Başqa kassir");
    // Saved twice, because a first refusal must leave the window able to try again and give the
    // same answer.
    for (int press = 0; press < 2; ++press) {
        w->save();
        loop::settle();
        ASSERT_TRUE(w->win);
        EXPECT_EQ(text_of(w->status->cget("text")), "✗ Bu kart artıq satılıb");
    }
    // A refused sale has no side effects: no callback, no open drawer and no till message.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(drawers, 0);
    EXPECT_TRUE(flashes.empty());
    loop::wait(200);
    EXPECT_FALSE(loop::screenshot("gift90_sale_refused", "").empty());
    w->win->destroy();
    loop::settle();

    // A fresh card with the picked customer and an empty name: the store names the customer.
    const std::string other = text_of(db().gift_create(100, 1, "")[0]);
    // Yes to the slip question this time, so exactly one slip with this code is expected below.
    dialogs->answers = {true};
    auto w2 = sell_window(other, [&done] { ++done; });
    button(w2->win, "👥")->invoke();
    // Only the name is cleared; the sale must still carry the id c7, from which the name comes
    // back.
    w2->name->erase("0");
    w2->save();
    loop::settle();
    const Record card = db().gift_get(other);
    EXPECT_EQ(text_of(card["customer_id"]), "c7");
    EXPECT_EQ(text_of(card["customer_name"]), "Zaur Həsənov");
    EXPECT_EQ(slips, (Texts{other}));
    // Both windows share this counter, so 1 also proves that the refused sale never reported
    // itself as done.
    EXPECT_EQ(done, 1);
}

TEST_F(GiftScreen, NoOpenShiftNoWindowAndEscapeSellsNothing) {
    const std::string code = text_of(db().gift_create(100, 1, "")[0]);
    int done = 0;
    // Without a shift there is no window object at all, only the warning checked below.
    EXPECT_EQ(sell_window(code, [&done] { ++done; }), nullptr);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "warning|Növbə|Növbə bağlıdır. Kartı satmaq üçün növbə açın.");

    own_shift();
    auto w = sell_window(code, [&done] { ++done; });
    ASSERT_TRUE(w && w->win);
    // A real Tk event goes through the window's own key binding instead of calling a close method.
    ui::Tk::get().call({"event", "generate", w->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(w->win);
    EXPECT_EQ(text_of(db().gift_get(code)["status"]), "new");
    EXPECT_EQ(done, 0);
}

// One dialog goes through a refused save and then a good one, so the text left over from the first
// try is part of the test.
TEST_F(GiftScreen, BatchDialogRefusesThenMakesCardsOfTheChosenNominal) {
    open_screen();
    auto d = GiftCreateDialog::open(*window, gift_screen_hooks(*window));
    loop::settle();
    EXPECT_EQ(d->nominal->get(), "100");
    EXPECT_EQ(d->count->get(), "10");
    EXPECT_TRUE(d->labels->get());
    d->labels->deselect();
    // Setting the menu and calling choose with the same text together stand for one pick by the
    // user.
    d->nominal->set("Başqa");
    d->choose("Başqa");
    // A comma fraction is not a whole number, so this nominal must be refused with the message
    // below.
    d->other->insert("0", "200,5");
    d->save();
    EXPECT_EQ(text_of(d->err->cget("text")), "✗ Nominal tam ədəd olmalıdır (məs. 100)");
    d->other->erase("0");
    // The 250 stays in the free field while the menu moves to 150; the cards must come out at 150,
    // so the leftover is ignored.
    d->other->insert("0", "250");
    d->nominal->set("150");
    d->choose("150");
    d->count->erase("0");
    // The count is cut, not rounded: "2.9" makes 2 cards.
    d->count->insert("0", "2.9");
    d->save();
    loop::settle();
    EXPECT_FALSE(d->win);
    const Record rows = db().conn().query("SELECT nominal, status FROM gift_cards");
    // Two rows in the whole table also show that the refused save stored nothing.
    ASSERT_EQ(rows.size(), 2u);
    for (const Record& r : rows) {
        EXPECT_EQ(r["nominal"].get<double>(), 150.0);
        EXPECT_EQ(text_of(r["status"]), "new");
    }
    EXPECT_EQ(row_ids().size(), 2u) << "the list is refilled";
}

TEST_F(GiftScreen, HistoryBoxOfASoldCard) {
    own_shift();
    const std::string code = text_of(db().gift_create(100, 1, "")[0]);
    db().gift_sell(code, "Nəğd", "Aysel", "", nullptr, "S1", "Aysel Quliyeva");
    // The code is given in lower case and must still find the card; the box shows it as stored.
    _gift_history(*window, pylower(code));
    ASSERT_FALSE(dialogs->messages.empty());
    const std::string box = dialogs->messages.back();
    // Nothing has been spent yet, so the balance equals the nominal of 100.
    EXPECT_EQ(box.rfind("info|Hədiyyə kartı|" + code + "  •  nominal 100.00 ₼  •  qalıq 100.00 ₼\nStatus: Aktiv", 0), 0u)
        << box;
    EXPECT_NE(box.find("  Satıldı  100.00 ₼  (Nəğd)  — Aysel Quliyeva"), std::string::npos) << box;
    const size_t before = dialogs->messages.size();
    // A code that matches no card opens no box, so the number of messages stays as it was.
    _gift_history(*window, "M0000000000");
    EXPECT_EQ(dialogs->messages.size(), before);
}

// The slip as one raw ESC/POS job on a receipt queue of a private print server, its bytes
// read back: the header, the amount, the code as a Code 128 barcode and the cut.
TEST_F(GiftScreen, SlipGoesToTheReceiptPrinterAsOneEscposJob) {
    varokan::testing::CupsReceiptQueue queue(*window);
    // A machine where the queue cannot be set up skips the test with the reason, before any check
    // could fail it.
    if (!queue.skip.empty()) GTEST_SKIP() << queue.skip;
    ASSERT_TRUE(queue.added);
    own_shift();
    const std::string code = text_of(db().gift_create(50, 1, "")[0]);
    // gift_sell returns the sold card, and that record is what the slip is printed from.
    const Record sold = db().gift_sell(code, "Nəğd", "Aysel", "", nullptr, "S1", "Aysel Quliyeva");
    _gift_print_slip(*window, sold);
    const std::string job = queue.printed();
    ASSERT_FALSE(job.empty());
    // The slip writes the currency as AZN, where the screen shows the ₼ sign.
    EXPECT_NE(job.find("50.00 AZN"), std::string::npos);
    // GS k 73: Code 128 with the code's bytes.
    EXPECT_NE(job.find("\x1d\x6b\x49"), std::string::npos);
    EXPECT_NE(job.find(code), std::string::npos);
    EXPECT_NE(job.find("\x1d\x56"), std::string::npos) << "the paper is cut";
    // A printing error shown to the user would have left a message here.
    EXPECT_TRUE(dialogs->messages.empty());
}

}  // namespace
}  // namespace varokan::app
