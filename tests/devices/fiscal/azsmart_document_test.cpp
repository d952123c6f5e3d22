/*
 * Checks how sale lines become the register's items and how those items become a whole document.
 * azs_items drops, rounds, cleans and taxes the lines; azs_doc then adds up their amounts, splits
 * the total among the payments and sets the header fields. Money is held in whole qepik and
 * quantities in thousandths, so the expected values are integers. No connection is made here:
 * input that cannot be sent throws FiscalError while the lines are built.
 */
#include "devices/fiscal/azsmart_document.h"

#include <gtest/gtest.h>

#include "devices/fiscal/fiscal_error.h"

namespace varokan::fiscal {
namespace {

// Returns the single item made from one sale line. If the line was dropped, the expectation fails
// and an empty record comes back, so that an empty list is not indexed.
Record only_line(const Record& sale_line, const std::string& mode = "edv") {
    Records lines = azs_items({sale_line}, mode);
    EXPECT_EQ(lines.size(), 1u) << sale_line.dump();
    return lines.empty() ? Record() : lines[0];
}

// The order tests below rest on Record keeping its fields in the order of insertion; with sorted
// keys they would fail.
std::vector<std::string> keys(const Record& r) {
    std::vector<std::string> out;
    for (auto& [k, v] : r.items()) out.push_back(k);
    return out;
}

TEST(AzSmartLines, LinesWithoutAPositiveQuantityAreLeftOut) {
    // Zero, negative, non-numeric and absent quantities are all dropped without an error, and a
    // document with no items left is still built, with amount 0.
    const Records sale = {{{"quantity", 0}, {"price", 2}},
                          {{"quantity", -1}, {"price", 2}},
                          {{"quantity", "iki"}, {"price", 2}},
                          {{"price", 2}}};
    EXPECT_TRUE(azs_items(sale).empty());
    Record doc = azs_doc(azs_items(sale), 0, 0, 0, 0, "s1", "");
    EXPECT_TRUE(doc["items"].empty());
    EXPECT_EQ(doc["amount"], 0);
}

TEST(AzSmartLines, AmountsAreWholeQepikAndQuantitiesWholeThousandths) {
    struct Case {
        Record line;
        int64_t amount;
        int64_t qty;
    };
    // A net, when given, replaces price × quantity: 3.456 is 345.6 qepik and becomes 346. Without
    // one, 9.625 is 962.5 and goes up to 963. Numbers written as text count as well: "1.5" × "3"
    // is 450. The box line sends its 24 pieces as 24000 and its net of 11.4 as 1140, not 2 boxes
    // at 6.
    const Case cases[] = {
        {{{"quantity", 1}, {"price", 4}, {"net", 3.456}}, 346, 1000},
        {{{"quantity", 1}, {"price", 9.625}}, 963, 1000},  // no net: price × qty, halves up
        {{{"quantity", 0.75}, {"price", 2}}, 150, 750},
        {{{"quantity", 2.5}, {"price", 2}, {"net", 4.5}}, 450, 2500},
        {{{"quantity", 2}, {"price", 2.675}, {"net", ""}}, 0, 2000},  // an empty net is 0
        {{{"quantity", 3}, {"net", 5}}, 500, 3000},  // no price to compare the net with
        {{{"quantity", "1.5"}, {"price", "3"}}, 450, 1500},
        // a box line goes with its own pieces and amount, the box data is not read
        {{{"quantity", 24}, {"price", 0.5}, {"net", 11.4}, {"fiscal", {{"qty", 2}, {"price", 6}}}},
         1140,
         24000},
    };
    for (const Case& c : cases) {
        Record line = only_line(c.line);
        EXPECT_EQ(line["itemAmount"], c.amount) << c.line.dump();
        EXPECT_EQ(line["itemQty"], c.qty) << c.line.dump();
    }
}

TEST(AzSmartLines, ANetAboveTheGoodsPriceOrBelowZeroIsRefused) {
    struct Case {
        Record line;
        const char* text;
    };
    const Case cases[] = {
        {{{"name", "Çay"}, {"quantity", 2}, {"price", 1.5}, {"net", 3.01}},
         "Vergi kassası üçün sətir düzgün deyil: \"Çay\" — endirimli məbləğ (3.01 ₼) "
         "tam "
         "məbləğdən (3.00 ₼) böyükdür"},
        {{{"quantity", 1}, {"net", -0.5}},
         "Vergi kassası üçün sətir düzgün deyil: \"Mal\" — məbləğ mənfidir (-0.50 "
         "₼)"},
    };
    for (const Case& c : cases) {
        try {
            // A good line goes first to show that one bad line fails the whole call; the good ones
            // are not returned without it.
            azs_items({{{"quantity", 1}, {"price", 1}}, c.line});
            ADD_FAILURE() << "went to the register: " << c.line.dump();
        } catch (const FiscalError& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
    // The gross amount itself, rounded half up, is still accepted.
    EXPECT_EQ(only_line({{"quantity", 1}, {"price", 9.625}, {"net", 9.63}})["itemAmount"], 963);
}

TEST(AzSmartLines, CodeIsTheLettersAndDigitsOfTheBarcodeOrProductId) {
    struct Case {
        Record line;
        const char* id;
    };
    // A barcode wins over the product id, and an empty one gives way to it. Blanks and punctuation
    // are removed, letters outside ASCII stay, and long codes are cut. When nothing is left the
    // code is "0", so itemId is not empty.
    const Case cases[] = {
        {{{"barcode", "476 0012-345.67"}, {"product_id", "p1"}}, "476001234567"},
        {{{"barcode", ""}, {"product_id", "a1-b2"}}, "a1b2"},
        {{{"barcode", "-- ./"}}, "0"},
        {{{"barcode", std::string(40, '7')}}, "777777777777777777777777777777"},
        {{{"barcode", "Şəki-5"}}, "Şəki5"},
        {{{"product_id", 57}}, "57"},
        {Record::object(), "0"},
    };
    for (const Case& c : cases) {
        // Without a quantity the line would be dropped before its code could be checked.
        Record sale_line = c.line;
        sale_line["quantity"] = 1;
        EXPECT_EQ(only_line(sale_line)["itemId"], c.id) << c.line.dump();
    }
}

TEST(AzSmartLines, NameLosesQuotesAndBackslashesAndIsCut) {
    struct Case {
        Record name;
        std::string expected;
    };
    // The default "Mal" is chosen before the quotes are removed, so an empty or null name gets it
    // but a name made of two quotes ends up empty. The cut is at 120 characters, not bytes: "ə"
    // takes two bytes, yet it is followed by 119 more letters. Cutting by bytes could split such a
    // letter.
    const Case cases[] = {
        {"Süd \"Atena\" 1\\2", "Süd Atena 12"},
        {"", "Mal"},
        {nullptr, "Mal"},
        {"\"\"", ""},
        {std::string(100, 'a') + std::string(100, 'b'),
         std::string(100, 'a') + std::string(20, 'b')},
        {std::string(130, 'x').replace(0, 2, "ə"), "ə" + std::string(119, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(only_line({{"quantity", 1}, {"name", c.name}})["itemName"], c.expected);
}

TEST(AzSmartLines, TaxFollowsTheLinesVatAndTheShopsTaxMode) {
    const Record exempt = {{"quantity", 1}, {"vat", 0}};
    const Record liable = {{"quantity", 1}};
    const Record text_zero = {{"quantity", 1}, {"vat", "0"}};
    const Record simplified = {
        {"taxName", "Sadələşdirilmiş Vergi"}, {"taxCode", "1"}, {"taxPrc", 200}, {"calcType", 3}};
    const Record no_vat = {
        {"taxName", "ƏDV-siz"}, {"taxCode", "1"}, {"taxPrc", 0}, {"calcType", 1}};
    const Record vat = {
        {"taxName", "ƏDV 18%"}, {"taxCode", "1"}, {"taxPrc", 1800}, {"calcType", 3}};
    struct Case {
        Record line;
        const char* mode;
        Record tax;
    };
    // Mode "sade" puts the simplified tax on the line whatever its vat says. The mode has to match
    // exactly, so "SADE", "xyz" and an empty mode fall back to the VAT rules. There, just the
    // number 0 exempts a line; the text "0" is taxed like a line with no vat field.
    const Case cases[] = {{exempt, "edv", no_vat},      {liable, "edv", vat},
                          {text_zero, "edv", vat},      {exempt, "sade", simplified},
                          {liable, "sade", simplified}, {exempt, "", no_vat},
                          {liable, "SADE", vat},        {liable, "xyz", vat}};
    for (const Case& c : cases)
        EXPECT_EQ(only_line(c.line, c.mode)["itemTaxes"], Record::array({c.tax}))
            << c.line.dump() << " " << c.mode;
}

TEST(AzSmartLines, LineFieldsComeInTheRegistersOrder) {
    Record line = only_line({{"quantity", 1}, {"name", "Su"}, {"price", 1}});
    EXPECT_EQ(keys(line),
              (std::vector<std::string>{"itemId", "itemCodeType", "itemName", "itemAttr",
                                        "itemQRCode", "itemCode", "itemUnit", "itemBarcode",
                                        "itemQty", "itemAmount", "discount", "extraData",
                                        "itemTaxes", "itemMarginSum", "itemMarginPrice"}));
    EXPECT_EQ(line["itemCodeType"], 1);
    EXPECT_EQ(line["itemAttr"], 1);
    EXPECT_EQ(line["itemCode"], 0);
    EXPECT_EQ(line["discount"], 0);
}

// A document of 10.00 manats.
Records ten_manat() { return azs_items({{{"quantity", 1}, {"price", 10}}}); }

TEST(AzSmartDocument, PaymentsNeverAddUpToMoreThanTheAmount) {
    struct Case {
        Record cash, card, credit, prepaid;
        int64_t cash_q, card_q, credit_q, prepaid_q;
    };
    // Cash is not taken from the argument but is what the other shares leave over: with card 4 and
    // credit 3 it is 1000 - 400 - 300 = 300. Each share is capped by what remains, so card 6,
    // credit 3 and prepaid 2 leave the prepaid share only 100. Empty, non-numeric and negative
    // values count as 0.
    const Case cases[] = {
        {0, 15, 0, 0, 0, 1000, 0, 0},
        {0, 4, 3, 0, 300, 400, 300, 0},
        {0, 6, 3, 2, 0, 600, 300, 100},  // the prepaid share takes only what is left
        {0, 0, 12, 0, 0, 0, 1000, 0},    // so does credit
        {0, 0, 0, 10.5, 0, 0, 0, 1000},
        {50, 0, 0, 0, 1000, 0, 0, 0},  // a given cash figure changes nothing
        {0, "4.35", "", "abc", 565, 435, 0, 0},
        {0, -5, 0, 0, 1000, 0, 0, 0},  // no negative payment
    };
    for (const Case& c : cases) {
        Record p = azs_doc(ten_manat(), c.cash, c.card, c.credit, c.prepaid, "s1", "")["payments"];
        const std::string at = c.card.dump() + " " + c.credit.dump() + " " + c.prepaid.dump();
        EXPECT_EQ(p["cashAmount"], c.cash_q) << at;
        EXPECT_EQ(p["cashlessAmount"], c.card_q) << at;
        EXPECT_EQ(p["creditAmount"], c.credit_q) << at;
        EXPECT_EQ(p["prepaymentAmount"], c.prepaid_q) << at;
        EXPECT_EQ(p["bonusesAmount"], 0) << at;
        // This check does not depend on the table: whatever the split, the shares have to total
        // the amount of 1000.
        EXPECT_EQ(p["cashAmount"].get<int64_t>() + p["cashlessAmount"].get<int64_t>() +
                      p["creditAmount"].get<int64_t>() + p["prepaymentAmount"].get<int64_t>(),
                  1000)
            << at;
    }
}

TEST(AzSmartDocument, AmountIsTheSumOfTheLines) {
    // Rounding comes after multiplying: 2 × 9.625 is 19.25, so 1925, where rounding the price
    // first would give 2 × 963 = 1926.
    Records lines = azs_items({{{"quantity", 1}, {"net", 3.456}},
                               {{"quantity", 2}, {"price", 9.625}},
                               {{"quantity", 0}, {"price", 100}}});
    EXPECT_EQ(azs_doc(lines, 0, 0, 0, 0, "s", "")["amount"], 346 + 1925);
}

TEST(AzSmartDocument, TextsAreCutAndTheCashierDefaults) {
    Record doc = azs_doc(ten_manat(), 0, 0, 0, 0, std::string(36, '1'), "", std::string(80, 'd'));
    EXPECT_EQ(doc["docNumber"], std::string(30, '1'));
    EXPECT_EQ(doc["departmentName"], std::string(60, 'd'));
    EXPECT_EQ(doc["employeeName"], "Kassir");
    // Unlike item names, the cashier's name keeps its quotes. A numeric document number is turned
    // into text, and a null one into an empty text.
    EXPECT_EQ(azs_doc(ten_manat(), 0, 0, 0, 0, 123, "Əli \"baş\"")["employeeName"], "Əli \"baş\"");
    EXPECT_EQ(azs_doc(ten_manat(), 0, 0, 0, 0, 123, "")["docNumber"], "123");
    EXPECT_EQ(azs_doc(ten_manat(), 0, 0, 0, 0, nullptr, std::string(70, 'k'))["employeeName"],
              std::string(60, 'k'));
    EXPECT_EQ(azs_doc(ten_manat(), 0, 0, 0, 0, nullptr, "")["docNumber"], "");
}

TEST(AzSmartDocument, OnlyARefundNamesItsParentBetweenCreditContractAndPrepayDoc) {
    const std::vector<std::string> sale_fields = {
        "docTime",      "docNumber",   "wsName",         "departmentName", "departmentCode",
        "employeeName", "amount",      "currency",       "items",          "payments",
        "fiscalID",     "printFooter", "creditContract", "prepayDocID",    "prepayDocNum"};
    Record sale = azs_doc(ten_manat(), 0, 0, 0, 0, "s1", "");
    EXPECT_EQ(keys(sale), sale_fields);
    EXPECT_EQ(sale["currency"], "AZN");
    EXPECT_EQ(keys(sale["payments"]),
              (std::vector<std::string>{"cashAmount", "cashlessAmount", "creditAmount",
                                        "bonusesAmount", "prepaymentAmount"}));

    Record refund = azs_doc(ten_manat(), 0, 0, 0, 0, "r1", "", "", " FX/9+1 ");
    std::vector<std::string> refund_fields = sale_fields;
    // Index 13 is the place of prepayDocID, so the new field lands right after creditContract. A
    // sale has no such key at all, not an empty one.
    refund_fields.insert(refund_fields.begin() + 13, "parentDocID");
    EXPECT_EQ(keys(refund), refund_fields);
    // The parent id goes out exactly as given, blanks included, since it has to match the id of
    // the sale.
    EXPECT_EQ(refund["parentDocID"], " FX/9+1 ");
}

}  // namespace
}  // namespace varokan::fiscal
