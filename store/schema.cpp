// The creation script and the column additions of the edition database.
//
// Ids are plain text; apart from the line tables and supplier payments no table declares a
// foreign key, so deleting a product, a shift or a customer cascades nowhere. Times are
// local ISO 8601 texts, money and quantities are REAL, flags and counts INTEGER.
#include "store/schema.h"

namespace varokan {

// Indexes only name columns that every earlier form of their table already had: an index
// over a column the migration may still have to add (sales.customer_id) is created by the
// migration after the addition.
const char* const SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value TEXT
);

CREATE TABLE IF NOT EXISTS users (
    username TEXT PRIMARY KEY,
    salt TEXT NOT NULL,
    password_hash TEXT NOT NULL,
    role TEXT NOT NULL,
    full_name TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1,
    must_change INTEGER NOT NULL DEFAULT 0,
    last_login TEXT
);

CREATE TABLE IF NOT EXISTS products (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    category TEXT NOT NULL DEFAULT 'Digər',
    price REAL NOT NULL DEFAULT 0,
    cost REAL NOT NULL DEFAULT 0,
    stock REAL NOT NULL DEFAULT 0,
    min_stock REAL NOT NULL DEFAULT 0,
    unit TEXT NOT NULL DEFAULT 'ədəd',
    type TEXT NOT NULL DEFAULT 'market',
    barcode TEXT NOT NULL DEFAULT '',
    weighed INTEGER NOT NULL DEFAULT 0,
    plu TEXT NOT NULL DEFAULT '',
    alt_barcodes TEXT NOT NULL DEFAULT '',
    wholesale_price REAL NOT NULL DEFAULT 0,
    discount_eligible INTEGER NOT NULL DEFAULT 1,
    bonus_eligible INTEGER NOT NULL DEFAULT 1,
    vat_eligible INTEGER NOT NULL DEFAULT 1,
    quick INTEGER NOT NULL DEFAULT 0,
    archived INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_products_barcode ON products(barcode);

CREATE TABLE IF NOT EXISTS shifts (
    id TEXT PRIMARY KEY NOT NULL,
    username TEXT NOT NULL,
    full_name TEXT NOT NULL,
    opened_at TEXT NOT NULL,
    opening_cash REAL NOT NULL DEFAULT 0,
    closed_at TEXT,
    counted_cash REAL,
    status TEXT NOT NULL DEFAULT 'open',
    summary TEXT
);
CREATE INDEX IF NOT EXISTS idx_shifts_user ON shifts(username, status);

CREATE TABLE IF NOT EXISTS sales (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    total REAL NOT NULL,
    subtotal REAL DEFAULT 0,
    line_discount REAL DEFAULT 0,
    cart_discount REAL DEFAULT 0,
    discount REAL DEFAULT 0,
    cart_discount_rule TEXT,
    payment_method TEXT,
    cashier TEXT,
    cashier_username TEXT,
    shift_id TEXT,
    status TEXT NOT NULL DEFAULT 'completed',
    refunded_at TEXT,
    refunded_by TEXT,
    refund_reason TEXT,
    customer_id TEXT,
    customer_name TEXT,
    bonus_used REAL NOT NULL DEFAULT 0,
    bonus_earned REAL NOT NULL DEFAULT 0,
    cashier_bonus REAL NOT NULL DEFAULT 0,
    seller TEXT,
    refund_shift_id TEXT,
    terminal TEXT,
    cash_part REAL,
    card_part REAL
);
CREATE INDEX IF NOT EXISTS idx_sales_created ON sales(created_at);
CREATE INDEX IF NOT EXISTS idx_sales_shift ON sales(shift_id);

CREATE TABLE IF NOT EXISTS expenses (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    category TEXT NOT NULL,
    amount REAL NOT NULL,
    method TEXT NOT NULL DEFAULT 'Nəğd',
    note TEXT NOT NULL DEFAULT '',
    user TEXT,
    username TEXT,
    party TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_expenses ON expenses(created_at);

CREATE TABLE IF NOT EXISTS suppliers (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    phone TEXT NOT NULL DEFAULT '',
    address TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS supplier_payments (
    id TEXT PRIMARY KEY,
    supplier_id TEXT NOT NULL REFERENCES suppliers(id),
    created_at TEXT NOT NULL,
    amount REAL NOT NULL,
    method TEXT NOT NULL DEFAULT 'Nəğd',
    note TEXT NOT NULL DEFAULT '',
    receipt_id TEXT,
    user TEXT,
    username TEXT
);
CREATE INDEX IF NOT EXISTS idx_sup_pay ON supplier_payments(supplier_id, created_at);

CREATE TABLE IF NOT EXISTS receipts (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    supplier TEXT,
    supplier_id TEXT,
    paid REAL NOT NULL DEFAULT 0,
    invoice_no TEXT,
    note TEXT,
    total REAL NOT NULL DEFAULT 0,
    user TEXT,
    username TEXT,
    status TEXT NOT NULL DEFAULT 'completed',
    cancelled_at TEXT,
    cancelled_by TEXT
);
CREATE INDEX IF NOT EXISTS idx_receipts_created ON receipts(created_at);

-- old_stock and new_stock are declared INTEGER but keep fractional quantities of weighed
-- goods: INTEGER affinity stores a REAL that has a fraction unchanged.
CREATE TABLE IF NOT EXISTS receipt_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    receipt_id TEXT NOT NULL REFERENCES receipts(id) ON DELETE CASCADE,
    product_id TEXT,
    name TEXT NOT NULL,
    quantity REAL NOT NULL,
    cost REAL NOT NULL DEFAULT 0,
    old_cost REAL,
    new_cost REAL,
    old_stock INTEGER,
    new_stock INTEGER,
    sale_price REAL,
    total REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_receipt_items ON receipt_items(receipt_id);
CREATE INDEX IF NOT EXISTS idx_receipt_items_prod ON receipt_items(product_id);

CREATE TABLE IF NOT EXISTS sale_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    sale_id TEXT NOT NULL,
    product_id TEXT,
    name TEXT NOT NULL,
    price REAL NOT NULL,
    quantity REAL NOT NULL,
    barcode TEXT DEFAULT '',
    discount REAL DEFAULT 0,
    discount_rule TEXT,
    net REAL,
    cost REAL
);
CREATE INDEX IF NOT EXISTS idx_items_sale ON sale_items(sale_id);
CREATE INDEX IF NOT EXISTS idx_items_prod ON sale_items(product_id);
CREATE INDEX IF NOT EXISTS idx_items_sale_name ON sale_items(sale_id, name);

CREATE TABLE IF NOT EXISTS stock_docs (
    id TEXT PRIMARY KEY,
    kind TEXT NOT NULL,
    doc_no TEXT,
    created_at TEXT NOT NULL,
    supplier_id TEXT,
    supplier TEXT,
    note TEXT NOT NULL DEFAULT '',
    total REAL NOT NULL DEFAULT 0,
    user TEXT,
    username TEXT,
    status TEXT NOT NULL DEFAULT 'completed',
    cancelled_at TEXT,
    cancelled_by TEXT
);
CREATE INDEX IF NOT EXISTS idx_stock_docs ON stock_docs(created_at);

CREATE TABLE IF NOT EXISTS stock_doc_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    doc_id TEXT NOT NULL REFERENCES stock_docs(id) ON DELETE CASCADE,
    product_id TEXT,
    name TEXT NOT NULL,
    quantity REAL NOT NULL,
    delta REAL NOT NULL,
    cost REAL NOT NULL DEFAULT 0,
    old_stock REAL,
    new_stock REAL,
    counted REAL,
    total REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS idx_stock_doc_items ON stock_doc_items(doc_id);
CREATE INDEX IF NOT EXISTS idx_stock_doc_items_prod ON stock_doc_items(product_id);

CREATE TABLE IF NOT EXISTS audit_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    created_at TEXT NOT NULL,
    username TEXT,
    user TEXT,
    action TEXT NOT NULL,
    details TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_audit ON audit_log(created_at);

CREATE TABLE IF NOT EXISTS customers (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    phone TEXT NOT NULL DEFAULT '',
    bonus REAL NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    active INTEGER NOT NULL DEFAULT 1
);
CREATE INDEX IF NOT EXISTS idx_customers_phone ON customers(phone);

CREATE TABLE IF NOT EXISTS customer_payments (
    id TEXT PRIMARY KEY,
    customer_id TEXT NOT NULL,
    created_at TEXT NOT NULL,
    amount REAL NOT NULL,
    method TEXT NOT NULL DEFAULT 'Nəğd',
    note TEXT NOT NULL DEFAULT '',
    user TEXT,
    username TEXT,
    shift_id TEXT
);
CREATE INDEX IF NOT EXISTS idx_cust_pay ON customer_payments(customer_id, created_at);

CREATE TABLE IF NOT EXISTS reservations (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    product_id TEXT NOT NULL,
    product_name TEXT NOT NULL DEFAULT '',
    qty REAL NOT NULL DEFAULT 1,
    customer_id TEXT,
    customer_name TEXT NOT NULL DEFAULT '',
    phone TEXT NOT NULL DEFAULT '',
    deposit REAL NOT NULL DEFAULT 0,
    deposit_method TEXT NOT NULL DEFAULT 'Nəğd',
    shift_id TEXT,
    until TEXT NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    status TEXT NOT NULL DEFAULT 'active',
    closed_at TEXT,
    closed_by TEXT,
    close_shift_id TEXT,
    sale_id TEXT,
    returned REAL NOT NULL DEFAULT 0,
    user TEXT,
    username TEXT
);
CREATE INDEX IF NOT EXISTS idx_reservations_prod ON reservations(product_id, status);

CREATE TABLE IF NOT EXISTS shift_cash_in (
    id TEXT PRIMARY KEY NOT NULL,
    shift_id TEXT NOT NULL,
    created_at TEXT NOT NULL,
    amount REAL NOT NULL,
    who TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT '',
    user TEXT,
    username TEXT
);
CREATE INDEX IF NOT EXISTS idx_cash_in_shift ON shift_cash_in(shift_id);

CREATE TABLE IF NOT EXISTS safe_moves (
    id TEXT PRIMARY KEY,
    created_at TEXT NOT NULL,
    kind TEXT NOT NULL,
    amount REAL NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    user TEXT,
    username TEXT,
    shift_id TEXT,
    ref TEXT
);
CREATE INDEX IF NOT EXISTS idx_safe_created ON safe_moves(created_at);

CREATE TABLE IF NOT EXISTS wish_items (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    times INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    last_at TEXT NOT NULL,
    by_user TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS gift_cards (
    code TEXT PRIMARY KEY,
    nominal REAL NOT NULL,
    balance REAL NOT NULL DEFAULT 0,
    status TEXT NOT NULL DEFAULT 'new',
    created_at TEXT NOT NULL,
    created_by TEXT NOT NULL DEFAULT '',
    sold_at TEXT,
    sold_shift_id TEXT,
    sold_method TEXT,
    sold_by TEXT,
    customer_id TEXT,
    customer_name TEXT NOT NULL DEFAULT '',
    customer_phone TEXT NOT NULL DEFAULT '',
    expires TEXT NOT NULL DEFAULT '',
    note TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS gift_card_moves (
    id TEXT PRIMARY KEY,
    code TEXT NOT NULL,
    created_at TEXT NOT NULL,
    kind TEXT NOT NULL,
    amount REAL NOT NULL,
    method TEXT NOT NULL DEFAULT '',
    sale_id TEXT,
    shift_id TEXT,
    user TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS idx_gift_moves_code ON gift_card_moves(code);
CREATE INDEX IF NOT EXISTS idx_gift_moves_shift ON gift_card_moves(shift_id);
CREATE INDEX IF NOT EXISTS idx_gift_moves_sale ON gift_card_moves(sale_id);
)sql";

// Table and column names here are the only ones the migration ever puts into an ALTER
// TABLE statement; nothing from outside reaches it.
const std::vector<ColumnAddition> COLUMN_ADDITIONS = {
    {"users", "must_change", "INTEGER NOT NULL DEFAULT 0", true},
    {"users", "last_login", "TEXT", true},
    {"receipts", "supplier_id", "TEXT", true},
    {"receipts", "paid", "REAL NOT NULL DEFAULT 0", true},
    {"receipt_items", "gift", "REAL NOT NULL DEFAULT 0", false},
    {"products", "weighed", "INTEGER NOT NULL DEFAULT 0", true},
    {"products", "plu", "TEXT NOT NULL DEFAULT ''", true},
    {"products", "alt_barcodes", "TEXT NOT NULL DEFAULT ''", true},
    {"products", "wholesale_price", "REAL NOT NULL DEFAULT 0", true},
    {"products", "expiry", "TEXT NOT NULL DEFAULT ''", false},
    {"products", "supplier_id", "TEXT NOT NULL DEFAULT ''", false},
    {"products", "box_qty", "INTEGER NOT NULL DEFAULT 0", false},
    {"products", "box_price", "REAL NOT NULL DEFAULT 0", false},
    {"products", "box_barcode", "TEXT NOT NULL DEFAULT ''", false},
    {"expenses", "party", "TEXT NOT NULL DEFAULT ''", true},
    {"expenses", "shift_id", "TEXT", false},
    {"supplier_payments", "shift_id", "TEXT", false},
    {"products", "archived", "INTEGER NOT NULL DEFAULT 0", true},
    {"products", "wh_stock", "REAL NOT NULL DEFAULT 0", false},
    {"products", "img", "INTEGER NOT NULL DEFAULT 0", false},
    {"receipts", "location", "TEXT NOT NULL DEFAULT ''", false},
    {"stock_docs", "location", "TEXT NOT NULL DEFAULT ''", false},
    {"products", "quick", "INTEGER NOT NULL DEFAULT 0", true},
    {"products", "bonus_eligible", "INTEGER NOT NULL DEFAULT 1", true},
    {"products", "vat_eligible", "INTEGER NOT NULL DEFAULT 1", true},
    {"products", "discount_eligible", "INTEGER NOT NULL DEFAULT 1", true},
    {"customers", "birthday", "TEXT NOT NULL DEFAULT ''", false},
    {"customers", "wholesale", "INTEGER NOT NULL DEFAULT 0", false},
    {"sales", "customer_id", "TEXT", true},
    {"sales", "customer_name", "TEXT", true},
    {"sales", "bonus_used", "REAL NOT NULL DEFAULT 0", true},
    {"sales", "bonus_earned", "REAL NOT NULL DEFAULT 0", true},
    {"sales", "cashier_bonus", "REAL NOT NULL DEFAULT 0", true},
    {"sales", "seller", "TEXT", true},
    {"sales", "refund_shift_id", "TEXT", true},
    {"sales", "terminal", "TEXT", true},
    {"reservations", "returned", "REAL NOT NULL DEFAULT 0", true},
    {"sales", "gift_part", "REAL NOT NULL DEFAULT 0", false},
    {"sales", "prepaid_part", "REAL NOT NULL DEFAULT 0", false},
    {"sales", "credit_part", "REAL NOT NULL DEFAULT 0", false},
    {"customers", "credit_limit", "REAL", false},
    {"sales", "cash_part", "REAL", true},
    {"sales", "card_part", "REAL", true},
    {"sale_items", "cost", "REAL", true},
};

}  // namespace varokan
