/*
 * Works out what a terminal shows and keeps of its orders, on plain records handed in by the
 * caller. While the server answers, lo_kept makes a copy and lo_sync_floor later drops it or takes
 * away its `mine` flag as the floor changes. While the server is away, lo_overlay puts the copies
 * over the remembered floor, using lo_view to recompute the totals of open ones. The `mine` flag
 * set by lo_kept links the two phases, as it decides which copies replace a table's order.
 */
#include "net/terminal/local_copies.h"

#include <map>
#include <set>
#include <vector>

#include "restaurant/store/bill_totals.h"

namespace varokan::net {

namespace {

const Record& lines_of(const Record& o) {
    // Static because a reference is returned, which has to outlive the call when there is no items
    // array.
    static const Record none = Record::array();
    const Record& items = member(o, "items");
    return items.is_array() ? items : none;
}

bool held_mine(const Record& o) { return truth_of(member(o, "mine")); }

}  // namespace

bool lo_open(const Record& o) {
    const Record& status = member(o, "status");
    return status.is_null() || text_of(status) == "open";
}

double lo_base_amount(const Record& o) {
    // Lines of 2.50 × 2 and 1.20 × 1 with a voided 4.00 × 1 give 6.20.
    double sum = 0.0;
    for (const Record& line : lines_of(o))
        if (!truth_of(member(line, "void")))
            sum += number_of(member(line, "price")) * number_of(member(line, "qty"));
    return sum;
}

int64_t lo_unsent(const Record& o) {
    int64_t n = 0;
    for (const Record& line : lines_of(o))
        if (!truth_of(member(line, "void")) && !truth_of(member(line, "sent"))) ++n;
    return n;
}

Record lo_view(const Record& o) {
    Record view = o.is_object() ? o : Record::object();
    // Replaces a missing or malformed items value with an empty array, so a reader of the view can
    // walk it.
    view["items"] = lines_of(o);
    if (lo_open(o)) {
        const restaurant::BillTotals t = restaurant::rs_totals(
            lo_base_amount(o), member(o, "discount_pct"), member(o, "service_pct"));
        view["subtotal"] = t.subtotal;
        view["discount"] = t.discount;
        view["service"] = t.service;
        view["total"] = t.total;
    }
    view["unsent"] = lo_unsent(o);
    view["offline"] = 1;
    return view;
}

Record lo_kept(const Record& o, const std::string& term) {
    Record kept = o;
    kept["items"] = lines_of(o);
    const std::string holder = text_of(member(o, "lock_term"));
    // Without the empty test, an unlocked order would become `mine` whenever `term` is empty too.
    kept["mine"] = !holder.empty() && holder == term;
    return kept;
}

std::optional<std::string> lo_order_of_line(const Record& orders, const std::string& item_id) {
    for (auto it = orders.begin(); it != orders.end(); ++it)
        for (const Record& line : lines_of(it.value()))
            if (text_of(member(line, "id")) == item_id) return it.key();
    return std::nullopt;
}

bool lo_sync_floor(Record& orders, const Records& tables, const std::string& term) {
    std::set<std::string> table_ids;
    // The pointers lead into `tables`, which must stay unchanged during the call.
    std::map<std::string, const Record*> live;
    for (const Record& t : tables) {
        table_ids.insert(text_of(member(t, "id")));
        const Record& order = member(t, "order");
        // The table's id is already noted above, so a table without an order still causes its
        // copies to be removed below.
        if (!order.is_object() || order.empty()) continue;
        live[text_of(member(order, "id"))] = &order;
        // The table's other open bills are open on the server too.
        const Record& others = member(order, "others");
        if (others.is_array())
            for (const Record& other : others) live[text_of(member(other, "id"))] = &other;
    }
    std::vector<std::string> gone;
    bool changed = false;
    for (auto it = orders.begin(); it != orders.end(); ++it) {
        Record& copy = it.value();
        // A floor of one hall says nothing about orders in another, so their absence from `live`
        // must not remove them.
        if (!table_ids.count(text_of(member(copy, "table_id")))) continue;
        const auto found = live.find(it.key());
        if (found == live.end()) {
            gone.push_back(it.key());
            continue;
        }
        const std::string holder = text_of(member(*found->second, "lock_term"));
        // With `term` "A", a lock held by "B" clears the flag; an empty lock or "A" leaves it.
        if (held_mine(copy) && !holder.empty() && holder != term) {
            copy["mine"] = false;
            changed = true;
        }
    }
    // Erased after the walk, since erasing inside it would invalidate the iterator.
    for (const std::string& id : gone) orders.erase(id);
    return changed || !gone.empty();
}

Records lo_overlay(const Records& rows, const Record& orders) {
    std::map<std::string, const Record*> own_by_table;
    std::set<std::string> closed;
    for (auto it = orders.begin(); it != orders.end(); ++it) {
        const Record& copy = it.value();
        // Closed copies count whether or not they are `mine`, so a remembered floor cannot bring
        // back a bill already closed here.
        if (!lo_open(copy))
            closed.insert(it.key());
        else if (held_mine(copy))
            own_by_table[text_of(member(copy, "table_id"))] = &copy;  // the later one stays
    }
    Records out;
    out.reserve(rows.size());
    for (const Record& row : rows) {
        Record shown = row;
        const Record& order = member(row, "order");
        const auto own = own_by_table.find(text_of(member(row, "id")));
        // An own open copy wins over whatever the row holds, even null, so a bill opened here
        // while offline appears on its table.
        if (own != own_by_table.end()) {
            Record view = lo_view(*own->second);
            // The sum of the lines before discount and service, unlike the view's `total`.
            view["sum"] = lo_base_amount(view);
            shown["order"] = std::move(view);
        } else if (order.is_object() && !order.empty()) {
            const std::string id = text_of(member(order, "id"));
            if (closed.count(id)) {
                shown["order"] = nullptr;
            } else {
                // contains() has to come before at(), which throws for an unknown id. Own open
                // copies of this table took the first branch, so `ro` is false here just when such
                // a copy names a different table.
                shown["order"]["ro"] = !(orders.contains(id) && held_mine(orders.at(id)));
            }
        }
        out.push_back(std::move(shown));
    }
    return out;
}

}  // namespace varokan::net
