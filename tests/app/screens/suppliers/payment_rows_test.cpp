// The payments window's rows without a window: dates, cells of both kinds, the red mark,
// the order and the footer.
#include "app/screens/suppliers/payment_rows.h"

#include <gtest/gtest.h>

#include "store/editions.h"

namespace varokan::app {
namespace {

// Checks the plain functions that turn payment and receipt records into table rows, a sum and a
// footer text. payment_row and receipt_row build the cells, payment_list merges both kinds, orders
// and sums them and sets flags for marked rows and for a cut list, and payments_footer puts the
// result into words. The records are made by hand, often with fields null or left out, because a
// row has to come out of those too.
TEST(PaymentRows, DatesShowAsDayMonthYearAndTime) {
    const std::pair<Record, std::string> cases[] = {
        {"2025-03-07T14:05:09", "07.03.2025 14:05"},
        {"2025-03-07T14:05:09.123456", "07.03.2025 14:05"},
        {"2025-03-07 08:30", "07.03.2025 08:30"},
        {"2025-03-07", "07.03.2025 00:00"},
        {"2024-02-29T23:59:59", "29.02.2024 23:59"},
        // Not ISO: the first 16 characters of the text.
        {"2025-02-30T10:00:00", "2025-02-30T10:00"},
        {"2025-03-07T25:00:00", "2025-03-07T25:00"},
        {"07.03.2025 əvvəl gün yazılıb", "07.03.2025 əvvəl"},
        {"dünən", "dünən"},
        {20250307, "20250307"},
        {"", ""},
        {nullptr, ""},
    };
    // The cut for text that is not a date counts characters, not bytes: "07.03.2025 əvvəl" is 16
    // characters although each ə takes two bytes in UTF-8. A day or hour that does not exist, such
    // as 30 February or 25:00, also counts as no date and keeps its "T".
    for (const auto& [v, shown] : cases) EXPECT_EQ(_dt(v), shown) << v.dump();
}

TEST(PaymentRows, BigMarksOnlyAmountsStrictlyAboveTheLimit) {
    struct Case {
        double total, paid;
        bool big;
    };
    // The first six cases stand on the limit and one cent above it. They fit a limit of the total
    // plus 1000 or three times the total, whichever is larger: 100 + 1000 = 1100, 3 × 1000 = 3000,
    // 0 + 1000 = 1000.
    const Case cases[] = {{100, 1100, false},    {100, 1100.01, true}, {1000, 3000, false},
                          {1000, 3000.01, true}, {0, 1000, false},     {0, 1000.01, true},
                          {50, -5, false}};
    for (const Case& c : cases)
        EXPECT_EQ(big_paid(c.paid, c.total), c.big) << c.total << " " << c.paid;
    // The mark is on the receipt row only.
    EXPECT_EQ(receipt_row(Record{{"id", "r1"}, {"paid", 1100.01}, {"total", 100}}).tags,
              Texts{BIG_TAG});
    // A separate payment has no total to be measured against, so even 999999 stays unmarked.
    EXPECT_TRUE(payment_row(Record{{"id", "p1"}, {"amount", 999999}}).tags.empty());
}

TEST(PaymentRows, CellsOfBothKinds) {
    const TableRow pay = payment_row(Record{{"id", "p1"},
                                            {"created_at", "2025-03-07T14:05:09.5"},
                                            {"amount", 1234.5},
                                            {"method", "Kart"},
                                            {"note", "mart"},
                                            {"receipt_id", "rc"},
                                            {"user", "Aysel"}});
    EXPECT_EQ(pay.iid, "p1");
    EXPECT_EQ(pay.values, Record::array({"07.03.2025 14:05", "1,234.50 ₼", "Kart", "qaimə ilə",
                                         "mart", "Aysel"}));
    // Null and missing fields both give empty cells, and an empty receipt_id counts as no receipt,
    // so the row reads "ayrıca ödəniş".
    const TableRow bare =
        payment_row(Record{{"id", "p2"}, {"amount", 5}, {"method", nullptr}, {"receipt_id", ""}});
    EXPECT_EQ(bare.values, Record::array({"", "5.00 ₼", "", "ayrıca ödəniş", "", ""}));
    // A receipt has no method, so that cell is empty, and its total takes the place of the note. A
    // negative paid amount is shown with its sign.
    const TableRow rec = receipt_row(Record{{"id", "abc"},
                                            {"created_at", "2025-03-08T09:00:00"},
                                            {"invoice_no", "Q-17"},
                                            {"paid", -5},
                                            {"total", 80},
                                            {"user", nullptr}});
    EXPECT_EQ(rec.iid, "r:abc");
    EXPECT_EQ(rec.values, Record::array({"08.03.2025 09:00", "-5.00 ₼", "", "qaimə № Q-17",
                                         "qaimənin cəmi 80.00 ₼", ""}));
    EXPECT_EQ(receipt_row(Record{{"id", "x"}, {"invoice_no", ""}}).values[3], "qaimə № —");
    EXPECT_EQ(receipt_row(Record{{"id", "x"}}).values[3], "qaimə № —");
    // The prefix has to come off again exactly, because the bare id is what finds the receipt in
    // the store.
    EXPECT_TRUE(is_receipt_iid("r:abc"));
    EXPECT_FALSE(is_receipt_iid("abc"));
    EXPECT_EQ(receipt_id_of("r:abc"), "abc");
}

Texts iids(const PaymentList& list) {
    Texts out;
    for (const TableRow& r : list.rows) out.push_back(r.iid);
    return out;
}

// p2 and a share one timestamp, and the payment goes first. Null and empty dates both count as
// undated and sink to the end, again with the payment before the receipt.
TEST(PaymentRows, NewestFirstPaymentsBeforeReceiptsOnATieUndatedLast) {
    const Records payments = {
        Record{{"id", "p3"}, {"created_at", "2025-03-09T10:00:00"}, {"amount", 10}},
        Record{{"id", "p2"}, {"created_at", "2025-03-08T10:00:00"}, {"amount", 20}},
        Record{{"id", "p0"}, {"created_at", nullptr}, {"amount", 1}}};
    const Records receipts = {
        Record{{"id", "a"}, {"created_at", "2025-03-08T10:00:00"}, {"paid", 30}, {"total", 30}},
        Record{{"id", "b"}, {"created_at", "2025-03-10T10:00:00"}, {"paid", 40}, {"total", 40}},
        Record{{"id", "c"}, {"created_at", ""}, {"paid", 2}, {"total", 2}}};
    const PaymentList list = payment_list(payments, receipts);
    EXPECT_EQ(iids(list), (Texts{"r:b", "p3", "p2", "r:a", "p0", "r:c"}));
    // Undated rows are summed too: 10 + 20 + 1 + 30 + 40 + 2 = 103.
    EXPECT_DOUBLE_EQ(list.sum, 103);
    EXPECT_FALSE(list.any_big);
    EXPECT_FALSE(list.cut);
    EXPECT_EQ(payments_footer(list), "6 ödəniş, cəmi " + fmt_money(103.0));
}

TEST(PaymentRows, FooterTellsOfMarkedRowsAndOfACutList) {
    EXPECT_EQ(payments_footer(payment_list({}, {})), "0 ödəniş, cəmi 0.00 ₼");
    const std::string warn = "   •   qırmızı — qaimənin cəmindən çox böyük, yoxlayın";
    const PaymentList marked = payment_list({Record{{"id", "p"}, {"amount", 0.1}}},
                                            {Record{{"id", "a"}, {"paid", 0.2}, {"total", 0}},
                                             Record{{"id", "b"}, {"paid", 1000.01}, {"total", 0}}});
    // One marked row is enough: with a total of 0, the 0.2 stays below the limit while 1000.01
    // passes it.
    EXPECT_TRUE(marked.any_big);
    EXPECT_EQ(payments_footer(marked), "3 ödəniş, cəmi 1,000.31 ₼" + warn);
    // One payment more than is shown: only the shown ones are counted and summed.
    Records many;
    // The `<=` makes one record more than the limit, 2001 in all.
    for (size_t i = 0; i <= PAYMENTS_SHOWN; ++i)
        many.push_back(Record{{"id", std::to_string(i)}, {"amount", 1}});
    const PaymentList cut =
        payment_list(many, {Record{{"id", "a"}, {"paid", 5000}, {"total", 100}}});
    EXPECT_TRUE(cut.cut);
    // The limit holds for payments alone: 2000 of them plus the receipt make 2001 rows, and the
    // sum is 2000 × 1 + 5000 = 7000.
    EXPECT_EQ(cut.rows.size(), PAYMENTS_SHOWN + 1);
    EXPECT_EQ(payments_footer(cut),
              "2001 ödəniş, cəmi 7,000.00 ₼   •   yalnız ən yeni 2000 firma ödənişi "
              "göstərilir və cəmlənir" +
                  warn);
    // Exactly 2000 payments fit, so the list is not called cut.
    many.pop_back();
    EXPECT_FALSE(payment_list(many, {}).cut);
}

}  // namespace
}  // namespace varokan::app
