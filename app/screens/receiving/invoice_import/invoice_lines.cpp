/*
 * Turns an invoice row into a receipt line or into the record of a new product, and words the
 * texts for the note, the debt and the problem box. A line's quantity and cost are parsed to
 * numbers, reckoned with and written back as text. For an invoice row a sale price of zero counts
 * as none, so it never overwrites the price on the receipt.
 */
#include "app/screens/receiving/invoice_import/invoice_lines.h"

#include "app/kits/form_keys.h"
#include "app/screens/receiving/line_values.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

std::string qty_text(double q) { return num_txt(Record(py_round(q, 3))); }

// An empty text does not count as digits.
bool digits_only(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool has_sale(const InvoiceRow& it) { return it.sale && *it.sale != 0; }

}  // namespace

// A product already on the receipt is found by its id and joined to that line; its sale price
// changes only when a new one is given.
void add_priced_line(ReceivingLines& lines, const Record& product, double qty, double cost,
                     std::optional<double> sale) {
    const std::string pid = text_of(member(product, "id"));
    if (ReceivingLine* ln = _recv_find_line(lines, pid)) {
        // A quantity or cost that cannot be read counts as 0, so the line then takes its average
        // from the new part alone.
        const double q0 = _num(ln->qty, 0.0).value_or(0.0);
        const double c0 = _num(ln->cost, 0.0).value_or(0.0);
        // The sum can be 0, as with -2 and 2; the average below then takes the new cost instead of
        // dividing by zero.
        const double q = q0 + qty;
        // Both parts keep their purchase totals: 2 at 10 and 3 at 12 make 5 at 11.2.
        const double avg = q != 0 ? (q0 * c0 + qty * cost) / q : cost;
        ln->qty = qty_text(q);
        ln->cost = exact_num(avg);
        if (sale) ln->price = exact_num(*sale);
        return;
    }
    ReceivingLine ln = _recv_new_line(product);
    ln.qty = qty_text(qty);
    ln.cost = exact_num(cost);
    if (sale) ln.price = exact_num(*sale);
    ln.key = _recv_free_key(lines, pid);
    lines.push_back(std::move(ln));
}

void add_invoice_line(ReceivingLines& lines, const Record& product, const InvoiceRow& it) {
    add_priced_line(lines, product, it.qty, it.cost, has_sale(it) ? it.sale : std::nullopt);
}

// Without a sale price the product is sold at cost until somebody changes it. A cost of 3.45678 is
// kept as 3.4568, and a barcode with anything but digits is left empty.
Record product_from_invoice(const InvoiceRow& it) {
    const double price = has_sale(it) ? *it.sale : it.cost;
    return Record{{"name", it.name},
                  {"barcode", digits_only(it.barcode) ? it.barcode : ""},
                  {"price", money(price)},
                  {"cost", round_places(it.cost, 4)},
                  {"category", INVOICE_CATEGORY}};
}

std::string invoice_note(const InvoiceHeader& meta) {
    const std::string no = meta.invoice_no.value_or("");
    const std::string date = meta.date.value_or("");
    if (no.empty() && date.empty()) return "";
    std::string note = "Firmanın qaiməsi";
    if (!no.empty()) note += " № " + no;
    if (!date.empty()) note += ", " + cut_chars(date, 10);
    return note;
}

// An invoice debt of 500 against 320 here gives 180, and 300 against 320 gives -20. The difference
// is rounded again to drop the tail a subtraction of doubles leaves; less than 0.01 either way
// counts as equal.
std::optional<double> debt_difference(double pd, double ours) {
    const double diff = money(money(pd) - money(ours));
    if (diff > -0.01 && diff < 0.01) return std::nullopt;
    return diff;
}

std::string debt_note(const InvoiceHeader& meta) {
    std::string note = "Firmanın qaiməsinə görə əvvəlki borc";
    const std::string no = meta.invoice_no.value_or("");
    if (!no.empty()) note += " (qaimə № " + no + ")";
    return note;
}

// With 12 problems and `shown` at 10, ten are listed and the last line says 2 more.
std::string problems_text(const std::vector<ImportProblem>& problems, std::size_t shown) {
    std::string text = "Bunlar qəbula əlavə olunmadı:";
    for (std::size_t i = 0; i < problems.size() && i < shown; ++i)
        text += "\n• " + problems[i].what + " — " + problems[i].why;
    if (problems.size() > shown) text += "\n… və daha " + std::to_string(problems.size() - shown);
    return text;
}

}  // namespace varokan::app
