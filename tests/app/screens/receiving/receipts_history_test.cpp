// The "Qaimələr" tab over a small month of receipts: the rows and the summary cards of the
// period (the cards over all of it, also past the rows listed), the period steps, the
// debounced search, cancelling and re-activating with their questions and the stock and
// supplier debt that follow, refusals of the store shown, the rights of each kind of user,
// a late refresh after leaving, and a picture of the tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/kits/window_kits.h"
#include "app/periods/calendar_kit.h"
#include "app/screens/receiving/receipt_cancel.h"
#include "app/screens/receiving/receipts_history.h"
#include "store/clock.h"
#include "store/note_text.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/receiving/receiving_fixture.h"
#include "tests/app/table_rows.h"
#include "tests/app/texts_in_place.h"
#include "tests/app/widget_walk.h"
#include "ui/frame.h"

namespace varokan::app::receiving_test {
namespace {

using Day = std::chrono::year_month_day;
using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

Day march(unsigned d) { return Day{year{2025}, month{3}, day{d}}; }

class ReceiptsHistoryTest : public ReceivingTest {
  protected:
    void SetUp() override {
        // Wednesday 5 March 2025, 12:00.
        set_fake_now(local_time(2025, 3, 5, 12, 0));
        ReceivingTest::SetUp();
        dialogs = dynamic_cast<varokan::testing::FakeDialogs*>(&window->dialogs());
        table_dialogs = &varokan::testing::install_fake_table_dialogs(window->tables());
        azersu = supplier("Azərsu");
        bakery = supplier("Bakı Çörək");
        // The month: one receipt of February, two of the first days of March, and today a
        // phone's receipt without a number and one cancelled since.
        feb = receive_at(local_time(2025, 2, 28, 18, 0), milk, 2, 1.1, "Azərsu", "Q-099", 2.2);
        first = receive_at(local_time(2025, 3, 1, 9, 0), milk, 10, 1.2, "Azərsu", "Q-101", 12);
        second = receive_at(local_time(2025, 3, 3, 10, 0), bread, 20, 0.45, "Bakı Çörək", "Q-102", 4);
        phone = receive_at(local_time(2025, 3, 5, 8, 30), sugar, 5, 1.6, "Azərsu", "", 0,
                           "Telefondan [📱 Anarın telefonu]");
        gone = receive_at(local_time(2025, 3, 5, 9, 15), sugar, 10, 1.5, "Bakı Çörək", "Q-104", 15);
        EXPECT_TRUE(store().cancel_receipt(gone, "").is_null());
        set_fake_now(local_time(2025, 3, 5, 12, 0));
    }
    void TearDown() override {
        ReceivingTest::TearDown();
        set_fake_now(std::nullopt);
    }
    std::string supplier(const std::string& name) {
        return text_of(store().add_supplier(name)[0]);
    }
    std::string receive_at(TimePoint at, const Record& p, double qty, double cost,
                           const std::string& firm, const std::string& no, double paid,
                           const std::string& note = "") {
        set_fake_now(at);
        const Record items = Record::array({Record{{"product_id", id_of(p)}, {"quantity", qty}, {"cost", cost}}});
        const std::string sid = firm == "Azərsu" ? azersu : bakery;
        return text_of(store().add_receipt(items, firm, no, note, "Admin", "admin1", sid, paid)["id"]);
    }
    ReceiptsHistory& history() { return screen().history(); }
    ReceiptsHistory& open_tab() {
        open_receiving();
        EXPECT_EQ(screen().recv_tab, "Qaimələr");
        return history();
    }
    Texts rows() { return history().recv_hist_tree()->items(); }
    std::vector<Texts> cells() { return varokan::testing::table_cells(history().recv_hist_tree()); }
    // The three cards' titles and figures, in order.
    Texts cards() {
        Texts out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(history().recv_hist_sum()))
            out.push_back(l->cget("text").get<std::string>());
        return out;
    }
    std::string period_text() { return history()._rh_date_btn()->cget("text").get<std::string>(); }
    ui::Button* bar_button(const std::string& text) {
        ui::Widget* card = history().recv_hist_tree()->parent()->parent();
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(card))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    Texts menu_of(const std::string& iid) {
        return varokan::testing::row_menu_labels(*history().recv_hist_tree(), *table_dialogs, iid);
    }
    // The receipt document window open over the main window ("" none).
    static std::string receipt_window() {
        ui::Tk& tk = ui::Tk::get();
        for (const std::string& w : ui::split_list(tk.call({"winfo", "children", "."})))
            if (tk.call({"winfo", "toplevel", w}) == w && tk.call({"wm", "title", w}) == "Qaimə") return w;
        return "";
    }
    // Escape on the receipt document window, which must be open, closes it.
    static void close_receipt_window() {
        const std::string doc = receipt_window();
        ASSERT_FALSE(doc.empty());
        ASSERT_TRUE(loop::give_focus(doc));
        ui::Tk::get().call({"event", "generate", doc, "<KeyPress>", "-keysym", "Escape"});
        loop::settle();
        EXPECT_EQ(receipt_window(), "");
    }
    // The row menu without the entries every row has (opening, the document, and for a
    // receipt in force the supplier return).
    Texts own_menu_of(const std::string& iid) {
        Texts own;
        for (const std::string& l : menu_of(iid))
            if (l != "📂  Aç" && l != "👁  Qaiməyə bax" && l != "🏷  Etiket çap et" && l != "↩  Firmaya qaytar")
                own.push_back(l);
        return own;
    }
    void pick_in_menu(const std::string& label) {
        history().recv_hist_tree()->row_menu->call("invoke", {label});
        loop::settle();
    }
    void press_on(const std::string& iid, const std::string& button) {
        history().recv_hist_tree()->select_only(iid);
        loop::settle();
        ui::Button* b = bar_button(button);
        ASSERT_NE(b, nullptr) << button;
        b->invoke();
        loop::settle();
    }
    double stock_of(const Record& p) {
        return number_of(db().conn().scalar("SELECT stock FROM products WHERE id = ?", {id_of(p)}));
    }
    double debt_of(const std::string& sid) { return number_of(store().supplier_balance(sid)["debt"]); }
    std::string status_of(const std::string& rid) { return text_of(store().get_receipt(rid)["status"]); }
    // A signed-in user of the shop's users, with the extra rights `perms`.
    void sign_in_user(const std::string& username, const std::string& role, const Texts& perms) {
        db().set_actor("", "");
        ASSERT_TRUE(store().add_user(username, "Şifrə-123", role, "Leyla Məmmədova").is_null());
        store().set_user_perms(username, Record(perms));
        sign_in(username, role, "Leyla Məmmədova");
        window->allowed.push_back("receiving");
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FakeTableDialogs* table_dialogs = nullptr;
    std::string azersu, bakery, feb, first, second, phone, gone;
};

// Today's receipts, newest first, with their texts and colours; the cards of the period;
// the period named on its button; the first row selected.
TEST_F(ReceiptsHistoryTest, TodaysReceiptsWithTheirCardsAndColours) {
    ReceiptsHistory& h = open_tab();
    EXPECT_EQ(cells(), (std::vector<Texts>{
                           {"05.03.2025 09:15", "Bakı Çörək", "Q-104", "15.00 ₼", "—", "Ləğv edilib"},
                           {"05.03.2025 08:30", "Azərsu", "—", "8.00 ₼", "8.00 ₼", "✓ 📱 Anarın telefonu"}}));
    ListTable& t = *h.recv_hist_tree();
    EXPECT_EQ(t.call("item", {gone, "-tags"}), "off");
    EXPECT_EQ(t.call("item", {phone, "-tags"}), "mob odd");
    EXPECT_EQ(cards(), (Texts{"📥  Qaimə sayı", "1", "💰  Ümumi məbləğ", "8.00 ₼", "✖  Ləğv edilib", "1"}));
    EXPECT_EQ(period_text(), "📅  " + window->kits().calendar()._date_range_text({march(5), march(5)}));
    EXPECT_EQ(t.selection(), Texts{gone});
    EXPECT_EQ(h._rh_status().at(phone), "completed");
    EXPECT_EQ(h._rh_status().at(gone), "cancelled");
}

// A window of a modest screen, as wide as beside the menu: the period bar and the search's clear
// button stay whole, the search field gives way, the table's hint shows its start.
TEST_F(ReceiptsHistoryTest, OnANarrowWindowThePeriodBarStaysWhole) {
    window->geometry("1040x700+0+0");
    loop::settle();
    open_tab();
    ui::Widget& page = *history().recv_hist_sum()->parent();
    for (const auto& child : page.children())
        if (child->kind() == "Frame") varokan::testing::expect_texts_within(*child, page);
    const std::vector<ui::Button*> buttons = varokan::testing::widgets_under<ui::Button>(&page);
    ASSERT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                            [](ui::Button* b) { return text_of(b->cget("text")) == "Bu gün"; }));
    for (const ui::Button* b : buttons)
        if (b->mapped()) EXPECT_GE(b->width(), b->req_width()) << text_of(b->cget("text"));
}

// The cards sum every receipt of the period in the store, also past the newest 1000 the
// list shows; a period without receipts reads 0, 0.00 ₼ and 0 with nothing selected.
TEST_F(ReceiptsHistoryTest, CardsCoverTheWholePeriodNotOnlyTheListedRows) {
    db().conn().transaction([&] {
        for (int i = 0; i < 1005; ++i)
            db().conn().run(
                "INSERT INTO receipts(id, created_at, supplier, invoice_no, total, paid, status) "
                "VALUES (?, ?, 'Azərsu', ?, 1.25, 1.25, 'completed')",
                {"bulk" + std::to_string(i), "2025-03-02T08:00:00." + std::to_string(100000 + i),
                 "B-" + std::to_string(i)});
    });
    ReceiptsHistory& h = open_tab();
    h.rh_set(std::nullopt, std::nullopt);
    EXPECT_EQ(rows().size(), 1000u);
    EXPECT_EQ(period_text(), "📅  Bütün tarixlər");
    // 1005 × 1.25 + 2.2 + 12 + 9 + 8 (the cancelled 15 not counted).
    EXPECT_EQ(cards(), (Texts{"📥  Qaimə sayı", "1009", "💰  Ümumi məbləğ", "1,287.45 ₼", "✖  Ləğv edilib", "1"}));
    h.rh_set(Day{year{2024}, month{1}, day{1}}, Day{year{2024}, month{1}, day{31}});
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(h.recv_hist_tree()->selection().empty());
    EXPECT_EQ(cards(), (Texts{"📥  Qaimə sayı", "0", "💰  Ümumi məbləğ", "0.00 ₼", "✖  Ləğv edilib", "0"}));
}

// The step buttons move the period by its own number of days; without a period they start
// from the day the tab was built; "Bu gün" takes the day of the click.
TEST_F(ReceiptsHistoryTest, PeriodStepsMoveByTheirOwnLength) {
    ReceiptsHistory& h = open_tab();
    const Day jan1{year{2025}, month{1}, day{1}}, jan31{year{2025}, month{1}, day{31}};
    const Day feb1{year{2025}, month{2}, day{1}};
    struct Case {
        const char* what;
        ReceiptPeriod from;
        const char* button;
        std::pair<Day, Day> to;
        Texts listed;
    };
    const std::vector<Case> cases{
        {"today back", std::make_pair(march(5), march(5)), "◀", {march(4), march(4)}, {}},
        {"today on", std::make_pair(march(5), march(5)), "▶", {march(6), march(6)}, {}},
        {"a week on", std::make_pair(march(1), march(7)), "▶", {march(8), march(14)}, {}},
        {"a week back", std::make_pair(march(8), march(14)), "◀", {march(1), march(7)}, {gone, phone, second, first}},
        {"31 days, not a month", std::make_pair(jan1, jan31), "▶", {feb1, march(3)}, {second, first, feb}},
        {"all dates back", std::nullopt, "◀", {march(4), march(4)}, {}},
    };
    for (const Case& c : cases) {
        if (c.from)
            h.rh_set(c.from->first, c.from->second);
        else
            h.rh_set(std::nullopt, std::nullopt);
        press(c.button);
        ASSERT_TRUE(h._rh_range()) << c.what;
        EXPECT_EQ(*h._rh_range(), c.to) << c.what;
        EXPECT_EQ(rows(), c.listed) << c.what;
    }
    // The date moved on since the build: "◀" from all dates still counts from the build
    // day, "Bu gün" from the day of the click.
    set_fake_now(local_time(2025, 3, 7, 9, 0));
    h.rh_set(std::nullopt, std::nullopt);
    press("◀");
    EXPECT_EQ(*h._rh_range(), std::make_pair(march(4), march(4)));
    press("Bu gün");
    EXPECT_EQ(*h._rh_range(), std::make_pair(march(7), march(7)));
}

// Typing refreshes once, 250 ms after the last key; the search finds a supplier, a number
// or a product, takes LIKE signs literally, reads blanks as no search; "✕" clears at once.
TEST_F(ReceiptsHistoryTest, SearchIsDebouncedAndFindsSuppliersNumbersAndGoods) {
    ReceiptsHistory& h = open_tab();
    h.rh_set(std::nullopt, std::nullopt);
    ui::Entry* box = h.recv_hist_search();
    const auto type = [&](const std::string& text) {
        // Tk hands key events to the window with the focus.
        loop::give_focus(box->entry_path());
        box->erase("0", "end");
        box->insert("0", text);
        ui::Tk::get().call({"event", "generate", box->entry_path(), "<KeyRelease>", "-keysym", "a"});
    };
    type("a");
    type("az");
    type("azərsu");
    loop::settle();
    EXPECT_EQ(rows().size(), 5u);  // nothing asked yet
    loop::wait(320);
    EXPECT_EQ(rows(), (Texts{phone, first, feb}));
    const std::vector<std::pair<std::string, Texts>> cases{
        {"  Q-10", {gone, second, first}},
        {"ŞƏKƏR", {gone, phone}},
        {"%", {}},
        {"   ", {gone, phone, second, first, feb}},
    };
    for (const auto& [text, listed] : cases) {
        type(text);
        loop::wait(320);
        EXPECT_EQ(rows(), listed) << text;
    }
    type("çörək");
    loop::wait(320);
    EXPECT_EQ(rows(), (Texts{gone, second}));
    press("✕");
    EXPECT_EQ(box->get(), "");
    EXPECT_EQ(rows().size(), 5u);
}

// Cancelling asks first (No changes nothing); Yes takes the goods out of stock and the
// debt off the supplier, and the row, the cards and the menu follow. A receipt cancelled
// meanwhile is refused by the store with its text, and the list shows the real state.
TEST_F(ReceiptsHistoryTest, CancelAsksThenTakesTheGoodsAndTheDebtBack) {
    ReceiptsHistory& h = open_tab();
    EXPECT_DOUBLE_EQ(stock_of(sugar), 5);
    EXPECT_DOUBLE_EQ(debt_of(azersu), 8);
    EXPECT_EQ(own_menu_of(phone), (Texts{"✎  Düzəlt", "✖  Ləğv et"}));
    dialogs->answers = {false};
    pick_in_menu("✖  Ləğv et");
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0],
              "Qaiməni ləğv et|Qaimə № " + upper_ascii(phone.substr(0, 8)) +
                  " — 8.00 ₼\n\nLəğv edilsə, mallar stokdan çıxılacaq və maya dəyəri qaimədən "
                  "əvvəlki hala qayıdacaq.\n\nDavam edilsin?");
    EXPECT_EQ(status_of(phone), "completed");

    press_on(phone, "✖  Ləğv et");
    EXPECT_EQ(status_of(phone), "cancelled");
    EXPECT_DOUBLE_EQ(stock_of(sugar), 0);
    EXPECT_DOUBLE_EQ(debt_of(azersu), 0);
    EXPECT_EQ(cells()[1][5], "Ləğv edilib");
    EXPECT_EQ(cells()[1][4], "—");
    EXPECT_EQ(cards(), (Texts{"📥  Qaimə sayı", "0", "💰  Ümumi məbləğ", "0.00 ₼", "✖  Ləğv edilib", "2"}));
    EXPECT_EQ(own_menu_of(phone), (Texts{"↺  Yenidən aktiv et"}));
    EXPECT_EQ(db().conn().scalar("SELECT cancelled_by FROM receipts WHERE id = ?", {phone}), "Administrator");

    // Pressed again on the now cancelled row: a notice, no question.
    dialogs->questions.clear();
    press_on(phone, "✖  Ləğv et");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->messages.back(), "info|Qaimə|Bu qaimə artıq ləğv edilib / düzəldilib.");

    // Another computer cancelled the receipt after the list was read.
    h.rh_set(march(3), march(3));
    EXPECT_TRUE(store().cancel_receipt(second, "").is_null());
    press_on(second, "✖  Ləğv et");
    EXPECT_EQ(dialogs->messages.back(), "warning|Qaimə|Bu qaimə artıq ləğv edilib");
    EXPECT_EQ(cells()[0][5], "Ləğv edilib");
}

// Goods of the receipt already sold: the store's list of them is shown and stock stays.
TEST_F(ReceiptsHistoryTest, CancelOfPartlySoldGoodsShowsTheStoresRefusal) {
    ReceiptsHistory& h = open_tab();
    h.rh_set(march(1), march(1));
    db().conn().run("UPDATE products SET stock = 4 WHERE id = ?", {id_of(milk)});
    db().reload_products();
    press_on(first, "✖  Ləğv et");
    const std::string& shown = dialogs->messages.back();
    EXPECT_EQ(shown.rfind("warning|Qaimə|Bu qaimənin malının bir hissəsi artıq satılıb:", 0), 0u) << shown;
    EXPECT_NE(shown.find("Qaiməni ləğv etmək / silmək olmaz."), std::string::npos) << shown;
    EXPECT_EQ(status_of(first), "completed");
    EXPECT_DOUBLE_EQ(stock_of(milk), 4);
}

// Re-activating asks and puts the goods and the supplier's debt back; on a receipt in force
// the button tells why not.
TEST_F(ReceiptsHistoryTest, ReactivateAsksThenPutsTheGoodsAndTheDebtBack) {
    open_tab();
    EXPECT_DOUBLE_EQ(stock_of(sugar), 5);
    EXPECT_DOUBLE_EQ(debt_of(bakery), 5);
    EXPECT_EQ(own_menu_of(gone), (Texts{"↺  Yenidən aktiv et"}));
    pick_in_menu("↺  Yenidən aktiv et");
    EXPECT_EQ(dialogs->questions.back(),
              "Yenidən aktiv et|Qaimə № Q-104 — 15.00 ₼\n\nYenidən aktiv edilsin? Mallar yenə stoka "
              "əlavə olunacaq, firmanın borcu qayıdacaq.");
    EXPECT_EQ(status_of(gone), "completed");
    EXPECT_DOUBLE_EQ(stock_of(sugar), 15);
    EXPECT_DOUBLE_EQ(debt_of(bakery), 5);  // paid in full: 15 bought, 15 paid
    EXPECT_EQ(cells()[0][5], "✓ Qəbul edilib");
    EXPECT_EQ(cards(), (Texts{"📥  Qaimə sayı", "2", "💰  Ümumi məbləğ", "23.00 ₼", "✖  Ləğv edilib", "0"}));

    dialogs->questions.clear();
    press_on(gone, "↺  Aktiv et");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->messages.back(), "info|Qaimə|Bu qaimə ləğv edilməyib.");
}

// What each kind of user is offered, and the store's own check: a call that reaches it for
// a user without the right is refused with a warning and changes nothing.
TEST_F(ReceiptsHistoryTest, RightsDecideTheActionsAndTheStoreChecksThemAgain) {
    sign_in_user("kassir1", "Kassir", {});
    open_tab();
    EXPECT_EQ(bar_button("✖  Ləğv et"), nullptr);
    EXPECT_EQ(bar_button("↺  Aktiv et"), nullptr);
    EXPECT_EQ(bar_button("✎  Düzəlt"), nullptr);
    EXPECT_TRUE(own_menu_of(phone).empty());
    EXPECT_TRUE(own_menu_of(gone).empty());
    _recv_cancel(*window, phone, {});
    EXPECT_EQ(dialogs->messages.back().rfind("warning|Qaimə|Qaiməni ləğv etməyə hüququnuz yoxdur", 0), 0u)
        << dialogs->messages.back();
    EXPECT_EQ(status_of(phone), "completed");
    EXPECT_DOUBLE_EQ(stock_of(sugar), 5);

    // The right to edit receipts cancels, but only an administrator re-activates.
    sign_in_user("operator1", "Operator", {"recv_edit"});
    open_tab();
    EXPECT_NE(bar_button("✖  Ləğv et"), nullptr);
    EXPECT_EQ(bar_button("↺  Aktiv et"), nullptr);
    EXPECT_EQ(own_menu_of(phone), (Texts{"✎  Düzəlt", "✖  Ləğv et"}));
    EXPECT_NE(bar_button("✎  Düzəlt"), nullptr);
    EXPECT_TRUE(own_menu_of(gone).empty());
    press_on(phone, "✖  Ləğv et");
    EXPECT_EQ(status_of(phone), "cancelled");
    EXPECT_EQ(db().conn().scalar("SELECT cancelled_by FROM receipts WHERE id = ?", {phone}), "Leyla Məmmədova");
    _recv_restore(*window, phone, {});
    EXPECT_EQ(dialogs->messages.back(),
              "warning|Qaimə|Ləğv edilmiş qaiməni yalnız administrator yenidən aktiv edə bilər.");
    EXPECT_EQ(status_of(phone), "cancelled");
    EXPECT_DOUBLE_EQ(stock_of(sugar), 0);
}

// Enter on a receipt in force opens it in the form for editing; on a cancelled one it
// does nothing, as a user without the right to edit finds nothing to open.
TEST_F(ReceiptsHistoryTest, EnterOnAReceiptInForceOpensItForEditing) {
    ReceiptsHistory& h = open_tab();
    ListTable* tree = h.recv_hist_tree();
    const auto enter_on = [this](const std::string& iid) {
        ListTable* t = history().recv_hist_tree();
        t->select_only(iid);
        t->call("focus", {iid});
        ASSERT_TRUE(loop::give_focus(t->path()));
        ui::Tk::get().call({"event", "generate", t->path(), "<Return>"});
        loop::wait(50);
        loop::settle();
    };
    // A cancelled receipt shows its document instead, which Escape closes.
    enter_on(gone);
    EXPECT_EQ(screen().recv_tab, "Qaimələr");
    EXPECT_EQ(history().recv_hist_tree(), tree);
    close_receipt_window();
    enter_on(phone);
    EXPECT_EQ(screen().recv_tab, "Yeni qəbul");
    ASSERT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_EQ(line_pid(recv().recv_lines[0]), id_of(sugar));
    EXPECT_EQ(recv().recv_lines[0].qty, "5");
    EXPECT_EQ(screen().form().confirm_btn->cget("text"), "✓  Düzəlişi təsdiqlə");
}

// A search still pending when the screen is left finds no tab and does nothing.
TEST_F(ReceiptsHistoryTest, ALateRefreshAfterLeavingDoesNothing) {
    ReceiptsHistory& h = open_tab();
    ui::Entry* box = h.recv_hist_search();
    ASSERT_TRUE(loop::give_focus(box->entry_path()));
    box->insert("0", "azərsu");
    ui::Tk::get().call({"event", "generate", box->entry_path(), "<KeyRelease>", "-keysym", "u"});
    window->allowed.push_back("dashboard");
    window->_navigate("dashboard");
    loop::wait(320);
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

// "👁  Çap görünüşü" shows the receipt as a document; "↩  Qaytar" starts a supplier return of
// its goods in the stock documents screen.
TEST_F(ReceiptsHistoryTest, TheDocumentAndTheSupplierReturnStartFromTheTab) {
    window->allowed.push_back("stockdocs");
    open_tab();
    press_on(phone, "👁  Çap görünüşü");
    close_receipt_window();
    press_on(phone, "↩  Qaytar");
    EXPECT_EQ(window->view_now(), "stockdocs");
    ASSERT_EQ(window->memory().sd.sd_lines.size(), 1u);
    EXPECT_EQ(text_of(window->memory().sd.sd_lines[0]["product"]["id"]), id_of(sugar));
}

class ReceiptsHistoryPictures : public ReceiptsHistoryTest {};

// The tab on the till's screen with the first days of March: the phone's receipt in blue,
// the cancelled one in red, the unpaid rests, the cards and the buttons.
TEST_F(ReceiptsHistoryPictures, TheTabOnTheTillsScreen) {
    ReceiptsHistory& h = open_tab();
    h.rh_set(march(1), march(5));
    loop::wait(300);
    loop::screenshot("receipts_history_tab", window->path());
}

}  // namespace
}  // namespace varokan::app::receiving_test
