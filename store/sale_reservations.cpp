// The reservations whose deposit a sale spends, closed as sold by the sale itself. The sale
// names them in its extra `reservations` (ids, in cart order) and takes their deposit as
// its `prepaid_part`; each reservation pays the sale in that order, and what its deposit
// had beyond its share goes back to the customer in cash from the sale's shift (its
// `returned`). A reservation that is gone, already closed or not one of the sale's goods
// refuses the whole sale, so a deposit is never spent while its reservation stays active.
#include <algorithm>
#include <set>
#include <string>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/sale_settlement.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The reservation ids the sale names, each once, in the given order.
Texts named_reservations(const Record& extra) {
    const Record& ids = member(extra, "reservations");
    if (ids.is_null()) return {};
    if (!ids.is_array()) throw ValidationError("Satışın bronları siyahı olmalıdır");
    Texts out;
    std::set<std::string> seen;
    for (const Record& id : ids) {
        const std::string rid = trim(text_of(id));
        if (!rid.empty() && seen.insert(rid).second) out.push_back(rid);
    }
    return out;
}

std::set<std::string> sold_products(const Record& s) {
    std::set<std::string> ids;
    for (const Record& line : s["items"]) ids.insert(text_of(member(line, "product_id")));
    return ids;
}

// The reservation row of `rid` as the sale may spend it; refuses otherwise.
Record spendable_reservation(Database& db, const std::string& rid, const std::set<std::string>& products) {
    Record row = db.query_one("SELECT * FROM reservations WHERE id = ?", {rid});
    if (row.is_null()) throw ValidationError("Bron tapılmadı");
    if (text_of(row["status"]) != "active") throw ValidationError("Bu bron artıq bağlanıb");
    if (!products.count(text_of(row["product_id"])))
        throw ValidationError("Bron bu satışın malına aid deyil: " + text_of(row["product_name"]));
    return row;
}

void close_as_sold(DataStore& store, const Record& s, const Record& row, double returned) {
    const int changed = store.conn().run(
        "UPDATE reservations SET status = 'sold', closed_at = ?, closed_by = ?, "
        "close_shift_id = ?, sale_id = ?, returned = ? WHERE id = ? AND status = 'active'",
        {iso_seconds(now()), text_of(member(s, "cashier")), member(s, "shift_id"), s["id"], returned,
         row["id"]});
    if (changed != 1) throw ValidationError("Bu bron artıq bağlanıb");
    store.audit("Bron bağlandı", text_of(row["product_name"]) + " • " + text_of(row["customer_name"]) +
                                     " • satıldı • beh " + plain_money(number_of(row["deposit"])) + " ₼");
}

}  // namespace

void close_sale_reservations(DataStore& store, const Record& s, const Record& extra) {
    const double prepaid = round2(number_of(member(s, "prepaid_part")));
    const Texts ids = named_reservations(extra);
    // A sale that names no reservation closes none; its prepaid part, if any, comes from
    // elsewhere (the kept rest of a partly returned sale carries its old one).
    if (ids.empty()) return;
    const std::set<std::string> products = sold_products(s);
    Records rows;
    double deposits = 0.0;
    for (const std::string& rid : ids) {
        rows.push_back(spendable_reservation(store.conn(), rid, products));
        deposits += number_of(rows.back()["deposit"]);
    }
    if (prepaid > round2(deposits) + AMOUNT_TOLERANCE)
        throw ValidationError("Beh ödənişi bronların behindən çoxdur (" + plain_money(round2(deposits)) + " ₼)");
    double to_pay = std::max(0.0, prepaid);
    for (const Record& row : rows) {
        const double deposit = round2(number_of(row["deposit"]));
        const double used = std::min(deposit, to_pay);
        to_pay = round2(to_pay - used);
        close_as_sold(store, s, row, round2(deposit - used));
    }
}

}  // namespace varokan
