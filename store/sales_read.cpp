// Sales: reading stored sales back as sale records with their lines, the filters of the
// sales history and its summary figures.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "store/data_store.h"
#include "store/db_files.h"
#include "store/json_text.h"
#include "store/sales_reading.h"
#include "store/money.h"
#include "store/partial_returns.h"
#include "store/receiptless_return.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// Sales whose lines one query reads.
constexpr size_t kLinesBatch = 500;

// A filter argument that is set: neither null nor the empty text.
bool set(const Record& v) { return !v.is_null() && !text_of(v).empty(); }

// A stored discount rule decoded; text that is not JSON (a damaged row) reads as no rule,
// so one bad row does not keep the whole history from being read.
Record decoded_rule(const Record& stored) {
    if (!stored.is_string()) return stored;
    const std::string& text = stored.get_ref<const std::string&>();
    return text.empty() ? Record() : json_or(text, Record());
}

// Placeholders of an id list: the count is rounded up to a power of two (at most one batch),
// the last id repeated to fill it, so that a few prepared statements serve every call.
std::string id_marks(Params& ids) {
    size_t slots = 1;
    while (slots < ids.size()) slots *= 2;
    slots = std::min(slots, kLinesBatch);
    ids.resize(slots, ids.back());
    std::string marks = "?";
    for (size_t i = 1; i < slots; ++i) marks += ", ?";
    return marks;
}

// The lines of `ids` (one batch, not empty), grouped by sale id in stored order.
void read_lines(Database& db, Params ids, std::unordered_map<std::string, Records>& lines) {
    const std::string marks = id_marks(ids);
    const Records rows =
        db.query("SELECT * FROM sale_items WHERE sale_id IN (" + marks + ") ORDER BY id", ids);
    for (Record row : rows) {
        row["discount_rule"] = decoded_rule(member(row, "discount_rule"));
        lines[text_of(row["sale_id"])].push_back(std::move(row));
    }
}

// WHERE clause (" WHERE ..." or empty) and its parameters for the sale filters.
std::pair<std::string, Params> sales_where(const SalesFilter& f) {
    std::string where;
    Params params;
    auto add = [&](const char* condition, std::initializer_list<Record> values) {
        where += where.empty() ? " WHERE " : " AND ";
        where += condition;
        params.insert(params.end(), values);
    };
    if (set(f.start)) add("created_at >= ?", {text_of(f.start)});
    if (set(f.end)) add("created_at < ?", {text_of(f.end)});
    if (set(f.payment)) add("payment_method = ?", {text_of(f.payment)});
    if (set(f.status)) add("status = ?", {text_of(f.status)});
    if (set(f.username)) add("cashier_username = ?", {text_of(f.username)});
    if (set(f.q)) {
        // Not escaped: a "%" or "_" typed into the search acts as a wildcard. The lines'
        // names repeat from sale to sale, so folded_like answers each name once. Within a
        // period the lines of its sales are looked up sale by sale; over all time the lines
        // are read once, and only the sales they name are read.
        const std::string pattern = "%" + pylower(text_of(f.q)) + "%";
        if (set(f.start) || set(f.end))
            add("(pylower(id) LIKE ? OR EXISTS (SELECT 1 FROM sale_items si "
                "WHERE si.sale_id = sales.id AND folded_like(si.name, ?)))",
                {pattern, pattern});
        else
            add("id IN (SELECT id FROM sales WHERE pylower(id) LIKE ? "
                "UNION SELECT sale_id FROM sale_items WHERE folded_like(name, ?))",
                {pattern, pattern});
    }
    return {where, params};
}

Records rows_to_sales(Database& db, const Records& rows) {
    std::unordered_map<std::string, Records> lines;
    for (size_t first = 0; first < rows.size(); first += kLinesBatch) {
        Params ids;
        const size_t last = std::min(rows.size(), first + kLinesBatch);
        for (size_t i = first; i < last; ++i) ids.push_back(text_of(member(rows[i], "id")));
        read_lines(db, std::move(ids), lines);
    }
    Records sales;
    sales.reserve(rows.size());
    for (const Record& row : rows) {
        Record sale = row;
        sale["cart_discount_rule"] = decoded_rule(member(row, "cart_discount_rule"));
        auto found = lines.find(text_of(member(row, "id")));
        sale["items"] = found == lines.end() ? Record::array() : Record(found->second);
        sales.push_back(std::move(sale));
    }
    return sales;
}

}  // namespace

Records read_sales(Database& db, const SalesFilter& f, const Record& limit) {
    auto [where, params] = sales_where(f);
    std::string sql = "SELECT * FROM sales" + where + " ORDER BY created_at DESC";
    const auto count = static_cast<int64_t>(number_of(limit));
    if (count != 0) {
        sql += " LIMIT ?";
        params.push_back(count);
    }
    return rows_to_sales(db, db.query(sql, params));
}

Record read_sales_stats(Database& db, const SalesFilter& f) {
    auto [where, params] = sales_where(f);
    // The turnover and card figures stay net of the returns without a receipt; those are
    // counted with the refunds, not with the sales.
    const std::string sale = STANDING_SALE_SQL;
    const std::string ret = RECEIPTLESS_RETURN_SQL;
    const Record row = db.query_one(
        "SELECT COALESCE(SUM(" + sale + "), 0) AS count, "
        "COALESCE(SUM(CASE WHEN status = 'completed' THEN total END), 0) AS revenue, "
        "COALESCE(SUM(CASE WHEN status = 'completed' THEN card_part END), 0) AS card, "
        "COALESCE(SUM(status = 'refunded' OR " + ret + "), 0) AS refund_count, "
        "COALESCE(SUM(CASE WHEN status = 'refunded' THEN total WHEN " + ret +
            " THEN -total END), 0) AS refund_total, "
        "COUNT(*) AS rows FROM sales" +
            where,
        params);
    const double kept = kept_share(db, where, params).total;
    return {{"count", row["count"]},
            {"revenue", round2(number_of(row["revenue"]))},
            {"card", round2(number_of(row["card"]))},
            {"refund_count", row["refund_count"]},
            {"refund_total", round2(number_of(row["refund_total"]) - kept)},
            {"rows", row["rows"]}};
}

Record read_history_apart(const std::string& path, const SalesFilter& f, const Record& limit) {
    const std::unique_ptr<Database> db = db_connect_read_only(path);
    db->register_pylower();
    Record stats = read_sales_stats(*db, f);
    Records sales = read_sales(*db, f, limit);
    return Record{{"stats", std::move(stats)}, {"sales", Record(std::move(sales))}};
}

std::pair<std::string, Params> DataStore::_sales_where(const Record& start, const Record& end,
                                                       const Record& payment, const Record& status,
                                                       const Record& username, const Record& q) {
    return sales_where(SalesFilter{start, end, payment, status, username, q});
}

Records DataStore::_rows_to_sales(const Records& rows) { return rows_to_sales(conn(), rows); }

Record DataStore::get_sale(const Record& sale_id) {
    const Record row = conn().query_one("SELECT * FROM sales WHERE id = ?", {sale_id});
    if (row.is_null()) return nullptr;
    return _rows_to_sales({row}).front();
}

Records DataStore::query_sales(const Record& start, const Record& end, const Record& payment,
                               const Record& status, const Record& username, const Record& q,
                               const Record& limit) {
    return read_sales(conn(), SalesFilter{start, end, payment, status, username, q}, limit);
}

Record DataStore::sales_stats(const Record& start, const Record& end, const Record& payment,
                              const Record& status, const Record& username, const Record& q) {
    return read_sales_stats(conn(), SalesFilter{start, end, payment, status, username, q});
}

Records DataStore::completed_sales(const Record& start, const Record& end) {
    return query_sales(start, end, nullptr, "completed");
}

Records DataStore::sales() { return query_sales(); }

}  // namespace varokan
