// The receipt layouts as the window feeds them from its store: a sale recorded and read
// back, its customer with bonus, code and debt, the shop's chosen template, and the
// fallback customer when the store cannot answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/receipts/receipt_fields.h"
#include "store/bonus_codes.h"
#include "store/data_store.h"
#include "tests/app/receipt_printing_fixture.h"

namespace varokan::app::receipt_sources_test {

using ReceiptSources = testing::ReceiptPrinterTest;

// Feeds the receipt layouts from a real store and checks which of the store's values reach the
// paper. The fixture adds a customer, gives them a bonus, records a sale partly on credit and
// reads that sale back, so the layouts get a record in the store's own form. The later tests ask
// for the customer and the bonus code directly, including with no store at all. Store values
// changed during a test show up in the next call, because the text is built anew each time.
class StoredSaleReceipt : public ReceiptSources {
  protected:
    void SetUp() override {
        ReceiptSources::SetUp();
        // The customer has to exist before the update and the sale below, as both refer to this
        // id.
        cid = text_of(window->shop_store()->add_customer("Leyla Həsənova", "+994 50 123 45 67"));
        // The balance as the store keeps it; setting it by hand is an administrator's.
        dynamic_cast<DataStore&>(*window->shop_store())
            .conn()
            .run("UPDATE customers SET bonus = ? WHERE id = ?", {4.2, cid});
        // The figures agree with each other: 2.4 × 1.5 = 3.6, which is then split into 1.0 in cash
        // and 2.6 on credit.
        const Record items = Record::array(
            {Record{{"name", "Çay Azərçay 100 q"}, {"price", 2.4}, {"quantity", 1.5}}});
        const Record sold = window->shop_store()->add_sale(
            items, 3.6, "Nisyə", "Aysel Quliyeva", "kassir1", nullptr,
            Record{{"customer_id", cid}, {"customer_name", "Leyla Həsənova"}, {"cash_part", 1.0},
                   {"credit_part", 2.6}});
        sale = window->shop_store()->get_sale(sold["id"]);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // sale that could not be read.
        ASSERT_TRUE(sale.is_object());
    }
    // An empty template name means the one the shop has chosen.
    Texts text_lines(const std::string& tpl = "") {
        return receipt::split_lines(window->receipt_printer()._receipt_text(sale, tpl));
    }
    // Compares whole lines, so a rule of 32 dashes is not found inside one of 48, and wrong
    // padding counts as a miss.
    bool has(const Texts& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::string cid;
    Record sale;
};

// The amounts end at column 40, counted in characters: "Bonus balansı:" is 14, plus 22 spaces and
// the 4 of "4.20". The total debt equals the sale's credit part, as the customer had no earlier
// debt.
TEST_F(StoredSaleReceipt, CustomerBonusAndDebtComeFromTheStore) {
    const Texts lines = text_lines();
    EXPECT_TRUE(has(lines, "Müştəri: Leyla Həsənova"));
    EXPECT_TRUE(has(lines, "Bonus balansı:" + std::string(22, ' ') + "4.20"));
    EXPECT_TRUE(has(lines, "Ümumi borc:" + std::string(25, ' ') + "2.60"));
    EXPECT_TRUE(has(lines, "  Nisyə (borca):" + std::string(20, ' ') + "2.60"));
    // Read back from the store, the sale has no cash given.
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("Verilən:", 0), std::string::npos);
    // The bonus page is off: no code anywhere.
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("Bonus kodu:", 0), std::string::npos);
}

TEST_F(StoredSaleReceipt, BonusCodeAndQrCodeWhenTheShopPublishesBonuses) {
    window->shop_store()->set_meta("bonus_web", "1");
    const std::string code = text_of(window->shop_store()->bonus_code(cid));
    const Texts lines = text_lines();
    // The label's 11 characters and 25 spaces leave 4 for the code on a 40-column line.
    EXPECT_TRUE(has(lines, "Bonus kodu:" + std::string(25, ' ') + code));
    EXPECT_TRUE(has(lines, "Bonusunuz: varokan.az/bonus"));
    // The customer was saved with the country code and spaces, but the hash is taken over the
    // local form, 0501234567. The QR code carries its first 20 characters followed directly by the
    // bonus code.
    const std::string hash = bonus_phone_hash_with(BONUS_HASH_PREFIX_DEFAULT, "0501234567");
    bool qr = false;
    for (const devices::EscposLine& l : window->receipt_printer()._receipt_escpos(sale, 40))
        qr = qr || (l.style == "QRS" &&
                    l.text == "https://varokan.az/bonus/#q=" + hash.substr(0, 20) + code);
    EXPECT_TRUE(qr);
    // The shop's own bonus page address is the one printed.
    window->shop_store()->set_meta("bonus_site", "https://bonus.market24.az/");
    // The scheme and the closing slash of the stored address are dropped before "/bonus" is added.
    EXPECT_TRUE(has(text_lines(), "Bonusunuz: bonus.market24.az/bonus"));
}

TEST_F(StoredSaleReceipt, TheShopsTemplateUnlessTheCallerNamesOne) {
    // Only the first check uses this choice; a template named by the caller wins over it.
    use_template("58mm");
    EXPECT_TRUE(has(text_lines(), std::string(32, '-')));
    EXPECT_TRUE(has(text_lines("80mm"), std::string(48, '-')));
    EXPECT_TRUE(has(text_lines("80mm"), "Çay Azərçay 100 q"));
    EXPECT_TRUE(has(text_lines("standart"), std::string(40, '-')));
}

TEST_F(ReceiptSources, SafeCustomerByWhatTheStoreCanSay) {
    // The store says "Rauf" and the sale "Rauf M.", so the name in the result shows which of the
    // two was used.
    const std::string cid = text_of(window->shop_store()->add_customer("Rauf", "0551112233"));
    const Record sale = Record{{"customer_id", cid}, {"customer_name", "Rauf M."}};
    EXPECT_EQ(text_of(window->receipt_printer()._safe_customer(sale)["name"]), "Rauf");
    // An id the store does not know gives null, not the fallback record built from the sale.
    EXPECT_TRUE(window->receipt_printer()._safe_customer(Record{{"customer_id", "nobody"}}).is_null());
    // No customer id at all, or no store to ask: the sale's own name and nothing more.
    const Record fallback{{"id", nullptr}, {"name", ""}, {"phone", ""}, {"bonus", 0.0}};
    EXPECT_EQ(window->receipt_printer()._safe_customer(Record::object()), fallback);
    // Comes after every check that needs the store, as from here on there is none. The customer's
    // id and name then come from the sale, and the bonus code is empty.
    window->replace_store(nullptr);
    EXPECT_EQ(window->receipt_printer()._safe_customer(sale),
              (Record{{"id", cid}, {"name", "Rauf M."}, {"phone", ""}, {"bonus", 0.0}}));
    EXPECT_EQ(window->receipt_printer()._bonus_web_code(Record{{"id", cid}, {"phone", "0551112233"}}), "");
}

TEST_F(ReceiptSources, BonusCodeOnlyForACustomerTheBonusPageKnows) {
    window->shop_store()->set_meta("bonus_web", "1");
    const std::string code = text_of(window->shop_store()->bonus_code("c1"));
    // A code needs both an id and a usable phone: spaces in the number do no harm, but "12345" is
    // too short. A null customer gives an empty code too.
    const struct {
        Record customer;
        std::string code;
    } cases[] = {
        {Record{{"id", "c1"}, {"phone", "050 123 45 67"}}, code},
        {Record{{"id", "c1"}, {"phone", "12345"}}, ""},
        {Record{{"id", ""}, {"phone", "050 123 45 67"}}, ""},
        {Record{{"phone", "050 123 45 67"}}, ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(window->receipt_printer()._bonus_web_code(c.customer), c.code) << c.customer;
    window->shop_store()->set_meta("bonus_web", "0");
    // The customer who got a code in the first row gets none once the page is off, so the switch
    // is read on each call.
    EXPECT_EQ(window->receipt_printer()._bonus_web_code(cases[0].customer), "");
}

}  // namespace varokan::app::receipt_sources_test
