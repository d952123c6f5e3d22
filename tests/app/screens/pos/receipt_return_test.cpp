// A receipt number at the till: who returns at once and who gives the return code, the
// refusals on the scan message line, and a return of one line of a receipt down to the
// database; pictures of the return dialog in light and dark.
#include <cctype>

#include "app/screens/returns/partial_return_dialog.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

class ReceiptReturn : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        shift = varokan::text_of(store().open_shift_for("admin1")["id"]);
    }
    void TearDown() override {
        PosTest::TearDown();
        ui::set_appearance_mode("light");
    }
    // Two milk and one tea, paid in cash, in the administrator's shift.
    Record sell() {
        const Record items = Record::array(
            {Record{{"product_id", milk}, {"name", "Süd 1 L"}, {"price", 2.35}, {"quantity", 2}},
             Record{{"product_id", tea}, {"name", "Çay Azərçay 100 q"}, {"price", 3.9}, {"quantity", 1}}});
        return store().add_sale(items, 8.6, "Nəğd", "Aysel Quliyeva", "admin1", shift);
    }
    static std::string upper(std::string s) {
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    }
    // Scans the sale's receipt number and lets its return run.
    void scan_receipt(const Record& sale) {
        scan(upper(varokan::text_of(sale["id"])));
        loop::wait(60);
    }
    PartialReturnDialog* dlg() { return till()._return_dlg_open(); }
    std::string message() { return text_of(page()->scan_msg); }
    void cashiers_may_return(bool with_code) {
        store().set_meta("cashier_return", "1");
        store().set_meta("cashier_return_code", with_code ? "1" : "");
    }

    std::string shift;
};

TEST_F(ReceiptReturn, ARefundedReceiptIsRefusedForEveryone) {
    const Record sale = sell();
    ASSERT_TRUE(store().refund_sale(sale["id"], "Aysel Quliyeva"));
    scan_receipt(sale);
    EXPECT_EQ(dlg(), nullptr);
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(message(), "✗ Çek " + upper(varokan::text_of(sale["id"])) + " artıq qaytarılıb   (Enter — davam)");
    EXPECT_TRUE(dialogs->prompts.empty());
}

TEST_F(ReceiptReturn, WhoReturnsWithoutTheCode) {
    const Record sale = sell();
    // An administrator, with no return code and no Admin card set.
    scan_receipt(sale);
    ASSERT_NE(dlg(), nullptr);
    dlg()->close();
    // A cashier while cashiers may return: without the code until it is asked for.
    sign_in_cashier();
    for (const bool with_code : {false, true}) {
        cashiers_may_return(with_code);
        till()._clear_scan_error();
        scan_receipt(sale);
        EXPECT_EQ(dlg() != nullptr, !with_code) << with_code;
        if (dlg()) dlg()->close();
    }
    // Asked for the code but none is set: returns by receipt are closed.
    EXPECT_EQ(message(), "✗ Çekdən qaytarma bağlıdır (Parametrlər → Qaytarma kodu)   (Enter — davam)");
    EXPECT_TRUE(dialogs->prompts.empty());
}

TEST_F(ReceiptReturn, TheCodeIsAskedCountedAndLocked) {
    const Record sale = sell();
    const std::string id = upper(varokan::text_of(sale["id"]));
    store().set_return_code("4321");
    sign_in_cashier();  // cashiers may not return: the code is asked

    // Cancelled: nothing counted, nothing written, the keyboard back in the search entry.
    scan_receipt(sale);
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(dialogs->prompts[0], "Qaytarma|Çek № " + id +
                                       " — 8.60 ₼\nQaytarma kodunu yazın və ya Admin kartını oxudun:|");
    EXPECT_EQ(dlg(), nullptr);
    EXPECT_TRUE(audit_rows("Qaytarma kodu səhv").empty());
    EXPECT_EQ(focus_asked(), page()->search_entry->entry_path());

    // An empty code is a wrong try.
    dialogs->values.push_back(std::string());
    scan_receipt(sale);
    EXPECT_EQ(message(), "✗ Qaytarma kodu səhvdir (4 cəhd qaldı)   (Enter — davam)");
    ASSERT_EQ(audit_rows("Qaytarma kodu səhv").size(), 1u);
    EXPECT_EQ(audit_rows("Qaytarma kodu səhv")[0]["details"], "Çek " + id);
    // The right code after wrong ones opens the dialog and starts the count again.
    dialogs->values.push_back(std::string("4321"));
    till()._clear_scan_error();
    scan_receipt(sale);
    ASSERT_NE(dlg(), nullptr);
    dlg()->close();
    for (int i = 0; i < 5; ++i) {
        dialogs->values.push_back(std::string("1"));
        till()._clear_scan_error();
        scan_receipt(sale);
    }
    EXPECT_EQ(message(), "✗ 5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı   (Enter — davam)");
    EXPECT_EQ(audit_rows("Qaytarma bloklandı").size(), 1u);
    EXPECT_EQ(audit_rows("Qaytarma kodu səhv").size(), 6u);
    dialogs->values.push_back(std::string("4321"));
    till()._clear_scan_error();
    scan_receipt(sale);
    EXPECT_EQ(dlg(), nullptr);
    EXPECT_EQ(message(), "✗ Çox səhv cəhd — qaytarma 10 dəqiqəlik bloklanıb   (Enter — davam)");
}

TEST_F(ReceiptReturn, OneLineOfAReceiptGoesBackToStockAndOutOfTheShift) {
    const Record sale = sell();
    const std::string old_id = varokan::text_of(sale["id"]);
    const double milk_before = varokan::testing::stock_of(db(), milk);
    scan_receipt(sale);
    ASSERT_NE(dlg(), nullptr);
    ASSERT_EQ(dlg()->entries.size(), 2u);
    dlg()->all_buttons[1]->invoke();  // the tea
    loop::settle();
    EXPECT_EQ(dlg()->total_lbl->cget("text"), "Müştəriyə qaytarılacaq:  3.90 ₼");
    const int refocus_before = window->times_scheduled("_refocus_pos");
    dlg()->confirm_btn->invoke();
    loop::settle();
    EXPECT_EQ(dlg(), nullptr);
    EXPECT_EQ(window->times_scheduled("_refocus_pos"), refocus_before + 1);
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "info|Qaytarıldı|Müştəriyə qaytarılacaq: 3.90 ₼\nMallar stoka qaytarıldı.");

    const Record old = store().get_sale(old_id);
    EXPECT_EQ(old["status"], "refunded");
    EXPECT_EQ(old["refund_shift_id"], shift);
    const Records kept = store().query_sales(nullptr, nullptr, nullptr, "completed");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_DOUBLE_EQ(number_of(kept[0]["total"]), 4.7);
    EXPECT_EQ(kept[0]["shift_id"], shift);
    ASSERT_EQ(kept[0]["items"].size(), 1u);
    EXPECT_EQ(kept[0]["items"][0]["product_id"], milk);
    EXPECT_DOUBLE_EQ(varokan::testing::stock_of(db(), tea), 12);
    EXPECT_DOUBLE_EQ(varokan::testing::stock_of(db(), milk), milk_before);

    // The shift: the kept goods' sale counts, the return as what went back (the tea), the
    // cash as kept; the sales history and the documents journal count the return alike.
    const Record summary = store().shift_summary(store().open_shift_for("admin1"));
    EXPECT_DOUBLE_EQ(number_of(summary["total"]), 4.7);
    EXPECT_DOUBLE_EQ(number_of(summary["cash"]), 4.7);
    EXPECT_DOUBLE_EQ(number_of(summary["refund_total"]), 3.9);
    EXPECT_EQ(number_of(summary["refund_count"]), 1);
    EXPECT_DOUBLE_EQ(number_of(summary["expected_cash"]), 4.7);
    const Record stats = store().sales_stats();
    EXPECT_DOUBLE_EQ(number_of(stats["revenue"]), 4.7);
    EXPECT_DOUBLE_EQ(number_of(stats["refund_total"]), 3.9);
    EXPECT_DOUBLE_EQ(
        number_of(store().document_totals(nullptr, nullptr, "Satış qaytarması", nullptr)["out_total"]),
        3.9);

    // The old receipt number is refused from now on.
    scan_receipt(sale);
    EXPECT_EQ(dlg(), nullptr);
    EXPECT_TRUE(till().scan()._scan_error_on);
}

class ReceiptReturnPictures : public ReceiptReturn {};

TEST_F(ReceiptReturnPictures, TheDialogInLightAndDark) {
    Record items = Record::array(
        {Record{{"product_id", milk}, {"name", "Süd 1 L"}, {"price", 2.35}, {"quantity", 2}},
         Record{{"product_id", tea}, {"name", "Çay Azərçay 100 q — yaşıl, limonlu, ədviyyatlı (qablaşdırma 25 paket)"},
                {"price", 3.9}, {"quantity", 1.5}}});
    for (int i = 0; i < 6; ++i)
        items.push_back(Record{{"product_id", plov}, {"name", "Çörək"}, {"price", 0.8}, {"quantity", 1}});
    const Record sale = store().add_sale(items, 15.43, "Nəğd", "Aysel Quliyeva", "admin1", shift);
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->_invalidate_views();
        open_pos();
        till()._clear_scan_error();
        scan_receipt(sale);
        ASSERT_NE(dlg(), nullptr);
        dlg()->all_buttons[1]->invoke();
        loop::wait(150);
        loop::screenshot(std::string("receipt_return_") + mode, dlg()->win->path());
        dlg()->entries[0].second->insert("end", "x");
        dlg()->recalc();
        loop::wait(50);
        loop::screenshot(std::string("receipt_return_refused_") + mode, dlg()->win->path());
        dlg()->close();
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
