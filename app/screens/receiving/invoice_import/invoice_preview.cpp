/*
 * Turns an invoice sheet and its header facts into what the import window shows, touching no
 * widget. `build_preview` finds where the goods lines start, folds repeated lines together and
 * then matches each remaining row to a product, so counts and totals are those of merged rows. The
 * other functions turn that result, or the invoice's header, into table rows, summary texts and a
 * supplier proposal. Names of products and suppliers go through `inv_norm` on both sides of a
 * comparison, so a change to it shifts both kinds of matching.
 */
#include "app/screens/receiving/invoice_import/invoice_preview.h"

#include <map>
#include <tuple>

#include "app/kits/text_format.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

using MergeKey = std::tuple<std::string, double, double, std::string, std::string, std::string>;

std::string expiry_text(const InvoiceRow& r) { return r.expiry ? r.expiry->as_text() : ""; }

// Lines differing in one part stay separate rows. A missing sale price counts as 0, so a line
// without one merges with a line priced 0. Costs 1.23451 and 1.23454 both round to 1.2345 and
// share a key.
MergeKey merge_key(const InvoiceRow& r) {
    return {inv_norm(r.name),  py_round(r.cost, 4), money(r.sale.value_or(0)),
            expiry_text(r),    trim(r.series.value_or("")), r.barcode};
}

// Goes by the cell's kind, not its text: digits stored as text do not count as a number, while a
// true/false cell does.
bool numeric(const CellValue& c) {
    return c.kind == CellValue::Kind::Integer || c.kind == CellValue::Kind::Decimal ||
           c.kind == CellValue::Kind::Truth;
}

bool barcode_worth_looking_up(const std::string& bc) {
    if (bc.size() < 6) return false;
    for (char ch : bc)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::string present(const std::optional<std::string>& v) { return v ? *v : ""; }

const Record* named(const Records& sups, const std::string& wanted) {
    // Without this test an invoice that names nobody would match the first supplier whose own name
    // is blank.
    if (wanted.empty()) return nullptr;
    for (const Record& s : sups)
        if (inv_norm(member(s, "name")) == wanted) return &s;
    return nullptr;
}

}  // namespace

std::string inv_norm(const std::string& text) { return collapse_spaces(pylower(text)); }

std::string inv_norm(const Record& value) {
    if (value.is_null() || (value.is_boolean() && !value.get<bool>())) return "";
    if (value.is_number() && value.get<double>() == 0) return "";
    return inv_norm(text_of(value));
}

NameIndex::NameIndex(ProductList list) : list_(std::move(list)) {
    if (!list_) return;
    // `emplace` leaves an existing entry alone, which is why the first product of a name wins. The
    // stored pointers lead into the list, so `list_` has to be kept beside them.
    for (const Record& p : *list_) by_name_.emplace(inv_norm(text_of(member(p, "name"))), &p);
}

const Record* NameIndex::find(const std::string& name) const {
    const auto at = by_name_.find(inv_norm(name));
    return at == by_name_.end() ? nullptr : at->second;
}

MergedLines merge_invoice_lines(const std::vector<InvoiceRow>& lines) {
    MergedLines out;
    std::map<MergeKey, std::size_t> idx;
    for (const InvoiceRow& line : lines) {
        // The value offered is the position the row will get if the key is new, so the `push_back`
        // below must follow at once. For lines A, B, A with quantities 2, 1, 3, the third gets
        // position 0 back, A's quantity becomes 5 and `absorbed` 1.
        const auto [at, fresh] = idx.emplace(merge_key(line), out.rows.size());
        if (fresh) {
            out.rows.push_back(line);
            continue;
        }
        InvoiceRow& m = out.rows[at->second];
        // Rounding after each addition keeps binary fractions from building up over many repeats.
        // The other fields, the unrounded cost among them, stay those of the group's first line.
        m.qty = py_round(m.qty + line.qty, 3);
        m.sum = money(m.sum + line.sum);
        ++out.absorbed;
    }
    return out;
}

std::optional<long> lines_header(const std::vector<SheetRow>& rows, std::optional<std::size_t> header,
                                 const InvoiceColumnMap& cols) {
    if (header) return static_cast<long>(*header);
    if (!cols.count("name")) return std::nullopt;
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (const CellValue& c : rows[i])
            if (numeric(c)) return static_cast<long>(i) - 1;
    return 0;
}

InvoiceItem match_line(const InvoiceRow& it, const ProductCodes& codes, const NameIndex& names) {
    InvoiceItem item{it, nullptr, ""};
    // A barcode that is too short or unknown does not end the search; the name is tried next.
    if (barcode_worth_looking_up(it.barcode))
        if (const Record* p = codes.find_by_barcode(it.barcode)) {
            // The product is copied into the item, so the preview does not depend on the index or
            // the code tables staying alive.
            item.product = *p;
            item.how = "barkod";
            return item;
        }
    if (const Record* p = names.find(it.name)) {
        item.product = *p;
        item.how = "ad";
    }
    return item;
}

std::size_t InvoicePreview::found() const {
    std::size_t n = 0;
    for (const InvoiceItem& i : items) n += i.matched() ? 1 : 0;
    return n;
}

double InvoicePreview::total() const {
    double sum = 0;
    for (const InvoiceItem& i : items) sum += i.it.sum;
    // Rounded once, after all rows are added.
    return money(sum);
}

InvoicePreview build_preview(const std::vector<SheetRow>& rows, std::optional<std::size_t> header,
                             const InvoiceColumnMap& cols, const ProductCodes& codes,
                             const NameIndex& names) {
    const MergedLines merged = merge_invoice_lines(invoice_rows(rows, lines_header(rows, header, cols), cols));
    InvoicePreview out;
    out.absorbed = merged.absorbed;
    for (const InvoiceRow& r : merged.rows) out.items.push_back(match_line(r, codes, names));
    return out;
}

ColumnDefs preview_columns() {
    return {{"n", "№", 40, "w", false},           {"name", "Qaimədə", 250, "w", true},
            {"bc", "Barkod", 110, "w", false},     {"q", "Say", 60, "e", false},
            {"c", "Alış", 70, "e", false},         {"s", "Satış", 70, "e", false},
            {"x", "Son tarix · seriya", 150, "w", false}, {"m", "Varokan-da", 220, "w", true}};
}

TableRow preview_row(std::size_t n, const InvoiceItem& item) {
    const InvoiceRow& r = item.it;
    std::string extra = expiry_text(r);
    const std::string series = r.series.value_or("");
    if (!series.empty()) extra += (extra.empty() ? "" : " · ") + series;
    // A sale price of 0 is shown blank like a missing one, in step with `merge_key`, which treats
    // the two as equal.
    const std::string sale = r.sale && *r.sale != 0 ? fmt_cost(*r.sale) : "";
    const std::string where = item.matched()
                                  ? "✓ " + text_of(member(item.product, "name")) + "  (" + item.how + ")"
                                  : "✗ tapılmadı — yeni mal";
    TableRow row;
    row.iid = std::to_string(n);
    // The values must follow the order of `preview_columns`, since they carry no column ids.
    row.values = Record::array({static_cast<int64_t>(n), r.name, r.barcode, fmt_qty(r.qty), fmt_cost(r.cost),
                                sale, extra, where});
    row.tags = {item.matched() ? "ok" : "new"};
    return row;
}

std::string preview_summary(const InvoicePreview& p) {
    if (p.items.empty()) return NO_LINES_TEXT;
    // Each row is either matched or new, so the new count is the remainder: 10 rows with 7 found
    // give 3 new.
    const std::size_t n = p.items.size(), found = p.found();
    std::string text = std::to_string(n) + " sətir  •  tanındı: " + std::to_string(found) +
                       "  •  yeni: " + std::to_string(n - found) + "  •  qaimənin cəmi: " +
                       fmt_money(p.total());
    if (p.absorbed)
        text += "  •  təkrarlanan " + std::to_string(p.absorbed) + " sətir birləşdirildi (say toplandı)";
    return text;
}

std::string header_summary(const InvoiceHeader& meta) {
    std::vector<std::string> pieces;
    if (!present(meta.invoice_no).empty()) pieces.push_back("Qaimə № " + *meta.invoice_no);
    if (!present(meta.date).empty()) pieces.push_back(cut_chars(*meta.date, 10));
    // Tests for presence, not value, so a debt read as 0 is still shown.
    if (meta.prev_debt) pieces.push_back("əvvəlki borc " + fmt_money(*meta.prev_debt));
    if (meta.to_pay) pieces.push_back("ödəniləcək " + fmt_money(*meta.to_pay));
    std::string text = "Qaimədə:  ";
    if (pieces.empty()) return text + "başlıq məlumatı tapılmadı";
    for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? "   •   " : "") + pieces[i];
    return text;
}

SupplierProposal propose_supplier(const InvoiceHeader& meta, const Records& sups, const Record& cur_sid) {
    SupplierProposal out;
    const Record* chosen = nullptr;
    // The order of the two candidates is the order of preference; once one has matched, the other
    // is not looked up.
    for (const auto* candidate : {&meta.company, &meta.supplier})
        if (!chosen) chosen = named(sups, inv_norm(present(*candidate)));
    if (!chosen && !cur_sid.is_null())
        for (const Record& s : sups)
            if (text_of(member(s, "id")) == text_of(cur_sid)) {
                chosen = &s;
                break;
            }
    if (chosen) {
        out.supplier = *chosen;
        out.entry = text_of(member(*chosen, "name"));
    } else {
        // Nobody matched, so the entry starts with the invoice's own wording, the company before
        // the supplier.
        out.entry = !present(meta.company).empty() ? *meta.company : present(meta.supplier);
    }
    // An entry of nothing but spaces leaves the switch off.
    out.write = !trim(out.entry).empty();
    return out;
}

}  // namespace varokan::app
