// The documents journal: the shop's goods receipts, supplier payments, sales, expenses,
// refunds and stock documents of a period as one list of uniform rows, newest first.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/partial_returns.h"
#include "store/row_limit.h"
#include "store/service_tables.h"
#include "store/stock_docs.h"
#include "store/text_fold.h"

namespace varokan {

const Texts DOC_TYPES = {"Satış",           "Satış qaytarması",  "Mal qəbulu",       "Qaimə ləğvi",
                         "Firmaya ödəniş",  "Sair xərc",         "Firmaya qaytarma", "Silinmə aktı",
                         "İnventarizasiya", "Mağazaya göndərmə", "Mağazadan qəbul"};

namespace {

const char* const DASH = "—";

// The period, search text and size one call asks of every source.
struct Query {
    std::string start;
    std::string end;
    std::string q;  // lower case; empty for no search
    int64_t limit = 0;
};

// A WHERE clause built from conditions joined by AND, with its bound values.
struct Where {
    std::string sql;
    Params params;
    void add(const std::string& condition, std::initializer_list<Record> values) {
        sql += (sql.empty() ? " WHERE " : " AND ") + condition;
        params.insert(params.end(), values);
    }
};

// The creation-time bounds of the period on `column`.
Where period(const Query& query, const std::string& column) {
    Where where;
    if (!query.start.empty()) where.add(column + " >= ?", {query.start});
    if (!query.end.empty()) where.add(column + " < ?", {query.end});
    return where;
}

// A text value, or `fallback` when it is missing or empty.
std::string or_default(const Record& v, const std::string& fallback) {
    const std::string text = text_of(v);
    return text.empty() ? fallback : text;
}

std::string short_id(const Record& id) { return upper_ascii(cut_chars(text_of(id), 8)); }

Record document_row(const std::string& kind, const Record& id, const char* ref, const Record& date,
                    const std::string& no, const std::string& party, const std::string& user,
                    const Record& total, const std::string& note, const char* direction) {
    return Record{{"kind", kind},          {"id", id},       {"ref", ref},
                  {"date", date},          {"no", no},       {"party", party},
                  {"user", user},          {"total", total}, {"note", note},
                  {"direction", direction}};
}

// ---- sources read from their tables ----

// Receipts other than those an edit replaced (their new version is listed).
const char* const NOT_REPLACED =
    "NOT (status = 'cancelled' AND substr(COALESCE(cancelled_by, ''), -?) = ?)";
Params not_replaced() { return {static_cast<int64_t>(char_count(EDIT_MARK)), EDIT_MARK}; }

// Goods receipts, leaving out those an edit replaced.
Where receipts_where(const Query& query) {
    Where where = period(query, "created_at");
    const Params replaced = not_replaced();
    where.add(NOT_REPLACED, {replaced[0], replaced[1]});
    if (!query.q.empty())
        where.add(
            "(instr(pylower(supplier), ?) > 0 OR instr(pylower(invoice_no), ?) > 0 OR "
            "EXISTS (SELECT 1 FROM receipt_items i WHERE i.receipt_id = receipts.id "
            "AND instr(pylower(i.name), ?) > 0))",
            {query.q, query.q, query.q});
    return where;
}

Records receipts_of(Database& db, const Query& query) {
    Where where = receipts_where(query);
    where.params.push_back(query.limit);
    return db.query(
        "SELECT * FROM receipts" + where.sql + " ORDER BY created_at DESC, rowid DESC LIMIT ?",
        where.params);
}

// Payments whose supplier still exists, with its name; the search looks at the supplier's
// name and the note, before the list is cut to its size.
const char* const PAYMENTS_FROM =
    " FROM supplier_payments p JOIN suppliers s ON s.id = p.supplier_id";

Where payments_where(const Query& query) {
    Where where = period(query, "p.created_at");
    if (!query.q.empty())
        where.add("(instr(pylower(s.name), ?) > 0 OR instr(pylower(p.note), ?) > 0)",
                  {query.q, query.q});
    return where;
}

Records supplier_payments_of(Database& db, const Query& query) {
    Where where = payments_where(query);
    where.params.push_back(query.limit);
    return db.query("SELECT p.*, s.name AS supplier" + std::string(PAYMENTS_FROM) + where.sql +
                        " ORDER BY p.created_at DESC, p.rowid DESC LIMIT ?",
                    where.params);
}

Where stock_docs_where(const Query& query, const std::string& kind) {
    Where where = period(query, "created_at");
    if (!kind.empty()) where.add("kind = ?", {kind});
    if (!query.q.empty())
        where.add(
            "(instr(pylower(supplier), ?) > 0 OR instr(pylower(doc_no), ?) > 0 OR "
            "instr(pylower(note), ?) > 0 OR EXISTS (SELECT 1 FROM stock_doc_items i "
            "WHERE i.doc_id = stock_docs.id AND instr(pylower(i.name), ?) > 0))",
            {query.q, query.q, query.q, query.q});
    return where;
}

Records stock_docs_of(Database& db, const Query& query, const std::string& kind) {
    Where where = stock_docs_where(query, kind);
    where.params.push_back(query.limit);
    return db.query(
        "SELECT * FROM stock_docs" + where.sql + " ORDER BY created_at DESC, rowid DESC LIMIT ?",
        where.params);
}

// The expenses of the period matching the search as the expenses list matches it.
Where expenses_where(const Query& query) {
    Where where = period(query, "created_at");
    if (!query.q.empty()) {
        const std::string pattern = "%" + query.q + "%";
        where.add("(pylower(note) LIKE ? OR pylower(category) LIKE ? OR pylower(party) LIKE ?)",
                  {pattern, pattern, pattern});
    }
    return where;
}

// ---- rows of each kind of document ----

Record receipt_row(const Record& r) {
    const bool cancelled = text_of(r["status"]) == "cancelled";
    const Record& date =
        cancelled && !text_of(r["cancelled_at"]).empty() ? r["cancelled_at"] : r["created_at"];
    return document_row(cancelled ? "Qaimə ləğvi" : "Mal qəbulu", r["id"], "receipt", date,
                        or_default(r["invoice_no"], short_id(r["id"])),
                        or_default(r["supplier"], DASH),
                        or_default(cancelled ? r["cancelled_by"] : r["user"], DASH), r["total"],
                        text_of(r["note"]), cancelled ? "out" : "in");
}

Record payment_row(const Record& p) {
    return document_row("Firmaya ödəniş", p["id"], "payment", p["created_at"], text_of(p["method"]),
                        text_of(p["supplier"]), or_default(p["user"], DASH), p["amount"],
                        text_of(p["note"]), "out");
}

std::string sale_note(const Record& s) {
    std::string note = text_of(member(s, "payment_method"));
    const double discount = number_of(member(s, "discount"));
    if (discount != 0) note += " • endirim " + plain_money(discount);
    return note;
}

Record sale_row(const Record& s) {
    const std::string cashier = or_default(member(s, "cashier"), DASH);
    return document_row("Satış", s["id"], "sale", s["created_at"], short_id(s["id"]), cashier,
                        cashier, s["total"], sale_note(s), "in");
}

// A refund's row carries what went back to the customer (of a partial return, the sale's
// total less the goods kept on its new sale).
Record refund_row(Database& db, const Record& s) {
    const Record& date =
        text_of(member(s, "refunded_at")).empty() ? s["created_at"] : s["refunded_at"];
    return document_row("Satış qaytarması", s["id"], "sale", date, short_id(s["id"]),
                        or_default(member(s, "cashier"), DASH),
                        or_default(member(s, "refunded_by"), DASH), returned_amount(db, s),
                        text_of(member(s, "refund_reason")), "out");
}

Record expense_row(const Record& e) {
    return document_row("Sair xərc", e["id"], "expense", e["created_at"], text_of(e["method"]),
                        text_of(e["category"]), or_default(e["user"], DASH), e["amount"],
                        text_of(e["note"]), "out");
}

// Goods come in with a transfer received and with a stocktake that found more.
const char* stock_doc_direction(const std::string& kind, double total) {
    if (kind == "transfer_in") return "in";
    if (kind == "inventory") return total > 0 ? "in" : "out";
    return "out";
}

Record stock_doc_row(const Record& d) {
    const std::string kind = text_of(d["kind"]);
    const std::string mark = text_of(d["status"]) == "cancelled" ? "LƏĞV EDİLİB • " : "";
    return document_row(stock_doc_title(kind), d["id"], "stockdoc", d["created_at"],
                        or_default(d["doc_no"], short_id(d["id"])), or_default(d["supplier"], DASH),
                        or_default(d["user"], DASH), d["total"], mark + text_of(d["note"]),
                        stock_doc_direction(kind, number_of(d["total"])));
}

// The stock document kind whose title is `doc_type`: empty for every kind when no filter is
// set, nullopt when the filter names no stock document title.
std::optional<std::string> stock_kind_filter(const Record& doc_type) {
    if (doc_type.is_null()) return std::string();
    for (const auto& [kind, title] : STOCK_DOC_KINDS)
        if (title == text_of(doc_type)) return kind;
    return std::nullopt;
}

// Whether a journal of `doc_type` gathers the documents of `kinds`: every source when no
// filter is set.
bool wanted(const Record& doc_type, std::initializer_list<const char*> kinds) {
    if (doc_type.is_null()) return true;
    const std::string type = text_of(doc_type);
    return std::any_of(kinds.begin(), kinds.end(), [&](const char* k) { return type == k; });
}

// Adds one source's count and its amounts (the column `amount`) in and out, summed in SQL,
// to `sums`; a row counts as in when `in_sql` holds for it.
void add_sums(Database& db, const std::string& from, const Where& where, const std::string& amount,
              const std::string& in_sql, Record& sums) {
    const Record row = db.query_one(
        "SELECT COUNT(*) AS n, COALESCE(SUM(CASE WHEN " + in_sql + " THEN " + amount +
            " ELSE 0 END), 0) AS in_total, COALESCE(SUM(CASE WHEN " + in_sql + " THEN 0 ELSE " +
            amount + " END), 0) AS out_total" + from + where.sql,
        where.params);
    sums["count"] = static_cast<int64_t>(number_of(sums["count"]) + number_of(row["n"]));
    sums["in_total"] = number_of(sums["in_total"]) + number_of(row["in_total"]);
    sums["out_total"] = number_of(sums["out_total"]) + number_of(row["out_total"]);
}

}  // namespace

Record DataStore::list_documents(const Record& start, const Record& end, const Record& doc_type,
                                 const Record& q, const Record& limit) {
    const Query query{text_of(start), text_of(end), pylower(text_of(q)), row_limit(limit)};
    const Record search = query.q.empty() ? Record() : Record(text_of(q));
    // The sales as the sales list filters and orders them, without their lines: a row
    // shows none of them.
    auto sales_of = [&](const Record& from, const Record& to, const char* status, const Record& text,
                        int64_t limit) {
        auto [sql, params] = _sales_where(from, to, nullptr, status, nullptr, text);
        params.push_back(limit);
        return conn().query("SELECT * FROM sales" + sql + " ORDER BY created_at DESC LIMIT ?", params);
    };
    Records rows;
    auto gather = [&](const Records& source, Record (*to_row)(const Record&)) {
        for (const Record& r : source) rows.push_back(to_row(r));
    };
    if (wanted(doc_type, {"Mal qəbulu", "Qaimə ləğvi"}))
        for (const Record& r : receipts_of(conn(), query)) {
            Record row = receipt_row(r);
            if (doc_type.is_null() || row["kind"] == doc_type) rows.push_back(std::move(row));
        }
    if (wanted(doc_type, {"Firmaya ödəniş"})) gather(supplier_payments_of(conn(), query), payment_row);
    if (wanted(doc_type, {"Satış"}))
        gather(sales_of(start, end, "completed", search, query.limit), sale_row);
    if (wanted(doc_type, {"Sair xərc"}))
        gather(list_expenses(start, end, nullptr, search, query.limit), expense_row);
    if (wanted(doc_type, {"Satış qaytarması"}))
        for (const Record& r : sales_of(start, end, "refunded", search, query.limit))
            rows.push_back(refund_row(conn(), r));
    if (const auto kind = stock_kind_filter(doc_type))
        gather(stock_docs_of(conn(), query, *kind), stock_doc_row);

    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return text_of(a["date"]) > text_of(b["date"]);
    });
    if (rows.size() > static_cast<size_t>(query.limit)) rows.resize(query.limit);
    return Record(rows);
}

// The same sources and filters as list_documents, each summed in one query, so that a long
// period is counted in full however many rows the list shows.
Record DataStore::document_totals(const Record& start, const Record& end, const Record& doc_type,
                                  const Record& q) {
    const Query query{text_of(start), text_of(end), pylower(text_of(q)), 0};
    const Record search = query.q.empty() ? Record() : Record(text_of(q));
    Record sums{{"count", int64_t{0}}, {"in_total", 0.0}, {"out_total", 0.0}};
    if (wanted(doc_type, {"Mal qəbulu", "Qaimə ləğvi"})) {
        Where where = receipts_where(query);
        if (!doc_type.is_null())
            where.add(doc_type == "Qaimə ləğvi" ? "status = 'cancelled'" : "status <> 'cancelled'",
                      {});
        add_sums(conn(), " FROM receipts", where, "total", "status <> 'cancelled'", sums);
    }
    if (wanted(doc_type, {"Firmaya ödəniş"}))
        add_sums(conn(), PAYMENTS_FROM, payments_where(query), "p.amount", "0", sums);
    // Sales and refunds in one pass over the period's sales: a sale counts in, a refund out.
    const bool sales = wanted(doc_type, {"Satış"}), refunds = wanted(doc_type, {"Satış qaytarması"});
    if (sales || refunds) {
        auto [sql, params] = _sales_where(start, end, nullptr, nullptr, nullptr, search);
        Where where{sql, params};
        where.add(sales && refunds ? "status IN ('completed', 'refunded')"
                                   : (sales ? "status = 'completed'" : "status = 'refunded'"),
                  {});
        add_sums(conn(), " FROM sales", where, "total", "status = 'completed'", sums);
        // A refund goes out for what went back; the goods kept on a new sale did not.
        if (refunds)
            sums["out_total"] = number_of(sums["out_total"]) - kept_share(conn(), sql, params).total;
    }
    if (wanted(doc_type, {"Sair xərc"}))
        add_sums(conn(), " FROM expenses", expenses_where(query), "amount", "0", sums);
    if (const auto kind = stock_kind_filter(doc_type))
        add_sums(conn(), " FROM stock_docs", stock_docs_where(query, *kind), "total",
                 "(kind = 'transfer_in' OR (kind = 'inventory' AND total > 0))", sums);
    sums["in_total"] = money(number_of(sums["in_total"]));
    sums["out_total"] = money(number_of(sums["out_total"]));
    return sums;
}

Records DataStore::list_supplier_documents(const Record& sid) {
    const std::string id = text_of(sid);
    Records rows;
    if (id.empty()) return rows;
    Params params = not_replaced();
    params.insert(params.begin(), id);
    for (const Record& r : conn().query(
             std::string("SELECT * FROM receipts WHERE supplier_id = ? AND ") + NOT_REPLACED, params))
        rows.push_back(receipt_row(r));
    for (const Record& p : conn().query("SELECT p.*, s.name AS supplier FROM supplier_payments p "
                                        "JOIN suppliers s ON s.id = p.supplier_id WHERE p.supplier_id = ?",
                                        {id}))
        rows.push_back(payment_row(p));
    for (const Record& d : conn().query("SELECT * FROM stock_docs WHERE supplier_id = ?", {id}))
        rows.push_back(stock_doc_row(d));
    std::stable_sort(rows.begin(), rows.end(), [](const Record& a, const Record& b) {
        return text_of(a["date"]) > text_of(b["date"]);
    });
    return rows;
}

}  // namespace varokan
