// What a confirmed payment prints and opens: the guest receipt of the paid bill under its
// number while the receipt switch is on, and the cash drawer for a payment with a cash part
// on a computer that has one; a printer that fails leaves the payment and the floor as
// they are.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/receipts/print_file.h"
#include "app/fixed_tables/tables.h"
#include "devices/charsets.h"
#include "devices/printing.h"
#include "restaurant/front_office/floor_screen.h"
#include "store/editions.h"
#include "tests/restaurant/front_office/payment_fixture.h"
#include "tests/restaurant/printed_lines.h"

namespace varokan::restaurant {
namespace {

class PaymentReceipt : public PaymentTest {
  protected:
    void SetUp() override {
        PaymentTest::SetUp();
        open_shift();
    }
    static Texts texts(const std::vector<devices::EscposLine>& lines) {
        Texts out;
        for (const auto& l : lines) out.push_back(l.text);
        return out;
    }
    // Pays bill `oid` by `method`, typing `amount` (the cash handed over, or the card share).
    void pay(const std::string& oid, const std::string& method, const std::string& amount = "",
             bool receipt = true) {
        fo::PaymentDialog& d = open_dialog(oid);
        choose(method);
        if (method == "Nağd") type(d.given, amount);
        if (method == "Qarışıq") type(d.card_e, amount);
        if (!receipt) d.print_sw->toggle();
        d.confirm();
        ASSERT_FALSE(dialog_open()) << error_text();
    }
};

TEST_F(PaymentReceipt, ThePaidBillsReceiptIsPrintedUnderItsNumber) {
    window->catch_prints = true;
    const std::string oid = bill({{plov, 2}, {cay, 1}});
    pay(oid, "Nağd", "20");
    ASSERT_EQ(window->prints.size(), 1u);
    const auto& p = window->prints[0];
    const Record paid = rs().rs_order(oid);
    EXPECT_EQ(p.name, "cek_" + text_of(paid["number"]));
    EXPECT_EQ(p.printer, "");
    const Texts t = texts(p.lines);
    ASSERT_GT(t.size(), 3u);
    EXPECT_EQ(t[2], "ÇEK");
    // The amount handed over comes back from the payment for the receipt alone.
    Record with_given = paid;
    with_given["given"] = 20;
    EXPECT_EQ(t, texts(fo()._fo_check_lines(with_given)));
    EXPECT_TRUE(app::contains(t, "Verilən" + std::string(27, ' ') + "20.00"));
    EXPECT_TRUE(app::contains(t, "Qalıq" + std::string(30, ' ') + "1.00"));
}

TEST_F(PaymentReceipt, TheReceiptReachesTheReceiptPrinter) {
    pay(bill({{kabab, 1}}), "Kart");
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Xprinter");
    const Texts printed = printed::printed_texts(spooler.jobs[0].bytes);
    EXPECT_TRUE(app::contains(printed, devices::encode_receipt("Tikə kabab", "ascii")));
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(PaymentReceipt, TheDrawerOpensForACashPartWhereTheComputerHasOne) {
    window->catch_receipt_printer = true;
    // method, typed amount, setting cash_drawer, receipt switch, drawer openings
    const std::vector<std::tuple<std::string, std::string, std::string, bool, int>> cases = {
        {"Nağd", "", "1", true, 1},      {"Nağd", "50", "1", false, 1},
        {"Nağd", "", "0", true, 0},      {"Nağd", "", "", true, 0},
        {"Nağd", "", "yes", true, 0},    {"Kart", "", "1", true, 0},
        {"Qarışıq", "10", "1", true, 1}, {"Qarışıq", "10", "0", true, 0},
    };
    for (const auto& [method, amount, drawer, receipt, opened] : cases) {
        window->drawer_opened = 0;
        spooler.jobs.clear();
        window->settings["cash_drawer"] = drawer;
        pay(bill_of(30), method, amount, receipt);
        EXPECT_EQ(window->drawer_opened, opened) << method << " " << drawer << " " << receipt;
        EXPECT_EQ(spooler.jobs.size(), receipt ? 1u : 0u) << method << " " << receipt;
        EXPECT_EQ(fo()._fo_view, "floor");
    }
}

TEST_F(PaymentReceipt, AFailedPrinterLeavesThePaymentTheDrawerAndTheFloor) {
    window->catch_receipt_printer = true;
    window->settings["cash_drawer"] = "1";
    spooler.refused_reason = "kağız bitib";
    const std::string oid = bill_of(12);
    pay(oid, "Nağd");
    EXPECT_EQ(order_row(oid)["status"], "paid");
    EXPECT_EQ(sales(), 1);
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0],
              "error|Çap|Çapa göndərmək alınmadı:\n" +
                  devices::open_failed("Xprinter") +
                  "\n\nSənəd bu faylda saxlanıldı:\n" +
                  (varokan::app::print_folder() / "varokan_cek_1.txt").string());
    EXPECT_EQ(window->drawer_opened, 1);
    EXPECT_EQ(fo()._fo_view, "floor");
    ui::Widget* note = fo().floor_screen().flash_label();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(text_of(note->cget("text")), "✓ Masa 1 bağlandı — " + fmt_money(12));
}

}  // namespace
}  // namespace varokan::restaurant
