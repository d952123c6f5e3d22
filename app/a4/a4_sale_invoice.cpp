// The sale invoice: one row per sale line (number, name with the edition's notes, barcode,
// quantity, price, the line's own discount, amount), the subtotal, discount and bonus
// rows only when the sale has them, the grand total in AZN, and the stamp of a refunded
// sale. The amounts are the sale's as sold.
#include <cmath>

#include "app/a4/a4_documents.h"
#include "app/a4/a4_fields.h"
#include "app/kits/text_format.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr const char* NOTE_GAP = "  ·  ";
constexpr const char* MINUS = "−";  // U+2212, the sign of an amount taken off

struct InvoiceColumn {
    const char* head;
    const char* align;
    const char* switch_key;  // the style switch that shows it; none: always shown
};

const InvoiceColumn INVOICE_COLUMNS[] = {
    {"№", "l", nullptr},        {"Mal", "l", nullptr},     {"Barkod", "l", "bc"},
    {"Say", "r", nullptr},      {"Qiymət", "r", nullptr},  {"Endirim", "r", "disc"},
    {"Məbləğ", "r", nullptr},
};

bool shown(const InvoiceColumn& c, const Record& style) {
    return c.switch_key == nullptr || truth_of(member(style, c.switch_key));
}

std::string line_name(const Record& sale, const Record& line, const A4ItemNotes& notes) {
    std::string name = a4_text(line, "name");
    if (notes)
        for (const std::string& note : notes(sale, line)) name += NOTE_GAP + note;
    return name;
}

// The seven cells of a line, before the style's switches take columns away.
Records line_cells(const Record& sale, const Record& line, int number, const A4ItemNotes& notes) {
    const double qty = a4_number(line, "quantity");
    const double price = a4_number(line, "price");
    const double discount = a4_number_or_zero(line, "discount");
    return {number,
            line_name(sale, line, notes),
            field(line, "barcode"),
            a4_qty(qty),
            a4_m(price),
            std::fabs(discount) > 0 ? a4_m(discount) : std::string(),
            a4_m(money(price * qty) - discount)};
}

std::vector<A4Pair> invoice_totals(const Record& sale) {
    const double discount = a4_number_or_zero(sale, "discount");
    const double bonus = a4_number_or_zero(sale, "bonus_used");
    std::vector<A4Pair> totals;
    if (discount != 0 || bonus != 0) totals.push_back({"Ara cəm:", a4_m(a4_number_or_zero(sale, "subtotal"))});
    if (discount != 0) totals.push_back({"Endirim:", MINUS + a4_m(discount)});
    if (bonus != 0) totals.push_back({"Bonusla:", MINUS + a4_m(bonus)});
    totals.push_back({"CƏMİ:", a4_m(a4_number(sale, "total")) + " AZN"});
    return totals;
}

std::string payment_shown(const Record& sale) {
    const std::string method = field(sale, "payment_method");
    return method == payment_method_text(PaymentMethod::CardToCard) ? std::string() : pay_lbl(method);
}

}  // namespace

A4Request a4_sale_request(const Record& sale, const Record& style, const A4ItemNotes& notes) {
    A4Request req;
    req.title = "SATIŞ QAİMƏSİ";
    const std::string id = a4_text(sale, "id");
    req.meta = {{"Tarix:", a4_time(sale, "created_at")},
                {"Çek №:", pyupper(id)},
                {"Kassir:", field(sale, "cashier")},
                {"Satıcı:", field(sale, "seller")},
                {"Müştəri:", field(sale, "customer_name")},
                {"Ödəniş:", payment_shown(sale)}};
    Texts aligns;
    for (const InvoiceColumn& c : INVOICE_COLUMNS)
        if (shown(c, style)) {
            req.headers.push_back(c.head);
            aligns.push_back(c.align);
        }
    int number = 0;
    for (const Record& line : a4_items(sale, "items")) {
        const Records cells = line_cells(sale, line, ++number, notes);
        Records row;
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (shown(INVOICE_COLUMNS[i], style)) row.push_back(cells[i]);
        req.rows.push_back(std::move(row));
    }
    req.totals = invoice_totals(sale);
    req.signs = {"Təhvil verdi:", "Təhvil aldı:"};
    req.fname = "satis_" + id;
    req.aligns = aligns;
    req.stamp = field(sale, "status") == "refunded" ? "QAYTARILIB" : "";
    return req;
}

}  // namespace varokan::app
