// The payment dialog: the supplier chosen at opening and its balance line, the amount as
// typed, the four methods (the safe's stored as cash with its safe move), the store's
// refusals in the red line with the dialog left open, the keys, the confirmation and the
// refresh of the suppliers list.
#include <memory>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/suppliers/supplier_payment_dialog.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "ui/dropdown_menu.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::suppliers_test {
namespace {

using Dialog = SupplierPaymentDialog;

// Shown for text that does not give an amount above zero. Other refusals have texts of their own.
const char* const BAD_AMOUNT = "Məbləği düzgün yazın";

class PaymentDialogTest : public SuppliersTest {
  protected:
    // Beta is created before Alfa, so a list in order of creation would differ from the one by
    // name that the tests expect.
    void SetUp() override {
        SuppliersTest::SetUp();
        // Listed by name: Alfa first.
        beta = supplier("Beta Qida");
        alfa = supplier("Alfa MMC");
    }
    // A null id asks for no particular supplier. The result may be null, so the counting refresh
    // is set only on a dialog that opened; the wait gives the window time to appear.
    std::shared_ptr<Dialog> open(const Record& sid = nullptr) {
        auto dlg = Dialog::open(*window, sid);
        if (dlg) dlg->refresh_list = [this] { ++refreshes; };
        loop::wait(160);
        return dlg;
    }
    // The old text is removed first, so a second attempt in the same dialog replaces the first
    // instead of adding to it.
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
    // Types the amount (and note) and presses the save button.
    void pay(Dialog& dlg, const std::string& amount, const std::string& method = "Nəğd",
             const std::string& note = "") {
        // All three fields are set at each call: leaving out the note clears it, and leaving out
        // the method puts cash back. The loop is settled after the save, so the dialog is either
        // closed or showing its refusal when this returns.
        type(dlg.amount_e, amount);
        type(dlg.note_e, note);
        dlg.method->set(method);
        dlg.save_btn->invoke();
        loop::settle();
    }
    // Tk sends key events to the focused widget, so the focus is given first. For an entry the
    // callers pass the path of the inner field.
    void press(const std::string& path, const std::string& keysym) {
        loop::give_focus(path);
        ui::Tk::get().call({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        loop::settle();
    }
    // Oldest first, so back() is the payment made last.
    Records payments() {
        return db().conn().query("SELECT * FROM supplier_payments ORDER BY created_at");
    }
    void fill_safe(double amount) { store().safe_add("in", amount, "", "", ""); }
    static std::string text(ui::Widget* w) { return text_of(w->cget("text")); }

    std::string alfa, beta;
    int refreshes = 0;
};

TEST_F(PaymentDialogTest, WithoutActiveSuppliersOnlyAMessageShows) {
    // The last argument makes the supplier inactive. Both rows stay in the store, yet the dialog
    // has nobody to offer.
    store().update_supplier(alfa, "Alfa MMC", "", "", "", false);
    store().update_supplier(beta, "Beta Qida", "", "", "", false);
    _supplier_payment_dialog(*window, alfa);
    loop::settle();
    EXPECT_EQ(dialogs->messages, std::vector<std::string>{"info|Firma yoxdur|Əvvəlcə firma əlavə edin."});
    EXPECT_EQ(toplevel_titled("Firmaya ödəniş"), "");
}

TEST_F(PaymentDialogTest, TheSupplierAskedForIsChosenWhenActiveElseTheFirstByName) {
    const std::string old = supplier("Ağ Dəniz");
    store().update_supplier(old, "Ağ Dəniz", "", "", "", false);
    struct Case {
        Record sid;
        std::string chosen;
    };
    // An inactive supplier and an unknown id are treated like no id: the first active one by name
    // is chosen, without a message. The inactive one is missing from the values too.
    const Case cases[] = {
        {nullptr, "Alfa MMC"}, {beta, "Beta Qida"}, {old, "Alfa MMC"}, {"nobody", "Alfa MMC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.sid));
        auto dlg = open(c.sid);
        ASSERT_TRUE(dlg);
        EXPECT_EQ(dlg->supplier->get(), c.chosen);
        EXPECT_EQ(dlg->supplier->values(), (std::vector<std::string>{"Alfa MMC", "Beta Qida"}));
        dlg->win->destroy();
        loop::settle();
    }
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(PaymentDialogTest, TheBalanceLineShowsDebtAdvanceOrNone) {
    receipt(beta, 1, 0.01);
    struct Case {
        std::string sid;
        double paid;  // paid before opening
        std::string line;
        std::string color;
    };
    // The cases share one database and depend on their order. Beta starts with an unpaid receipt
    // of 0.01; paying 1234.50 then leaves 0.01 - 1234.50 = -1234.49, shown as an advance without
    // the sign.
    const Case cases[] = {
        {alfa, 0, "Borc yoxdur", COLOR_EMERALD},
        {beta, 0, "Cari borc: 0.01 ₼", COLOR_RED},
        {alfa, 25, "Avans: 25.00 ₼", COLOR_EMERALD},
        {beta, 1234.5, "Avans: 1,234.49 ₼", COLOR_EMERALD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.paid > 0) payment(c.sid, c.paid);
        auto dlg = open(c.sid);
        EXPECT_EQ(text(dlg->debt_lbl), c.line);
        EXPECT_EQ(dlg->debt_lbl->cget("text_color"), c.color);
        dlg->win->destroy();
        loop::settle();
    }
}

TEST_F(PaymentDialogTest, ChoosingAnotherSupplierShowsItsBalance) {
    receipt(beta, 10, 4);
    auto dlg = open();
    EXPECT_EQ(text(dlg->debt_lbl), "Borc yoxdur");
    // The supplier is picked with real mouse events on the list, so the handler that redraws the
    // balance runs, which setting the value directly might skip.
    dlg->supplier->open();
    loop::wait(50);
    ui::DropdownMenu& list = dlg->supplier->dropdown();
    ASSERT_TRUE(list.is_open());
    // The canvas coordinate at the top edge of the view, which is not 0 when the list is scrolled.
    const int top = std::atoi(ui::Tk::get().call({list.list_path(), "canvasy", 0}).c_str());
    // The middle of the second row, turned from canvas to window coordinates. With rows 28 high
    // and no scrolling this is 28 + 14 - 0 = 42.
    const int y = list.row_height() + list.row_height() / 2 - top;
    for (const char* e : {"<ButtonPress-1>", "<ButtonRelease-1>"})
        ui::Tk::get().call({"event", "generate", list.list_path(), e, "-x", 20, "-y", y, "-button", 1});
    loop::wait(50);
    EXPECT_EQ(dlg->supplier->get(), "Beta Qida");
    EXPECT_EQ(dlg->chosen_id(), beta);
    EXPECT_EQ(text(dlg->debt_lbl), "Cari borc: 40.00 ₼");
    // The payment must go to the supplier chosen now, not to the one the dialog opened with.
    pay(*dlg, "15");
    ASSERT_EQ(payments().size(), 1u);
    EXPECT_EQ(payments()[0]["supplier_id"], beta);
}

TEST_F(PaymentDialogTest, TheAmountIsReadAsTypedWithACommaForThePoint) {
    struct Case {
        std::string typed;
        double stored;  // 0: refused
    };
    // A comma always stands for the decimal point, so "1,000" is 1 and not a thousand. Spaces
    // around the number are dropped, but one inside it is refused. 0.005 is rounded up to a cent
    // and accepted, while zero and negative amounts are refused.
    const Case cases[] = {
        {"12,5", 12.5}, {"  40  ", 40}, {"1,000", 1}, {"0.005", 0.01}, {"1 000", 0}, {"abc", 0},
        {"0", 0},       {"-5", 0},      {"", 0},      {"12.5.1", 0},   {"5₼", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        // Counted anew for each case, because accepted payments of earlier cases stay in the
        // table.
        const size_t before = payments().size();
        auto dlg = open(alfa);
        pay(*dlg, c.typed, "Kart", "qeyd");
        if (c.stored > 0) {
            // A null window is the sign that the dialog closed after saving.
            EXPECT_EQ(dlg->win, nullptr);
            ASSERT_EQ(payments().size(), before + 1);
            EXPECT_DOUBLE_EQ(number_of(payments().back()["amount"]), c.stored);
            EXPECT_EQ(payments().back()["method"], "Kart");
            continue;
        }
        ASSERT_NE(dlg->win, nullptr);
        EXPECT_EQ(text(dlg->err), BAD_AMOUNT);
        EXPECT_EQ(dlg->err->cget("text_color"), COLOR_RED);
        // The refused text stays in the field so that the user can correct it.
        EXPECT_EQ(dlg->amount_e->get(), c.typed);
        EXPECT_EQ(payments().size(), before);
        dlg->win->destroy();
        loop::settle();
    }
}

TEST_F(PaymentDialogTest, TenMillionIsRecordedAndACentMoreRefusedByTheStore) {
    auto dlg = open(alfa);
    // One cent over the limit. The refusal quotes the amount as read, and the amount, note and
    // method all stay as entered, so the second attempt below uses the same dialog.
    pay(*dlg, "10000000,01", "Köçürmə", "böyük");
    ASSERT_NE(dlg->win, nullptr);
    EXPECT_EQ(text(dlg->err),
              "Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən ödəniş xanasına "
              "oxunub. Məbləği yoxlayın.");
    EXPECT_EQ(dlg->amount_e->get(), "10000000,01");
    EXPECT_EQ(dlg->note_e->get(), "böyük");
    EXPECT_EQ(dlg->method->get(), "Köçürmə");
    EXPECT_TRUE(payments().empty());

    pay(*dlg, "10000000", "Köçürmə", "böyük");
    EXPECT_EQ(dlg->win, nullptr);
    ASSERT_EQ(payments().size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(payments()[0]["amount"]), 10000000.0);
    EXPECT_EQ(dialogs->messages,
              std::vector<std::string>{"info|Ödəniş|Alfa MMC firmasına 10,000,000.00 ₼ ödəniş qeydə alındı."});
}

TEST_F(PaymentDialogTest, FromTheSafeItIsCashWithASafeMoveOfThePayment) {
    fill_safe(100);
    auto dlg = open(alfa);
    // One cent more than the safe holds. The refusal must leave neither a payment nor a safe move,
    // because the two belong together.
    pay(*dlg, "100,01", Dialog::FROM_SAFE, "  kassadan  ");
    ASSERT_NE(dlg->win, nullptr);
    EXPECT_EQ(text(dlg->err), "Seyfdə kifayət qədər pul yoxdur (qalıq 100.00 ₼)");
    EXPECT_TRUE(payments().empty());
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM safe_moves WHERE kind = 'supplier'").get<int64_t>(), 0);

    pay(*dlg, "60", Dialog::FROM_SAFE, "  kassadan  ");
    EXPECT_EQ(dlg->win, nullptr);
    const Records paid = payments();
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0]["method"], "Nəğd");
    EXPECT_EQ(paid[0]["note"], "kassadan");
    EXPECT_TRUE(paid[0]["shift_id"].is_null());
    EXPECT_EQ(paid[0]["username"], "admin1");
    EXPECT_EQ(paid[0]["user"], "Aysel Quliyeva");
    // The safe move carries the payment's id in `ref`, which is the link between the two rows. The
    // note was trimmed before it was stored and is repeated in the move after the supplier's name.
    const Record move = db().conn().query_one("SELECT * FROM safe_moves WHERE ref = ?", {paid[0]["id"]});
    ASSERT_FALSE(move.is_null());
    EXPECT_EQ(move["kind"], "supplier");
    EXPECT_DOUBLE_EQ(number_of(move["amount"]), 60.0);
    EXPECT_EQ(move["note"], "Firmaya ödəniş: Alfa MMC • kassadan");
    // 100 put in less 60 paid; the refused attempt took nothing.
    EXPECT_DOUBLE_EQ(number_of(store().safe_balance(nullptr)), 40.0);
}

TEST_F(PaymentDialogTest, EachShownMethodIsStoredAsItsMethod) {
    fill_safe(50);
    EXPECT_EQ(Dialog::METHODS(), (std::vector<std::string>{"Nəğd", "Kart", "Köçürmə", "🔐 Seyfdən"}));
    struct Case {
        std::string shown, stored;
        int64_t safe_moves;
    };
    // The safe's method has no stored name of its own: it is saved as cash, and the safe move
    // alone tells the two apart.
    const Case cases[] = {
        {"Nəğd", "Nəğd", 0}, {"Kart", "Kart", 0}, {"Köçürmə", "Köçürmə", 0}, {"🔐 Seyfdən", "Nəğd", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        auto dlg = open(alfa);
        EXPECT_EQ(dlg->method->get(), "Nəğd");  // every opening starts with cash
        // A note of spaces is stored as an empty string.
        pay(*dlg, "5", c.shown, "   ");
        const Record last = payments().back();
        EXPECT_EQ(last["method"], c.stored);
        EXPECT_EQ(last["note"], "");
        EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM safe_moves WHERE ref = ?", {last["id"]}).get<int64_t>(),
                  c.safe_moves);
    }
}

TEST_F(PaymentDialogTest, ReturnInTheAmountSavesAndNoOtherKeyActs) {
    auto dlg = open(alfa);
    type(dlg->amount_e, "7");
    // Kept for comparison: finding the same path after the keys shows that this very dialog stayed
    // open, not that another one replaced it.
    const std::string path = dlg->win->path();
    // Return is bound to the amount field alone; in the note it must not save.
    press(dlg->note_e->entry_path(), "Return");
    press(dlg->amount_e->entry_path(), "Escape");
    press(dlg->note_e->entry_path(), "Escape");
    EXPECT_EQ(toplevel_titled("Firmaya ödəniş"), path);
    EXPECT_TRUE(payments().empty());
    press(dlg->amount_e->entry_path(), "Return");
    EXPECT_EQ(toplevel_titled("Firmaya ödəniş"), "");
    ASSERT_EQ(payments().size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(payments()[0]["amount"]), 7.0);
}

TEST_F(PaymentDialogTest, TheSupplierGoneMeanwhileIsRefusedInTheRedLine) {
    auto dlg = open(alfa);
    // A null result means that the deletion went through. The open dialog still holds the old id,
    // so the save has to cope with a supplier that no longer exists.
    ASSERT_TRUE(store().delete_supplier(alfa, false).is_null());
    pay(*dlg, "5");
    ASSERT_NE(dlg->win, nullptr);
    EXPECT_EQ(text(dlg->err), "Firma tapılmadı");
    EXPECT_TRUE(payments().empty());
}

TEST_F(PaymentDialogTest, TheListIsRefreshedAfterTheConfirmationOnlyOnTheSuppliersView) {
    struct Case {
        std::string view;
        int refreshes;
    };
    const Case cases[] = {{"suppliers", 1}, {"dashboard", 0}, {"pos", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        refreshes = 0;
        dialogs->messages.clear();
        // The view is set by name without opening its screen, since the refresh depends on which
        // view is current.
        window->current_view = c.view;
        auto dlg = open(alfa);
        // Starts at -1 so that a box that never appeared cannot pass for one shown before the
        // refresh.
        int refreshes_at_box = -1;
        dialogs->on_message = [&] { refreshes_at_box = refreshes; };
        pay(*dlg, "1234,5");
        // The hook refers to variables of this loop pass, so it is removed before they go out of
        // scope.
        dialogs->on_message = nullptr;
        EXPECT_EQ(dialogs->messages,
                  std::vector<std::string>{"info|Ödəniş|Alfa MMC firmasına 1,234.50 ₼ ödəniş qeydə alındı."});
        EXPECT_EQ(refreshes_at_box, 0);  // not before the box was closed
        EXPECT_EQ(refreshes, c.refreshes);
    }
    // A refused save refreshes nothing.
    window->current_view = "suppliers";
    refreshes = 0;
    auto dlg = open(alfa);
    pay(*dlg, "0");
    EXPECT_EQ(refreshes, 0);
}

TEST_F(PaymentDialogTest, PictureOfTheDialog) {
    receipt(alfa, 100, 12.5);
    auto dlg = open(alfa);
    type(dlg->amount_e, "abc");
    // "abc" is refused, so the picture holds the red error line together with the debt of 100 x
    // 12.5 = 1250.00.
    dlg->save_btn->invoke();
    loop::wait(100);
    // Every method fits the dialog's width, the safe's last one too.
    const int width = std::stoi(ui::Tk::get().call({"winfo", "width", dlg->method->path()}));
    // Segment 3 is the fourth and last method, and the second value of its span is its right edge.
    EXPECT_LE(dlg->method->segment_span(3).second, width);
    EXPECT_FALSE(loop::screenshot("supplier_payment_dialog", dlg->win->path()).empty());
}

}  // namespace
}  // namespace varokan::app::suppliers_test
