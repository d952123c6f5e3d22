// Bringing any database file to the current schema: missing columns, two indexes, the
// repair of old sale rows, the shifts' safe deposits, the starting-password rule and the
// schema version.
#include <set>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/installation.h"
#include "store/meta_table.h"
#include "store/safe_book.h"
#include "store/schema.h"
#include "store/store_opening.h"
#include "store/users_audit.h"

namespace varokan {
namespace {

// Column names per table, read once at the first addition that concerns the table.
class TableColumns {
  public:
    explicit TableColumns(Database& db) : db_(db) {}
    // Returns a reference into the cache, so a name inserted by the caller is seen at the next
    // lookup; std::map keeps it valid while other tables are added. A table that does not exist
    // yields an empty set.
    std::set<std::string>& of(const std::string& table) {
        auto it = cache_.find(table);
        if (it != cache_.end()) return it->second;
        std::set<std::string> names;
        for (const Record& row : db_.query("PRAGMA table_info(" + table + ")"))
            names.insert(text_of(row["name"]));
        return cache_.emplace(table, std::move(names)).first->second;
    }

  private:
    Database& db_;
    std::map<std::string, std::set<std::string>> cache_;
};

// The dashboard counts today's refunds every few seconds: refund times are indexed, in a
// file whose sales table has them (the oldest files have none).
void index_refund_times(Database& db) {
    for (const Record& col : db.query("PRAGMA table_info(sales)"))
        if (text_of(col["name"]) == "refunded_at") {
            db.exec("CREATE INDEX IF NOT EXISTS idx_sales_refunded ON sales(refunded_at)");
            return;
        }
}

// Walks COLUMN_ADDITIONS in order, and the order matters: the box_qty row must come before
// box_price and box_barcode, and cash_part before card_part, because the later rows reuse what was
// noted at the earlier one.
void add_missing_columns(Database& db) {
    TableColumns columns(db);
    bool box_group_present = false;
    bool cash_group_present = false;
    for (size_t i = 0; i < COLUMN_ADDITIONS.size(); ++i) {
        const ColumnAddition& row = COLUMN_ADDITIONS[i];
        std::set<std::string>& names = columns.of(row.table);
        const std::string table = row.table, column = row.column;
        // Noted before the column is added below, so the flag tells whether the file came with
        // box_qty. If it did not, box_price and box_barcode are added too; if it did, both are
        // skipped without looking at their own names.
        if (table == "products" && column == "box_qty") box_group_present = names.count("box_qty");
        if (table == "sales" && column == "cash_part")
            cash_group_present = names.count("cash_part");
        // box_qty decides box_price and box_barcode; cash_part decides card_part.
        bool skip = names.count(column) > 0;
        if (table == "products" && (column == "box_price" || column == "box_barcode"))
            skip = box_group_present;
        if (table == "sales" && column == "card_part") skip = cash_group_present;
        // No column names means the table does not exist, and ALTER TABLE on it would fail the
        // whole transaction.
        if (table == "reservations" && names.empty()) skip = true;
        if (!skip) {
            db.exec("ALTER TABLE " + table + " ADD COLUMN " + column + " " + row.declaration);
            names.insert(column);
        }
        if (table == "sales" && column == "credit_part")
            db.exec("CREATE INDEX IF NOT EXISTS idx_sales_customer ON sales(customer_id)");
        // Runs whether or not the column was just added, once both parts exist. A sale of 50 paid
        // by "Kart" gets cash 0 and card 50, any other method cash 50 and card 0. One NULL part is
        // enough for both to be rewritten.
        if (table == "sales" && column == "card_part")
            db.exec(
                "UPDATE sales SET cash_part = CASE WHEN payment_method = 'Kart' THEN 0 ELSE "
                "total END, card_part = CASE WHEN payment_method = 'Kart' THEN total ELSE 0 END "
                "WHERE cash_part IS NULL OR card_part IS NULL");
    }
}

[[noreturn]] void bad_version(Database& db, const std::string& why) {
    throw SchemaError("Bazanın sxem versiyası " + why + ": " + db.path());
}

}  // namespace

// A missing row means version 0, while a row holding NULL or empty text is refused. `read_meta`
// would not do here, as it treats a missing row and a NULL alike.
long stored_schema_version(Database& db) {
    Record row = db.query_one("SELECT value FROM meta WHERE key = 'schema_version'");
    if (row.is_null()) return 0;
    const Record& v = row["value"];
    if (v.is_number_integer()) return static_cast<long>(v.get<int64_t>());
    const std::string text = v.is_null() ? "" : text_of(v);
    if (text.empty()) bad_version(db, "boşdur");
    size_t used = 0;
    long n = 0;
    try {
        n = std::stol(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stol stops at the first character it cannot use: "2a" gives 2 with `used` 1 against a
    // length of 2, and is refused. Text without a number or out of range arrives here with `used`
    // 0.
    if (used != text.size() || used == 0) bad_version(db, "tam ədəd deyil: \"" + text + "\"");
    return n;
}

// The version is read first, so an unreadable one throws before anything is changed. Each step
// commits on its own and the new version is written last: after a failure midway the old version
// still stands, and the next run goes through the steps again.
void StoreOpening::migrate() {
    Database& db = store_.conn();
    const long version = stored_schema_version(db);
    db.query("PRAGMA table_info(users)");
    db.transaction([&] { add_missing_columns(db); });
    db.transaction([&] { index_refund_times(db); });
    db.transaction([&] { keep_earlier_deposits_with_shifts(db); });
    if (version < 2) {
        for (const StartingUser& u : DEFAULT_USERS()) {
            Record row = db.query_one("SELECT salt, password_hash FROM users WHERE username = ?",
                                      {u.username});
            if (row.is_null()) continue;
            // Only users whose stored hash still matches the starting password are marked; a
            // password changed since then leaves the user alone.
            if (verify_password(u.password, text_of(row["salt"]), text_of(row["password_hash"])))
                db.transaction([&] {
                    db.run("UPDATE users SET must_change = 1 WHERE username = ?", {u.username});
                });
        }
    }
    // Must follow the loop above, as it takes the mark off again for starting users whose role is
    // not Admin.
    db.transaction([&] { db.run("UPDATE users SET must_change = 0 WHERE role != 'Admin'"); });
    write_meta(db, "schema_version", std::to_string(SCHEMA_VERSION));
}

}  // namespace varokan
