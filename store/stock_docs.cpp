// Stock documents: their kinds, numbers, one document with its lines and the filtered list.
#include "store/stock_docs.h"

#include <algorithm>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/list_query.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {

// The first string of each pair is stored in `stock_docs.kind` and compared in code, so changing
// one cuts existing documents off from their title and rules; the second is text for display.
const std::vector<std::pair<std::string, std::string>> STOCK_DOC_KINDS = {
    {"supplier_return", "Firmaya qaytarma"},
    {"writeoff", "Silinmə aktı"},
    {"inventory", "İnventarizasiya"},
    {"transfer_out", "Mağazaya göndərmə"},
    {"transfer_in", "Mağazadan qəbul"},
    {"wh_out", "Anbardan mağazaya"},
    {"wh_in", "Mağazadan anbara"}};

const Texts TRANSFER_KINDS = {"transfer_out", "transfer_in"};
const Texts WH_KINDS = {"wh_out", "wh_in"};

std::string stock_doc_title(const std::string& kind) {
    for (const auto& [k, title] : STOCK_DOC_KINDS)
        if (k == kind) return title;
    return kind;
}

// Hands next_number the numbers of every stored document of this kind, cancelled ones included, so
// each kind is numbered apart from the others.
std::string next_stock_doc_no(Database& db, const std::string& kind) {
    return next_number(db.column("SELECT doc_no FROM stock_docs WHERE kind = ?", {kind}));
}

namespace {

Record with_title(Record doc) {
    doc["kind_title"] = stock_doc_title(text_of(doc["kind"]));
    return doc;
}

// insert_stock_doc binds its values by position, so this order, its placeholders and its value
// list must change together.
const char* const LINE_COLUMNS =
    "doc_id, product_id, name, quantity, delta, cost, old_stock, new_stock, counted, total";

}  // namespace

std::string insert_stock_doc(Database& db, const StockDocHead& head, const Records& rows,
                             double total) {
    const std::string id = uid();
    std::string doc_no = trim(text_of(head.doc_no));
    // A number of blanks alone counts as none. An edit passes the old number, so the cancelled
    // version and the new one share it.
    if (doc_no.empty()) doc_no = next_stock_doc_no(db, head.kind);
    const std::string created_at =
        text_of(head.created_at).empty() ? iso_micro(now()) : text_of(head.created_at);
    db.run(
        "INSERT INTO stock_docs(id, kind, doc_no, created_at, supplier_id, supplier, note, "
        "total, user, username) VALUES (?,?,?,?,?,?,?,?,?,?)",
        {id, head.kind, doc_no, created_at,
         head.kind == "supplier_return" ? head.supplier_id : Record(), head.supplier,
         trim(text_of(head.note)), money(total), head.user, head.username});
    for (const Record& r : rows) {
        // at() throws on a missing key, so whoever builds the rows must supply all nine, with null
        // for a `counted` that does not apply.
        db.run(std::string("INSERT INTO stock_doc_items(") + LINE_COLUMNS +
                   ") VALUES (?,?,?,?,?,?,?,?,?,?)",
               {id, r.at("product_id"), r.at("name"), r.at("quantity"), r.at("delta"), r.at("cost"),
                r.at("old_stock"), r.at("new_stock"), r.at("counted"), r.at("total")});
        // Adds the difference instead of writing `new_stock`, so a change made after the lines
        // were built survives: stock 10 counted as 8 gives delta -2, and if a sale has meanwhile
        // left 9, the result is 7.
        db.run("UPDATE products SET stock = ROUND(stock + ?, 3) WHERE id = ?",
               {r.at("delta"), r.at("product_id")});
    }
    return id;
}

// Ids are not made unique: a product on two lines of a transfer-in appears twice.
Texts line_product_ids(const Records& rows) {
    Texts ids;
    for (const Record& r : rows) ids.push_back(text_of(r.at("product_id")));
    return ids;
}

std::string DataStore::next_stock_doc_no(const Record& kind) {
    return varokan::next_stock_doc_no(conn(), text_of(kind));
}

Record DataStore::get_stock_doc(const Record& did) {
    Record doc = conn().query_one("SELECT * FROM stock_docs WHERE id = ?", {text_of(did)});
    if (doc.is_null()) return nullptr;
    doc = with_title(std::move(doc));
    doc["items"] =
        conn().query("SELECT * FROM stock_doc_items WHERE doc_id = ? ORDER BY id", {text_of(did)});
    return doc;
}

Records DataStore::list_stock_docs(const Record& start, const Record& end, const Record& kind,
                                   const Record& q, const Record& limit) {
    std::string where;
    Params params;
    // Adds a condition together with its values, which keeps the placeholders and `params` in the
    // same order.
    auto add = [&](const std::string& condition, std::initializer_list<Record> values) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
        params.insert(params.end(), values);
    };
    if (!text_of(start).empty()) add("d.created_at >= ?", {stored_time(start)});
    // The end is exclusive and the start inclusive, so adjoining periods never both list a
    // document.
    if (!text_of(end).empty()) add("d.created_at < ?", {stored_time(end)});
    if (!text_of(kind).empty()) add("d.kind = ?", {text_of(kind)});
    if (const std::string search = text_of(q); !search.empty()) {
        // The search text is matched as it is typed: "%" and "_" are plain characters.
        const std::string pattern = contains_pattern(pylower(search));
        // One pattern is bound four times, once per placeholder. EXISTS keeps a document with
        // several matching lines to a single row.
        add("(pylower(COALESCE(d.supplier, '')) LIKE ? ESCAPE '\\' OR "
            "pylower(COALESCE(d.doc_no, '')) LIKE ? ESCAPE '\\' OR "
            "pylower(d.note) LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 FROM stock_doc_items i "
            "WHERE i.doc_id = d.id AND pylower(i.name) LIKE ? ESCAPE '\\'))",
            {pattern, pattern, pattern, pattern});
    }
    // Pushed after all the filters because LIMIT holds the last placeholder of the query.
    params.push_back(list_limit(limit));
    Records rows = conn().query(
        "SELECT d.*, (SELECT COUNT(*) FROM stock_doc_items i WHERE i.doc_id = d.id) AS lines "
        "FROM stock_docs d" +
            where + " ORDER BY d.created_at DESC LIMIT ?",
        params);
    for (Record& row : rows) row = with_title(std::move(row));
    return rows;
}

}  // namespace varokan
