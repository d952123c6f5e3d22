// The goods receipt and the stock documents on A4: one row per line with its quantity,
// price or cost, amount and the stock before and after (a stocktake: the program's
// stock, the count and the difference), the totals, the signatures of the document's kind,
// the note and the stamp of a cancelled document.
#include <cmath>

#include "app/a4/a4_documents.h"
#include "app/a4/a4_fields.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr const char* ARROW = " → ";
constexpr const char* CANCELLED_STAMP = "LƏĞV EDİLİB";
// Shared by the receipt and both kinds of stock document, so each of their tables must keep six
// columns, the first two being text.
const Texts SIX_ALIGNS = {"l", "l", "r", "r", "r", "r"};

// Gives text such as "5 → 8", both figures read from the line and not worked out from its
// quantity.
std::string stock_move(const Record& line) {
    return a4_qty(a4_number(line, "old_stock")) + ARROW + a4_qty(a4_number(line, "new_stock"));
}

std::string stamp_of(const Record& r) { return field(r, "status") == "cancelled" ? CANCELLED_STAMP : ""; }

// The stem of the file name: `kind` + "_" + the document's number, or the first eight
// characters of its id when it has none (the page builder makes the name safe).
std::string stem(const std::string& kind, const std::string& number, const Record& r) {
    // A number of spaces alone counts as none. Otherwise it is used as it stands: "qaime" with
    // "12" gives "qaime_12".
    return kind + "_" + (trim(number).empty() ? a4_id_head(a4_text(r, "id")) : number);
}

// ----- The goods receipt

std::string receipt_line_name(const Record& line) {
    std::string name = a4_text(line, "name");
    // The gift is worded as part of the line's quantity, so it is only mentioned here and changes
    // neither the quantity nor the amount.
    const double gift = a4_number_or_zero(line, "gift");
    if (gift != 0) name += "  (o cümlədən " + a4_qty(gift) + " hədiyyə)";
    return name;
}

// A receipt that is not completed, or one with nothing paid and no supplier, gets just its total.
// A completed one with a payment or a supplier also shows what was paid and what is left.
std::vector<A4Pair> receipt_totals(const Record& rec) {
    const double total = a4_number(rec, "total");
    const double paid = a4_number_or_zero(rec, "paid");
    const bool on_account = given(member(rec, "supplier_id"));
    if (field(rec, "status") != "completed" || (paid == 0 && !on_account))
        return {{"CƏMİ:", a4_m(total) + " AZN"}};
    // Rounded before its sign picks the label, so a tiny binary remainder does not turn a settled
    // receipt into an overpaid one. Total 100 with 60 paid leaves a debt of 40; with 130 paid the
    // balance is -30, printed as 30 under the overpayment label.
    const double balance = round2(total - paid);
    return {{"Cəmi:", a4_m(total)},
            {"Ödənilib:", a4_m(paid)},
            {balance >= 0 ? "BORC QALIR:" : "ARTIQ ÖDƏNİŞ:", a4_m(std::fabs(balance)) + " AZN"}};
}

// ----- Stock documents

struct DocKind {
    // Compared with the document's `kind` exactly, letter case included.
    const char* kind;
    const char* cost_head;
    const char* total_label;
    bool hand_over;         // signed by who handed over and who took, not by a commission
    const char* note_prefix;
};

// The wording of a kind comes from its row here. "inventory" is also tested by name in
// a4_stock_doc_request, which gives it other columns, so renaming it takes a change in both
// places.
const DocKind KINDS[] = {
    {"supplier_return", "Qiymət", "QAYTARILAN MƏBLƏĞ:", true, "Qeyd: "},
    {"writeoff", "Maya", "ZƏRƏR (MAYA):", false, "Səbəb: "},
    {"inventory", "Maya", "FƏRQ (MAYA İLƏ):", false, "Qeyd: "},
    {"transfer_out", "Maya", "GÖNDƏRİLƏN (MAYA):", false, "Qeyd: "},
    {"transfer_in", "Maya", "QƏBUL EDİLƏN (MAYA):", false, "Qeyd: "},
    {"wh_out", "Maya", "KEÇİRİLƏN (MAYA):", false, "Qeyd: "},
    {"wh_in", "Maya", "KEÇİRİLƏN (MAYA):", false, "Qeyd: "},
};
// A document of an unlisted kind still prints, with these general labels and the commission's
// signatures.
const DocKind OTHER_KIND{"", "Maya", "CƏMİ:", false, "Qeyd: "};

// The reference is to a constant of this file, so callers may keep it.
const DocKind& kind_of(const std::string& kind) {
    for (const DocKind& k : KINDS)
        if (kind == k.kind) return k;
    return OTHER_KIND;
}

Texts doc_signs(const DocKind& k) {
    if (k.hand_over) return {"Təhvil verdi:", "Təhvil aldı:"};
    return {"Komissiya üzvü:", "Komissiya üzvü:", "Məsul şəxs:"};
}

// The cells follow the stocktake headings in a4_stock_doc_request. The difference is the stored
// `delta`, not the count minus the old stock, so the paper repeats what was recorded.
Records stocktake_row(const Record& line, int number) {
    return {number,
            a4_text(line, "name"),
            a4_qty(a4_number(line, "old_stock")),
            a4_qty(a4_number(line, "counted")),
            a4_signed_qty(a4_number(line, "delta")),
            a4_m(a4_number(line, "total"))};
}

// The amount is the stored `total`, not the quantity times the cost.
Records moved_row(const Record& line, int number) {
    return {number,
            a4_text(line, "name"),
            a4_qty(a4_number(line, "quantity")),
            a4_m(a4_number(line, "cost")),
            a4_m(a4_number(line, "total")),
            stock_move(line)};
}

// A blank note gives an empty text, so the prefix never stands alone.
std::string with_prefix(const char* prefix, const Record& r) {
    const std::string note = field(r, "note");
    return trim(note).empty() ? std::string() : prefix + note;
}

}  // namespace

A4Request a4_receipt_request(const Record& rec) {
    A4Request req;
    req.title = "MAL QƏBULU — QAİMƏ";
    // Kept raw because it is used twice: `meta` shows a dash for an empty one, while stem() needs
    // the empty text to fall back on the id.
    const std::string invoice = field(rec, "invoice_no");
    req.meta = {{"Tarix:", a4_time(rec, "created_at")},
                {"Qaimə №:", a4_or_dash(invoice)},
                {"Təchizatçı:", a4_or_dash(field(rec, "supplier"))},
                {"Qəbul etdi:", field(rec, "user")}};
    req.headers = {"№", "Mal", "Say", "Alış qiyməti", "Məbləğ", "Stok"};
    int number = 0;
    for (const Record& line : a4_items(rec, "items"))
        req.rows.push_back({++number, receipt_line_name(line), a4_qty(a4_number(line, "quantity")),
                            a4_m(a4_number(line, "cost")), a4_m(a4_number(line, "total")), stock_move(line)});
    req.totals = receipt_totals(rec);
    req.signs = {"Təhvil verdi:", "Təhvil aldı:"};
    req.fname = stem("qaime", invoice, rec);
    req.note = with_prefix("Qeyd: ", rec);
    req.aligns = SIX_ALIGNS;
    req.stamp = stamp_of(rec);
    return req;
}

A4Request a4_stock_doc_request(const Record& doc) {
    const std::string kind = a4_text(doc, "kind");
    const DocKind& k = kind_of(kind);
    // Selects both the headings and the row builder below; the two must follow the same flag or
    // cells land under the wrong headings.
    const bool stocktake = kind == "inventory";
    A4Request req;
    req.title = az_upper(a4_text(doc, "kind_title"));
    const std::string number = field(doc, "doc_no");
    // The third entry names the supplier only for a document that is handed over. Other kinds put
    // an empty pair there, so the entry after it keeps its position.
    req.meta = {{"Tarix:", a4_time(doc, "created_at")},
                {"Sənəd №:", a4_or_dash(number)},
                k.hand_over ? A4Pair{"Firma:", field(doc, "supplier")} : A4Pair{"", ""},
                {"Tərtib etdi:", field(doc, "user")}};
    req.headers = stocktake ? Texts{"№", "Mal", "Proqramda", "Sayılıb", "Fərq", "Fərq (₼)"}
                            : Texts{"№", "Mal", "Say", k.cost_head, "Məbləğ", "Stok"};
    // Only the chosen branch of the conditional below runs, so the number rises once per line
    // although two increments are written.
    int number_of_line = 0;
    for (const Record& line : a4_items(doc, "items"))
        req.rows.push_back(stocktake ? stocktake_row(line, ++number_of_line) : moved_row(line, ++number_of_line));
    req.totals = {{k.total_label, a4_m(a4_number(doc, "total")) + " AZN"}};
    req.signs = doc_signs(k);
    // Uses the document's own `kind`, so an unlisted kind keeps its name in the file name although
    // its labels come from OTHER_KIND.
    req.fname = stem(kind, number, doc);
    req.note = with_prefix(k.note_prefix, doc);
    req.aligns = SIX_ALIGNS;
    req.stamp = stamp_of(doc);
    return req;
}

}  // namespace varokan::app
