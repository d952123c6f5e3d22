// Adding a menu product to a bill at a terminal. Repeated taps of one product raise its
// open line; a new line gets its id and time here before anything is sent, so the same
// addition, sent at once or later from the queue, is written once on the server; without
// the server the line goes into this terminal's own copy of the bill and the queue.
#include <mutex>

#include "net/terminal/restoran_remote.h"
#include "net/terminal/terminal_line_rules.h"
#include "net/terminal/terminal_queued_change.h"
#include "restaurant/store/product_kinds.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"

namespace varokan::net {

namespace {

constexpr const char* NOT_ON_MENU = "Bu məhsul menyuda satılmır";

// The product of the terminal's list with that id when it is sold on the menu.
Record menu_product(const RestoranRemote& rs, const std::string& product_id) {
    const ProductList list = rs.products();
    if (list)
        for (const Record& p : *list)
            if (text_of(member(p, "id")) == product_id) {
                const std::string kind = RestoranRemote::rs_kind_of(p);
                for (const std::string& sold : restaurant::RS_SELLABLE)
                    if (kind == sold) return p;
                break;
            }
    throw ValidationError(NOT_ON_MENU);
}

// The id and quantity of the line an addition raises in the held bill, if any; nothing
// when this terminal holds no copy of the bill ("held" false).
struct HeldBill {
    bool held = false;
    std::string line_id;
    double line_qty = 0;
};

HeldBill mergeable_in(RestoranRemote& rs, const std::string& oid, const std::string& product_id) {
    std::lock_guard<std::recursive_mutex> hold(rs._rs_lock);
    const Record& orders = rs._rs["orders"];
    HeldBill h;
    if (!orders.contains(oid)) return h;
    h.held = true;
    const Record& order = orders[oid];
    if (const int i = rs_mergeable_line(order, product_id); i >= 0) {
        h.line_id = text_of(order["items"][i]["id"]);
        h.line_qty = number_of(order["items"][i]["qty"]);
    }
    return h;
}

}  // namespace

std::string RestoranRemote::rs_add_item(const std::string& oid, const std::string& product_id,
                                        const Record& staff, const Record& qty, const Record&,
                                        const Record&, const Record&, const Record&,
                                        const Record&) {
    const Record args = Record::array({oid, product_id, staff, qty});
    // Checked here as the server checks it, so that no queued addition is refused later.
    const double added = rs_added_qty(qty);
    const HeldBill bill = mergeable_in(*this, oid, product_id);
    if (!bill.held) {
        // The server makes the id and merges into its own matching line.
        if (RsAttempt online = _rs_try("rs_add_item", args); online.sent) return text_of(online.result);
        std::lock_guard<std::recursive_mutex> hold(_rs_lock);
        _lo(oid);
        throw ValidationError(OFFLINE_MSG);
    }
    if (!bill.line_id.empty()) {
        rs_set_item_qty(bill.line_id, py_round(bill.line_qty + added, 3), nullptr, staff);
        return bill.line_id;
    }
    const AddedLine line = rs_added_line(menu_product(*this, product_id), uid(), _now());
    const Record kwargs{{"item_uid", line.id},
                        {"at", line.at},
                        {"price", line.price},
                        {"name", line.name},
                        {"station", line.station}};
    if (RsAttempt online = _rs_try("rs_add_item", args, kwargs); online.sent) {
        _rs_refresh(oid);
        return text_of(online.result);
    }
    rs_change_and_queue(*this, oid, [&](Record&) {
        _lo(oid)["items"].push_back(rs_local_line(line, product_id, added, staff));
        return QueuedWrite{"rs_add_item", args, kwargs};
    });
    return line.id;
}

}  // namespace varokan::net
