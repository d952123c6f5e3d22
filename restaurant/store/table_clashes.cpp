#include "restaurant/store/table_clashes.h"

#include "restaurant/store/order_rows.h"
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

// "№12 (Nigar), №14": the bills found, in the order they were opened.
std::string bills_words(const Records& bills) {
    std::string words;
    for (const Record& o : bills)
        words += (words.empty() ? "" : ", ") + bill_words(o["number"], o["waiter_name"]);
    return words;
}

// Keeps the clash of the bill `oid` for the manager, and gives its text back.
std::string keep_clash(Database& db, const std::string& oid, const Record& who,
                       const std::string& details) {
    db.run(
        "INSERT INTO rs_pay_clashes (created_at, kind, order_id, sale_id, staff_name, details) "
        "VALUES (?, ?, ?, NULL, ?, ?)",
        {iso_seconds(now()), TABLE_CLASH, oid, member(who, "name"), details});
    return details;
}

constexpr const char* SETTLE_THEM = ". Hesabları birləşdirin və ya ayrıca bağlayın.";

}  // namespace

std::string note_table_clash(RestoranStore& store, const std::string& oid, const Record& table,
                             int64_t number, const std::string& opened_at, const Record& who) {
    Database& db = store.conn();
    // Open now, or paid since: a bill the other terminal paid before this opening reached
    // the server still held the table when this one was opened.
    const Records others = db.query(
        "SELECT number, waiter_name FROM rs_orders WHERE table_id = ? AND id <> ? "
        "AND (status = 'open' OR (status = 'paid' AND opened_at <= ? AND closed_at > ?)) "
        "ORDER BY opened_at, rowid",
        {member(table, "id"), oid, opened_at, opened_at});
    if (others.empty()) return "";
    return keep_clash(db, oid, who,
                      text_of(member(table, "name")) + ": oflayn açılan " +
                          bill_words(Record(number), member(who, "name")) +
                          " — stolda artıq açıq hesab var: " + bills_words(others) + SETTLE_THEM);
}

std::string note_bill_opened_meanwhile(RestoranStore& store, const Record& bill,
                                       const std::string& closed_at, const Record& who) {
    Database& db = store.conn();
    const std::string oid = text_of(member(bill, "id"));
    // Bills split off this one belong to it; a clash already kept for either bill says it.
    const Records others = db.query(
        "SELECT o.number, o.waiter_name FROM rs_orders o WHERE o.table_id = ? AND o.id <> ? "
        "AND o.status IN ('open', 'paid') AND o.opened_at > ? AND o.opened_at < ? "
        "AND o.note <> ? AND NOT EXISTS (SELECT 1 FROM rs_pay_clashes c "
        "  WHERE c.kind = ? AND c.order_id IN (o.id, ?)) "
        "ORDER BY o.opened_at, o.rowid",
        {member(bill, "table_id"), oid, member(bill, "opened_at"), closed_at,
         split_note(member(bill, "number")), TABLE_CLASH, oid});
    if (others.empty()) return "";
    return keep_clash(db, oid, who,
                      text_of(member(bill, "table_name")) + ": oflayn ödənən " +
                          bill_words(member(bill, "number"), member(bill, "waiter_name")) +
                          " açıq ikən stolda başqa hesab açılıb: " + bills_words(others) +
                          SETTLE_THEM);
}

}  // namespace varokan::restaurant
