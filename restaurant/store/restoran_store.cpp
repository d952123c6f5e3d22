// The restaurant store's opening: its tables and product columns, created or completed at
// every opening, and the first-start settings.
#include "restaurant/store/restoran_store.h"

#include <algorithm>

#include "store/audited.h"
#include "store/dispatch.h"
#include "store/editions.h"
#include "store/meta_table.h"

namespace varokan::restaurant {

// Brings a database up to the restaurant's layout and makes the store available through the common
// opener. The base store opens first; if the database is sound, the migration runs and the product
// list is then loaded again. The migration works from the column lists and the schema text below,
// and each step looks at what exists, so repeating it on a finished database adds nothing. The
// last functions look up an operation by name and supply the audited store to callers.
const std::string RS_VERSION = RESTORAN_VERSION;

// Each definition carries a default because SQLite refuses to add a NOT NULL column without one;
// existing products take that default at once.
const std::vector<std::pair<std::string, std::string>> RS_PRODUCT_COLUMNS = {
    {"rs_kind", "TEXT NOT NULL DEFAULT 'dish'"},
    {"rs_station", "TEXT NOT NULL DEFAULT 'kitchen'"},
    {"rs_menu", "INTEGER NOT NULL DEFAULT 1"},
    {"rs_yield", "REAL NOT NULL DEFAULT 1"},
};

// Built while the program starts, from the list above. Variables of one source file are
// initialized in the order they are defined, so this must stay below RS_PRODUCT_COLUMNS.
const Texts RS_FIELDS = [] {
    Texts names;
    for (const auto& [column, definition] : RS_PRODUCT_COLUMNS) names.push_back(column);
    return names;
}();

// Nullable and without defaults, so bills stored before these columns existed read as null in all
// three.
const std::vector<std::pair<std::string, std::string>> RS_ORDER_COLUMNS = {
    {"lock_term", "TEXT"}, {"lock_name", "TEXT"}, {"lock_at", "TEXT"}};

// The id "kitchen" is also the column default in `products` and `rs_order_items`; changing it here
// alone would leave rows naming a station that this list lacks.
const std::vector<std::pair<std::string, std::string>> RS_STATIONS = {{"kitchen", "Mətbəx"},
                                                                      {"bar", "Bar"}};

// IF NOT EXISTS leaves a table that is already there untouched, even when its definition here has
// changed. A column added to an existing table therefore needs its own ALTER step, as the lock
// columns and `uid` have in complete_order_tables.
const char* const RS_SCHEMA_SQL = R"SQL(
CREATE TABLE IF NOT EXISTS rs_recipe_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id TEXT NOT NULL,
    ingredient_id TEXT NOT NULL,
    qty_gross REAL NOT NULL DEFAULT 0,
    qty_net REAL NOT NULL DEFAULT 0,
    unit TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT '',
    sort INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_rs_recipe_prod ON rs_recipe_items(product_id);
CREATE INDEX IF NOT EXISTS idx_rs_recipe_ingr ON rs_recipe_items(ingredient_id);
CREATE TABLE IF NOT EXISTS rs_halls (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS rs_tables (
    id TEXT PRIMARY KEY,
    hall_id TEXT NOT NULL,
    name TEXT NOT NULL,
    seats INTEGER NOT NULL DEFAULT 4,
    kind TEXT NOT NULL DEFAULT 'table',
    sort INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS rs_staff (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    role TEXT NOT NULL DEFAULT 'waiter',
    pin_salt TEXT NOT NULL,
    pin_hash TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1,
    created_at TEXT
);
CREATE TABLE IF NOT EXISTS rs_orders (
    id TEXT PRIMARY KEY,
    number INTEGER NOT NULL DEFAULT 0,
    table_id TEXT,
    table_name TEXT NOT NULL DEFAULT '',
    hall_name TEXT NOT NULL DEFAULT '',
    waiter_id TEXT,
    waiter_name TEXT NOT NULL DEFAULT '',
    guests INTEGER NOT NULL DEFAULT 1,
    note TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'open',
    opened_at TEXT NOT NULL,
    closed_at TEXT,
    closed_by TEXT,
    discount_pct REAL NOT NULL DEFAULT 0,
    subtotal REAL NOT NULL DEFAULT 0,
    discount REAL NOT NULL DEFAULT 0,
    service_pct REAL NOT NULL DEFAULT 0,
    service REAL NOT NULL DEFAULT 0,
    total REAL NOT NULL DEFAULT 0,
    payment TEXT,
    cash_part REAL NOT NULL DEFAULT 0,
    card_part REAL NOT NULL DEFAULT 0,
    sale_id TEXT,
    shift_id TEXT,
    bill_printed INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_rs_orders_status ON rs_orders(status, table_id);
CREATE INDEX IF NOT EXISTS idx_rs_orders_shift ON rs_orders(shift_id);
CREATE TABLE IF NOT EXISTS rs_order_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    order_id TEXT NOT NULL,
    product_id TEXT,
    name TEXT NOT NULL,
    price REAL NOT NULL DEFAULT 0,
    qty REAL NOT NULL DEFAULT 1,
    station TEXT NOT NULL DEFAULT 'kitchen',
    note TEXT NOT NULL DEFAULT '',
    sent INTEGER NOT NULL DEFAULT 0,
    sent_at TEXT,
    void INTEGER NOT NULL DEFAULT 0,
    void_reason TEXT,
    void_by TEXT,
    void_at TEXT,
    added_by TEXT,
    created_at TEXT
);
CREATE INDEX IF NOT EXISTS idx_rs_oitems_order ON rs_order_items(order_id);
CREATE TABLE IF NOT EXISTS rs_order_alias (
    src TEXT PRIMARY KEY,
    dst TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS rs_stock_moves (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at TEXT NOT NULL,
    product_id TEXT NOT NULL,
    delta REAL NOT NULL,
    source_id TEXT
);
CREATE INDEX IF NOT EXISTS idx_rs_moves ON rs_stock_moves(created_at);
CREATE INDEX IF NOT EXISTS idx_rs_moves_prod ON rs_stock_moves(product_id);
CREATE TABLE IF NOT EXISTS rs_staff_sessions (
    token_hash TEXT PRIMARY KEY,
    staff_id TEXT NOT NULL,
    created_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS rs_pay_clashes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at TEXT NOT NULL,
    kind TEXT NOT NULL,
    order_id TEXT,
    sale_id TEXT,
    staff_name TEXT NOT NULL DEFAULT '',
    details TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_rs_orders_sale ON rs_orders(sale_id);
)SQL";

namespace {

// SQLite returns one row per column, and no rows for a table that does not exist, so a missing
// table gives an empty set instead of an error. The table name is joined into the SQL text;
// callers here pass literals.
std::set<std::string> column_names(Database& db, const std::string& table) {
    std::set<std::string> names;
    for (const Record& row : db.query("PRAGMA table_info(" + table + ")"))
        names.insert(text_of(row["name"]));
    return names;
}

// Adds each column of `columns` that `table` lacks (`have`), at the end of the table.
void add_missing_columns(Database& db, const std::string& table, const std::set<std::string>& have,
                         const std::vector<std::pair<std::string, std::string>>& columns) {
    // SQLite has no IF NOT EXISTS for ADD COLUMN and fails on a duplicate name, hence the test
    // against `have`.
    for (const auto& [column, definition] : columns)
        if (!have.count(column))
            db.run("ALTER TABLE " + table + " ADD COLUMN " + column + " " + definition);
}

// Products that existed before the restaurant columns: sold by the portion or the glass
// they are dishes, anything else is ready goods.
void sort_existing_products(Database& db) {
    // Rewrites the kind of every product, so it may run only when the column has just been added;
    // later it would overwrite kinds chosen since. Without it a product sold by 'kg' would keep
    // the column default 'dish'; here it becomes 'goods'.
    db.run(
        "UPDATE products SET rs_kind = CASE WHEN unit IN ('porsiya', 'stəkan') "
        "THEN 'dish' ELSE 'goods' END");
}

// Expects both order tables to exist already. The `uid` steps go in order: add the column, fill
// it, then make it unique.
void complete_order_tables(Database& db) {
    add_missing_columns(db, "rs_orders", column_names(db, "rs_orders"), RS_ORDER_COLUMNS);
    if (!column_names(db, "rs_order_items").count("uid"))
        db.run("ALTER TABLE rs_order_items ADD COLUMN uid TEXT");
    // Row 42 gets 'i42'. The row id is the primary key, so the filled texts differ from each
    // other. Lines that already have a uid keep it.
    db.run("UPDATE rs_order_items SET uid = 'i' || id WHERE uid IS NULL OR uid = ''");
    // SQLite cannot add a column that is itself UNIQUE, so a separate index enforces it. It comes
    // after the fill because several empty texts would collide and make its creation fail.
    db.run("CREATE UNIQUE INDEX IF NOT EXISTS idx_rs_oitems_uid ON rs_order_items(uid)");
}

}  // namespace

RestoranStore::RestoranStore(const std::string& mode, const std::optional<std::string>& db_path)
    : DataStore(mode, db_path) {
    // A damaged file is read as it stands: nothing may be written to it.
    if (!db_ok()) return;
    _rs_migrate();
    // Loaded again after the migration, so that the list reflects the columns and kinds it may
    // just have added.
    reload_products();
}

void RestoranStore::_rs_migrate() {
    Database& db = conn();
    // One transaction that reads what is there and adds what is missing: of two programs
    // opening the file at once, the second finds the restaurant part made by the first.
    db.transaction([&] {
        // Taken before any column is added: the test for `rs_kind` below relies on this older
        // picture to recognize a first start. Read after the additions, it would always contain
        // the column and existing products would never be sorted.
        const std::set<std::string> cols = column_names(db, "products");
        add_missing_columns(db, "products", cols, RS_PRODUCT_COLUMNS);
        if (!cols.count("rs_kind")) sort_existing_products(db);
        // Runs before complete_order_tables, which alters `rs_orders` and `rs_order_items` and
        // would fail on a new database without them.
        db.exec(RS_SCHEMA_SQL);
        complete_order_tables(db);
        // A restaurant sells what its recipes say before every receipt is typed in: stock
        // may go below zero, unless this database chose otherwise before its first
        // restaurant start.
        if (read_meta(db, "rs_schema").is_null() && read_meta(db, "allow_negative_stock").is_null())
            write_meta(db, "allow_negative_stock", "1");
        // Written after the stock default is decided, because a missing `rs_schema` is what marks
        // the first restaurant start. Moved above that test, it would keep the default from ever
        // being set.
        write_meta(db, "rs_schema", std::to_string(RS_SCHEMA));
    });
}

// Compares names exactly and returns null when the restaurant has no such operation. The table is
// held by reference on purpose: the returned pointer refers to an entry in it, and would dangle if
// a local copy were searched.
const ops::OpSpec* RestoranStore::edition_operation(const std::string& name) const {
    const auto& table = restaurant_operation_table();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const ops::OpSpec& op) { return op.name == name; });
    return it == table.end() ? nullptr : &*it;
}

std::unique_ptr<DataStore> open_restoran_store(const std::string& mode,
                                               const std::optional<std::string>& db_path) {
    return std::make_unique<Audited<RestoranStore>>(mode, db_path);
}

// Passes the function itself, so no database is opened here; that happens when the opener is
// called.
void register_restoran_store() { set_store_opener("restoran", open_restoran_store); }

}  // namespace varokan::restaurant
