// What the shop owes its suppliers: one supplier's balance, the supplier list with the
// figures of a period, the supplier's ledger with a running balance, and the purchases and
// supplier payments of a period over all suppliers.
//
// Every figure is summed from the stored documents at each call: completed goods receipts
// (opening debts among them) raise the debt by their total and lower it by what was paid
// with them, every supplier payment lowers it, and completed supplier returns lower it.
// Cancelled documents count nowhere. A positive debt is owed to the supplier, a negative
// one is an advance. Amounts are rounded as money. Read only; database errors reach the
// caller.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// What one supplier was sold, took back and was paid over a period.
struct SupplierSums {
    double bought = 0;
    double returned = 0;
    double paid = 0;
    double debt() const { return money(money(bought) - money(returned) - money(paid)); }
};

// The bounds of a period as the stored times compare: `from` included, `until` not; an
// empty bound leaves that side open.
struct Period {
    std::string from;
    std::string until;

    // " AND created_at >= ? AND created_at < ?" as far as the bounds are set, with their
    // values appended to `params`.
    std::string condition(Params& params) const {
        std::string sql;
        if (!from.empty()) {
            sql += " AND created_at >= ?";
            params.push_back(from);
        }
        if (!until.empty()) {
            sql += " AND created_at < ?";
            params.push_back(until);
        }
        return sql;
    }
};

using SumsById = std::unordered_map<std::string, SupplierSums>;

// Three grouped queries, merged by supplier id: ids without a supplier row may occur.
SumsById supplier_sums(Database& db, const Period& period) {
    SumsById sums;
    Params params;
    const std::string receipts_in = period.condition(params);
    for (const Record& row : db.query("SELECT supplier_id, SUM(total) AS total, SUM(paid) AS paid "
                                      "FROM receipts WHERE status = 'completed' AND "
                                      "supplier_id IS NOT NULL" +
                                          receipts_in + " GROUP BY supplier_id",
                                      params)) {
        SupplierSums& s = sums[text_of(row["supplier_id"])];
        s.bought += number_of(row["total"]);
        s.paid += number_of(row["paid"]);
    }
    params.clear();
    const std::string payments_in = period.condition(params);
    for (const Record& row : db.query("SELECT supplier_id, SUM(amount) AS amount "
                                      "FROM supplier_payments WHERE 1 = 1" +
                                          payments_in + " GROUP BY supplier_id",
                                      params))
        sums[text_of(row["supplier_id"])].paid += number_of(row["amount"]);
    params.clear();
    const std::string returns_in = period.condition(params);
    for (const Record& row : db.query("SELECT supplier_id, SUM(total) AS total FROM stock_docs "
                                      "WHERE kind = 'supplier_return' AND status = 'completed' AND "
                                      "supplier_id IS NOT NULL" +
                                          returns_in + " GROUP BY supplier_id",
                                      params))
        sums[text_of(row["supplier_id"])].returned += number_of(row["total"]);
    return sums;
}

SupplierSums sums_of(const SumsById& sums, const std::string& id) {
    const auto it = sums.find(id);
    return it == sums.end() ? SupplierSums{} : it->second;
}

// The entry's number: the document's own, or the first 8 characters of its id in capitals.
std::string document_no(const Record& row, const char* no_column) {
    const std::string no = text_of(member(row, no_column));
    return no.empty() ? pyupper(cut_chars(text_of(row["id"]), 8)) : no;
}

// Receipts and returns: a cancelled document is listed with nothing owed or paid.
Record document_entry(const Record& row, const char* kind, const char* no_column, double debit,
                      double credit, const char* ref) {
    const bool standing = text_of(row["status"]) == "completed";
    const std::string note = text_of(member(row, "note"));
    return Record{{"date", row["created_at"]},
                  {"kind", kind},
                  {"no", document_no(row, no_column)},
                  {"debit", standing ? debit : 0.0},
                  {"credit", standing ? credit : 0.0},
                  {"note", standing ? note : "LƏĞV EDİLİB " + note},
                  {"id", row["id"]},
                  {"ref", ref},
                  {"balance", 0.0}};
}

}  // namespace

Record DataStore::supplier_balance(const Record& sid) {
    const std::string id = text_of(sid);
    const Record receipts = conn().query_one(
        "SELECT COALESCE(SUM(total), 0) AS total, COALESCE(SUM(paid), 0) AS paid FROM receipts "
        "WHERE supplier_id = ? AND status = 'completed'",
        {id});
    const double payments = number_of(conn().scalar(
        "SELECT COALESCE(SUM(amount), 0) FROM supplier_payments WHERE supplier_id = ?", {id}));
    const double returned = number_of(
        conn().scalar("SELECT COALESCE(SUM(total), 0) FROM stock_docs WHERE supplier_id = ? AND "
                      "kind = 'supplier_return' AND status = 'completed'",
                      {id}));
    const SupplierSums sums{number_of(receipts["total"]), returned,
                            number_of(receipts["paid"]) + payments};
    return Record{{"purchases", money(sums.bought)},
                  {"returns", money(sums.returned)},
                  {"paid", money(sums.paid)},
                  {"debt", sums.debt()}};
}

// Active suppliers first, then by name in byte order. The figures are those of the period;
// the debt is the one at the period's end (now when there is no end).
Records DataStore::list_suppliers(const Record& active_only, const Record& with_balance,
                                  const Record& start, const Record& end) {
    Records rows = conn().query(std::string("SELECT * FROM suppliers") +
                                (truth_of(active_only) ? " WHERE active = 1" : "") +
                                " ORDER BY active DESC, name");
    if (!truth_of(with_balance)) return rows;
    const Period period{text_of(start), text_of(end)};
    const SumsById in_period = supplier_sums(conn(), period);
    const SumsById until_end =
        period.from.empty() ? in_period : supplier_sums(conn(), Period{"", period.until});
    for (Record& row : rows) {
        const std::string id = text_of(row["id"]);
        const SupplierSums figures = sums_of(in_period, id);
        row["purchases"] = money(figures.bought);
        row["returns"] = money(figures.returned);
        row["paid"] = money(figures.paid);
        row["debt"] = sums_of(until_end, id).debt();
    }
    return rows;
}

// Oldest first; documents made at the same moment keep the order receipts, returns,
// payments.
Records DataStore::supplier_ledger(const Record& sid) {
    const std::string id = text_of(sid);
    Records entries;
    for (const Record& r : conn().query(
             "SELECT * FROM receipts WHERE supplier_id = ? ORDER BY created_at, rowid", {id}))
        entries.push_back(document_entry(r, "Mal qəbulu", "invoice_no", number_of(r["total"]),
                                         number_of(r["paid"]), "receipt"));
    for (const Record& d :
         conn().query("SELECT * FROM stock_docs WHERE supplier_id = ? AND kind = 'supplier_return' "
                      "ORDER BY created_at, rowid",
                      {id}))
        entries.push_back(document_entry(d, "Firmaya qaytarma", "doc_no", 0.0,
                                         number_of(d["total"]), "stockdoc"));
    for (const Record& p : conn().query("SELECT * FROM supplier_payments WHERE supplier_id = ? "
                                        "ORDER BY created_at, rowid",
                                        {id}))
        entries.push_back(Record{{"date", p["created_at"]},
                                 {"kind", "Ödəniş"},
                                 {"no", p["method"]},
                                 {"debit", 0.0},
                                 {"credit", p["amount"]},
                                 {"note", text_of(p["note"])},
                                 {"id", p["id"]},
                                 {"ref", "payment"},
                                 {"balance", 0.0}});
    std::stable_sort(entries.begin(), entries.end(), [](const Record& a, const Record& b) {
        return text_of(a["date"]) < text_of(b["date"]);
    });
    double balance = 0;
    for (Record& entry : entries) {
        balance = money(balance + number_of(entry["debit"]) - number_of(entry["credit"]));
        entry["balance"] = balance;
    }
    return entries;
}

Record DataStore::purchases_summary(const Record& start, const Record& end) {
    const Params bounds = {text_of(start), text_of(end)};
    const Record receipts = conn().query_one(
        "SELECT COALESCE(SUM(total), 0) AS total, COALESCE(SUM(paid), 0) AS paid, "
        "COUNT(*) AS n FROM receipts WHERE status = 'completed' AND created_at >= ? AND "
        "created_at < ?",
        bounds);
    const Record payments = conn().query_one(
        "SELECT COALESCE(SUM(amount), 0) AS amount, COUNT(*) AS n FROM supplier_payments "
        "WHERE created_at >= ? AND created_at < ?",
        bounds);
    return Record{{"received", money(number_of(receipts["total"]))},
                  {"receipts", receipts["n"]},
                  {"paid", money(number_of(receipts["paid"]) + number_of(payments["amount"]))},
                  {"payments", payments["n"]}};
}

}  // namespace varokan
