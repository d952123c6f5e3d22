// Editing a confirmed goods receipt: the old version stays in the journal as cancelled by an
// edit, the corrected one is written under its number and date, and stock and cost follow,
// all in one transaction. `receipt_diff` tells the change lines beforehand.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/receipt_goods.h"
#include "store/receipt_rows.h"
#include "store/roles.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t SHORT_LINES_SHOWN = 8;

// Editing confirmed receipts is for administrators and the users given the right.
void check_edit_right(DataStore& store) {
    const std::string who = trim(store.actor_username());
    if (who.empty() || actor_is_admin(store)) return;
    for (const Record& right : store.user_perms(who))
        if (text_of(right) == "recv_edit") return;
    throw PermissionError("İcazə yoxdur");
}

// The products named by `ids`, archived ones included, as they stand in the database.
GoodsById goods_state(Database& db, const Texts& ids) {
    GoodsById out;
    for (const std::string& id : ids) {
        if (out.count(id)) continue;
        const Record row = db.query_one("SELECT name, stock, cost FROM products WHERE id = ?", {id});
        if (!row.is_null())
            out.emplace(id, GoodsState{text_of(row["name"]), number_of(row["stock"]),
                                       number_of(row["cost"])});
    }
    return out;
}

Texts product_ids(const Record& lines) {
    Texts ids;
    for (const Record& line : lines) {
        const std::string id = text_of(member(line, "product_id"));
        if (!id.empty()) ids.push_back(id);
    }
    return ids;
}

// The stock of product `id` after the edit, from its stock without the old receipt.
double stock_after_edit(double left, const std::string& id, const ReceiptRows& rows) {
    for (const ReceiptRow& r : rows.rows)
        if (r.product_id == id) left = round_places(left + r.quantity, 3);
    return left;
}

// The line of a product of the old receipt that the edit would leave short, or empty.
std::string short_line(const GoodsState& product, double after) {
    if (after >= -STOCK_MARGIN) return "";
    return "• " + product.name + ": düzəlişdən sonra stok " + num_txt(after) + " olardı";
}

// The refusal when the edit would leave a product of the old receipt below zero, else empty.
std::string sold_goods_error(const std::vector<ReceivedProduct>& old, const GoodsById& left,
                             const ReceiptRows& rows) {
    Texts lines;
    for (const ReceivedProduct& p : old) {
        auto found = left.find(p.id);
        if (found == left.end()) continue;
        const double after = stock_after_edit(found->second.stock, p.id, rows);
        const std::string line = short_line(found->second, after);
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) return "";
    lines.resize(std::min(lines.size(), SHORT_LINES_SHOWN));
    std::string text = "Malın bir hissəsi artıq satılıb:\n";
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text + "\n\nSayı bu qədər azaltmaq olmaz.";
}

// One product's quantity and cost over a list of lines.
struct Aggregate {
    std::string id;
    double quantity = 0;
    double cost = 0;
};

std::vector<Aggregate> aggregate(const Record& lines) {
    std::vector<Aggregate> out;
    for (const Record& line : lines) {
        const std::string id = text_of(member(line, "product_id"));
        if (id.empty()) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const Aggregate& a) { return a.id == id; });
        if (it == out.end()) it = out.insert(out.end(), Aggregate{id, 0, 0});
        it->quantity = round_places(it->quantity + number_of(member(line, "quantity")), 3);
        it->cost = number_of(member(line, "cost"));
    }
    return out;
}

const Aggregate* find_aggregate(const std::vector<Aggregate>& list, const std::string& id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const Aggregate& a) { return a.id == id; });
    return it == list.end() ? nullptr : &*it;
}

// A purchase price in a change line: two to ten decimals, so that a change in any decimal
// the store keeps shows.
std::string price_text(double v) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.10f", round_places(v, LINE_COST_PLACES));
    std::string s = buf;
    while (s.size() > 3 && s.back() == '0' && s[s.size() - 3] != '.') s.pop_back();
    return s == "-0.00" ? "0.00" : s;
}

// The line for one product, or empty when nothing of it changed.
std::string change_line(const std::string& name, const Aggregate* old, const Aggregate* now) {
    if (!now) return "✖ " + name + ": silindi (" + num_txt(old->quantity) + ")";
    if (!old)
        return "＋ " + name + ": əlavə olundu (" + num_txt(now->quantity) + " × " +
               price_text(now->cost) + ")";
    Texts parts;
    if (std::fabs(old->quantity - now->quantity) > 0.000001)
        parts.push_back("say " + num_txt(old->quantity) + " → " + num_txt(now->quantity));
    if (round_places(old->cost, LINE_COST_PLACES) != round_places(now->cost, LINE_COST_PLACES))
        parts.push_back("alış " + price_text(old->cost) + " → " + price_text(now->cost));
    if (parts.empty()) return "";
    std::string text = "✎ " + name + ": " + parts[0];
    for (size_t i = 1; i < parts.size(); ++i) text += ", " + parts[i];
    return text;
}

// The name a change line gives a product: its name now, else the one on its first old line.
std::string diff_name(const GoodsById& names, const Record& old_lines, const std::string& id) {
    auto found = names.find(id);
    if (found != names.end() && !found->second.name.empty()) return found->second.name;
    for (const Record& line : old_lines)
        if (text_of(member(line, "product_id")) == id) return text_of(member(line, "name"));
    return "?";
}

// A product of the edited receipt whose cost a later standing receipt holds: that
// receipt's first line of it, and the product's cost now.
struct HeldCost {
    std::string id;
    Record next_line;
    double cost;
};

// The edit replaces the receipt in its place among the others: a product whose cost a later
// receipt holds keeps that cost, and the later receipt's cost before it becomes the one the
// new version left. The new version's lines carry the stock and cost of that place in the
// history; the product's stock is its stock now with the edit's difference.
void keep_held_costs(Database& db, const std::vector<HeldCost>& held, const ReceiptRows& rows,
                     const GoodsById& left) {
    for (const HeldCost& h : held) {
        const ReceiptRow* last = nullptr;
        for (const ReceiptRow& r : rows.rows)
            if (r.product_id == h.id) last = &r;
        if (!last) continue;  // taking the goods back has already moved the later line
        db.run("UPDATE products SET stock = ?, cost = ? WHERE id = ?",
               {stock_after_edit(left.at(h.id).stock, h.id, rows), h.cost, h.id});
        db.run("UPDATE receipt_items SET old_cost = ? WHERE id = ?", {last->new_cost, h.next_line});
    }
}

}  // namespace

Texts DataStore::receipt_diff(const Record& rid, const Record& items) {
    const Record old = get_receipt(rid);
    const Record old_lines = old.is_null() ? Record::array() : old["items"];
    const Record new_lines = items.is_array() ? items : Record::array();
    const std::vector<Aggregate> before = aggregate(old_lines), after = aggregate(new_lines);
    Texts ids = product_ids(old_lines);
    for (const std::string& id : product_ids(new_lines)) ids.push_back(id);
    const GoodsById names = goods_state(conn(), ids);
    Texts lines;
    auto add = [&](const std::string& id, const Aggregate* o, const Aggregate* n) {
        const std::string line = change_line(diff_name(names, old_lines, id), o, n);
        if (!line.empty()) lines.push_back(line);
    };
    for (const Aggregate& o : before) add(o.id, &o, find_aggregate(after, o.id));
    for (const Aggregate& n : after)
        if (!find_aggregate(before, n.id)) add(n.id, nullptr, &n);
    return lines;
}

Record DataStore::edit_receipt(const Record& rid, const Record& items, const Record& supplier,
                               const Record& invoice_no, const Record& note, const Record& user,
                               const Record& username, const Record& supplier_id,
                               const Record& paid, const Record& location) {
    check_edit_right(*this);
    const Record old = get_receipt(rid);
    if (old.is_null() || text_of(member(old, "status")) != "completed")
        throw ValidationError("Bu qaimə artıq ləğv edilib / düzəldilib");
    if (!items.is_array() || items.empty()) throw ValidationError("Qaimə boşdur");
    // Checked before the old version is cancelled: a refused edit leaves it standing.
    check_supplier_known(*this, supplier_id);
    const std::vector<ReceivedProduct> received = received_products(old);
    Texts ids = product_ids(old["items"]);
    for (const std::string& id : product_ids(items)) ids.push_back(id);
    // The goods the new version is applied to: as they stood before the old receipt came.
    // `left` is the stock now less the old receipt's goods. A product whose cost a later
    // receipt holds starts from the stock and cost before the old receipt, and keeps its cost.
    GoodsById without = goods_state(conn(), ids);
    GoodsById left = without;
    std::vector<HeldCost> held;
    for (const ReceivedProduct& p : received) {
        auto found = without.find(p.id);
        if (found == without.end()) continue;
        GoodsState& rest = left.at(p.id);
        rest.stock = round_places(rest.stock - p.quantity, 3);
        const Record next = next_receipt_line(conn(), old, p);
        const bool keeps = !next.is_null();
        if (keeps) held.push_back(HeldCost{p.id, next, found->second.cost});
        found->second.stock =
            keeps && !p.stock_before.is_null() ? number_of(p.stock_before) : rest.stock;
        if (!p.cost_before.is_null()) found->second.cost = number_of(p.cost_before);
    }
    const ReceiptRows rows = receipt_rows(items, without);
    check_price_right(*this, rows);
    if (!allow_negative_stock()) {
        const std::string short_text = sold_goods_error(received, left, rows);
        if (!short_text.empty()) throw ValidationError(short_text);
    }
    const std::string editor = acting_name(user);
    const std::string login = actor_username().empty() ? text_of(username) : actor_username();
    const std::string old_no = trim(text_of(member(old, "invoice_no")));
    const ReceiptHeader head{supplier,
                             old_no.empty() ? invoice_no : Record(old_no),
                             note,
                             editor,
                             login,
                             supplier_id,
                             paid,
                             old["created_at"],
                             location.is_null() ? text_of(old["location"]) : text_of(location)};
    const std::string edited_at = iso_micro(now());
    std::string id;
    conn().transaction([&] {
        take_receipt_goods_back(conn(), old, false);
        conn().run("UPDATE receipts SET status = 'cancelled', cancelled_at = ?, cancelled_by = ? "
                   "WHERE id = ?",
                   {edited_at, (editor.empty() ? login : editor) + " (düzəliş)", old["id"]});
        id = insert_receipt(*this, rows, head);
        keep_held_costs(conn(), held, rows, left);
        conn().run("UPDATE supplier_payments SET receipt_id = ? WHERE receipt_id = ?",
                   {id, old["id"]});
    });
    reload_products();
    return get_receipt(id);
}

}  // namespace varokan
