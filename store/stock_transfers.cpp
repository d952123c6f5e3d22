// Transfers between shops: the sending shop's transfer-out document, the receiving shop's
// transfer-in document, and the look-up of a reference already booked. Both documents are
// checked whole before anything is written and written in one transaction each; neither
// writes an audit row (the screens that send do). Administrators only.
#include "store/stock_transfers.h"

#include <algorithm>
#include <unordered_map>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/list_query.h"
#include "store/money.h"
#include "store/product_match.h"
#include "store/roles.h"
#include "store/stock_docs.h"
#include "store/text_fold.h"

namespace varokan {

std::string ref_marker(const std::string& ref) { return "[#" + ref + "]"; }

std::string note_with_ref(const Record& note, const std::string& ref) {
    return trim(trim(text_of(note)) + " " + ref_marker(ref));
}

std::string checked_ref(const Record& ref) {
    constexpr size_t LONGEST = 64;
    const std::string r = trim(text_of(ref));
    if (r.empty()) throw ValidationError("Köçürmənin istinad kodu boşdur");
    const bool plain = std::all_of(r.begin(), r.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
    if (!plain || r.size() > LONGEST)
        throw ValidationError(
            "Köçürmənin istinad kodu yanlışdır: yalnız hərf, rəqəm, «-» və «_» ola bilər");
    return r;
}

namespace {

// The active products the items name, each with its cost as a transfer carries it.
ProductsById sent_products(const DataStore& store, const Record& items) {
    ProductsById by_id = products_of(store, items);
    for (auto& [pid, product] : by_id) product["cost"] = py_round(number_of(member(product, "cost")), 4);
    return by_id;
}

// Where a product of a transfer-in stands before its next line.
struct Running {
    std::string name;
    double stock = 0;
    double cost = 0;
};

Running running_start(const DataStore& store, const ProductMatcher& matcher,
                      const std::string& found) {
    const Record& p = matcher.product(store, found);
    return {text_of(member(p, "name")), number_of(member(p, "stock")), number_of(member(p, "cost"))};
}

// The transfer-in lines of `lines`, the products matched in `found`, each applied to the
// state the previous line of its product left; the document's total before rounding.
std::pair<Records, double> received_rows(const DataStore& store, const ProductMatcher& matcher,
                                         const Record& lines, const Texts& found) {
    std::unordered_map<std::string, Running> running;
    Records rows;
    double total = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        auto it = running.find(found[i]);
        if (it == running.end())
            it = running.emplace(found[i], running_start(store, matcher, found[i])).first;
        Running& r = it->second;
        const Record& line = lines[i];
        const double q = line_quantity(member(line, "quantity"), r.name, "say");
        if (q <= 0) throw ValidationError(r.name + ": say 0-dan böyük olmalıdır");
        const double c = line_cost(member(line, "cost"), r.name, 0.0);
        const double new_cost = DataStore::weighted_cost(r.stock, r.cost, q, c);
        const double new_stock = py_round(r.stock + q, 3);
        rows.push_back(Record{{"product_id", found[i]},
                              {"name", r.name},
                              {"quantity", q},
                              {"delta", q},
                              {"cost", c},
                              {"old_stock", r.stock},
                              {"new_stock", new_stock},
                              {"counted", nullptr},
                              {"total", money(q * c)},
                              {"new_cost", new_cost}});
        total += q * c;
        r.stock = new_stock;
        r.cost = new_cost;
    }
    return {std::move(rows), total};
}

}  // namespace

Record DataStore::transfer_out(const Record& items, const Record& to_store, const Record& ref,
                               const Record& doc_no, const Record& note, const Record& user,
                               const Record& username) {
    check_admin_actor(*this);
    const std::string reference = checked_ref(ref);
    if (!items.is_array() || items.empty()) throw ValidationError("Sənəd boşdur");
    const ProductsById by_id = sent_products(*this, items);
    Records rows;
    Record lines = Record::array();
    double total = 0;
    Texts seen;
    for (const Record& item : items) {
        const Record& product = line_product(by_id, item, seen);
        // Goods go out at the product's own cost, whatever the item says.
        Record row = out_line(Record{{"quantity", member(item, "quantity")}}, product,
                              number_of(member(product, "stock")));
        total += number_of(row["quantity"]) * number_of(row["cost"]);
        Record line = product_snapshot(product);
        line["quantity"] = row["quantity"];
        line["cost"] = row["cost"];
        lines.push_back(std::move(line));
        rows.push_back(std::move(row));
    }
    const auto [who, login] = acting_user(user, username);
    const StockDocHead head{"transfer_out", nullptr, "→ " + trim(text_of(to_store)), doc_no,
                            note_with_ref(note, reference), who, login, nullptr};
    std::string id;
    conn().transaction([&] { id = insert_stock_doc(conn(), head, rows, total); });
    // In warehouse mode the reload cuts a warehouse part above the new stock down to it:
    // the goods leave the shop floor first.
    refresh_products(line_product_ids(rows));
    const Record doc = conn().query_one("SELECT doc_no, total FROM stock_docs WHERE id = ?", {id});
    return Record{{"id", id}, {"doc_no", doc["doc_no"]}, {"lines", lines}, {"total", doc["total"]}};
}

std::string DataStore::transfer_in(const Record& lines, const Record& from_store, const Record& ref,
                                   const Record& doc_no, const Record& note, const Record& user,
                                   const Record& username) {
    check_admin_actor(*this);
    const std::string reference = checked_ref(ref);
    if (const Record booked = _transfer_exists(reference); !booked.is_null()) return text_of(booked);
    if (!lines.is_array() || lines.empty()) throw ValidationError("Sənəd boşdur");

    const auto [who, login] = acting_user(user, username);
    const StockDocHead head{"transfer_in", nullptr, "← " + trim(text_of(from_store)), doc_no,
                            note_with_ref(note, reference), who, login, nullptr};
    std::string id;
    size_t made = 0;
    Texts changed;
    {
        // Every line is matched and checked before any product is made.
        ProductMatcher matcher(products());
        Texts found;
        for (const Record& line : lines) found.push_back(matcher.find(line));
        auto [rows, total] = received_rows(*this, matcher, lines, found);
        try {
            conn().transaction([&] {
                // Another computer on the same database may have booked it meanwhile.
                if (const Record booked = _transfer_exists(reference); !booked.is_null()) {
                    id = text_of(booked);
                    return;
                }
                made = matcher.create(*this);
                for (Record& row : rows) row["product_id"] = matcher.id_of(text_of(row["product_id"]));
                changed = line_product_ids(rows);
                id = insert_stock_doc(conn(), head, rows, total);
                for (const Record& row : rows)
                    conn().run("UPDATE products SET cost = ? WHERE id = ?",
                               {row["new_cost"], row["product_id"]});
            });
        } catch (...) {
            reload_products();  // products made inside the rolled-back transaction are gone
            throw;
        }
    }
    if (made > 0)
        reload_products();
    else
        refresh_products(changed);
    return id;
}

void DataStore::refresh_products(const Texts& ids) {
    constexpr size_t AT_ONCE = 200;  // what the product list refreshes in place at once
    for (size_t i = 0; i < ids.size(); i += AT_ONCE)
        reload_products_of(Texts(ids.begin() + static_cast<std::ptrdiff_t>(i),
                                 ids.begin() + static_cast<std::ptrdiff_t>(std::min(ids.size(), i + AT_ONCE))));
}

Record DataStore::transfer_booked(const Record& ref) {
    check_admin_actor(*this);
    return _transfer_exists(checked_ref(ref));
}

Record DataStore::_transfer_exists(const Record& ref) {
    const std::string r = text_of(ref);
    if (r.empty()) return nullptr;
    // LIKE compares ASCII letters in any case; the pattern holds the marker literally.
    return conn().scalar(
        "SELECT id FROM stock_docs WHERE kind = 'transfer_in' AND status = 'completed' "
        "AND note LIKE ? ESCAPE '\\' LIMIT 1",
        {contains_pattern(ref_marker(r))});
}

}  // namespace varokan
