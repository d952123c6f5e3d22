// The receipt form of the "Yeni qəbul" tab on the window: its header fields, the supplier
// typed, picked or created with its debt line, and confirming the receipt into the store.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include "app/kits/window_kits.h"
#include "app/screens/suppliers/supplier_card.h"
#include "store/money.h"
#include "ui/check_box.h"
#include "ui/window_exists.h"

namespace varokan::app::receiving_test {
namespace {

using testing::FakeDialogs;

// Fixture for the receipt form against two seeded suppliers: one with a phone and an opening debt
// of 120.5, one with neither. Tests call open_form first, then fill the entries with Tk events or
// direct text, call the screen's methods and read the result back from the widgets, the recv()
// state and the store. The opening debt is itself listed as a receipt, so counts taken from
// list_receipts start at one, not zero.
class ReceiptFormTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        azersun = supplier("Azərsun MMC", "0552223344");
        baki = supplier("Bakı Süd", "");
        store().add_supplier_opening_debt(azersun, 120.5);
    }
    // Adds a supplier and returns its id, taken from the first field of the record the store hands
    // back; the tests compare this id with the form's chosen one.
    std::string supplier(const std::string& name, const std::string& phone) {
        const Record made = store().add_supplier(name, phone);
        return text_of(made[0]);
    }
    void open_form() {
        open_receiving();
        start_new_receipt();
    }
    // The cast is to a reference, so a window that was not given the fake dialogs makes the test
    // fail with std::bad_cast instead of opening a real message box.
    FakeDialogs& dialogs() { return dynamic_cast<FakeDialogs&>(window->dialogs()); }
    const ReceiptFormWidgets& form() { return screen().form(); }
    SupplierChoice& choice() { return screen().supplier(); }
    std::string debt_line() { return form().debt_lbl->cget("text").get<std::string>(); }
    std::string debt_colour() { return form().debt_lbl->cget("text_color").get<std::string>(); }
    // Types `text` into the box as keys do: the text replaced, then a key released.
    void type_supplier(const std::string& text, const std::string& key = "a") {
        ui::Entry* box = form().supplier_e;
        box->focus_force();
        loop::settle();
        // The placeholder has to go before the text is replaced, so that the box holds just what
        // was typed when the key handler reads it.
        box->remove_placeholder();
        box->erase("0", "end");
        box->insert("0", text);
        // The key only says what kind of key was released and need not match the text. The default
        // "a" stands for ordinary typing, while tests pass "Up" or "BackSpace" to see how the form
        // treats those keys.
        ui::Tk::get().call({"event", "generate", box->entry_path(), "<KeyRelease>", "-keysym", key});
        loop::settle();
    }
    // Replaces the text without generating any key event, unlike type_supplier. Tests that look at
    // the totals afterwards call _recv_recalc themselves.
    void set_text(ui::Entry* e, const std::string& text) {
        e->remove_placeholder();
        e->erase("0", "end");
        e->insert("0", text);
    }
    std::string focus() { return focus_asked(); }
    // Enter in `e` as the keyboard gives it: to the entry that has the focus.
    void press_return(ui::Entry* e) {
        // Tk hands generated key events to the widget that has the focus, so the focus must have
        // settled before Return is sent. What the key sets off is not waited for here; callers
        // settle the loop themselves.
        e->focus_force();
        loop::settle();
        ui::Tk::get().call({"event", "generate", e->entry_path(), "<Return>"});
    }
    double debt_of(const std::string& sid) { return number_of(store().supplier_balance(sid)["debt"]); }

    std::string azersun, baki;
};

TEST_F(ReceiptFormTest, TheHeaderShowsTheFieldsAndTheNextInvoiceNumber) {
    open_form();
    for (const char* title : {"Firma *", "Qaimə №", "Ödənildi (₼)", "Qeyd", "📋", "＋",
                              "boş və ya natamam — qalanı firmaya borc yazılır", "🗑  Seçilənləri sil", "marja:",
                              "●  15%+", "●  az qazanc", "●  zərər", "✓  Qəbulu təsdiqlə", "Təmizlə"})
        EXPECT_TRUE(shows(title)) << title;
    EXPECT_FALSE(shows("Hara qəbul edilir")) << "no warehouse, no location switch";
    EXPECT_EQ(form().loc_switch, nullptr);
    EXPECT_EQ(form().invoice->get(), store().next_invoice_no());
    // The number is shown in a disabled entry, so the user can read it but not type another.
    EXPECT_EQ(form().invoice->cget("state"), "disabled");
    EXPECT_EQ(form().total_lbl->cget("text"), "Alış cəmi:  " + fmt_money(0.0));
    EXPECT_EQ(debt_line(), "firma seçilməyib — borc izlənməyəcək");
    // Positions on the screen are only meaningful once the window has been laid out, hence the
    // wait before root_y is read.
    loop::wait(200);
    // Without other stores of the network nothing stands between the title and the form.
    const int gap = form().supplier_e->root_y() - screen().page()->root_y();
    EXPECT_LT(gap, 160) << gap;
}

TEST_F(ReceiptFormTest, InWarehouseModeTheLocationStartsOnAnbarAndThenOnTheLastChoice) {
    store().set_meta("warehouse_on", "1");
    // The window keeps the warehouse setting in its own cache. As the setting is written straight
    // into the store here, the cache is dropped before the form is built, or the form could still
    // follow the old value.
    window->state.wh_cache.reset();
    open_form();
    ASSERT_NE(form().loc_switch, nullptr);
    EXPECT_TRUE(shows("Hara qəbul edilir"));
    EXPECT_EQ(form().loc_switch->get(), "Anbar");
    EXPECT_EQ(form().loc, "Anbar");
    // A click on the second segment.
    ui::SegmentedButton* seg = form().loc_switch;
    const auto [left, right] = seg->segment_span(1);
    // The middle of the segment keeps the click clear of its edges, whatever width the labels give
    // it. Press and release are both sent, as a real click consists of the two.
    const int x = (left + right) / 2;
    ui::Tk::get().call({"event", "generate", seg->path(), "<ButtonPress-1>", "-x", x, "-y", 10});
    ui::Tk::get().call({"event", "generate", seg->path(), "<ButtonRelease-1>", "-x", x, "-y", 10});
    loop::settle();
    EXPECT_EQ(form().loc, "Mağaza");
    EXPECT_EQ(recv()._recv_loc_last, "Mağaza");
    // Showing the screen again rebuilds the form, so the location found afterwards has to come
    // from _recv_loc_last and not from the old switch.
    screen().show_receiving();
    loop::settle();
    EXPECT_EQ(form().loc_switch->get(), "Mağaza");
    EXPECT_EQ(form().loc, "Mağaza");
    type_and_enter("4760001000011");
    loop::wait(200);
    loop::screenshot("receipt_form_warehouse", window->path());
}

// Resolving a typed name ignores letter case, Azerbaijani letters included, and blanks at either
// end. Nothing else is forgiven: the beginning of a name, a plain e for ə or a doubled inner blank
// leaves the id null.
TEST_F(ReceiptFormTest, OnlyTheFullNameOfAnActiveSupplierResolvesAndTheDebtLineFollows) {
    open_form();
    struct Case {
        const char* typed;
        std::string id;
        std::string line;
    };
    // An empty id means that nothing resolved, and the line then tells two situations apart: text
    // that matches no supplier, and a box that is blank, which "   " counts as.
    const Case cases[] = {
        {"  azərsun mmc ", azersun, "əvvəlki borc: " + fmt_money(120.5)},
        {"AZƏRSUN MMC", azersun, "əvvəlki borc: " + fmt_money(120.5)},
        {"Azərsun", "", "bu adda firma yoxdur — ＋ ilə əlavə edin"},
        {"Azersun MMC", "", "bu adda firma yoxdur — ＋ ilə əlavə edin"},
        {"Bakı  Süd", "", "bu adda firma yoxdur — ＋ ilə əlavə edin"},
        {"bakı süd", baki, "borc yoxdur"},
        {"   ", "", "firma seçilməyib — borc izlənməyəcək"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type_supplier(c.typed);
        EXPECT_EQ(text_of(choice()._recv_sup_id), c.id);
        EXPECT_EQ(debt_line(), c.line);
    }
    // The last case left the box blank, so the indebted supplier is typed again: the colour check
    // and the key loop below both need a debt on the line.
    type_supplier("Azərsun MMC");
    EXPECT_EQ(debt_colour(), COLOR_RED);
    EXPECT_EQ(recv()._recv_last_supplier, "Azərsun MMC");
    // The list's own keys leave the line alone.
    for (const char* key : {"Up", "Down", "Escape"}) {
        // The box is emptied along with the key, so a handler that looked the name up again would
        // change the line to the one for no supplier. The old debt staying there shows that these
        // keys are skipped.
        type_supplier("", key);
        EXPECT_EQ(debt_line(), "əvvəlki borc: " + fmt_money(120.5)) << key;
    }
    // The same empty text with an editing key does go through the lookup and drops the supplier.
    type_supplier("", "BackSpace");
    EXPECT_EQ(debt_line(), "firma seçilməyib — borc izlənməyəcək");

    // A supplier made inactive is not offered, even when typed exactly.
    store().update_supplier(baki, "Bakı Süd", "", "", "", false);
    // The form is built anew after the change in the store. The full name resolved while the
    // supplier was active, so a null id now can only come from the inactive flag.
    screen().show_receiving();
    loop::settle();
    type_supplier("Bakı Süd");
    EXPECT_TRUE(choice()._recv_sup_id.is_null());
}

TEST_F(ReceiptFormTest, TheRememberedSupplierIsPutIntoTheNextFormOnlyWithItsExactName) {
    open_form();
    type_supplier("Azərsun MMC");
    screen().show_receiving();
    loop::settle();
    EXPECT_EQ(form().supplier_e->get(), "Azərsun MMC");
    EXPECT_EQ(text_of(choice()._recv_sup_id), azersun);
    EXPECT_EQ(debt_line(), "əvvəlki borc: " + fmt_money(120.5));

    // The box emptied, so that the rebuild has no typed text to keep.
    type_supplier("", "BackSpace");
    // Written into the state directly, because typing would also fill the box. The same lower-case
    // spelling resolves when a user types it, but a remembered name has to match letter for
    // letter.
    recv()._recv_last_supplier = "azərsun mmc";
    screen().show_receiving();
    loop::settle();
    EXPECT_EQ(form().supplier_e->get(), "") << "another letter case is not put in";
    EXPECT_TRUE(choice()._recv_sup_id.is_null());
}

TEST_F(ReceiptFormTest, EnterTakesTheHighlightedSuggestionElseTheTypedName) {
    open_form();
    // Suggestions work from the beginning of a name in any letter case, and empty text offers both
    // suppliers. The label carries the debt only where there is one, so it is not always the bare
    // name.
    auto suggest = choice()._supplier_suggestions("ba");
    ASSERT_EQ(suggest.size(), 1u);
    EXPECT_EQ(text_of(suggest[0]["label"]), "Bakı Süd");
    suggest = choice()._supplier_suggestions("");
    ASSERT_EQ(suggest.size(), 2u);
    EXPECT_EQ(text_of(suggest[0]["label"]), "Azərsun MMC   ·   borc " + fmt_money(120.5));

    ASSERT_TRUE(loop::give_focus(form().supplier_e->entry_path()));
    // "bak" is not a full name and would not resolve by itself, so finding the supplier's id after
    // Enter proves that the suggestion was taken.
    type_supplier("bak");
    loop::wait(250);  // the list follows the typing
    press_return(form().supplier_e);
    loop::settle();
    EXPECT_EQ(form().supplier_e->get(), "Bakı Süd");
    EXPECT_EQ(text_of(choice()._recv_sup_id), baki);
    EXPECT_EQ(debt_line(), "borc yoxdur");
    EXPECT_EQ(focus(), form().paid->entry_path());

    // No suggestion: the typed name stays and the focus moves on all the same.
    ASSERT_TRUE(loop::give_focus(form().supplier_e->entry_path()));
    type_supplier("Naməlum");
    loop::wait(250);
    press_return(form().supplier_e);
    loop::settle();
    EXPECT_EQ(form().supplier_e->get(), "Naməlum");
    EXPECT_EQ(debt_line(), "bu adda firma yoxdur — ＋ ilə əlavə edin");
    EXPECT_EQ(focus(), form().paid->entry_path());
}

TEST_F(ReceiptFormTest, ThePickerListsSuppliersByNameOrPhoneAndPicksOne) {
    open_form();
    const std::string tiny = supplier("Çay Evi", "0701112233");
    // A debt below half a qəpik rounds to 0.00, which lets the picker's colouring be tried on a
    // supplier whose balance is not exactly zero.
    store().add_supplier_opening_debt(tiny, 0.004);
    struct Case {
        const char* q;
        Texts names;
    };
    // The phone case has one match: 0552223344 contains 222, while 0701112233 has only two twos in
    // a row and the remaining supplier has no phone. A query that fits nobody gives an empty list,
    // not an error.
    const Case cases[] = {
        {"", {"Azərsun MMC", "Bakı Süd", "Çay Evi"}},  // the alphabet: a, b, ç
        {"222", {"Azərsun MMC"}},                       // a part of the phone
        {"süd", {"Bakı Süd"}},
        {"yoxdur", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        Texts names;
        for (const PickerRow& r : choice().picker_rows(c.q)) names.push_back(text_of(r.values[0]));
        EXPECT_EQ(names, c.names);
    }
    // The indexes below rely on the alphabetical order just checked: row 0 is the indebted
    // supplier and row 2 the one owing 0.004. Column 0 holds the name and column 2 the debt.
    const PickerRows rows = choice().picker_rows("");
    EXPECT_EQ(rows[0].tags, Texts{"red"});
    EXPECT_EQ(text_of(rows[0].values[2]), fmt_money(120.5));
    EXPECT_TRUE(rows[2].tags.empty()) << "0.004 counts as settled";

    auto picker = choice()._recv_suppliers_list();
    loop::settle();
    ASSERT_TRUE(picker->alive());
    EXPECT_EQ(picker->win->title(), "Firmalar");
    loop::wait(300);
    loop::screenshot("receipt_suppliers_picker", picker->win->path());
    // Rows of the picker's tree are keyed by supplier id, so the id is enough to select one. The
    // picker object outlives its window, which is why alive() can still be asked after the pick.
    picker->tree->select_only(azersun);
    picker->pick();
    loop::settle();
    EXPECT_FALSE(picker->alive());
    EXPECT_EQ(form().supplier_e->get(), "Azərsun MMC");
    EXPECT_EQ(text_of(choice()._recv_sup_id), azersun);
    EXPECT_EQ(debt_line(), "əvvəlki borc: " + fmt_money(120.5));
}

TEST_F(ReceiptFormTest, RenamingThePickedSupplierFromThePickerKeepsItChosen) {
    open_form();
    type_supplier("Bakı Süd");
    // The card is opened directly with the form's own callback for edits. The callback ignores the
    // id it is given; the form keeps the chosen id and takes the new name for it, so the old text
    // in the box does not lose the supplier.
    auto card = SupplierCard::_supplier_form(*window, baki, [this](const std::string&) {
        choice()._recv_after_supplier_edit();
    });
    loop::settle();
    ASSERT_TRUE(card->editing());
    EXPECT_EQ(card->win->title(), "Firmanı redaktə et");
    EXPECT_EQ(card->entries["name"]->get(), "Bakı Süd");
    // The active check box exists only while editing; for a new supplier the pointer is null, so
    // it must be tested before use.
    ASSERT_NE(card->active, nullptr);
    EXPECT_TRUE(card->active->get());
    set_text(card->entries["name"], "Bakı Süd Zavodu");
    card->save();
    loop::settle();
    EXPECT_EQ(form().supplier_e->get(), "Bakı Süd Zavodu");
    EXPECT_EQ(text_of(choice()._recv_sup_id), baki);
}

TEST_F(ReceiptFormTest, ANewSupplierFromTheFormBecomesTheReceiptsSupplier) {
    open_form();
    type_and_enter("4760001000011");
    auto card = choice()._recv_new_supplier();
    loop::settle();
    ASSERT_NE(card->win, nullptr);
    EXPECT_FALSE(card->editing());
    EXPECT_EQ(card->win->title(), "Yeni firma");
    EXPECT_EQ(card->active, nullptr) << "a new supplier is always active";
    // A refusal of the store stays in the card with what was typed; the next replaces it.
    set_text(card->entries["name"], " a ");
    // Length is counted after the blanks are trimmed: " a " is one character and falls short of
    // two. The next attempt differs from an existing name only in letter case and is refused as a
    // duplicate.
    card->save();
    EXPECT_EQ(card->error->cget("text"), "Firmanın adı ən azı 2 simvol olmalıdır");
    set_text(card->entries["name"], "azərsun mmc");
    card->save();
    EXPECT_EQ(card->error->cget("text"), "Bu adda firma artıq var");
    ASSERT_NE(card->win, nullptr);
    loop::wait(200);
    loop::screenshot("receipt_new_supplier_card", card->win->path());

    set_text(card->entries["name"], "  Qafqaz Un  ");
    set_text(card->entries["phone"], "0503334455");
    card->save();
    loop::settle();
    // A successful save closes the window and leaves win null, while the card object is still held
    // here. A refused save keeps win set, as checked above.
    EXPECT_EQ(card->win, nullptr);
    EXPECT_EQ(recv()._recv_last_supplier, "Qafqaz Un");
    EXPECT_EQ(form().supplier_e->get(), "Qafqaz Un");
    ASSERT_FALSE(choice()._recv_sup_id.is_null());
    const Record made = store().get_supplier(choice()._recv_sup_id);
    EXPECT_EQ(text_of(made["phone"]), "0503334455");
    EXPECT_EQ(debt_line(), "borc yoxdur");
    EXPECT_EQ(table_rows().size(), 1u) << "the lines stay";
}

TEST_F(ReceiptFormTest, ConfirmingRecordsStockCostAndTheSuppliersDebtExactly) {
    open_form();
    // Scanning the same code again raises the quantity of its line instead of adding another, so
    // three scans and one of a second product make two lines, and index 1 below is the second
    // product.
    for (int i = 0; i < 3; ++i) type_and_enter("4760001000011");
    type_and_enter("4760001000028");
    recv().recv_lines[1].qty = "10";
    recv().recv_lines[1].cost = "0.455";
    recv().recv_lines[1].gift = "2";
    // The lines were changed behind the table's back, so it is redrawn from them before the form
    // is used further.
    screen()._recv_redraw();
    type_supplier("Azərsun MMC");
    // A decimal comma is accepted: "5,10" is stored as 5.10.
    set_text(form().paid, "5,10");
    set_text(form().note, "səhər gələn mal");
    screen()._recv_recalc();
    // 3 × 1.2345 = 3.70 and, 2 of the 10 free, 8 × 0.455 = 3.64: 7.34; the debt grows by
    // 7.34 − 5.10.
    EXPECT_EQ(form().total_lbl->cget("text"), "Alış cəmi:  " + fmt_money(7.34));
    // Read before confirming, since a successful confirm leaves this tab for the list of receipts
    // and the number moves on.
    const std::string invoice = form().invoice->get();
    screen()._recv_confirm();
    loop::wait(250);

    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs().messages.empty()) << dialogs().messages.front();
    EXPECT_EQ(recv().recv_tab, "Qaimələr");
    EXPECT_TRUE(recv().recv_lines.empty());
    ASSERT_NE(screen().banner(), nullptr);
    EXPECT_EQ(screen().banner()->cget("text"), "✓ Qaimə № " + invoice + " təsdiqləndi — 2 mal, " + fmt_money(7.34));
    // 120.5 + 7.34 − 5.10 = 122.74: the unpaid part of the receipt is added to the debt the
    // supplier already had.
    EXPECT_DOUBLE_EQ(debt_of(azersun), money(120.5 + 7.34 - 5.10));
    const Records receipts = store().list_receipts();
    ASSERT_EQ(receipts.size(), 2u) << "the opening debt and the receipt";
    // The new receipt comes first in the list, ahead of the opening debt.
    const Record r = store().get_receipt(receipts[0]["id"]);
    EXPECT_EQ(text_of(r["supplier"]), "Azərsun MMC");
    EXPECT_EQ(text_of(r["invoice_no"]), invoice);
    EXPECT_EQ(text_of(r["note"]), "səhər gələn mal");
    EXPECT_DOUBLE_EQ(number_of(r["paid"]), 5.10);
    EXPECT_DOUBLE_EQ(number_of(r["total"]), 7.34);
    EXPECT_EQ(text_of(r["location"]), "");
    for (const Record& p : *store().products()) {
        if (p["id"] == milk["id"]) {
            EXPECT_DOUBLE_EQ(number_of(p["stock"]), 3);
            // The unit cost keeps its four decimals even though the line's amount was rounded to
            // 3.70. Only sums are rounded to money.
            EXPECT_DOUBLE_EQ(number_of(p["cost"]), 1.2345);
        }
        if (p["id"] == bread["id"]) {
            EXPECT_DOUBLE_EQ(number_of(p["stock"]), 10);
            // 3.64 paid for the line spread over all 10 pieces received gives 0.364, and the stock
            // takes all 10, free ones included.
            EXPECT_DOUBLE_EQ(number_of(p["cost"]), 0.364) << "the free part lowers the unit cost";
        }
    }
    EXPECT_NE(store().next_invoice_no(), invoice);
}

TEST_F(ReceiptFormTest, ABadPaidAmountOrNoSupplierIsRefusedAndNothingIsWritten) {
    const std::string advice = "\n\nXananı düzəldin (ödəniş olmayıbsa boş qoyun).";
    struct Case {
        const char* paid;
        const char* supplier;
        std::string message;
    };
    // The first five cases have a valid supplier and fail on the amount, so their messages end
    // with the advice. A 13-digit code is refused for its size, and 01234567, though small as a
    // number, as looking like a barcode. The last case leaves the amount blank, which is allowed,
    // and fails because part of a name is not a supplier.
    const Case cases[] = {
        {"-5", "Azərsun MMC", "warning|Ödənildi|Məbləğ mənfi ola bilməz" + advice},
        {"abc", "Azərsun MMC",
         "warning|Ödənildi|«Ödənildi» xanasında məbləğ rəqəmlə yazılmalıdır (məsələn 12.50)." + advice},
        {"1 000", "Azərsun MMC",
         "warning|Ödənildi|«Ödənildi» xanasında məbləğ rəqəmlə yazılmalıdır (məsələn 12.50)." + advice},
        {"4760001000011", "Azərsun MMC",
         "warning|Ödənildi|Məbləğ çox böyükdür (" + fmt_money(4760001000011.0) +
             ") — yəqin ki, barkod səhvən ödəniş xanasına oxunub. Məbləği yoxlayın." + advice},
        {"01234567", "Azərsun MMC",
         "warning|Ödənildi|«Ödənildi» xanasında 01234567 yazılıb — bu, barkoda oxşayır." + advice},
        {"", "Azərsun", "warning|Firma seçilməyib|Qaiməni təsdiqləmək üçün firma seçilməlidir.\n\nFirma xanasına "
                        "adın ilk hərflərini yazıb siyahıdan seçin, yeni firmadırsa ＋ düyməsi ilə əlavə edin."},
    };
    // One form and one line serve all the cases, as a refusal has to leave both in place. Each
    // round therefore sets both fields again and empties the message list, so that exactly one new
    // message can be expected.
    open_form();
    type_and_enter("4760001000011");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        dialogs().messages.clear();
        type_supplier(c.supplier);
        set_text(form().paid, c.paid);
        screen()._recv_confirm();
        loop::settle();
        ASSERT_EQ(dialogs().messages.size(), 1u);
        EXPECT_EQ(dialogs().messages[0], c.message);
        EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
        EXPECT_EQ(recv().recv_lines.size(), 1u);
        EXPECT_EQ(store().list_receipts().size(), 1u) << "only the opening debt";
    }
    // An overpayment is asked about; No writes nothing.
    dialogs().messages.clear();
    // The fake dialogs answer the coming question with No. The receipt's sum is 1 × 1.2345,
    // rounded to 1.23, so 1001.24 is 1000.01 too much.
    dialogs().answers = {false};
    type_supplier("Azərsun MMC");
    set_text(form().paid, "1001.24");
    screen()._recv_confirm();
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().questions[0], "Ödənildi|Ödəniş " + fmt_money(1001.24) + ", qaimənin cəmi isə " +
                                          fmt_money(1.23) + ".\n\nBu qədər artıq ödəniş düzdür?");
    EXPECT_EQ(store().list_receipts().size(), 1u);
    EXPECT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(store().products()->front()["stock"]), 0);
}

TEST_F(ReceiptFormTest, ARefusalOfTheStoreKeepsTheForm) {
    open_form();
    type_and_enter("4760001000011");
    // A product gone from the catalogue meanwhile: the table takes the line, the store not.
    recv().recv_lines[0].product["id"] = "yox";
    type_supplier("Azərsun MMC");
    screen()._recv_confirm();
    loop::settle();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    // rfind with position 0 tests only whether the message starts with this text; whatever follows
    // it is left open.
    EXPECT_EQ(dialogs().messages[0].rfind("warning|Qaimə|Məhsul tapılmadı: yox", 0), 0u) << dialogs().messages[0];
    dialogs().messages.clear();
    // More free than received is a wrong line: refused before the store is asked.
    recv().recv_lines[0].product["id"] = milk["id"];
    recv().recv_lines[0].gift = "5";
    screen()._recv_confirm();
    loop::settle();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0], "warning|Qaimə|Say və alış qiyməti düzgün doldurulmayıb.");
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    EXPECT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_EQ(store().list_receipts().size(), 1u);
    EXPECT_DOUBLE_EQ(debt_of(azersun), 120.5);
}

// Enter in the paid field looks at what was entered. A product's code is taken out of the field
// and handled like a scan in the search, which adds the line; an ordinary amount such as 25 stays
// and adds nothing.
TEST_F(ReceiptFormTest, EnterInThePaidFieldMovesAScannedCodeToTheSearch) {
    open_form();
    set_text(form().paid, "4760001000028");
    press_return(form().paid);
    loop::settle();
    EXPECT_EQ(form().paid->get(), "");
    ASSERT_EQ(table_rows().size(), 1u);
    EXPECT_EQ(table_rows()[0][1], "Çörək Bakı");
    set_text(form().paid, "25");
    press_return(form().paid);
    loop::settle();
    EXPECT_EQ(form().paid->get(), "25");
    EXPECT_EQ(table_rows().size(), 1u);
}

TEST_F(ReceiptFormTest, DeletingTheSelectedLinesAndClearingAskFirst) {
    open_form();
    type_and_enter("4760001000011");
    type_and_enter("4760001000028");
    type_and_enter("4760001000035");
    // Several lines are deleted after a question; a single one at once.
    ui::Tk::get().call({screen().recv_tree()->path(), "selection", "set", Texts{text_of(bread["id"]), text_of(sugar["id"])}});
    dialogs().answers = {false};
    screen()._recv_remove_selected();
    EXPECT_EQ(table_rows().size(), 3u);
    EXPECT_EQ(dialogs().questions.back(), "Qaimə|2 sətir silinsin?");
    screen().recv_tree()->select_only(text_of(bread["id"]));
    screen()._recv_remove_selected();
    EXPECT_EQ(row_ids(), (Texts{text_of(milk["id"]), text_of(sugar["id"])}));
    // Still the one question from before: the single line went without asking.
    EXPECT_EQ(dialogs().questions.size(), 1u);
    dialogs().answers = {true};
    press("Təmizlə");
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_TRUE(table_rows().empty());
    EXPECT_EQ(dialogs().questions.back(), "Təmizlə|Qaimə sətirləri silinsin?");
}

TEST_F(ReceiptFormTest, ScreenshotOfTheFilledForm) {
    open_form();
    type_and_enter("4760001000011");
    type_and_enter("4760001000028");
    type_and_enter("4760001000035");
    type_supplier("Azərsun MMC");
    set_text(form().paid, "2");
    screen()._recv_recalc();
    loop::wait(300);
    loop::screenshot("receipt_form", window->path());
    // The whole form on the till's screen: the paid field's note inside the header card,
    // and a long totals line leaving the bottom bar's buttons whole beside it.
    ui::Widget* paid_col = form().paid->parent();
    ui::Widget* card = paid_col->parent()->parent();
    // The note is found by its place as the last child of the paid field's column, and the card as
    // two levels above that column. A change to this nesting has to be followed here, or other
    // widgets get measured.
    const ui::Widget* note = paid_col->children().back().get();
    EXPECT_LE(note->root_x() + note->width(), paid_col->root_x() + paid_col->width());
    EXPECT_LE(note->root_y() + note->height(), card->root_y() + card->height() - 4);
    ui::Button* clear = button("Təmizlə");
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->mapped());
    // A button narrower than the width it asks for has been squeezed by its neighbours and would
    // show its text cut off.
    EXPECT_GE(clear->width(), clear->req_width());
    EXPECT_LE(form().sale_lbl->root_x() + form().sale_lbl->width(), clear->root_x());
}

}  // namespace
}  // namespace varokan::app::receiving_test
