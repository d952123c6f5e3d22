// The A4 forms of stored records, as the page requests they make: the sale invoice's
// columns by the style, its amounts, totals, header rows and stamp; the goods receipt's
// payment rows; the stock documents by their kind; the product list's choice, order,
// headings and stock value; and records that lack what a document needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/a4/a4_documents.h"
#include "app/a4/a4_fields.h"
#include "app/a4/a4_product_list.h"
#include "app/fixed_tables/tables.h"

namespace varokan::app::a4_tests {
namespace {

using Rows = std::vector<Texts>;

// Turns one row into the strings text_of gives, so the tests compare cells as the page prints
// them: 40 formatted as "40.00" and a plain 3 as "3" are told apart.
Texts texts(const Records& cells) {
    Texts out;
    for (const Record& c : cells) out.push_back(text_of(c));
    return out;
}
Rows rows(const A4Request& r) {
    Rows out;
    for (const Records& row : r.rows) out.push_back(texts(row));
    return out;
}
// The labels are already text, so only the values go through text_of. Empty values stay in, unlike
// in shown_meta, so a blank totals row would fail a comparison.
Rows pairs(const std::vector<A4Pair>& ps) {
    Rows out;
    for (const auto& [label, value] : ps) out.push_back({label, text_of(value)});
    return out;
}
// The header rows the page shows: those with a value.
Rows shown_meta(const A4Request& r) {
    Rows out;
    // Passing over empty values leaves open whether a request omits such a row or carries it
    // blank; the tests pin only what the reader sees. The order of r.meta is kept.
    for (const auto& [label, value] : r.meta)
        if (!text_of(value).empty()) out.push_back({label, text_of(value)});
    return out;
}

// The line amounts come to 0.90 + 1.69 + 5.00 = 7.59 while the record says 5.9, so a total summed
// from the lines would be caught. The second and third lines have no barcode or discount key at
// all, which must give empty cells and not an error. Each call returns a new record, so a test can
// change its own.
Record sale() {
    return Record{{"id", "3fa9c2e07b1d"},
                  {"created_at", "2026-03-05T14:07:33.120000"},
                  {"cashier", "Leyla"},
                  {"payment_method", "Nəğd"},
                  {"subtotal", 5.9},
                  {"total", 5.9},
                  {"status", "completed"},
                  {"items", Record::array({Record{{"name", "Çay"}, {"barcode", "4760001"}, {"quantity", 3},
                                                  {"price", 0.333}, {"discount", 0.1}},
                                           Record{{"name", "Süd"}, {"quantity", 1.5}, {"price", 1.125}},
                                           Record{{"name", "Un"}, {"quantity", 0.125}, {"price", 40}}})}};
}

TEST(A4SaleInvoice, AmountsColumnsAndHeaderRows) {
    const A4Request r = a4_sale_request(sale(), a4_style(""));
    EXPECT_EQ(r.title, "SATIŞ QAİMƏSİ");
    EXPECT_EQ(r.headers, (Texts{"№", "Mal", "Barkod", "Say", "Qiymət", "Endirim", "Məbləğ"}));
    // One letter for each heading, in the same order: text to the left, numbers to the right. The
    // two lists must stay the same length when a column goes.
    EXPECT_EQ(*r.aligns, (Texts{"l", "l", "l", "r", "r", "r", "r"}));
    // 0.333 × 3 rounds to 1.00 before the line's own 0.10 goes; 1.125 × 1.5 = 1.6875 → 1.69;
    // a line without a discount leaves its cell empty.
    EXPECT_EQ(rows(r), (Rows{{"1", "Çay", "4760001", "3", "0.33", "0.10", "0.90"},
                             {"2", "Süd", "", "1.5", "1.13", "", "1.69"},
                             {"3", "Un", "", "0.125", "40.00", "", "5.00"}}));
    // The total is the stored 5.9, not the 7.59 of the lines. With the subtotal equal to it and no
    // discount or bonus, no other row stands above it.
    EXPECT_EQ(pairs(r.totals), (Rows{{"CƏMİ:", "5.90 AZN"}}));
    // The time loses its seconds, and the id is put in capitals here, while the file name below
    // keeps it as stored.
    EXPECT_EQ(shown_meta(r), (Rows{{"Tarix:", "05.03.2026 14:07"}, {"Çek №:", "3FA9C2E07B1D"},
                                   {"Kassir:", "Leyla"}, {"Ödəniş:", "Nəğd"}}));
    EXPECT_EQ(r.fname, "satis_3fa9c2e07b1d");
    EXPECT_EQ(r.signs, (Texts{"Təhvil verdi:", "Təhvil aldı:"}));
    EXPECT_EQ(r.stamp, "");
    // The style's switches take the barcode and discount columns away, cells and all.
    const A4Request five = a4_sale_request(sale(), a4_style(R"({"bc": false, "disc": false})"));
    EXPECT_EQ(five.headers, (Texts{"№", "Mal", "Say", "Qiymət", "Məbləğ"}));
    EXPECT_EQ(*five.aligns, (Texts{"l", "l", "r", "r", "r"}));
    // The amount is still 0.90: hiding the discount column removes the cell but not the deduction
    // from the line.
    EXPECT_EQ(rows(five)[0], (Texts{"1", "Çay", "3", "0.33", "0.90"}));
    // The two switches work apart from each other: with only the barcode off, the discount heading
    // stays.
    const A4Request six = a4_sale_request(sale(), a4_style(R"({"bc": false})"));
    EXPECT_EQ(six.headers, (Texts{"№", "Mal", "Say", "Qiymət", "Endirim", "Məbləğ"}));
}

TEST(A4SaleInvoice, TotalsNotesPaymentAndStamp) {
    Record s = sale();
    // 7.4 less the bonus of 1.5 gives the 5.9 that sale() already holds as its total, so the rows
    // below add up.
    s["subtotal"] = 7.4;
    s["bonus_used"] = 1.5;
    s["seller"] = "Orxan";
    s["customer_name"] = "Aysel";
    s["payment_method"] = "Kartdan karta";
    s["status"] = "refunded";
    // The callback is given the sale and one of its lines and returns the notes for that line.
    // Only the second line gets any here.
    const auto notes = [](const Record&, const Record& line) {
        return text_of(line["name"]) == "Süd" ? Texts{"S/N 7781", "Zəmanət 1 il"} : Texts{};
    };
    const A4Request r = a4_sale_request(s, a4_style(""), notes);
    // The deductions carry the minus sign U+2212, not the keyboard hyphen, and a hyphen in its
    // place would fail this comparison.
    EXPECT_EQ(pairs(r.totals), (Rows{{"Ara cəm:", "7.40"}, {"Bonusla:", "−1.50"}, {"CƏMİ:", "5.90 AZN"}}));
    // The notes join the name in its own cell, each after a middle dot with two spaces on both
    // sides, so the row keeps its number of columns.
    EXPECT_EQ(text_of(r.rows[1][1]), "Süd  ·  S/N 7781  ·  Zəmanət 1 il");
    // Card to card names no method, as on the paper receipt.
    EXPECT_EQ(shown_meta(r), (Rows{{"Tarix:", "05.03.2026 14:07"}, {"Çek №:", "3FA9C2E07B1D"}, {"Kassir:", "Leyla"},
                                   {"Satıcı:", "Orxan"}, {"Müştəri:", "Aysel"}}));
    EXPECT_EQ(r.stamp, "QAYTARILIB");
    // 7.4 − 0.5 − 1.5 would be 5.4, yet 5.90 is still expected: the total is printed as stored,
    // not worked out from the rows above it. The discount stands before the bonus. This call also
    // leaves out the notes callback, which is optional.
    s["discount"] = 0.5;
    EXPECT_EQ(pairs(a4_sale_request(s, a4_style("")).totals),
              (Rows{{"Ara cəm:", "7.40"}, {"Endirim:", "−0.50"}, {"Bonusla:", "−1.50"}, {"CƏMİ:", "5.90 AZN"}}));
}

TEST(A4Documents, RecordsThatLackWhatTheDocumentNeedsMakeNoPage) {
    // The record is taken by value, so the key is erased from a copy and the rest of the sale
    // stays complete.
    const auto without = [](Record r, const std::string& key) {
        r.erase(key);
        return r;
    };
    // One key is missing at a time from a sale that otherwise makes a page, so the error can only
    // come from that key. The key is streamed to name the failing round.
    for (const char* key : {"items", "id", "created_at", "total"})
        EXPECT_THROW(a4_sale_request(without(sale(), key), a4_style("")), A4FieldError) << key;
    Record bad = sale();
    // The price is there but is not a number, and it sits inside a line: the check reaches into
    // the items and does not stop at the sale's own fields.
    bad["items"][0]["price"] = "çox";
    EXPECT_THROW(a4_sale_request(bad, a4_style("")), A4FieldError);
    bad = sale();
    // A date that cannot be read fails in the same way as a missing one; it is not printed as it
    // stands.
    bad["created_at"] = "dünən";
    EXPECT_THROW(a4_sale_request(bad, a4_style("")), A4FieldError);
    // The line has a name and its old stock but no counted, delta or total, which fill the other
    // inventory columns.
    EXPECT_THROW(a4_stock_doc_request(Record{{"kind", "inventory"}, {"kind_title", "İnventarizasiya"},
                                             {"created_at", "2026-03-05"}, {"doc_no", "1"}, {"total", 0},
                                             {"items", Record::array({Record{{"name", "Un"}, {"old_stock", 1}}})}}),
                 A4FieldError);
}

Record receipt(double paid, const Record& supplier_id, const std::string& status = "completed") {
    return Record{{"id", "9b2c44e1a0f3"},
                  {"created_at", "2026-03-05T09:30:00"},
                  {"invoice_no", "QF/2026:17"},
                  {"supplier", "Bakı Qida"},
                  {"supplier_id", supplier_id},
                  {"user", "Anar"},
                  {"total", 100},
                  {"paid", paid},
                  {"status", status},
                  {"note", ""},
                  {"items", Record::array({Record{{"name", "Un"}, {"gift", 2}, {"quantity", 12}, {"cost", 5},
                                                  {"total", 50}, {"old_stock", 3}, {"new_stock", 15}},
                                           Record{{"name", "Yağ"}, {"quantity", 1.75}, {"cost", 28.5714},
                                                  {"total", 50}, {"old_stock", 0.5}, {"new_stock", 2.25}}})}};
}

TEST(A4GoodsReceipt, RowsAndPaymentRows) {
    const A4Request r = a4_receipt_request(receipt(60, "s1"));
    EXPECT_EQ(r.title, "MAL QƏBULU — QAİMƏ");
    // The amount is the line's stored total: 12 × 5.00 would give 60.00. The gifts are named
    // beside the product but stay counted in the 12, and a line without a gift key shows its name
    // alone. The last column joins the stock before and after.
    EXPECT_EQ(rows(r), (Rows{{"1", "Un  (o cümlədən 2 hədiyyə)", "12", "5.00", "50.00", "3 → 15"},
                             {"2", "Yağ", "1.75", "28.57", "50.00", "0.5 → 2.25"}}));
    EXPECT_EQ(shown_meta(r), (Rows{{"Tarix:", "05.03.2026 09:30"}, {"Qaimə №:", "QF/2026:17"},
                                   {"Təchizatçı:", "Bakı Qida"}, {"Qəbul etdi:", "Anar"}}));
    EXPECT_EQ(r.fname, "qaime_QF/2026:17");  // the page builder makes the name safe
    struct Case {
        double paid;
        Record supplier;
        std::string status;
        Rows totals;
    };
    // A completed receipt with a supplier id gets three rows, the last being the difference: 100 −
    // 60 = 40.00 owed, or 120 − 100 = 20.00 overpaid under another label. Payment in full keeps
    // the debt label with 0.00. Without the id, or once cancelled, only the total stands. The
    // supplier's name is present in every case, so the id decides and not the name.
    const Case cases[] = {
        {60, "s1", "completed", {{"Cəmi:", "100.00"}, {"Ödənilib:", "60.00"}, {"BORC QALIR:", "40.00 AZN"}}},
        {120, "s1", "completed", {{"Cəmi:", "100.00"}, {"Ödənilib:", "120.00"}, {"ARTIQ ÖDƏNİŞ:", "20.00 AZN"}}},
        {100, "s1", "completed", {{"Cəmi:", "100.00"}, {"Ödənilib:", "100.00"}, {"BORC QALIR:", "0.00 AZN"}}},
        {0, "s1", "completed", {{"Cəmi:", "100.00"}, {"Ödənilib:", "0.00"}, {"BORC QALIR:", "100.00 AZN"}}},
        {0, nullptr, "completed", {{"CƏMİ:", "100.00 AZN"}}},
        {60, "s1", "cancelled", {{"CƏMİ:", "100.00 AZN"}}},
    };
    for (const Case& c : cases) {
        const A4Request got = a4_receipt_request(receipt(c.paid, c.supplier, c.status));
        EXPECT_EQ(pairs(got.totals), c.totals) << c.paid << " " << c.status;
        EXPECT_EQ(got.stamp, c.status == "cancelled" ? "LƏĞV EDİLİB" : "");
    }
    // Empty text and null count alike as no value. The invoice number and the supplier keep their
    // rows with a dash, while the row of the receiving user goes.
    Record bare = receipt(0, nullptr);
    bare["invoice_no"] = "";
    bare["supplier"] = nullptr;
    bare["user"] = "";
    bare["note"] = "Qapıda qəbul";
    const A4Request b = a4_receipt_request(bare);
    EXPECT_EQ(shown_meta(b), (Rows{{"Tarix:", "05.03.2026 09:30"}, {"Qaimə №:", "—"}, {"Təchizatçı:", "—"}}));
    // Without an invoice number the file name takes the first eight characters of the id.
    EXPECT_EQ(b.fname, "qaime_9b2c44e1");
    EXPECT_EQ(b.note, "Qeyd: Qapıda qəbul");
}

// The lines carry both the fields of a stock movement and those of a count, so the kind alone
// decides which columns appear. The total of 12.5 is the first line's only; the second adds 1.5,
// so a total summed from the lines would come out as 14.00.
Record stock_doc(const std::string& kind, const std::string& title) {
    return Record{{"id", "77aa10cc5e2b"},
                  {"kind", kind},
                  {"kind_title", title},
                  {"created_at", "2026-03-06T18:05:00"},
                  {"doc_no", "SD-14"},
                  {"supplier", "Bakı Qida"},
                  {"user", "Anar"},
                  {"total", 12.5},
                  {"status", "completed"},
                  {"note", "Xarab"},
                  {"items", Record::array({Record{{"name", "Un"}, {"quantity", 2}, {"cost", 6.25}, {"total", 12.5},
                                                  {"old_stock", 10}, {"new_stock", 8}, {"counted", 8}, {"delta", -2}},
                                           Record{{"name", "Süd"}, {"quantity", 1}, {"cost", 1}, {"total", 1.5},
                                                  {"old_stock", 4}, {"new_stock", 5.5}, {"counted", 5.5},
                                                  {"delta", 1.5}}})}};
}

TEST(A4StockDocument, EachKindItsColumnsTotalsAndSignatures) {
    // Three signatures, shared by every case in the table except the supplier return, which has
    // the two of a handover.
    const Texts commission = {"Komissiya üzvü:", "Komissiya üzvü:", "Məsul şəxs:"};
    struct Case {
        std::string kind, title, shown_title, cost_head, total_label;
        Texts signs;
        std::string note;
    };
    // The cost column is headed as a price only for the supplier return, and only the write-off
    // calls its note a reason. The last case gets the plain total label, with its title taken from
    // kind_title like the others.
    const Case cases[] = {
        {"supplier_return", "Firmaya qaytarma", "FİRMAYA QAYTARMA", "Qiymət", "QAYTARILAN MƏBLƏĞ:",
         {"Təhvil verdi:", "Təhvil aldı:"}, "Qeyd: Xarab"},
        {"writeoff", "Silinmə aktı", "SİLİNMƏ AKTI", "Maya", "ZƏRƏR (MAYA):", commission, "Səbəb: Xarab"},
        {"transfer_out", "Mağazaya göndərmə", "MAĞAZAYA GÖNDƏRMƏ", "Maya", "GÖNDƏRİLƏN (MAYA):", commission, "Qeyd: Xarab"},
        {"transfer_in", "Mağazadan qəbul", "MAĞAZADAN QƏBUL", "Maya", "QƏBUL EDİLƏN (MAYA):", commission, "Qeyd: Xarab"},
        {"wh_out", "Anbardan mağazaya", "ANBARDAN MAĞAZAYA", "Maya", "KEÇİRİLƏN (MAYA):", commission, "Qeyd: Xarab"},
        {"wh_in", "Mağazadan anbara", "MAĞAZADAN ANBARA", "Maya", "KEÇİRİLƏN (MAYA):", commission, "Qeyd: Xarab"},
        {"regrade", "regrade", "REGRADE", "Maya", "CƏMİ:", commission, "Qeyd: Xarab"},
    };
    for (const Case& c : cases) {
        const A4Request r = a4_stock_doc_request(stock_doc(c.kind, c.title));
        // The capitals follow the Azerbaijani alphabet: i becomes İ and ı becomes I, as in
        // "Silinmə aktı" → "SİLİNMƏ AKTI". A plain ASCII conversion would fail here.
        EXPECT_EQ(r.title, c.shown_title);
        EXPECT_EQ(r.headers, (Texts{"№", "Mal", "Say", c.cost_head, "Məbləğ", "Stok"})) << c.kind;
        EXPECT_EQ(rows(r)[0], (Texts{"1", "Un", "2", "6.25", "12.50", "10 → 8"})) << c.kind;
        EXPECT_EQ(pairs(r.totals), (Rows{{c.total_label, "12.50 AZN"}})) << c.kind;
        EXPECT_EQ(r.signs, c.signs) << c.kind;
        EXPECT_EQ(r.note, c.note) << c.kind;
        EXPECT_EQ(r.fname, c.kind + "_SD-14");
        // The firm stands on a supplier return only.
        EXPECT_EQ(shown_meta(r).size(), c.kind == "supplier_return" ? 4u : 3u) << c.kind;
    }
    // The inventory has its own columns, so it is tested apart from the table, together with a
    // missing number and a cancelled status.
    Record take = stock_doc("inventory", "İnventarizasiya");
    take["doc_no"] = "";
    take["status"] = "cancelled";
    const A4Request r = a4_stock_doc_request(take);
    EXPECT_EQ(r.title, "İNVENTARİZASİYA");
    EXPECT_EQ(r.headers, (Texts{"№", "Mal", "Proqramda", "Sayılıb", "Fərq", "Fərq (₼)"}));
    // The difference always shows its sign: 8 − 10 gives "-2" and 5.5 − 4 gives "+1.5". The minus
    // is the keyboard hyphen here, unlike in the sale's totals. The last column is the line's
    // total and has no sign.
    EXPECT_EQ(rows(r), (Rows{{"1", "Un", "10", "8", "-2", "12.50"}, {"2", "Süd", "4", "5.5", "+1.5", "1.50"}}));
    EXPECT_EQ(pairs(r.totals), (Rows{{"FƏRQ (MAYA İLƏ):", "12.50 AZN"}}));
    EXPECT_EQ(shown_meta(r), (Rows{{"Tarix:", "06.03.2026 18:05"}, {"Sənəd №:", "—"}, {"Tərtib etdi:", "Anar"}}));
    // As with the receipt, a missing number falls back to the first eight characters of the id,
    // while the header shows a dash.
    EXPECT_EQ(r.fname, "inventory_77aa10cc");
    EXPECT_EQ(r.stamp, "LƏĞV EDİLİB");
    Record anonymous = stock_doc("supplier_return", "Firmaya qaytarma");
    // An empty supplier drops the row, leaving three of the four; the goods receipt shows a dash
    // in the same case.
    anonymous["supplier"] = "";
    EXPECT_EQ(shown_meta(a4_stock_doc_request(anonymous)).size(), 3u);
}

// The products stand out of order on purpose, so the list has to sort them. The cost is half the
// price, and the barcode is built from the name, which shows whether a row's cells stay together.
// One product has no category and one has negative stock.
Records goods() {
    const auto p = [](const char* name, const Record& category, double stock, double price, const char* unit) {
        return Record{{"name", name}, {"category", category}, {"barcode", std::string("47") + name}, {"cost", price / 2},
                      {"price", price}, {"stock", stock}, {"unit", unit}};
    };
    return {p("Zəfəran", "Ədviyyat", 3, 10, ""),     p("Çörək", "Un məmulatı", 1.591, 0.8, "kq"),
            p("Bulka", "Un məmulatı", -2, 0.5, "əd"), p("Ətir", nullptr, 0, 25, ""),
            p("Duz", "Ədviyyat", 0.001, 0.4, "kq"),   p("Sabun", "Digər", 5, 1.2, "əd")};
}

TEST(A4ProductList, ChoiceOrderHeadingsAndStockValue) {
    // The result is optional and must be checked before use; the end of this test shows when it is
    // empty.
    const std::optional<A4Request> all = a4_product_list_request(goods(), A4ListChoice{}, "06.03.2026");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->title, "Malların siyahısı");
    // The purchase price has no column unless with_cost asks for it.
    EXPECT_EQ(all->headers, (Texts{"№", "Mal", "Barkod", "Satış", "Say"}));
    // Categories and names in the alphabet (Ə after E and before U, Ç after C, a product without a
    // category under "Digər"); negative and zero stock listed but worth nothing.
    EXPECT_EQ(rows(*all), (Rows{{"", "▸ DİGƏR", "", "", ""},
                                {"1", "Ətir", "47Ətir", "25.00", "0"},
                                {"2", "Sabun", "47Sabun", "1.20", "5 əd"},
                                {"", "▸ ƏDVİYYAT", "", "", ""},
                                {"3", "Duz", "47Duz", "0.40", "0.001 kq"},
                                {"4", "Zəfəran", "47Zəfəran", "10.00", "3"},
                                {"", "▸ UN MƏMULATI", "", "", ""},
                                {"5", "Bulka", "47Bulka", "0.50", "-2 əd"},
                                {"6", "Çörək", "47Çörək", "0.80", "1.591 kq"}}));
    // The count is of products, 6, not of the nine rows with their headings. The labels have no
    // colon on this document.
    EXPECT_EQ(shown_meta(*all), (Rows{{"Tarix", "06.03.2026"}, {"Mal sayı", "6"}}));
    // 5 × 1.20 + 1.591 × 0.80 + 0.001 × 0.40 + 3 × 10 = 37.2732
    EXPECT_EQ(pairs(all->totals), (Rows{{"Qalığın satış dəyəri", "37.27 ₼"}}));
    EXPECT_EQ(all->fname, "mallar");
    EXPECT_TRUE(all->signs.empty());
    // One category with stock only, ungrouped, with the purchase price.
    A4ListChoice one;
    // Of the two products listed under this category, only Sabun has stock. Ungrouped, it stands
    // without a heading row, and its cost is 1.2 / 2 = 0.60.
    one.category = "Digər";
    one.in_stock = true;
    one.grouped = false;
    one.with_cost = true;
    const std::optional<A4Request> digər = a4_product_list_request(goods(), one, "06.03.2026");
    ASSERT_TRUE(digər);
    EXPECT_EQ(digər->title, "Mallar — Digər");
    EXPECT_EQ(digər->headers, (Texts{"№", "Mal", "Barkod", "Alış", "Satış", "Say"}));
    EXPECT_EQ(*digər->aligns, (Texts{"l", "l", "l", "r", "r", "r"}));
    EXPECT_EQ(rows(*digər), (Rows{{"1", "Sabun", "47Sabun", "0.60", "1.20", "5 əd"}}));
    // Nothing chosen: no page.
    one.category = "Ədviyyat";
    // This category has products, so a page is made; it shows that the empty results below come
    // from the lack of matches and not from the other settings.
    one.in_stock = false;
    EXPECT_TRUE(a4_product_list_request(goods(), one, "06.03.2026"));
    one.category = "İçki";
    EXPECT_FALSE(a4_product_list_request(goods(), one, "06.03.2026"));
    // An empty product list gives no page either, even with nothing filtered out.
    EXPECT_FALSE(a4_product_list_request({}, A4ListChoice{}, "06.03.2026"));
}

}  // namespace
}  // namespace varokan::app::a4_tests
