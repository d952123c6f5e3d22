#include "restaurant/store/table_clashes.h"

#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/database.h"

namespace varokan::restaurant {

namespace {

// "№12 (Nigar)": a bill as the manager knows it.
std::string bill_words(const Record& number, const Record& waiter) {
    const std::string name = text_of(waiter);
    return "№" + text_of(number) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace

std::string note_table_clash(RestoranStore& store, const std::string& oid, const Record& table,
                             int64_t number, const Record& who) {
    Database& db = store.conn();
    const Records others = db.query(
        "SELECT number, waiter_name FROM rs_orders WHERE table_id = ? AND status = 'open' "
        "AND id <> ? ORDER BY opened_at, rowid",
        {member(table, "id"), oid});
    if (others.empty()) return "";
    std::string open;
    for (const Record& o : others)
        open += (open.empty() ? "" : ", ") + bill_words(o["number"], o["waiter_name"]);
    const std::string details =
        text_of(member(table, "name")) + ": oflayn açılan " +
        bill_words(Record(number), member(who, "name")) + " — stolda artıq açıq hesab var: " +
        open + ". Hesabları birləşdirin və ya ayrıca bağlayın.";
    db.run(
        "INSERT INTO rs_pay_clashes (created_at, kind, order_id, sale_id, staff_name, details) "
        "VALUES (?, ?, ?, NULL, ?, ?)",
        {iso_seconds(now()), TABLE_CLASH, oid, member(who, "name"), details});
    return details;
}

}  // namespace varokan::restaurant
