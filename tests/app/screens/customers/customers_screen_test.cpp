// The customers screen: cells, colours and totals of the list, the search and the debtors
// filter, the tasks an administrator and an operator see, the form, the ledger with its
// payments, deletion, limit and opening debt, the bonus balance and the import report.
#include "app/screens/customers/customer_form.h"
#include "app/screens/customers/customer_tasks.h"
#include "app/screens/customers/debt_ledger_window.h"
#include "app/screens/customers/customer_windows.h"
#include "tests/app/fake_table_dialogs.h"
#include "app/shell/screen_memory.h"
#include "store/customer_import.h"
#include "tests/app/screens/customers/customers_fixture.h"
#include "tests/store/sheet_files.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app::customers_test {
namespace {

// The three customers are inserted out of name order, yet the list is expected by name: Aysel,
// Kamran, Zaur. A zero balance and a missing credit limit show as a dash, while a stored limit of
// 0 shows as 0.00 ₼, because a limit of nothing differs from no limit.
TEST_F(CustomersTest, TheListShowsCellsColoursAndTotalsOfEveryMatch) {
    customer("c1", "Zaur Həsənov", {{"phone", "0501112233"}, {"bonus", 2}, {"credit_limit", 0}}, 40);
    customer("c2", "Aysel Quliyeva", {{"bonus", 3.5}, {"wholesale", 1}, {"credit_limit", 1500}});
    customer("c3", "Kamran Əliyev", {{"phone", "0557778899"}, {"bonus", 7}});
    // A positive payment row lowers what the customer owes, so with no sale behind it c2's balance
    // becomes -5.00, an advance. The row goes straight into the table, and c2's balance comes from
    // this row alone.
    varokan::testing::insert_row(db(), "customer_payments",
                                 {{"id", "adv"}, {"customer_id", "c2"}, {"created_at", "2025-02-01T10:00:00"},
                                  {"amount", 5.0}, {"method", "İlkin borc"}});
    open_customers();
    ASSERT_TRUE(screen());
    const std::vector<std::pair<std::string, Texts>> want = {
        {"c2", {"Aysel Quliyeva", "Topdan", "—", "3.50 ₼", "-5.00 ₼", "1,500.00 ₼", "15.01.2025"}},
        {"c3", {"Kamran Əliyev", "", "0557778899", "7.00 ₼", "—", "—", "15.01.2025"}},
        {"c1", {"Zaur Həsənov", "", "0501112233", "2.00 ₼", "40.00 ₼", "0.00 ₼", "15.01.2025"}},
    };
    EXPECT_EQ(rows(), want);
    loop::wait(400);  // the navigation's cover comes down
    EXPECT_FALSE(loop::screenshot("cust60_customers_list", "").empty());
    // The bonus total is 2 + 3.50 + 7 = 12.50. The debt total is 40.00 and not 35.00: c2's advance
    // of 5.00 is not set off against what c1 owes.
    EXPECT_EQ(info(), "3 müştəri  •  ümumi bonus 12.50 ₼  •  ümumi borc 40.00 ₼");
    // The debt tag wins over the bonus; an advance is never red.
    EXPECT_EQ(screen()->cust_tree->call("item", {"c1", "-tags"}).find("debt") != std::string::npos, true);
    EXPECT_EQ(screen()->cust_tree->call("item", {"c2", "-tags"}).find("bonus") != std::string::npos, true);

    // The filter keeps balances other than zero, so the advance of c2 stays in and only c3 drops
    // out.
    screen()->cust_debtors->toggle();
    loop::settle();
    Texts order;
    for (const auto& [iid, cells] : rows()) order.push_back(iid);
    EXPECT_EQ(order, (Texts{"c1", "c2"})) << "the debt first, the advance last";

    // Typing searches a moment after the last key, by name or phone.
    screen()->cust_debtors->toggle();
    screen()->cust_search->insert("0", "777");
    // The test calls on_key itself after filling the entry, twice in a row like two quick keys.
    // The rows are read only after 350 ms, when the delayed search has run; 777 occurs only in
    // c3's phone 0557778899.
    screen()->on_key();
    screen()->on_key();
    loop::wait(350);
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_EQ(rows()[0].first, "c3");
    screen()->cust_search->erase("0");
    screen()->cust_search->insert("0", "yoxdur");
    // Refreshing directly skips the typing delay, so no wait is needed before the check. The hint
    // for an empty list appears when the search matches nobody, even though three customers are
    // stored.
    screen()->_customers_refresh();
    EXPECT_EQ(info(), "Müştəri yoxdur — POS-da F7 və ya \"Yeni müştəri\" ilə əlavə edin");
}

TEST_F(CustomersTest, TheTableSaysWhenItShowsFewerRowsThanThereAre) {
    // One transaction around the 1002 inserts spares a separate commit for each customer.
    db().conn().transaction([&] {
        // Starting at 10000 gives every name a five-digit number, so the order of the names as
        // text is also their numeric order.
        for (int i = 0; i < 1002; ++i) customer("c" + std::to_string(i), "Müştəri " + std::to_string(10000 + i));
    });
    open_customers();
    EXPECT_EQ(rows().size(), 1000u);
    // The count is that of all matches, 1002, while the table stops at 1000 rows. With no debtor
    // among them the line leaves out the debt total.
    EXPECT_EQ(info(), "1002 müştəri  •  ümumi bonus 0.00 ₼  •  cədvəldə ilk 1000 göstərilir");
}

TEST_F(CustomersTest, TheBonusTaskIsAnAdministratorsAndTheStoreRefusesAnOperator) {
    customer("c1", "Zaur Həsənov", {{"bonus", 12.5}});
    open_customers();
    // The lambda asks for the current screen on each call, so it can be used again after the
    // operator signs in and the screen is reopened.
    auto titles = [this] {
        Texts out;
        for (const auto& t : screen()->row_tasks()) out.push_back(t.text);
        return out;
    };
    EXPECT_EQ(titles(), (Texts{"👁  Alış tarixçəsi", "✎  Düzəlt", "💰  Borc / ödəniş", "🎁  Bonus balansı"}));
    struct Case {
        const char* typed;
        double stored;
        std::string message;
    };
    // The stored column is the balance after the case, and the cases share one customer, so their
    // order matters: the first four must leave 12.50 for the last to replace. Blank input changes
    // nothing and gives no message. Outer spaces are dropped and a comma is read as the decimal
    // point, but a space inside the number is refused.
    const Case cases[] = {
        {"abc", 12.5, "warning|Bonus|Məbləği rəqəmlə yazın."},
        {"1 000", 12.5, "warning|Bonus|Məbləği rəqəmlə yazın."},
        {"-1", 12.5, "warning|Bonus|Balans mənfi ola bilməz"},
        {"   ", 12.5, ""},
        {" 20,5 ", 20.5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->messages.clear();
        // The answer is queued before the call, so that the prompt finds it as soon as it asks.
        dialogs->values.push_back(std::string(c.typed));
        _customer_set_bonus(*window, store().get_customer("c1"));
        EXPECT_EQ(store().get_customer("c1")["bonus"], c.stored);
        EXPECT_EQ(dialogs->messages, c.message.empty() ? Texts{} : Texts{c.message});
    }
    // Cell 3 is the bonus column. The screen is not reopened here, so the task itself must have
    // refreshed the row.
    EXPECT_EQ(rows()[0].second[3], "20.50 ₼") << "the list follows";
    const Records audit = store().list_audit(nullptr, nullptr, nullptr, "Müştəri bonusu dəyişdirildi");
    // A single audit row shows that the refused and blank inputs were not logged, only the real
    // change from 12.50 to 20.50.
    ASSERT_EQ(audit.size(), 1u);
    EXPECT_EQ(audit[0]["details"], "Zaur Həsənov: 12.50 → 20.50");

    sign_in("oper1", "Operator", "Rauf Əliyev");
    // The screen is opened again after the sign-in, so that its tasks are those of the operator.
    open_customers();
    EXPECT_EQ(titles().size(), 3u);
    // The operator's attempt would store 99 if the task let it through. The balance has to stay at
    // 20.50, and the direct store call below proves that the rule does not depend on the hidden
    // task.
    dialogs->values.push_back(std::string("99"));
    _customer_set_bonus(*window, store().get_customer("c1"));
    EXPECT_EQ(store().get_customer("c1")["bonus"], 20.5);
    EXPECT_THROW(store().set_customer_bonus("c1", 99), PermissionError) << "also past the screen";
}

TEST_F(CustomersTest, TheFormShowsTheStoresRefusalAndAddsAndEditsCustomers) {
    customer("c1", "Zaur Həsənov", {{"phone", "0501112233"}, {"birthday", "1990-03-15"}, {"wholesale", 1}});
    open_customers();
    // A null record opens the form for a new customer; further down, a stored record opens it for
    // an edit.
    std::shared_ptr<CustomerForm> form = CustomerForm::open(*window, nullptr);
    struct Case {
        const char *name, *phone, *birthday;
        std::string err;
    };
    // The first case has both an empty name and an impossible date, and the birthday message is
    // the one expected, so the date is checked before the name. In the last case the typed phone
    // has spaces and the stored one has none, so numbers are compared without their spacing.
    const Case refused[] = {
        {"", "", "31.02", "Ad gününü gün.ay və ya gün.ay.il şəklində yazın (məs. 15.03 və ya 15.03.1990)"},
        {"   ", "", "", "Müştərinin adını yazın"},
        {"Leyla", "050", "", "Telefon nömrəsini tam yazın (topdan müştəridə telefon vacib deyil)"},
        {"Leyla", "050 111 22 33", "", "Bu nömrə artıq \"Zaur Həsənov\" adına qeydiyyatdadır"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.err);
        // One form serves all the cases, so all three fields are filled again each time and no
        // value from the previous case affects the next.
        for (auto [entry, text] : {std::pair{form->name, c.name}, {form->phone, c.phone}, {form->birthday, c.birthday}}) {
            entry->erase("0");
            entry->insert("0", text);
        }
        form->save();
        EXPECT_EQ(text_of(form->err->cget("text")), c.err);
        // A refused save keeps the window, so the user can correct the input; a successful one
        // closes it and leaves win empty, as checked below.
        EXPECT_TRUE(form->win);
    }
    EXPECT_FALSE(loop::screenshot("cust60_customer_form_refused", "").empty());
    // Only the phone is replaced. The name Leyla and the empty birthday are still there from the
    // last refused case, which shows that a refusal does not block a later save of the same form.
    form->phone->erase("0");
    form->phone->insert("0", "055 444 55 66");
    form->save();
    EXPECT_FALSE(form->win);
    bool listed = false;
    for (const auto& [iid, cells] : rows()) listed = listed || cells[0] == "Leyla";
    EXPECT_TRUE(listed);

    // An edit shows the birthday as the user writes it and keeps what is not changed.
    form = CustomerForm::open(*window, store().get_customer("c1"));
    EXPECT_EQ(form->birthday->get(), "15.03.1990");
    EXPECT_TRUE(form->wholesale_box && form->wholesale_box->get());
    // Nothing is edited before this save. The phone already belongs to c1 itself, so the duplicate
    // check must not count the customer being edited.
    form->save();
    const Record c1 = store().get_customer("c1");
    // The form showed 15.03.1990, but the stored value stays in year-month-day form, so the date
    // survives the conversion both ways.
    EXPECT_EQ(c1["birthday"], "1990-03-15");
    EXPECT_EQ(c1["phone"], "0501112233");
    EXPECT_EQ(c1["wholesale"], 1);
    EXPECT_FALSE(form->win);
}

TEST_F(CustomersTest, LedgerPaymentsIntoSafeShiftAndCardAndADeletion) {
    customer("c1", "Zaur Həsənov", {{"phone", "0501112233"}}, 100);
    // The shift has to be open before the payments: two of the three ways below record its id. It
    // starts with 0.0 in cash.
    store().open_shift("admin1", "Aysel Quliyeva", 0.0);
    open_customers();
    _customer_debt_card(*window, store().get_customer("c1"));
    std::shared_ptr<DebtLedgerWindow> w = DebtLedgerWindow::last_open();
    ASSERT_TRUE(w);
    EXPECT_EQ(text_of(w->balance_lbl->cget("text")), "Borc: 100.00 ₼");
    EXPECT_EQ(text_of(w->limit_lbl->cget("text")), "Borc limiti:  limitsiz");
    EXPECT_NE(button(w->win, "🗑 Ödənişi sil"), nullptr);
    EXPECT_FALSE(loop::screenshot("cust60_customer_ledger", "").empty());

    DialogKit& kit = window->kits().dialog_kit();
    // The index picks the way of paying: 0 is cash into the safe, 1 cash into the shift, 2 card.
    // The amounts fall from 30 to 10, so the query sorted by amount returns the payments in the
    // same order.
    const double amounts[] = {30, 20, 10};
    for (size_t way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        dialogs->values.push_back(plain_money(amounts[way]));
        // The choice is arranged before pay() starts, just as the amount is queued, because pay()
        // asks for both while it runs.
        choose_soon(kit, way);
        // The ledger is looked up anew for each payment, so the test does not rely on one window
        // object lasting through a change.
        DebtLedgerWindow::last_open()->pay();
        loop::settle();
    }
    const Record shift = store().open_shift_for("admin1");
    const Records pays = db().conn().query(
        "SELECT amount, method, shift_id FROM customer_payments ORDER BY amount DESC");
    ASSERT_EQ(pays.size(), 3u);
    // Money put into the safe is stored as plain cash without a shift. The missing shift_id is
    // what tells this row from the cash taken into the shift.
    EXPECT_EQ(pays[0], (Record{{"amount", 30.0}, {"method", "Nəğd"}, {"shift_id", nullptr}}));
    EXPECT_EQ(pays[1], (Record{{"amount", 20.0}, {"method", "Nəğd"}, {"shift_id", shift["id"]}}));
    EXPECT_EQ(pays[2], (Record{{"amount", 10.0}, {"method", "Kart"}, {"shift_id", shift["id"]}}));
    // Only the 30.00 reached the safe. The 20.00 paid in cash into the shift is not part of its
    // balance.
    EXPECT_EQ(number_of(store().safe_balance(nullptr)), 30.0);
    w = DebtLedgerWindow::last_open();
    ASSERT_TRUE(w);
    // 100 less the payments of 30, 20 and 10 leaves 40.00. The four ledger rows are the sale and
    // those three payments.
    EXPECT_EQ(text_of(w->balance_lbl->cget("text")), "Borc: 40.00 ₼");
    EXPECT_EQ(w->tree->items().size(), 4u);
    EXPECT_EQ(rows()[0].second[4], "40.00 ₼") << "the list follows";

    // A sale row cannot be deleted; the card payment can.
    w->tree->select_only("sc1");
    w->del_pay();
    EXPECT_EQ(dialogs->messages.back(), "info|Borc|Silmək üçün ödəniş və ya ilkin borc sətrini seçin.");
    const std::string card_id =
        text_of(db().conn().scalar("SELECT id FROM customer_payments WHERE method = 'Kart'"));
    // Ledger rows are selected by the id of the record behind them, so the payment's id from the
    // database picks its row.
    w->tree->select_only(card_id);
    w->del_pay();
    EXPECT_EQ(dialogs->questions.back(), "Sətri sil|Ödəniş • Kart — 10.00 ₼ silinsin?");
    // Without the card payment of 10.00 the debt goes back from 40.00 to 50.00.
    EXPECT_EQ(store().customer_debt("c1"), 50.0);
    EXPECT_EQ(text_of(DebtLedgerWindow::last_open()->balance_lbl->cget("text")), "Borc: 50.00 ₼");
    DebtLedgerWindow::last_open()->win->destroy();
}

TEST_F(CustomersTest, LimitAndOpeningDebtAsAdministratorAndRefusedToAnOperator) {
    customer("c1", "Zaur Həsənov", {{"credit_limit", 1234567.89}}, 10);
    open_customers();
    _customer_debt_card(*window, store().get_customer("c1"));
    // The entry starts with the stored limit in full: OK without a change keeps it.
    dialogs->values.push_back(std::nullopt);
    DebtLedgerWindow::last_open()->set_limit();
    ASSERT_FALSE(dialogs->prompts.empty());
    EXPECT_EQ(dialogs->prompts.back().substr(dialogs->prompts.back().rfind('|') + 1), "1234567.89");
    struct Case {
        const char* typed;
        // A Record holds null as well as a number, and the test needs both: null is no limit, 0.0
        // is a limit of nothing.
        Record stored;
        std::string message;
    };
    // Each case starts from the limit the previous one left, so the refused ones come first and
    // must keep 1234567.89. Empty input is an answer here and removes the limit, unlike a blank
    // bonus, which changes nothing. It comes last because the label checked after the loop must
    // read as unlimited.
    const Case limits[] = {
        {"-5", 1234567.89, "warning|Borc limiti|Limit mənfi ola bilməz"},
        {"1 000", 1234567.89, "warning|Borc limiti|Rəqəm yazın."},
        {"250,5", 250.5, ""},
        {"0", 0.0, ""},
        {"", nullptr, ""},
    };
    for (const Case& c : limits) {
        SCOPED_TRACE(c.typed);
        dialogs->messages.clear();
        dialogs->values.push_back(std::string(c.typed));
        DebtLedgerWindow::last_open()->set_limit();
        EXPECT_EQ(store().get_customer("c1")["credit_limit"], c.stored);
        EXPECT_EQ(dialogs->messages, c.message.empty() ? Texts{} : Texts{c.message});
    }
    EXPECT_EQ(text_of(DebtLedgerWindow::last_open()->limit_lbl->cget("text")), "Borc limiti:  limitsiz");

    // The opening debt accepts a space between thousands, which the limit prompt refuses. The text
    // is read as 1250.50 and added to the sale of 10, giving 1260.50.
    dialogs->values.push_back(std::string(" 1 250,5 "));
    DebtLedgerWindow::last_open()->opening();
    EXPECT_EQ(store().customer_debt("c1"), 1260.5);
    // A new opening debt replaces the former one instead of adding to it: 10 - 30 = -20, which the
    // ledger shows as an advance of 20.00.
    dialogs->values.push_back(std::string("-30"));
    DebtLedgerWindow::last_open()->opening();
    EXPECT_NE(dialogs->prompts.back().find("İndiki: 1,250.50 ₼"), std::string::npos);
    EXPECT_EQ(store().customer_debt("c1"), -20.0);
    EXPECT_EQ(text_of(DebtLedgerWindow::last_open()->balance_lbl->cget("text")), "Avans: 20.00 ₼");
    const Records audit = store().list_audit(nullptr, nullptr, nullptr, "İlkin borc");
    // Both entries are logged, the first amount and its replacement.
    ASSERT_EQ(audit.size(), 2u);
    DebtLedgerWindow::last_open()->win->destroy();

    // An operator sees no administrator's button, and the store refuses the changes.
    sign_in("oper1", "Operator", "Rauf Əliyev");
    // The ledger is opened again after the sign-in, so its buttons are chosen for the operator.
    _customer_debt_card(*window, store().get_customer("c1"));
    std::shared_ptr<DebtLedgerWindow> w = DebtLedgerWindow::last_open();
    for (const char* text : {"✎ Limit", "✎ İlkin borc", "🗑 Ödənişi sil"}) EXPECT_EQ(button(w->win, text), nullptr) << text;
    EXPECT_NE(button(w->win, "✔  Ödəniş qəbul et"), nullptr);
    EXPECT_THROW(store().set_customer_credit_limit("c1", "5"), PermissionError);
    EXPECT_THROW(store().set_customer_opening_debt("c1", 5), PermissionError);
    EXPECT_EQ(store().customer_debt("c1"), -20.0);
    w->win->destroy();
}

TEST(CustomersImportReport, CountsDebtsAndTheFirstTenErrors) {
    Record errors = Record::array();
    // The rows are numbered from 2 to 16, as in a sheet whose first row is the heading. The first
    // ten errors therefore end at row 11, and row 12 is the first one left out.
    for (int i = 1; i <= 15; ++i) errors.push_back("Sətir " + std::to_string(i + 1) + ": \"X\" — telefon səhvdir (12), yazılmadı");
    const std::string with_all = customers_import_report(
        Record{{"created", 3}, {"updated", 1}, {"wholesale", 2}, {"debts", 2}, {"debt_total", 1234.5}, {"errors", errors}});
    EXPECT_EQ(with_all.substr(0, with_all.find("\nSətir 2:")),
              "Yeni: 3\nYenilənib: 1\nTopdan müştəri: 2\n\nBorcu olan: 2 müştəri\nBorc cəmi: 1,234.50 ₼\n"
              "(ilkin borc kimi yazıldı — kassaya / növbəyə düşmür)\n\nXətalar:");
    EXPECT_NE(with_all.find("Sətir 11:"), std::string::npos);
    EXPECT_EQ(with_all.find("Sətir 12:"), std::string::npos) << "the first ten only";
    // Without debts and errors the report ends after its three counts, with no empty headings.
    EXPECT_EQ(customers_import_report(Record{{"created", 1}, {"updated", 0}, {"wholesale", 0}}),
              "Yeni: 1\nYenilənib: 0\nTopdan müştəri: 0");
}

}  // namespace
}  // namespace varokan::app::customers_test

namespace varokan::app::customers_test {
namespace {

// A workbook picked in the file dialog: read on a worker under the busy window, its
// customers added, their debts recorded as opening debts, its row errors reported, and the
// list refreshed; a file without a name column is reported and changes nothing.
TEST_F(CustomersTest, AnImportReportsItsRowErrorsAndRefreshesTheList) {
    // The fake dialogs must be in place before the import asks for a file; open_answer is the path
    // they give back.
    varokan::testing::FakeTableDialogs& files = varokan::testing::install_fake_table_dialogs(window->tables());
    open_customers();
    const std::string path = (dir.path() / "musteriler.xlsx").string();
    // The last row's phone is too short, so neither that customer nor the debt of 5 is counted:
    // the debt total stays at 120.50. Counting the heading, it is row 4 of the sheet, the number
    // the error names.
    varokan::testing::write_xlsx(path, {{"Ad", "Qrup", "Mobil", "Borc"},
                                        {"Əli Məmmədov", "Pərakəndə", "050 123 45 67", "120,50"},
                                        {"Gülnar", "Topdan", "+994 55 765 43 21", ""},
                                        {"Səhv nömrə", "", "050-12", "5"}});
    files.open_answer = path;
    _customers_import(*window);
    // These two checks have to come straight after the call, before the wait: they hold only while
    // the worker is still busy.
    EXPECT_TRUE(dialogs->messages.empty()) << "the file is read off the window thread";
    EXPECT_TRUE(busy_window_up());
    wait_for_message();
    ASSERT_EQ(files.opened.size(), 1u);
    EXPECT_EQ(files.opened[0].title, "Müştərilər — Excel faylı");
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|Müştərilər yükləndi|Yeni: 2\nYenilənib: 0\nTopdan müştəri: 1\n\nBorcu olan: 1 müştəri\n"
              "Borc cəmi: 120.50 ₼\n(ilkin borc kimi yazıldı — kassaya / növbəyə düşmür)\n\nXətalar:\n"
              "Sətir 4: \"Səhv nömrə\" — telefon səhvdir (050-12), yazılmadı");
    EXPECT_FALSE(busy_window_up());
    EXPECT_EQ(rows().size(), 2u) << "the list follows";
    // The import gives the customer its id, so the test finds it by name.
    const Record ali = db().conn().query_one("SELECT id FROM customers WHERE name = 'Əli Məmmədov'");
    EXPECT_EQ(store().customer_debt(ali["id"]), 120.5);

    dialogs->messages.clear();
    // The new workbook replaces the old one at the same path, so the file dialog's answer still
    // fits.
    varokan::testing::write_xlsx(path, {{"Mobil", "Borc"}, {"0501112233", "5"}});
    _customers_import(*window);
    wait_for_message();
    EXPECT_EQ(dialogs->messages,
              Texts{"error|Müştərilər|Faylı oxumaq alınmadı:\nFaylda \"Ad\" sütunu tapılmadı"});
    EXPECT_EQ(rows().size(), 2u);
}

// An operator may import customers, but not a file whose debts would replace opening debts.
TEST_F(CustomersTest, AnOperatorsImportWithDebtsIsRefusedAndWritesNothing) {
    varokan::testing::FakeTableDialogs& files = varokan::testing::install_fake_table_dialogs(window->tables());
    sign_in("oper1", "Operator", "Rauf Əliyev");
    open_customers();
    const std::string path = (dir.path() / "borclar.xlsx").string();
    varokan::testing::write_xlsx(path, {{"Ad", "Mobil", "Borc"}, {"Əli", "0501234567", "40"}});
    files.open_answer = path;
    _customers_import(*window);
    wait_for_message();
    EXPECT_EQ(dialogs->messages, Texts{std::string("error|Müştərilər|") + DEBTS_ADMIN_ONLY});
    // The refusal covers the whole file: the customer is not added without the debt either.
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM customers"), 0);

    dialogs->messages.clear();
    // The same customer without the debt column is accepted, so it was the debts that caused the
    // refusal and not the import itself.
    varokan::testing::write_xlsx(path, {{"Ad", "Mobil"}, {"Əli", "0501234567"}});
    _customers_import(*window);
    wait_for_message();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "info|Müştərilər yükləndi|Yeni: 1\nYenilənib: 0\nTopdan müştəri: 0");
    EXPECT_EQ(rows().size(), 1u);
}

}  // namespace
}  // namespace varokan::app::customers_test

namespace varokan::app::customers_test {
namespace {

// The dashboard's debtors tile asks for the filter once: the next visit through the menu
// shows every customer again.
TEST_F(CustomersTest, TheDashboardsDebtorsRequestHoldsForOneVisit) {
    customer("c1", "Aysel", Record::object());
    customer("c2", "Zaur", Record::object(), 25);
    // The flag is set by hand in place of a click on the tile. Opening the screen must use it up,
    // which is why it is read again before the second visit.
    window->memory().dash.page.cust_preset_debtors = true;
    open_customers();
    EXPECT_TRUE(screen()->cust_debtors->get());
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_FALSE(window->memory().dash.page.cust_preset_debtors);
    open_customers();
    EXPECT_FALSE(screen()->cust_debtors->get());
    EXPECT_EQ(rows().size(), 2u);
}

}  // namespace
}  // namespace varokan::app::customers_test
