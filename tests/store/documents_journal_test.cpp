/*
 * Tests the journal of documents, which gathers receipts, supplier payments, sales, expenses and
 * stock documents into rows of one shape, newest first, and the totals over the same documents.
 * The fixture's helpers put rows straight into the tables, so each test sets ids, times and
 * statuses exactly. journal() then asks the store for the list, and ids() reduces it to the ids in
 * their order. The cases cover the fields of a row, the filters by kind, text and period, the
 * limit, and the order of rows with equal times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/service_tables.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using varokan::testing::insert_row;

namespace {

// Opens a market store with one supplier, "s1", to whom payment() ties its rows.
class DocumentsJournal : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        sql("INSERT INTO suppliers(id, name, created_at) VALUES ('s1', 'Azərsu', 'x')");
    }
    // The id and the time overwrite whatever `extra` has under those keys. No total is filled in
    // here, unlike in sale(), so a test that needs one must pass it.
    void receipt(const std::string& id, const std::string& at, Record extra = Record::object()) {
        extra["id"] = id;
        extra["created_at"] = at;
        insert_row(*store, "receipts", extra);
    }
    // The supplier is set to "s1" even when `extra` names another. A payment to a different
    // supplier has to go through insert_row directly.
    void payment(const std::string& id, const std::string& at, Record extra = Record::object()) {
        extra["id"] = id;
        extra["created_at"] = at;
        extra["supplier_id"] = "s1";
        if (!extra.contains("amount")) extra["amount"] = 10;
        insert_row(*store, "supplier_payments", extra);
    }
    void sale(const std::string& id, const std::string& at, Record extra = Record::object()) {
        extra["id"] = id;
        extra["created_at"] = at;
        if (!extra.contains("total")) extra["total"] = 10;
        insert_row(*store, "sales", extra);
    }
    // The category is fixed, and the journal shows it as the other party of the expense.
    void expense(const std::string& id, const std::string& at, Record extra = Record::object()) {
        extra["id"] = id;
        extra["created_at"] = at;
        extra["category"] = "İcarə";
        if (!extra.contains("amount")) extra["amount"] = 10;
        insert_row(*store, "expenses", extra);
    }
    void stock_doc(const std::string& id, const std::string& kind, const std::string& at,
                   Record extra = Record::object()) {
        extra["id"] = id;
        extra["kind"] = kind;
        extra["created_at"] = at;
        insert_row(*store, "stock_docs", extra);
    }
    // The arguments come in a different order from list_documents: the kind and the search first,
    // the period last, because few tests set a period. Null for either end leaves that side open.
    Record journal(const Record& doc_type = nullptr, const Record& q = nullptr,
                   const Record& limit = 300, const Record& start = nullptr,
                   const Record& end = nullptr) {
        return store->list_documents(start, end, doc_type, q, limit);
    }
    // Keeps the order of the journal, so comparing the ids also checks the sorting.
    static Texts ids(const Record& rows) {
        Texts out;
        for (const Record& r : rows) out.push_back(r["id"]);
        return out;
    }
};

// Builds an expected row with the ten fields that a journal row has, whatever table it came from.
Record row(const std::string& kind, const std::string& id, const std::string& ref,
           const std::string& date, const std::string& no, const std::string& party,
           const std::string& user, double total, const std::string& note,
           const std::string& direction) {
    return {{"kind", kind},          {"id", id},       {"ref", ref},
            {"date", date},          {"no", no},       {"party", party},
            {"user", user},          {"total", total}, {"note", note},
            {"direction", direction}};
}

TEST_F(DocumentsJournal, EmptyShopGivesNoRows) { EXPECT_EQ(journal(), Record::array()); }

TEST_F(DocumentsJournal, EveryKindOfDocumentBecomesOneRow) {
    // With an empty invoice number the row shows the first eight characters of the id in capitals:
    // "abcdef123456" becomes "ABCDEF12".
    receipt("abcdef123456", "2026-03-01T10:00:00",
            {{"supplier", "Azərsu"}, {"user", "Aynur"}, {"total", 120.5}, {"invoice_no", ""}});
    // A cancelled receipt is listed once, as a cancellation: at 5 March, by "Admin", going out,
    // and not at 2 March by "Aynur". It has no supplier, so the party is a dash.
    receipt("r2", "2026-03-02T10:00:00",
            {{"invoice_no", "Q-7"},
             {"user", "Aynur"},
             {"total", 30},
             {"note", "səhv"},
             {"status", "cancelled"},
             {"cancelled_at", "2026-03-05T09:00:00"},
             {"cancelled_by", "Admin"}});
    // Replaced by an edit: its new version is the receipt that counts.
    receipt("r3", "2026-03-02T11:00:00",
            {{"status", "cancelled"},
             {"cancelled_at", "2026-03-02T12:00:00"},
             {"cancelled_by", "Admin (düzəliş)"}});
    // A payment has no number of its own, so the method stands there, and the party is the name
    // looked up from the supplier's id.
    payment("p1", "2026-03-03T10:00:00", {{"amount", 40}, {"method", "Kart"}, {"note", "avans"}});
    // The note joins the method and the discount with two decimals, "Nəğd • endirim 1.50". A
    // discount of 0, as in the next sale, adds nothing.
    sale("sale00001xyz", "2026-03-03T11:00:00",
         {{"total", 18.5}, {"payment_method", "Nəğd"}, {"discount", 1.5}});
    sale("sale00002xyz", "2026-03-03T12:00:00",
         {{"total", 7}, {"payment_method", "Kart"}, {"discount", 0}, {"cashier", "Leyla"}});
    // A refunded sale gives only the refund row, at the time of the refund. The cashier stays as
    // the party, and the user is the one who refunded it. Eight characters are too few to tell
    // these sales apart: all three show "SALE0000".
    sale("sale00003xyz", "2026-03-01T08:00:00",
         {{"total", 9},
          {"cashier", "Leyla"},
          {"status", "refunded"},
          {"refunded_at", "2026-03-06T10:00:00"},
          {"refunded_by", "Admin"},
          {"refund_reason", "Xarab"}});
    expense("e1", "2026-03-04T10:00:00",
            {{"amount", 300}, {"method", "Nəğd"}, {"note", "mart"}, {"user", "Aynur"}});
    // A cancelled stock document, unlike a cancelled receipt, keeps its kind and its creation
    // time. The cancellation is only put before the note.
    stock_doc("doc00001abc", "writeoff", "2026-03-04T11:00:00",
              {{"total", 12}, {"status", "cancelled"}, {"note", "köhnə"}, {"user", "Aynur"}});

    // Nine documents went in and eight rows come out, because "r3" is left out. The order follows
    // the date shown in the row, so the refund of 6 March leads although that sale was the
    // earliest of the three.
    const Record expected = {
        row("Satış qaytarması", "sale00003xyz", "sale", "2026-03-06T10:00:00", "SALE0000", "Leyla",
            "Admin", 9, "Xarab", "out"),
        row("Qaimə ləğvi", "r2", "receipt", "2026-03-05T09:00:00", "Q-7", "—", "Admin", 30, "səhv",
            "out"),
        row("Silinmə aktı", "doc00001abc", "stockdoc", "2026-03-04T11:00:00", "DOC00001", "—",
            "Aynur", 12, "LƏĞV EDİLİB • köhnə", "out"),
        row("Sair xərc", "e1", "expense", "2026-03-04T10:00:00", "Nəğd", "İcarə", "Aynur", 300,
            "mart", "out"),
        row("Satış", "sale00002xyz", "sale", "2026-03-03T12:00:00", "SALE0000", "Leyla", "Leyla", 7,
            "Kart", "in"),
        row("Satış", "sale00001xyz", "sale", "2026-03-03T11:00:00", "SALE0000", "—", "—", 18.5,
            "Nəğd • endirim 1.50", "in"),
        row("Firmaya ödəniş", "p1", "payment", "2026-03-03T10:00:00", "Kart", "Azərsu", "—", 40,
            "avans", "out"),
        row("Mal qəbulu", "abcdef123456", "receipt", "2026-03-01T10:00:00", "ABCDEF12", "Azərsu",
            "Aynur", 120.5, "", "in"),
    };
    // Compared as text on purpose: as values 30 and 30.0 are equal, but their dumps differ, so
    // totals must be floating-point numbers as row() makes them.
    EXPECT_EQ(journal().dump(2), expected.dump(2));
}

TEST_F(DocumentsJournal, KindFilterKeepsOneKind) {
    receipt("r1", "2026-03-01T10:00:00");
    // There is no cancelled_at here, nor a refunded_at for "s2" below. Such rows fall back to
    // their creation time, which puts "r2" between "p1" and "r1" in the unfiltered list.
    receipt("r2", "2026-03-01T11:00:00", {{"status", "cancelled"}});
    payment("p1", "2026-03-01T12:00:00");
    sale("s1", "2026-03-01T13:00:00");
    sale("s2", "2026-03-01T14:00:00", {{"status", "refunded"}});
    expense("e1", "2026-03-01T15:00:00");
    stock_doc("d1", "wh_out", "2026-03-01T16:00:00");
    stock_doc("d2", "writeoff", "2026-03-01T17:00:00");
    stock_doc("d3", "inventory", "2026-03-01T18:00:00");

    // Null means no filter, but empty text is taken as a kind that no row has and gives nothing,
    // as does an unknown kind.
    const std::vector<std::pair<Record, Texts>> cases = {
        {"Mal qəbulu", {"r1"}},
        {"Qaimə ləğvi", {"r2"}},
        {"Firmaya ödəniş", {"p1"}},
        {"Satış", {"s1"}},
        {"Satış qaytarması", {"s2"}},
        {"Sair xərc", {"e1"}},
        {"Anbardan mağazaya", {"d1"}},
        {"Silinmə aktı", {"d2"}},
        {"İnventarizasiya", {"d3"}},
        {"Mağazadan qəbul", {}},
        {"", {}},
        {"Borc ödənişi", {}},
        {nullptr, {"d3", "d2", "d1", "e1", "s2", "s1", "p1", "r2", "r1"}},
    };
    for (const auto& [doc_type, expected] : cases)
        EXPECT_EQ(ids(journal(doc_type)), expected) << doc_type;
}

TEST_F(DocumentsJournal, EveryOfferedKindFiltersItsOwnRows) {
    // The kinds offered for filtering, in order. The two moves between shop and warehouse are not
    // among them, although the journal lists such documents.
    EXPECT_EQ(DOC_TYPES, (Texts{"Satış", "Satış qaytarması", "Mal qəbulu", "Qaimə ləğvi",
                                "Firmaya ödəniş", "Sair xərc", "Firmaya qaytarma", "Silinmə aktı",
                                "İnventarizasiya", "Mağazaya göndərmə", "Mağazadan qəbul"}));
    sale("s1", "2026-03-01T10:00:00");
    sale("s2", "2026-03-01T10:00:01", {{"status", "refunded"}});
    receipt("r1", "2026-03-01T10:00:02");
    receipt("r2", "2026-03-01T10:00:03", {{"status", "cancelled"}});
    payment("p1", "2026-03-01T10:00:04");
    expense("e1", "2026-03-01T10:00:05");
    // With the six rows above, these five stock documents give each of the eleven offered kinds
    // one row.
    const char* kinds[] = {"supplier_return", "writeoff", "inventory", "transfer_out",
                           "transfer_in"};
    int n = 0;
    for (const char* kind : kinds)
        stock_doc(std::string("d") + kind, kind, "2026-03-01T11:00:0" + std::to_string(n++));
    for (const std::string& doc_type : DOC_TYPES) {
        const Record rows = journal(doc_type);
        // Also fails when a kind is added to DOC_TYPES without a document for it in this test.
        EXPECT_EQ(rows.size(), 1u) << doc_type;
        for (const Record& r : rows) EXPECT_EQ(r["kind"], doc_type);
    }
}

// Among these cases only an inventory's direction depends on its total: above zero is "in", zero
// or less is "out". The other kinds are given once each, and both warehouse moves count as "out".
TEST_F(DocumentsJournal, StockDocumentsShowTheirDirection) {
    struct Case {
        std::string kind;
        double total;
        std::string title;
        std::string direction;
    };
    const std::vector<Case> cases = {
        {"inventory", 0, "İnventarizasiya", "out"},
        {"inventory", -4, "İnventarizasiya", "out"},
        {"inventory", 0.01, "İnventarizasiya", "in"},
        {"transfer_in", 5, "Mağazadan qəbul", "in"},
        {"transfer_out", 5, "Mağazaya göndərmə", "out"},
        {"writeoff", 5, "Silinmə aktı", "out"},
        {"supplier_return", 5, "Firmaya qaytarma", "out"},
        {"wh_in", 5, "Mağazadan anbara", "out"},
        {"wh_out", 5, "Anbardan mağazaya", "out"},
    };
    // The second is a single digit, so the times sort correctly for at most ten cases.
    for (size_t i = 0; i < cases.size(); ++i)
        stock_doc("d" + std::to_string(i), cases[i].kind, "2026-03-01T10:00:0" + std::to_string(i),
                  {{"total", cases[i].total},
                   {"doc_no", "N" + std::to_string(i)},
                   {"supplier", "Azərsu"}});
    const Record rows = journal();
    ASSERT_EQ(rows.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // The journal is newest first and the cases were inserted oldest first, so the index is
        // turned round: with nine cases, case 0 is row 8.
        const Record& r = rows[cases.size() - 1 - i];
        SCOPED_TRACE(cases[i].kind);
        EXPECT_EQ(r["kind"], cases[i].title);
        EXPECT_EQ(r["direction"], cases[i].direction);
        EXPECT_EQ(r["no"], "N" + std::to_string(i));
        EXPECT_EQ(r["party"], "Azərsu");
        EXPECT_EQ(r["total"], cases[i].total);
    }
}

TEST_F(DocumentsJournal, SearchFindsPaymentsBySupplierOrNoteInAnyCase) {
    sql("INSERT INTO suppliers(id, name, created_at) VALUES ('s2', 'Bakı çörək', 'x')");
    payment("p1", "2026-03-01T10:00:00", {{"note", "ÇÖRƏK pulu"}});
    payment("p2", "2026-03-01T11:00:00");
    // Inserted without the helper, which would have tied the payment to "s1".
    insert_row(*store, "supplier_payments",
               {{"id", "p3"},
                {"supplier_id", "s2"},
                {"created_at", "2026-03-01T12:00:00"},
                {"amount", 5}});
    EXPECT_EQ(ids(journal("Firmaya ödəniş", "AZƏRSU")), (Texts{"p2", "p1"}));
    // "p1" is found by its own note, in capitals, and "p3" by the name of its supplier. An empty
    // search, on the next line, is the same as none.
    EXPECT_EQ(ids(journal("Firmaya ödəniş", "çörək")), (Texts{"p3", "p1"}));
    EXPECT_EQ(ids(journal("Firmaya ödəniş", "")), (Texts{"p3", "p2", "p1"}));

    // The search looks through the whole period, not only the newest payments.
    for (int i = 0; i < 3; ++i)
        payment("new" + std::to_string(i), "2026-03-02T1" + std::to_string(i) + ":00:00");
    // Three newer payments stand before "p1". Cutting to the limit of 2 before searching would
    // lose it.
    EXPECT_EQ(ids(journal("Firmaya ödəniş", "pulu", 2)), (Texts{"p1"}));
}

TEST_F(DocumentsJournal, SearchReachesEverySource) {
    receipt("r1", "2026-03-01T10:00:00", {{"invoice_no", "QX-55"}});
    receipt("r2", "2026-03-01T10:00:01", {{"invoice_no", "A-1"}});
    // No column of "r2" itself matches, so it can be found only through the name of one of its
    // items.
    insert_row(*store, "receipt_items",
               {{"receipt_id", "r2"}, {"name", "Qx-55 süd"}, {"quantity", 1}, {"cost", 1}});
    stock_doc("d1", "writeoff", "2026-03-01T10:00:02", {{"note", "qx-55 xarab"}});
    stock_doc("d2", "writeoff", "2026-03-01T10:00:03", {{"note", "başqa"}});
    expense("e1", "2026-03-01T10:00:04", {{"note", "QX-55"}});
    sale("qx-55-sale", "2026-03-01T10:00:05");
    sale("other", "2026-03-01T10:00:06");
    // Each hit comes from a different place: the sale's id, the notes of the expense and the stock
    // document, an item's name, and an invoice number.
    EXPECT_EQ(ids(journal(nullptr, "qx-55")), (Texts{"qx-55-sale", "e1", "d1", "r2", "r1"}));
}

// The rows go in exactly opposite to the expected order, so the order of insertion cannot explain
// the result. Refunds are gathered apart from sales, after the expenses; "s2" was created in
// February and ties only by its refund time.
TEST_F(DocumentsJournal, RowsOfTheSameTimeKeepTheGatheringOrder) {
    const std::string at = "2026-03-01T10:00:00";
    stock_doc("d1", "writeoff", at);
    sale("s2", "2026-02-01T10:00:00", {{"status", "refunded"}, {"refunded_at", at}});
    expense("e1", at);
    sale("s1", at);
    payment("p1", at);
    receipt("r1", at);
    EXPECT_EQ(ids(journal()), (Texts{"r1", "p1", "s1", "e1", "s2", "d1"}));
}

TEST_F(DocumentsJournal, LimitCutsEverySourceAndTheWhole) {
    for (const char* at : {"2026-03-01T10:00:00", "2026-03-01T11:00:00", "2026-03-01T12:00:00"})
        sale(std::string("s") + at, at);
    for (const char* at : {"2026-03-01T10:30:00", "2026-03-01T11:30:00", "2026-03-01T09:00:00"})
        expense(std::string("e") + at, at);
    // Two rows in all, not two from each table: the newest sale and the newest expense, out of six
    // documents.
    EXPECT_EQ(ids(journal(nullptr, nullptr, 2)),
              (Texts{"s2026-03-01T12:00:00", "e2026-03-01T11:30:00"}));
    // Zero means no rows, not an unlimited list.
    EXPECT_EQ(journal(nullptr, nullptr, 0), Record::array());
}

TEST_F(DocumentsJournal, PeriodSelectsByCreationTime) {
    // Made in the period and refunded or cancelled later: listed, at the later time.
    sale("in", "2026-03-10T09:00:00",
         {{"status", "refunded"}, {"refunded_at", "2026-03-20T09:00:00"}});
    receipt("r1", "2026-03-10T10:00:00",
            {{"status", "cancelled"}, {"cancelled_at", "2026-03-15T09:00:00"}});
    // Made before the period and refunded within it: not listed.
    sale("before", "2026-03-09T09:00:00",
         {{"status", "refunded"}, {"refunded_at", "2026-03-10T12:00:00"}});
    // Created exactly at the start of the end day and left out of the result, so the end of the
    // period is exclusive.
    expense("e1", "2026-03-11T00:00:00");
    const Record rows = journal(nullptr, nullptr, 300, "2026-03-10", "2026-03-11");
    EXPECT_EQ(ids(rows), (Texts{"in", "r1"}));
    // The shown date lies outside the period, because the period is matched against the creation
    // time only.
    EXPECT_EQ(rows[0]["date"], "2026-03-20T09:00:00");
}

TEST_F(DocumentsJournal, TotalsCountTheWholePeriodWhateverTheListShows) {
    receipt("r1", "2026-03-01T10:00:00", {{"total", 100.0}});
    receipt("r2", "2026-03-01T11:00:00", {{"total", 40.0}, {"status", "cancelled"},
                                          {"cancelled_at", "2026-03-02T09:00:00"}});
    payment("p1", "2026-03-01T12:00:00", {{"amount", 25.5}, {"note", "avans"}});
    for (int i = 0; i < 5; ++i)
        sale("s" + std::to_string(i), "2026-03-03T10:0" + std::to_string(i) + ":00",
             {{"total", 10.1}});
    sale("back", "2026-03-03T11:00:00", {{"total", 7.0}, {"status", "refunded"}});
    expense("e1", "2026-03-04T10:00:00", {{"amount", 3.0}});
    stock_doc("d1", "inventory", "2026-03-05T10:00:00", {{"total", 2.5}});
    stock_doc("d2", "writeoff", "2026-03-05T11:00:00", {{"total", 1.25}});
    stock_doc("d3", "transfer_in", "2026-03-05T12:00:00", {{"total", 9.0}});
    // Outside the period: never counted.
    sale("late", "2026-04-01T10:00:00", {{"total", 1000.0}});
    struct Case {
        Record doc_type, q;
        double count, in_total, out_total;
    };
    // For the whole period: two receipts, one payment, five sales, one refund, one expense and
    // three stock documents make 13. In comes 100 + 50.5 + 2.5 + 9 = 162, and out goes 40 + 25.5 +
    // 7 + 3 + 1.25 = 76.75. The inventory counts as in because its total is above zero.
    const Case cases[] = {
        {nullptr, nullptr, 13, 100 + 50.5 + 2.5 + 9, 40 + 25.5 + 7 + 3 + 1.25},
        {"Satış", nullptr, 5, 50.5, 0},
        {"Qaimə ləğvi", nullptr, 1, 0, 40},
        {"Mal qəbulu", nullptr, 1, 100, 0},
        {"Firmaya ödəniş", "AVANS", 1, 0, 25.5},
        {"İnventarizasiya", nullptr, 1, 2.5, 0},
        {"Borc ödənişi", nullptr, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text_of(c.doc_type));
        // Takes the period, the kind and the search like the list, but no limit.
        const Record sums =
            store->document_totals("2026-03-01", "2026-04-01", c.doc_type, c.q);
        EXPECT_EQ(sums["count"], static_cast<int64_t>(c.count));
        // Five times 10.1 is not exact in binary, so the sums are compared with the small
        // tolerance of EXPECT_DOUBLE_EQ.
        EXPECT_DOUBLE_EQ(number_of(sums["in_total"]), c.in_total);
        EXPECT_DOUBLE_EQ(number_of(sums["out_total"]), c.out_total);
    }
    // The list of 2 rows still counts all 13 documents.
    EXPECT_EQ(journal(nullptr, nullptr, 2, "2026-03-01", "2026-04-01").size(), 2u);
}

}  // namespace
