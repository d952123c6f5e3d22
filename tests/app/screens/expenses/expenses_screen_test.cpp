// The expenses screen and the expense form on the retail main window with its own store:
// the named periods, category and search filters with the tiles, bars and table they
// draw; the table's limit said under it; a new expense written (refusals kept in the form,
// the safe's balance, a new category); an expense edited from the documents journal; the
// deletion asked and done. Every write is checked in the database.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/documents/documents_actions.h"
#include "app/screens/expenses/expense_form.h"
#include "app/screens/expenses/expense_rows.h"
#include "app/screens/expenses/expenses_screen.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/option_menu_choice.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// Each test gets a signed-in administrator's window, a store of its own, scripted dialogs and a
// clock held at noon on 15 March 2026. Screen and form are reached through their own lookups, and
// what they wrote is read back with plain SQL.
class ExpensesScreenTest : public varokan::testing::ShellFixture<varokan::testing::ViewsWindow> {
  protected:
    ExpensesScreenTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        // The named periods count from this date, so "Bu ay" means March 2026 and "Keçən ay" means
        // February.
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"role_name", "Admin"},
                                          {"full_name", "Aysel Quliyeva"}});
        // The user and the permitted views are set before the layout is built, so that it is built
        // for an administrator.
        window->allowed = role_default_views(ROLE_VIEWS(), "Admin");
        // The store keeps its own acting user, separate from the one signed in on the window. The
        // last test changes only this one.
        db().set_actor("admin1", "Aysel Quliyeva");
        window->_build_layout();
        loop::settle();
    }
    void TearDown() override {
        // The held clock is not part of the window and would outlive this fixture, so the real
        // time is restored here.
        set_fake_now(std::nullopt);
        ShellFixture::TearDown();
    }
    // The cast is to a reference, so a store of another type throws std::bad_cast instead of
    // giving a null pointer.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Books an expense at a given time and returns its id. Nothing is taken from the safe, and
    // cash is the default method.
    std::string add(const std::string& category, double amount, const std::string& at,
                    const std::string& party = "", const std::string& method = "Nəğd",
                    const std::string& note = "") {
        return db().add_expense(category, amount, method, note, "", "", at, party);
    }
    void open_screen() {
        window->_navigate("expenses");
        loop::settle();
        // A failed ASSERT leaves only this helper, not the test that called it; gtest allows it
        // here because the function returns void.
        ASSERT_TRUE(screen());
    }
    // Looked up anew on each call and null once another page is shown, so tests do not hold on to
    // a screen that navigation has removed.
    ExpensesScreen* screen() { return ExpensesScreen::live(*window); }
    // Collects the label texts in the order of the widget walk. Tiles therefore come as caption
    // and value in turn, which makes tiles()[1] the total.
    static Texts label_texts(ui::Widget* w) {
        Texts out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(w)) out.push_back(text_of(l->cget("text")));
        return out;
    }
    Texts tiles() { return label_texts(screen()->exp_sum); }
    Texts bars() { return label_texts(screen()->exp_cats); }
    // The tree's item ids are the expense ids, so they can be compared directly with what add()
    // returned.
    Texts rows() { return screen()->exp_tree->items(); }
    std::string info() { return text_of(screen()->exp_info->cget("text")); }
    // Chosen in the menu as a click does, which refreshes the screen.
    void choose(ui::OptionMenu* menu, const std::string& value) {
        varokan::testing::choose_in_menu(menu, value);
        loop::settle();
    }
    // Settles first so that a form just asked for is built, or one just saved is gone. The result
    // is null when no form is open.
    std::shared_ptr<ExpenseForm> form() {
        loop::settle();
        return ExpenseForm::open_now();
    }
    static void type_into(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->insert("0", text);
    }
    // Gives a null record when the id is not in the table, which is how a deletion is checked.
    Record row(const std::string& id) {
        return db().conn().query_one("SELECT * FROM expenses WHERE id = ?", {id});
    }
    // A safe move points to its expense through ref. A null result means the money did not come
    // from the safe.
    Record safe_move_of(const std::string& id) {
        return db().conn().query_one("SELECT * FROM safe_moves WHERE kind = 'expense' AND ref = ?", {id});
    }
    int64_t expense_count() {
        return static_cast<int64_t>(number_of(db().conn().scalar("SELECT COUNT(*) FROM expenses")));
    }

    // Set in SetUp. Tests queue replies in values for text prompts and in answers for yes-or-no
    // questions, then read what was shown from messages and questions, whose parts are joined by a
    // bar.
    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(ExpensesScreenTest, PeriodsCategoriesAndSearchDrawTilesBarsAndTable) {
    const std::string rent = add("İcarə", 300, "2026-03-02T09:00:00", "Bina", "Köçürmə", "mart");
    add("Əmək haqqı", 200, "2026-03-10T18:00:00", "Tofiq");
    add("Əmək haqqı", 100, "2026-03-11T18:00:00", "Anar");
    const std::string card = add("Əmək haqqı", 50, "2026-03-12T10:00:00", "", "Kart");
    add("Reklam", 5, "2026-02-20T10:00:00");
    add("Su", 1.5, "2026-03-16T09:00:00");  // tomorrow: open periods list it
    open_screen();
    EXPECT_EQ(screen()->exp_period->get(), "Bu ay");
    EXPECT_EQ(screen()->exp_cat->get(), ALL_EXPENSE_CATEGORIES);
    EXPECT_EQ(screen()->exp_cat->values().front(), ALL_EXPENSE_CATEGORIES);
    // The five March rows, tomorrow's included; only the February one is outside the month.
    EXPECT_EQ(rows().size(), 5u);
    // The total is 300 + 200 + 100 + 50 + 1.50. The cash tile leaves out the transfer of 300 and
    // the card payment of 50, which gives 301.50.
    EXPECT_EQ(tiles(), (Texts{"💸  Ümumi xərc", "651.50 ₼", "📄  Qeyd sayı", "5", "💵  Nəğd ödənilib",
                              "301.50 ₼"}));
    // Categories go from the largest sum down, and so do the parties under them. The card payment
    // of 50 has no party: it counts in the 350 of its category but gets no line, so the two names
    // add up to 300 only.
    EXPECT_EQ(bars(), (Texts{"Əmək haqqı", "350.00 ₼  (54%)", "↳ Tofiq", "200.00 ₼", "↳ Anar", "100.00 ₼",
                             "İcarə", "300.00 ₼  (46%)", "↳ Bina", "300.00 ₼", "Su", "1.50 ₼  (0%)"}));
    EXPECT_EQ(screen()->exp_tree->values(rent),
              (Texts{"02.03.2026 09:00", "İcarə", "Bina", "Köçürmə", "300.00 ₼", "mart"}));
    EXPECT_EQ(screen()->exp_tree->values(card),
              (Texts{"12.03.2026 10:00", "Əmək haqqı", "—", "Kart", "50.00 ₼", ""}));
    EXPECT_EQ(info(), "5 qeyd");
    loop::wait(300);
    EXPECT_FALSE(loop::screenshot("exp67_expenses_month", "").empty());

    choose(screen()->exp_period, "Keçən ay");
    EXPECT_EQ(tiles()[1], "5.00 ₼");
    EXPECT_EQ(bars(), (Texts{"Reklam", "5.00 ₼  (100%)"}));
    choose(screen()->exp_period, "Hamısı");
    choose(screen()->exp_cat, "Əmək haqqı");
    EXPECT_EQ(tiles(), (Texts{"💸  Ümumi xərc", "350.00 ₼", "📄  Qeyd sayı", "3", "💵  Nəğd ödənilib",
                              "300.00 ₼"}));
    // Typing waits for the pause after the last key; blanks around the text do not count.
    const std::string entry = screen()->exp_search->entry_path();
    // Key events reach the widget that has the focus, so the field must have it before they are
    // generated.
    ASSERT_TRUE(loop::give_focus(entry));
    screen()->exp_search->insert("0", "  tofiq ");
    // The text is already in the field; these events only play the part of the keys being
    // released, each one starting the pause again.
    for (const char* key : {"space", "t", "o", "f", "i"})
        ui::Tk::get().call({"event", "generate", entry, "<KeyRelease>", "-keysym", key});
    loop::settle();
    EXPECT_EQ(rows().size(), 3u) << "not before the pause";
    // Longer than the pause, so the filter has run by now. The typed "tofiq" finds the party
    // "Tofiq", so case does not matter.
    loop::wait(400);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(tiles()[1], "200.00 ₼");
    // A period with nothing in it.
    screen()->exp_search->erase("0", "end");
    choose(screen()->exp_cat, "Reklam");
    // The only advertising expense is from February, so today's list is empty. The tiles stay and
    // show zeros, and the bars give way to a message.
    choose(screen()->exp_period, "Bu gün");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(bars(), Texts{"Məlumat yoxdur"});
    EXPECT_EQ(info(), "Bu dövrdə xərc qeyd edilməyib");
    EXPECT_EQ(tiles(), (Texts{"💸  Ümumi xərc", "0.00 ₼", "📄  Qeyd sayı", "0", "💵  Nəğd ödənilib", "0.00 ₼"}));
    // Away from the page a refresh does nothing.
    window->_navigate("documents");
    loop::settle();
    EXPECT_EQ(ExpensesScreen::live(*window), nullptr);
    // No screen is live at this point, so the call must return without touching widgets that are
    // gone.
    _expenses_refresh(*window);
}

TEST_F(ExpensesScreenTest, TheTableHoldsTheNewestFiveHundredAndTheFiguresCoverAll) {
    // The rows go straight into the table, in one transaction, so that 520 inserts stay quick and
    // their ids are known.
    db().conn().transaction([&] {
        for (int i = 0; i < 520; ++i) {
            char at[32];
            // The time grows with i: e0 is on 1 March at 08:00 and e519 on 9 March at 16:39. The
            // twenty rent rows paid by card are therefore the oldest, exactly those the limit of
            // 500 leaves out.
            std::snprintf(at, sizeof at, "2026-03-%02dT%02d:%02d:00", 1 + i / 60, 8 + i / 60 % 10, i % 60);
            db().conn().run("INSERT INTO expenses(id, created_at, category, amount, method) VALUES (?, ?, ?, ?, ?)",
                            {"e" + std::to_string(i), at, i < 20 ? "İcarə" : "Su", 2.0, i < 20 ? "Kart" : "Nəğd"});
        }
    });
    open_screen();
    const Texts listed = rows();
    EXPECT_EQ(listed.size(), 500u);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "e0"), 0) << "the oldest is left out";
    // The figures come from the 520 matching rows and not from the 500 listed: 520 × 2 is 1,040,
    // and rent still has its bar of 40 although none of its rows is in the table.
    EXPECT_EQ(tiles(), (Texts{"💸  Ümumi xərc", "1,040.00 ₼", "📄  Qeyd sayı", "520", "💵  Nəğd ödənilib",
                              "1,000.00 ₼"}));
    EXPECT_EQ(bars(), (Texts{"Su", "1,000.00 ₼  (96%)", "İcarə", "40.00 ₼  (4%)"}));
    EXPECT_EQ(info(), "520 qeyd — cədvəldə ən yeni 500 göstərilir");
    loop::wait(300);
    EXPECT_FALSE(loop::screenshot("exp67_expenses_limit", "").empty());
}

TEST_F(ExpensesScreenTest, TheFormWritesANewExpenseOnceAndKeepsRefusalsOpen) {
    open_screen();
    ui::Button* plus = nullptr;
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(window->content_parent()))
        if (text_of(b->cget("text")) == "＋  Yeni xərc") plus = b;
    ASSERT_TRUE(plus);
    plus->invoke();
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->win->title(), "Yeni xərc");
    EXPECT_EQ(f->category->get(), EXPENSE_CATEGORIES.front());
    EXPECT_EQ(f->method->get(), "Nəğd");
    EXPECT_EQ(f->party->values(), Texts{""});
    struct Refused {
        const char* typed;
        std::string message;
    };
    const Refused refused[] = {
        {"", "Məbləğ 0-dan böyük olmalıdır"},
        {"on manat", "Məbləğ 0-dan böyük olmalıdır"},
        {"-5", "Məbləğ 0-dan böyük olmalıdır"},
        {"476012345", "Məbləğ çox böyükdür (476,012,345.00 ₼) — yəqin ki, barkod səhvən ödəniş "
                          "xanasına oxunub. Məbləği yoxlayın."},
    };
    // Filled in before the refusals, so that the loop can check that a refused save does not clear
    // the other fields.
    f->note_e->insert("0", "qış");
    for (const Refused& r : refused) {
        type_into(f->amount_e, r.typed);
        f->save();
        EXPECT_EQ(text_of(f->err->cget("text")), r.message) << r.typed;
        // The button must be usable again after a refusal, or the corrected amount could not be
        // saved.
        EXPECT_EQ(text_of(f->save_btn->cget("state")), "normal");
        EXPECT_EQ(f->note_e->get(), "qış");
    }
    EXPECT_EQ(expense_count(), 0);
    // A new category, trimmed and chosen; the same name in other letters is refused.
    dialogs->values = {std::string("  Bank  "), std::string("bank"), std::nullopt};
    f->new_category();
    EXPECT_EQ(f->category->get(), "Bank");
    // The second scripted reply, "bank", differs from the new category only in case and so counts
    // as the same name.
    f->new_category();
    EXPECT_EQ(text_of(f->err->cget("text")), "Bu kateqoriya artıq var");
    f->new_category();  // cancelled
    EXPECT_EQ(f->category->get(), "Bank");
    f->party->set("Kapital");
    // A decimal comma and blanks around the number are accepted, and 12.5 is what gets stored.
    type_into(f->amount_e, " 12,5 ");
    loop::wait(300);
    EXPECT_FALSE(loop::screenshot("exp67_expense_form_new", "").empty());
    // Read before saving, because the form is gone afterwards. The dialog's id becomes the id of
    // the expense row.
    const std::string cid = f->dialog_id();
    ASSERT_TRUE(loop::give_focus(f->amount_e->entry_path()));
    ui::Tk::get().call({"event", "generate", f->amount_e->entry_path(), "<Return>"});
    loop::settle();
    EXPECT_FALSE(ExpenseForm::open_now());
    const Record e = row(cid);
    ASSERT_TRUE(e.is_object());
    EXPECT_EQ(e["category"], "Bank");
    EXPECT_EQ(e["amount"], 12.5);
    EXPECT_EQ(e["method"], "Nəğd");
    EXPECT_EQ(e["party"], "Kapital");
    EXPECT_EQ(e["note"], "qış");
    EXPECT_EQ(e["user"], "Aysel Quliyeva");
    EXPECT_EQ(e["username"], "admin1");
    EXPECT_TRUE(e["shift_id"].is_null());
    // Paid in cash, but not from the safe, so there is no safe move to go with it.
    EXPECT_TRUE(safe_move_of(cid).is_null());
    // The same dialog's write once more (a retry after a time-out) books nothing new.
    db().add_expense("Bank", 12.5, "Nəğd", "", "", "", nullptr, "", nullptr, false, cid);
    EXPECT_EQ(expense_count(), 1);
    EXPECT_EQ(rows(), Texts{cid});  // the screen was refreshed
}

TEST_F(ExpensesScreenTest, AnExpenseFromTheSafeStaysWithinItsBalance) {
    db().safe_add("in", 20, "", "", "");
    open_screen();
    _expense_form(*window, true);
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->method->get(), ExpenseForm::FROM_SAFE);
    // One hundredth more than the 20.00 in the safe is refused, while exactly 20 is accepted below
    // and empties it.
    type_into(f->amount_e, "20.01");
    f->save();
    EXPECT_EQ(text_of(f->err->cget("text")), "Seyfdə kifayət qədər pul yoxdur (qalıq 20.00 ₼)");
    EXPECT_EQ(expense_count(), 0);
    type_into(f->amount_e, "20");
    const std::string cid = f->dialog_id();
    f->save();
    EXPECT_FALSE(ExpenseForm::open_now());
    // The safe is not stored as a method of its own: the row says cash, and the linked safe move
    // shows where the money came from.
    EXPECT_EQ(row(cid)["method"], "Nəğd");
    EXPECT_EQ(safe_move_of(cid)["amount"], 20.0);
    EXPECT_EQ(db().safe_balance(), 0.0);
}

TEST_F(ExpensesScreenTest, AnExpenseIsEditedFromTheJournalAndDeletedFromTheScreen) {
    db().safe_add("in", 100, "", "", "");
    // The last argument takes the money from the safe, which leaves 50 of the 100.
    const std::string safe = db().add_expense("İcarə", 50, "Nəğd", "", "", "", nullptr, "Bina", nullptr, true);
    const std::string card = add("Reklam", 12345.67, "2026-03-05T10:00:00", "", "Kart", "afişa");
    window->_navigate("documents");
    loop::settle();
    _doc_edit(*window, Record{{"ref", "expense"}, {"id", safe}});
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->win->title(), "Xərci düzəlt");
    EXPECT_EQ(f->amount_e->get(), "50");
    EXPECT_EQ(f->party->get(), "Bina");
    EXPECT_EQ(f->method->get(), ExpenseForm::FROM_SAFE);
    // The method of an expense paid from the safe is locked while it is edited.
    EXPECT_EQ(text_of(f->method->cget("state")), "disabled");
    loop::wait(300);
    EXPECT_FALSE(loop::screenshot("exp67_expense_form_edit_safe", "").empty());
    type_into(f->amount_e, "160");  // 110 more than the 50 left in the safe
    // Only the difference is held against the safe: going from 50 to 160 needs 110 more, and 50 is
    // there. The change to 60 below needs just 10 and passes.
    f->save();
    EXPECT_EQ(text_of(f->err->cget("text")), "Seyfdə kifayət qədər pul yoxdur (qalıq 50.00 ₼)");
    type_into(f->amount_e, "60");
    f->note_e->insert("end", "aprel");
    f->save();
    EXPECT_FALSE(ExpenseForm::open_now());
    EXPECT_EQ(row(safe)["amount"], 60.0);
    EXPECT_EQ(row(safe)["note"], "aprel");
    EXPECT_EQ(safe_move_of(safe)["amount"], 60.0);
    // The journal row gives category and amount before and after the change, then the name of the
    // acting user.
    EXPECT_EQ(db().conn().scalar("SELECT details FROM audit_log WHERE action = 'Xərc düzəldildi'"),
              "İcarə 50.00 ₼ → İcarə 60.00 ₼ — Aysel Quliyeva");

    // A card expense: the amount as stored; choosing the safe saves it as cash, not from the safe.
    _doc_edit(*window, Record{{"ref", "expense"}, {"id", card}});
    f = form();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->amount_e->get(), "12345.67");
    EXPECT_EQ(f->method->get(), "Kart");
    f->method->set(ExpenseForm::FROM_SAFE);
    f->save();
    EXPECT_EQ(row(card)["method"], "Nəğd");
    EXPECT_EQ(row(card)["amount"], 12345.67);
    EXPECT_TRUE(safe_move_of(card).is_null());

    open_screen();
    EXPECT_EQ(screen()->exp_tree->values(safe)[4], "60.00 ₼");
    // No row chosen: the delete button asks for one and deletes nothing.
    ui::Button* del = nullptr;
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(window->content_parent()))
        if (text_of(b->cget("text")) == "🗑  Sil") del = b;
    ASSERT_TRUE(del);
    del->invoke();
    EXPECT_EQ(dialogs->messages, Texts{"info|Seçim|Əvvəlcə cədvəldə sətri seçin."});
    EXPECT_EQ(expense_count(), 2);
    // No to the question keeps it; yes deletes it with its safe move.
    screen()->exp_tree->select_only(safe);
    // The replies are used in order: the first click is answered no, the second yes, with the same
    // row still chosen.
    dialogs->answers = {false, true};
    del->invoke();
    EXPECT_EQ(dialogs->questions.back(), "Xərci sil|İcarə — 60.00 ₼\n\nSilinsin?");
    EXPECT_FALSE(row(safe).is_null());
    del->invoke();
    EXPECT_TRUE(row(safe).is_null());
    EXPECT_TRUE(safe_move_of(safe).is_null());
    // Deleting the expense takes its safe move of 60 away too, so the balance goes from 40 back to
    // 100.
    EXPECT_EQ(db().safe_balance(), 100.0);
    EXPECT_EQ(rows(), Texts{card});
    // Deleted meanwhile elsewhere: the store's answer in the error box.
    const Record stale{{"id", safe}, {"category", "İcarə"}, {"amount", 60}};
    // The row can no longer be chosen in the table, so the old record is passed to the deletion
    // directly.
    screen()->_expense_delete(stale);
    EXPECT_EQ(dialogs->messages.back(), "error|Xəta|Xərc tapılmadı");
    loop::wait(300);
    EXPECT_FALSE(loop::screenshot("exp67_expenses_after_delete", "").empty());
}

TEST_F(ExpensesScreenTest, ACashierActingOnTheStoreIsRefusedInTheForm) {
    const std::string id = add("İcarə", 10, "2026-03-05T10:00:00");
    // The expense is booked as the administrator first. The window's user stays the same, so the
    // form still opens, and the refusal comes only when the store is asked to save.
    db().set_actor("kassir1", "Kamran Əliyev");
    _expense_form(*window, false, db().get_expense(id));
    auto f = form();
    ASSERT_TRUE(f);
    type_into(f->amount_e, "11");
    f->save();
    EXPECT_EQ(text_of(f->err->cget("text")), "İcazə yoxdur");
    EXPECT_EQ(row(id)["amount"], 10.0);
    EXPECT_TRUE(ExpenseForm::open_now());
    // A refused save leaves the form open, so the test closes it itself before the window is torn
    // down.
    f->win->destroy();
}

}  // namespace
}  // namespace varokan::app
