// One product's stock events over a period: receipts and their cancellations, stock
// documents and theirs, and the sales and refunds that moved it, the sales combined per
// minute and per dish sold. The reports screen adds the running balance itself.
#include <algorithm>
#include <map>

#include "restaurant/store/report_periods.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/stock_history_limit.h"

namespace varokan::restaurant {

namespace {

constexpr size_t HISTORY_LIMIT = RS_HISTORY_LIMIT;
constexpr const char* CANCELLED_SUFFIX = " (ləğv)";

// Turns the time into text, which the sort in rs_stock_history relies on: its get_ref throws on a
// value that is not a string.
Record event(const Record& at, const std::string& kind, const std::string& doc, double qty) {
    return {{"at", text_of(at)}, {"kind", kind}, {"doc", doc}, {"qty", qty}};
}

// "supplier · invoice", the empty parts left out.
std::string receipt_doc(const Record& row) {
    const std::string supplier = text_of(row["supplier"]);
    const std::string invoice = text_of(row["invoice_no"]);
    // At most one of the two is non-empty here, so joining them gives that one, or an empty text
    // when both are missing.
    if (supplier.empty() || invoice.empty()) return supplier + invoice;
    return supplier + " · " + invoice;
}

// A kind not listed here is shown as it is stored.
std::string document_label(const std::string& kind) {
    if (kind == "writeoff") return "Silinmə aktı";
    if (kind == "supplier_return") return "Firmaya qaytarma";
    if (kind == "inventory") return "İnventarizasiya";
    return kind;
}

// Holds references only, so the product id and the period must outlive it.
struct HistoryQuery {
    Database& db;
    const std::string& pid;
    const ReportPeriod& period;

    // `select` must end inside an open WHERE clause whose one placeholder is the product id; the
    // period's condition follows it, then `tail`, which gets no values of its own.
    Records rows(const std::string& select, const std::string& time_column,
                 const std::string& tail = "") const {
        Params params{pid};
        const std::string range = period_condition(time_column, period, params);
        return db.query(select + range + tail, params);
    }
};

// Reads receipts twice, by creation and by cancellation, each time against the period. A receipt
// of 5 cancelled within the period gives +5 and later -5; one received before the period gives
// only the -5.
void receipt_events(const HistoryQuery& q, Records& out) {
    const std::string select =
        "SELECT r.created_at, r.cancelled_at, r.supplier, r.invoice_no, ri.quantity "
        "FROM receipt_items ri JOIN receipts r ON r.id = ri.receipt_id WHERE ri.product_id = ?";
    for (const Record& r : q.rows(select, "r.created_at", " ORDER BY r.created_at, ri.id"))
        out.push_back(
            event(r["created_at"], "Mal qəbulu", receipt_doc(r), number_of(r["quantity"])));
    for (const Record& r : q.rows(select + " AND r.status = 'cancelled'", "r.cancelled_at",
                                  " ORDER BY r.cancelled_at, ri.id"))
        out.push_back(event(r["cancelled_at"], "Qaimə ləğv edildi", receipt_doc(r),
                            -number_of(r["quantity"])));
}

// `delta` already carries its sign, so a cancellation just negates it: a document line of -2 comes
// back as +2 at the time of cancelling.
void document_events(const HistoryQuery& q, Records& out) {
    const std::string select =
        "SELECT d.kind, d.doc_no, d.created_at, d.cancelled_at, i.delta "
        "FROM stock_doc_items i JOIN stock_docs d ON d.id = i.doc_id WHERE i.product_id = ?";
    for (const Record& r : q.rows(select, "d.created_at", " ORDER BY d.created_at, i.id"))
        out.push_back(event(r["created_at"], document_label(text_of(r["kind"])),
                            text_of(r["doc_no"]), number_of(r["delta"])));
    for (const Record& r : q.rows(select + " AND d.status = 'cancelled'", "d.cancelled_at",
                                  " ORDER BY d.cancelled_at, i.id"))
        out.push_back(event(r["cancelled_at"],
                            document_label(text_of(r["kind"])) + CANCELLED_SUFFIX,
                            text_of(r["doc_no"]), -number_of(r["delta"])));
}

// The names of the products (archived ones too) that the period's sale moves name.
std::map<std::string, std::string> source_names(const HistoryQuery& q) {
    std::map<std::string, std::string> names;
    // The subquery's bracket stays open so that the period's condition lands inside it and limits
    // the moves, not the products; the tail closes it.
    const Records rows = q.rows(
        "SELECT id, name FROM products WHERE id IN (SELECT source_id FROM rs_stock_moves "
        "WHERE product_id = ?",
        "created_at", ")");
    for (const Record& r : rows) names[text_of(r["id"])] = text_of(r["name"]);
    return names;
}

void sale_events(const HistoryQuery& q, Records& out) {
    const std::map<std::string, std::string> names = source_names(q);
    // Sixteen characters keep the time down to the minute. Moves of one dish in one minute are
    // netted: -3 and +1 give a single row of -2, labelled by the sign of the sum.
    const Records groups = q.rows(
        "SELECT substr(created_at, 1, 16) AS minute, source_id, SUM(delta) AS qty "
        "FROM rs_stock_moves WHERE product_id = ?",
        "created_at", " GROUP BY minute, source_id ORDER BY minute, MIN(id)");
    for (const Record& g : groups) {
        const std::string source = text_of(g["source_id"]);
        auto named = names.find(source);
        // No dish is named when the product was moved as itself, or when its source has no product
        // row.
        const std::string doc = source == q.pid || named == names.end() ? "" : named->second;
        const double qty = number_of(g["qty"]);
        out.push_back(event(g["minute"], qty < 0 ? "Satış" : "Qaytarma (çek)", doc, qty));
    }
}

}  // namespace

Records RestoranStore::rs_stock_history(const std::string& pid, const Record& start,
                                        const Record& end) {
    const ReportPeriod period = required_period(start, end);
    const HistoryQuery q{conn(), pid, period};
    Records events;
    receipt_events(q, events);
    document_events(q, events);
    sale_events(q, events);
    // Times compare as text, so a sale's minute sorts ahead of a longer time that starts with it.
    // Equal times keep the order of the three calls above.
    std::stable_sort(events.begin(), events.end(), [](const Record& a, const Record& b) {
        return a["at"].get_ref<const std::string&>() < b["at"].get_ref<const std::string&>();
    });
    // Works only after the sort, as the oldest events are at the front: of 1003 the first 3 go.
    // The check also keeps the subtraction from reaching before the beginning of a shorter list.
    if (events.size() > HISTORY_LIMIT)
        events.erase(events.begin(), events.end() - static_cast<std::ptrdiff_t>(HISTORY_LIMIT));
    return events;
}

}  // namespace varokan::restaurant
