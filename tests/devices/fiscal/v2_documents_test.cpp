/*
 * Builds sale and refund documents from small lists of register lines and compares them with
 * expected fields. The checks cover the order of the keys, the split of the sum among the ways of
 * paying, the cashier's name and the link from a refund to its sale. The documents come from
 * build_sale and build_refund, which take the payments as loose Records, so null, numbers and text
 * are all tried. The last test covers the address under which a document can be looked up.
 */
#include "devices/fiscal/v2_documents.h"

#include <gtest/gtest.h>

#include "devices/fiscal/fiscal_amounts.h"
#include "devices/fiscal/fiscal_error.h"

namespace varokan::fiscal {
namespace {

Record reg_line(double sum, double pct = 18) {
    return Record{{"itemName", "Su"}, {"itemSum", sum}, {"itemVatPercent", pct}};
}

// Gives the keys as an array in the order the record is walked. Comparing the dumped text then
// fails on a moved key as well as on a missing or added one.
Record keys_of(const Record& r) {
    Record keys = Record::array();
    for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The document number is a number here, while the refund must carry it as the text 57.
const Record PARENT = Record{{"long_id", "L-1"}, {"short_id", "S1"}, {"doc_number", 57}};

TEST(FiscalV2Documents, SaleAndRefundKeysInTheirOrder) {
    const Record sale =
        build_sale(Record::array({reg_line(1)}), 1, nullptr, nullptr, nullptr, "Aysel");
    EXPECT_EQ(keys_of(sale).dump(), R"(["doc_type","data"])");
    EXPECT_EQ(sale["doc_type"], "sale");
    EXPECT_EQ(keys_of(sale["data"]).dump(),
              R"(["cashier","currency","items","sum","cashSum","cashlessSum","prepaymentSum",)"
              R"("creditSum","bonusSum","incomingSum","vatAmounts"])");
    const Record refund =
        build_refund(Record::array({reg_line(1)}), nullptr, nullptr, nullptr, "", PARENT);
    EXPECT_EQ(refund["doc_type"], "money_back");
    EXPECT_EQ(keys_of(refund["data"]).dump(),
              R"(["cashier","currency","items","sum","cashSum","cashlessSum","prepaymentSum",)"
              R"("creditSum","bonusSum","vatAmounts","firstOperationAtUtc","lastOperationAtUtc",)"
              R"("parentDocument","refund_document_number","refund_short_document_id"])");
}

// The Records are the arguments passed to build_sale, null where a payment is not given; the
// doubles are the amounts expected back, incoming being cash and card together.
struct SaleCase {
    const char* what;
    Record lines;
    Record total, cash, card, credit, prepaid;
    double sum, cash_sum, card_sum, credit_sum, prepayment, incoming;
};

TEST(FiscalV2Documents, SaleAmountsAddUpToTheSum) {
    // In doubles 0.10 + 0.20 gives 0.30000000000000004, so the exact comparison with 0.3 holds
    // only if the sum is rounded.
    const Record two = Record::array({reg_line(0.10), reg_line(0.20, 0)});
    const Record twenty = Record::array({reg_line(20)});
    // Prepayment is taken first, then card, then credit, each cut to what is left, and cash is the
    // rest. With 20 to pay, 5 prepaid, 12 by card and 12 on credit, 15 is left after the
    // prepayment and 3 after the card, so credit becomes 3 and cash 0.
    const SaleCase cases[] = {
        {"tenths sum exactly", two, 0.3, nullptr, nullptr, nullptr, 0, 0.3, 0.3, 0, 0, 0, 0.3},
        {"prepaid above sum", twenty, 20, nullptr, nullptr, nullptr, 30, 20, 0, 0, 0, 20, 0},
        {"prepaid and card", twenty, 20, 0, 15, nullptr, 5, 20, 0, 15, 0, 5, 15},
        {"total argument not read", twenty, 999, nullptr, nullptr, nullptr, 0, 20, 20, 0, 0, 0, 20},
        {"negative prepaid", twenty, 20, nullptr, 20, nullptr, -5, 20, 0, 20, 0, 0, 20},
        {"prepaid as text", twenty, 20, nullptr, nullptr, 3, "2.5", 20, 14.5, 0, 3, 2.5, 14.5},
        {"credit and card above what is left", twenty, 20, nullptr, 12, 12, 5, 20, 0, 12, 3, 5, 12},
        {"no lines", Record::array(), 10, 5, 5, nullptr, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Record d =
            build_sale(c.lines, c.total, c.cash, c.card, c.credit, "", c.prepaid)["data"];
        EXPECT_EQ(d["sum"], c.sum) << c.what;
        EXPECT_EQ(d["cashSum"], c.cash_sum) << c.what;
        EXPECT_EQ(d["cashlessSum"], c.card_sum) << c.what;
        EXPECT_EQ(d["creditSum"], c.credit_sum) << c.what;
        EXPECT_EQ(d["prepaymentSum"], c.prepayment) << c.what;
        EXPECT_EQ(d["incomingSum"], c.incoming) << c.what;
        EXPECT_EQ(d["bonusSum"], 0.0) << c.what;
        // Adding four doubles can leave a tiny error, hence the tolerance here and not above.
        EXPECT_NEAR(d["cashSum"].get<double>() + d["cashlessSum"].get<double>() +
                        d["creditSum"].get<double>() + d["prepaymentSum"].get<double>(),
                    d["sum"].get<double>(), 1e-9)
            << c.what;
    }
}

TEST(FiscalV2Documents, LinesAndVatGroupsGoUnchanged) {
    const Record lines = Record::array({reg_line(1.10), reg_line(2.0, 0), reg_line(2.2)});
    const Record d = build_sale(lines, 0, nullptr, nullptr, nullptr, nullptr)["data"];
    EXPECT_EQ(d["items"], lines);
    // The expected groups come from vat_amounts itself, so this ties the document to that function
    // and not to fixed figures.
    EXPECT_EQ(d["vatAmounts"], vat_amounts(lines));
    EXPECT_EQ(d["currency"], "AZN");
}

TEST(FiscalV2Documents, CashierName) {
    // 75 characters, of which 60 are kept. The 60th is a letter of two bytes, so a cut at 60 bytes
    // would split it.
    const std::string long_name = std::string(59, 'a') + "əş" + std::string(14, 'b');
    const struct {
        Record in;
        std::string want;
    } cases[] = {{"", "Kassir"},
                 {nullptr, "Kassir"},
                 {"   ", "   "},
                 {long_name, std::string(59, 'a') + "ə"},
                 {"Ülvi", "Ülvi"}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            build_sale(Record::array(), 0, nullptr, nullptr, nullptr, c.in)["data"]["cashier"],
            c.want);
        EXPECT_EQ(build_refund(Record::array(), nullptr, nullptr, nullptr, c.in,
                               PARENT)["data"]["cashier"],
                  c.want);
    }
}

TEST(FiscalV2Documents, RefundCarriesTheParentAndNoPrepayment) {
    // Card 3.333 is rounded to 3.33 and cash takes the rest, 10 − 3.33 = 6.67, although the cash
    // argument is 0.
    const Record d = build_refund(Record::array({reg_line(4), reg_line(6)}), 0, 3.333, nullptr,
                                  "Aysel", PARENT)["data"];
    EXPECT_EQ(d["sum"], 10.0);
    EXPECT_EQ(d["cashlessSum"], 3.33);
    EXPECT_EQ(d["cashSum"], 6.67);
    EXPECT_EQ(d["prepaymentSum"], 0.0);
    EXPECT_EQ(d["bonusSum"], 0.0);
    EXPECT_EQ(d["firstOperationAtUtc"], "");
    EXPECT_EQ(d["parentDocument"], "L-1");
    EXPECT_EQ(d["refund_document_number"], "57");
    EXPECT_EQ(d["refund_short_document_id"], "S1");
    // The long id alone is enough for a refund; the other two references then go out as empty
    // text.
    const Record bare = Record{{"long_id", "L-2"}, {"short_id", ""}};
    const Record b = build_refund(Record::array(), nullptr, nullptr, nullptr, "", bare)["data"];
    EXPECT_EQ(b["refund_document_number"], "");
    EXPECT_EQ(b["refund_short_document_id"], "");
}

TEST(FiscalV2Documents, RefundOfAnUnregisteredSaleIsRefused) {
    // A null parent, an empty one, and one whose long id is empty although it has a short id.
    for (const Record& parent :
         {Record(nullptr), Record::object(), Record{{"long_id", ""}, {"short_id", "S"}}})
        EXPECT_THROW(
            build_refund(Record::array({reg_line(1)}), nullptr, nullptr, nullptr, "", parent),
            FiscalError)
            << parent.dump();
}

TEST(FiscalV2Documents, MonitoringAddress) {
    EXPECT_EQ(monitoring_url(""), "");
    EXPECT_EQ(monitoring_url(nullptr), "");
    EXPECT_EQ(monitoring_url("AbC9"),
              std::string("https://") + MONITORING_HOST + "/#/index?doc=AbC9");
    EXPECT_EQ(monitoring_url(57), std::string("https://") + MONITORING_HOST + "/#/index?doc=57");
    EXPECT_EQ(monitoring_url("Q1", "yoxla.example"), "https://yoxla.example/#/index?doc=Q1");
    // Without a document there is no address, even when a host is given.
    EXPECT_EQ(monitoring_url("", "yoxla.example"), "");
}

}  // namespace
}  // namespace varokan::fiscal
