// The till's cash dialogs: Ctrl+M puts cash into the drawer and F10 pays out of it, each
// only with the user's own open shift, each read back in the database and in the shift's
// cash expected in the drawer; the amount's reading, the store's refusals in the red line
// with the dialog left open, the keys, the drawer for cash only, the audit row and the
// message line; and a second press after a lost answer booking once.
#include "app/screens/pos/till_cash_in.h"
#include "app/screens/pos/till_payout.h"

#include <algorithm>

#include "tests/app/event_loop.h"
#include "tests/app/fake_desk.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

// Each test raises a dialog with a key event, fills its fields, saves by a direct call or by
// Enter, and then reads the tables, the audit rows and the till's message line. A dialog object
// can outlast its window, so its win pointer tells whether it is open. What is booked belongs to
// the open shift, and the shift's summary then gives the cash expected. Each dialog also has an id
// that goes to the store with the booking, which is how a repeated press is recognised.
const char* const CASH_IN_BAD = "✗ Məbləği düzgün yazın";

class TillCashDialogs : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        // The window gets a plain pointer to a member of this fixture, so TearDown must set it
        // back to null before the fixture is destroyed.
        window->fake_desk = &desk;
    }
    void TearDown() override {
        // The pointer is null until the dialog is first opened, and win is null once it has
        // closed, so both are tested. A dialog that a test left open is closed while the till and
        // its window still stand.
        if (cash_in() && cash_in()->win) cash_in()->close();
        if (payout() && payout()->win) payout()->close();
        loop::settle();
        window->fake_desk = nullptr;
        PosTest::TearDown();
    }
    TillCashIn* cash_in() { return till()._cash_in_dlg.get(); }
    TillPayout* payout() { return till()._payout_dlg.get(); }
    // Ctrl+M or F10 pressed in the sale screen's search entry, as the keyboard sends it.
    void press(const std::string& keysym, int state = 0) {
        const std::string path = page()->search_entry->entry_path();
        // Tk hands key events to the widget that has the focus, so the search entry must have it
        // before the key is generated.
        loop::give_focus(path);
        ui::Tk::get().call({"event", "generate", path, "<KeyPress>", "-keysym", keysym, "-state", state});
        loop::wait(140);
    }
    void open_cash_in() {
        // State 4 is Tk's bit for the Control key.
        press("m", 4);
        ASSERT_TRUE(cash_in() && cash_in()->win);
    }
    void open_payout() {
        press("F10");
        ASSERT_TRUE(payout() && payout()->win);
    }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
    static std::string text(ui::Widget* w) { return varokan::text_of(w->cget("text")); }
    // Asked of the store at every call, so a test gets the shift as it stands now and not as it
    // was when opened.
    Record shift() { return store().open_shift_for("admin1"); }
    double expected_cash() { return store().shift_summary(shift())["expected_cash"].get<double>(); }
    // Oldest first, so back() is the latest booking.
    Records rows(const std::string& table) { return db().conn().query("SELECT * FROM " + table + " ORDER BY created_at"); }
    varokan::testing::FakeDesk desk;
};

TEST_F(TillCashDialogs, WithoutAShiftOfTheirOwnTheUserIsToldAndNoDialogOpens) {
    // The user's shift closed while the till stands; another user's shift open on this
    // computer does not count.
    open_shift();
    open_pos();
    store().close_shift(shift()["id"], 0.0);
    store().open_shift("kassir9", "Başqa Kassir", 0.0);
    press("m", 4);
    press("F10");
    // Null pointers, not merely closed windows: neither key got as far as making a dialog.
    EXPECT_FALSE(cash_in());
    EXPECT_FALSE(payout());
    // Each entry joins kind, title and text with bars. There is one warning for each key, in the
    // order pressed.
    EXPECT_EQ(dialogs->messages, (Texts{"warning|Növbə|Növbə bağlıdır. Kassaya mədaxil üçün növbə açın.",
                                        "warning|Növbə|Növbə bağlıdır. Kassadan ödəniş üçün növbə açın."}));
}

TEST_F(TillCashDialogs, CashInReadsTheAmountAndAddsItToTheCashExpected) {
    open_shift();
    open_pos();
    open_cash_in();
    EXPECT_EQ(cash_in()->amount->get(), "");
    EXPECT_EQ(cash_in()->who->get(), "Müdür");
    EXPECT_EQ(cash_in()->who->values(), TillCashIn::WHO);
    EXPECT_EQ(cash_in()->note->get(), "");
    EXPECT_FALSE(loop::screenshot("safe67_cash_in_dialog", "").empty());
    // The value 0,004 is above zero but comes to 0.00 at two decimals, and is refused too. The
    // last two show that no thousands separator is taken, neither a blank nor a dot; blanks are
    // allowed only around the number, as in the amount saved further down.
    for (const char* typed : {"", "0", "0,004", "-3", "abc", "1 000", "1.000,50"}) {
        SCOPED_TRACE(typed);
        type(cash_in()->amount, typed);
        cash_in()->save();
        EXPECT_EQ(text(cash_in()->error), CASH_IN_BAD);
        // An ASSERT, because the next turn types into this dialog again and needs its fields.
        ASSERT_TRUE(cash_in()->win) << "the dialog stays open";
    }
    EXPECT_TRUE(rows("shift_cash_in").empty());
    // Comma as the decimal point, blanks around; Enter in the amount saves.
    type(cash_in()->amount, " 12,5 ");
    type(cash_in()->note, "xırda pul");
    press_key(cash_in()->amount->path(), "Return");
    EXPECT_FALSE(cash_in()->win);
    const Records saved = rows("shift_cash_in");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["amount"], 12.5);
    EXPECT_EQ(saved[0]["who"], "Müdür");
    EXPECT_EQ(saved[0]["note"], "xırda pul");
    EXPECT_EQ(saved[0]["shift_id"], shift()["id"]);
    EXPECT_EQ(saved[0]["username"], "admin1");
    EXPECT_EQ(expected_cash(), 12.5);
    EXPECT_EQ(text_of(page()->scan_msg), "✓ Kassaya mədaxil: 12.50 ₼ • Müdür");
    EXPECT_EQ(audit_rows("Kassaya mədaxil").size(), 1u);
    EXPECT_TRUE(desk.drawer_openings.empty()) << "the drawer setting is off";
    EXPECT_EQ(focus_settled(), page()->search_entry->entry_path());

    // The who box emptied, the drawer on, Enter in the note: no bullet in the message.
    window->settings["cash_drawer"] = "1";
    open_cash_in();
    type(cash_in()->amount, "7");
    // The source of the cash may be left blank: the row is still booked, with an empty who.
    cash_in()->who->set("");
    press_key(cash_in()->note->path(), "Return");
    EXPECT_FALSE(cash_in()->win);
    EXPECT_EQ(desk.drawer_openings, std::vector<bool>{false});
    EXPECT_EQ(text_of(page()->scan_msg), "✓ Kassaya mədaxil: 7.00 ₼");
    EXPECT_EQ(rows("shift_cash_in").back()["who"], "");
    // Both bookings count: 12.5 + 7 = 19.5.
    EXPECT_EQ(expected_cash(), 19.5);
}

TEST_F(TillCashDialogs, EscapeAndTheStoresRefusalStoreNothing) {
    open_shift();
    open_pos();
    open_cash_in();
    type(cash_in()->amount, "50");
    press_key(cash_in()->who->entry_path(), "Return");
    EXPECT_TRUE(cash_in()->win) << "Enter in the who box does not save";
    press_key(cash_in()->amount->path(), "Escape");
    EXPECT_FALSE(cash_in()->win);
    EXPECT_EQ(focus_settled(), page()->search_entry->entry_path());
    // The shift closed meanwhile on another computer: the store's word, the dialog stays.
    open_cash_in();
    // The shift was open when the key was pressed, so the check made before opening the dialog has
    // passed; only the store's own check at saving can refuse now.
    store().close_shift(shift()["id"], 0.0);
    type(cash_in()->amount, "50");
    cash_in()->save();
    EXPECT_EQ(text(cash_in()->error), "✗ Növbə bağlıdır — kassaya mədaxil üçün növbə açın");
    EXPECT_TRUE(cash_in()->win);
    EXPECT_TRUE(rows("shift_cash_in").empty());
}

TEST_F(TillCashDialogs, PressingAgainAfterALostAnswerBooksTheCashInAndThePayoutOnce) {
    open_shift();
    const std::string sid = varokan::text_of(store().add_supplier("Alfa MMC")[0]);
    open_pos();
    open_cash_in();
    // The first press reached the store, but its answer was lost on the way back.
    store().add_cash_in(shift()["id"], 20, "Müdür", "", "Aysel Quliyeva", "admin1", nullptr, cash_in()->cash_in_id());
    type(cash_in()->amount, "20");
    // The dialog sends the id already used for the booking above. The store adds no second row,
    // and the dialog closes as after an ordinary save.
    cash_in()->save();
    EXPECT_FALSE(cash_in()->win);
    EXPECT_EQ(rows("shift_cash_in").size(), 1u);

    open_payout();
    payout()->kind->set(TillPayout::SUPPLIER);
    // The form follows the kind through this call, so it comes after the kind is set.
    payout()->switch_form();
    store().add_supplier_payment(sid, 15, "Nəğd", "", "", "", nullptr, shift()["id"], false, payout()->payout_id());
    type(payout()->amount, "15");
    payout()->save();
    EXPECT_FALSE(payout()->win);
    EXPECT_EQ(rows("supplier_payments").size(), 1u);
    // 20 in less 15 out. A cash-in counted twice would give 25, a payout counted twice -10.
    EXPECT_EQ(expected_cash(), 5.0);
}

// Needs no till or database: payout_suppliers turns supplier records into labels, keeping their
// order. The label is what gets picked in the list, so each must be unique to lead back to one
// supplier.
TEST(TillPayoutSuppliers, LabelsShowTheDebtAndTellSuppliersOfOneNameApart) {
    const Records suppliers = {
        Record{{"id", "a"}, {"name", "Alfa"}, {"debt", 2500}},   Record{{"id", "b"}, {"name", "Beta"}, {"debt", 0.004}},
        Record{{"id", "c"}, {"name", "Cəfər"}, {"debt", -40}},  Record{{"id", "d"}, {"name", "Beta"}, {"debt", 0}},
        Record{{"id", "e"}, {"name", "Beta"}, {"debt", nullptr}}, Record{{"id", "f"}, {"name", "Alfa"}, {"debt", 2500}},
    };
    // The debt is shown only when it is a real amount owed: 0.004, 0, -40 and null all leave the
    // bare name. The number is added when the whole label repeats, not the name alone, so the
    // second Alfa gets its (2) after the debt, and the three Betas become Beta, Beta (2) and Beta
    // (3).
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Alfa  (borc 2,500.00 ₼)", "a"}, {"Beta", "b"},     {"Cəfər", "c"},
        {"Beta (2)", "d"},                {"Beta (3)", "e"}, {"Alfa  (borc 2,500.00 ₼) (2)", "f"}};
    const std::vector<PayoutSupplier> got = payout_suppliers(suppliers);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].label, want[i].first);
        EXPECT_EQ(got[i].supplier["id"], want[i].second);
    }
}

TEST_F(TillCashDialogs, APayoutIsAnExpenseOrASupplierPaymentOfTheShift) {
    open_shift();
    // Cash put in first, so that the 2500 paid out below leaves a plain 500 to check.
    store().add_cash_in(shift()["id"], 3000, "Müdür", "", "", "");
    const std::string alfa = varokan::text_of(store().add_supplier("Alfa MMC")[0]);
    const std::string beta = varokan::text_of(store().add_supplier("Beta Qida")[0]);
    window->settings["cash_drawer"] = "1";
    open_pos();
    open_payout();
    EXPECT_EQ(payout()->kind->get(), TillPayout::EXPENSE);
    EXPECT_EQ(text(payout()->list_caption), "Xərcin növü");
    EXPECT_EQ(payout()->category->manager(), "pack");
    // Tk gives an empty manager for a widget that is not laid out: the supplier list exists but is
    // hidden while the expense form is shown.
    EXPECT_EQ(payout()->supplier->manager(), "");
    EXPECT_FALSE(loop::screenshot("safe67_payout_dialog", "").empty());
    for (const char* typed : {"", "0", "0,004", "-3", "abc", "1.234,50"}) {
        SCOPED_TRACE(typed);
        type(payout()->amount, typed);
        payout()->save();
        // The same wording as in the cash-in dialog, but without the leading cross.
        EXPECT_EQ(text(payout()->error), "Məbləği düzgün yazın");
        ASSERT_TRUE(payout()->win);
    }
    // An expense of 2500 for rent in cash, Enter in the note.
    payout()->category->set("İcarə");
    type(payout()->amount, "2500");
    // A note of blanks alone is stored as empty.
    type(payout()->note, "   ");
    press_key(payout()->note->path(), "Return");
    EXPECT_FALSE(payout()->win);
    const Records expenses = rows("expenses");
    ASSERT_EQ(expenses.size(), 1u);
    EXPECT_EQ(expenses[0]["category"], "İcarə");
    EXPECT_EQ(expenses[0]["amount"], 2500.0);
    EXPECT_EQ(expenses[0]["method"], "Nəğd");
    EXPECT_EQ(expenses[0]["note"], "");
    EXPECT_EQ(expenses[0]["shift_id"], shift()["id"]);
    ASSERT_EQ(audit_rows("Kassadan ödəniş").size(), 1u);
    // The audit row writes the amount without a thousands separator, 2500.00, while the message
    // line below writes 2,500.00.
    EXPECT_EQ(audit_rows("Kassadan ödəniş")[0]["details"], "Xərc: İcarə • 2500.00 ₼ • Nəğd");
    EXPECT_EQ(text_of(page()->scan_msg), "✓ Xərc: İcarə — 2,500.00 ₼");
    EXPECT_EQ(desk.drawer_openings, std::vector<bool>{false});
    // 3000 put in less 2500 paid out.
    EXPECT_EQ(expected_cash(), 500.0);

    // A supplier paid by card: booked, but not cash out of the drawer, and no drawer.
    open_payout();
    payout()->kind->set(TillPayout::SUPPLIER);
    payout()->switch_form();
    EXPECT_EQ(text(payout()->list_caption), "Firma");
    EXPECT_EQ(payout()->category->manager(), "");
    // Picked by its label, which is the bare name because this supplier has no debt.
    payout()->supplier->set("Beta Qida");
    type(payout()->amount, "120,5");
    type(payout()->note, " qaimə 17 ");
    payout()->method->set("Kart");
    payout()->save();
    EXPECT_FALSE(payout()->win);
    const Records paid = rows("supplier_payments");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["supplier_id"], beta);
    EXPECT_EQ(paid[0]["amount"], 120.5);
    EXPECT_EQ(paid[0]["method"], "Kart");
    EXPECT_EQ(paid[0]["shift_id"], shift()["id"]);
    Texts audited;
    for (const Record& r : audit_rows("Kassadan ödəniş")) audited.push_back(varokan::text_of(r["details"]));
    // Sorted, so the check does not depend on the order in which the two rows come back.
    std::sort(audited.begin(), audited.end());
    EXPECT_EQ(audited, (Texts{"Firmaya ödəniş: Beta Qida • 120.50 ₼ • Kart • qaimə 17", "Xərc: İcarə • 2500.00 ₼ • Nəğd"}));
    // Still the one opening from the cash expense.
    EXPECT_EQ(desk.drawer_openings.size(), 1u);
    // Unchanged by the 120.50, since that was paid by card.
    EXPECT_EQ(expected_cash(), 500.0);
    EXPECT_EQ(store().shift_summary(shift())["paid_out_count"], 1) << "the card payment is no cash paid out";
    (void)alfa;
}

TEST_F(TillCashDialogs, APayoutRefusedByTheStoreStaysOpenAndBooksNothing) {
    open_shift();
    open_pos();
    open_payout();
    payout()->kind->set(TillPayout::SUPPLIER);
    payout()->switch_form();
    // With no supplier in the store the list holds this placeholder alone, and saving with it
    // selected is refused.
    EXPECT_EQ(payout()->supplier->values(), Texts{TillPayout::NO_SUPPLIER});
    type(payout()->amount, "10");
    payout()->save();
    EXPECT_EQ(text(payout()->error), "Firma seçin");
    payout()->close();
    store().add_supplier("Alfa MMC");
    // Opened afresh after the supplier was added, so that its list has a real firm in it.
    open_payout();
    payout()->kind->set(TillPayout::SUPPLIER);
    payout()->switch_form();
    // A barcode read into the amount field.
    type(payout()->amount, "4760001000011");
    payout()->save();
    // All thirteen digits are read as whole manats. The text is checked only from its start, so
    // what follows the amount may change freely.
    EXPECT_EQ(text(payout()->error).rfind("Məbləğ çox böyükdür (4,760,001,000,011.00 ₼)", 0), 0u)
        << text(payout()->error);
    EXPECT_TRUE(payout()->win);
    // The button must be usable after a refusal, or the user could not correct the amount and pay.
    EXPECT_EQ(payout()->pay_btn->cget("state"), "normal");
    // Back to the expense form: the category kept, the store's refusal of a closed shift.
    payout()->kind->set(TillPayout::EXPENSE);
    payout()->switch_form();
    // Closed under the open dialog, so the refusal comes from the store when saving.
    store().close_shift(shift()["id"], 0.0);
    type(payout()->amount, "10");
    payout()->save();
    EXPECT_EQ(text(payout()->error), "Növbə bağlıdır — kassadan ödəniş üçün növbə açın");
    EXPECT_TRUE(rows("expenses").empty());
    EXPECT_TRUE(rows("supplier_payments").empty());
    EXPECT_TRUE(audit_rows("Kassadan ödəniş").empty());
}

}  // namespace
}  // namespace varokan::app::pos_test
