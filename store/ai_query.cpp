// The schema text for the AI relay and the read-only runner of the queries it writes.
#include "store/ai_query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "store/database.h"
#include "store/db_files.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/errors.h"

namespace varokan {

// Compared with the whole table name, unlike the parts below. The prefix test in ai_table_allowed
// already turns sqlite_sequence away, so meta and users are the names that depend on this list.
const Texts AI_BLOCK_TABLES = {"sqlite_sequence", "meta", "users"};
// Matched anywhere inside a table name, so a table called "user_sessions" is hidden by "session".
// A new table with such a part in its name drops out of both the schema text and the queries.
const Texts AI_HIDDEN_NAME_PARTS = {"secret", "token", "session"};

const char* const AI_ONLY_SELECT = "Yalnız SELECT sorğusu icazəlidir";
const char* const AI_FORBIDDEN = "Sorğuda icazəsiz əmr var";
const char* const AI_TOO_LONG = "Sorğu çox uzun çəkdi";
const char* const AI_NOT_ALLOWED = "Bu məlumata icazə yoxdur";

// Fixed text, appended whole for every mode. No code compares it with the database, so a renamed
// table, column or status value has to be changed here by hand.
const char* const AI_HINTS =
    "Qeydlər (mənalar):\n"
    "- sales: hər satış çeki bir sətirdir; total — endirimdən sonra müştərinin ödədiyi, "
    "subtotal — endirimdən əvvəlki məbləğ,\n"
    "  discount — çekin endirimi; payment_method \"Nağd\", \"Kart\", \"Nisyə\" və ya "
    "\"Qarışıq\" (cash_part + card_part);\n"
    "  status \"completed\" — satış, \"refunded\" — qaytarılmış satış (refunded_at); cashier — "
    "kassirin adı, customer_name — alıcı,\n"
    "  terminal — kassa (\"Kassa 1\", \"Kassa 2\" …); shift_id → shifts.id\n"
    "- sale_items: çekin sətirləri: sale_id → sales.id, product_id → products.id, name — "
    "satış anındakı mal adı, quantity — miqdar,\n"
    "  price — vahidin qiyməti, net — sətir endirimindən sonra sətrin cəmi, cost — satış "
    "anındakı vahidin maya dəyəri\n"
    "- products: mallar: price — satış qiyməti, cost — orta maya dəyəri, stock — indiki qalıq, "
    "min_stock — minimum qalıq,\n"
    "  unit, category, barcode; archived = 1 silinmiş malı göstərir (sorğular adətən "
    "archived = 0 götürür)\n"
    "- receipts, receipt_items: malın qəbulu (firmaların qaimələri): supplier — firmanın adı, "
    "total — qaimənin məbləği,\n"
    "  paid — ödənilən, status \"completed\" və ya \"cancelled\"; receipt_items: receipt_id → "
    "receipts.id, quantity, cost (alış qiyməti), sale_price\n"
    "- suppliers, supplier_payments: firmalar; firmaya ödənişlər (amount); firmanın borcu — "
    "qəbul məbləğləri çıxılsın ödənişlər\n"
    "- customers, customer_payments: alıcılar (bonus — bonus qalığı); alıcının nisyə borcunu "
    "ödəməsi; alıcının borcu —\n"
    "  \"Nisyə\" satışların cəmi çıxılsın customer_payments cəmi\n"
    "- expenses, shifts: digər xərclər (amount, category); növbələr (opened_at, closed_at, "
    "username, full_name)\n"
    "- stock_docs, stock_doc_items: stok sənədləri, kind \"supplier_return\" (firmaya "
    "qaytarma), \"writeoff\" (silinmə)\n"
    "  və ya \"inventory\" (sayım); stock_doc_items cədvəlində delta — qalığın dəyişməsi\n"
    "- ap_* (aptek): ap_drugs — dərman məlumatı (inn — təsiredici maddə, form, maker, country, "
    "rx — reseptlə, pack_qty — qutuda ədəd);\n"
    "  ap_batches — partiyalar (series, expiry \"YYYY-MM-DD\", qty — qalan qutu)\n"
    "- gy_* (geyim): gy_models — modellər, gy_variants — ölçü və rəng variantları (product_id "
    "→ products.id)\n"
    "- tf_* (telefon): tf_units — IMEI ilə cihazlar, tf_credits — daxili kredit, tf_repairs — "
    "təmirlər";

namespace {

// Columns whose values open something (a PIN, a gift card's balance): no query reads them.
struct SecretColumn {
    const char* table;
    const char* column;
};
// The schema text still lists these column names; what is refused is reading them. A "SELECT *" on
// gift_cards expands to include code, so the whole statement fails rather than returning without
// that column.
constexpr SecretColumn SECRET_COLUMNS[] = {{"rs_staff", "pin_hash"},
                                           {"rs_staff", "pin_salt"},
                                           {"gift_cards", "code"},
                                           {"gift_card_moves", "code"}};

// Matched as whole words in the lower-cased text, without regard to context: the SQL function
// replace() and a quoted 'delete' are refused as well.
const char* const FORBIDDEN_WORDS[] = {"insert", "update",  "delete", "drop",
                                       "alter",  "create",  "replace", "attach",
                                       "detach", "pragma", "vacuum", "reindex"};

// Takes an unsigned char because isspace is undefined for negative values, which the bytes of
// non-ASCII letters would be as plain char.
bool is_blank(unsigned char c) { return std::isspace(c) != 0; }

std::string strip(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && is_blank(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && is_blank(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Letters of any alphabet (every byte of a multi-byte character), digits and "_".
bool word_byte(unsigned char c) { return c >= 0x80 || std::isalnum(c) != 0 || c == '_'; }

// Lower case, each run of white space one blank.
std::string test_text(const std::string& statement) {
    std::string out;
    bool blank = false;
    for (unsigned char c : statement) {
        if (is_blank(c)) {
            blank = true;
            continue;
        }
        // The blank is written only when another character follows, so blanks at either end
        // vanish: "  SELECT\n  1 " becomes "select 1". The prefix test in ai_checked_statement
        // relies on there being no leading blank.
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

bool has_whole_word(const std::string& text, const std::string& word) {
    // A hit inside a longer word does not end the search; it resumes one byte further. In
    // "created_at" the word "create" is followed by "d", so it does not count, and a later
    // separate "create" would still be found.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool starts = at == 0 || !word_byte(static_cast<unsigned char>(text[at - 1]));
        const size_t end = at + word.size();
        const bool ends = end == text.size() || !word_byte(static_cast<unsigned char>(text[end]));
        if (starts && ends) return true;
    }
    return false;
}

// SQLite's questions while a statement is prepared: reading and functions only, never a
// hidden table or a secret column.
int authorize(void*, int action, const char* a, const char* b, const char*, const char*) {
    switch (action) {
        case SQLITE_READ:
            if (!a || !ai_table_allowed(a)) return SQLITE_DENY;
            if (b && ai_secret_column(a, b)) return SQLITE_DENY;
            return SQLITE_OK;
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
    }
}

struct Deadline {
    std::chrono::steady_clock::time_point end;
};

// SQLite calls this from its progress handler; a non-zero result interrupts the running statement,
// and refuse turns that into AI_TOO_LONG. The steady clock keeps the limit unaffected by changes
// to the system time.
int past_deadline(void* p) {
    return std::chrono::steady_clock::now() > static_cast<Deadline*>(p)->end ? 1 : 0;
}

// A value of a result row: numbers, text and NULL as they are, a blob as x'…' in hex.
Record cell(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(st, col));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st, col);
        case SQLITE_TEXT:
            // The byte count is passed along so that text containing a zero byte is kept whole
            // instead of being cut at it.
            return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                               sqlite3_column_bytes(st, col));
        case SQLITE_BLOB: {
            // SQLite returns a null pointer for a blob of length zero; the empty string stands in
            // for it and the cell becomes x''.
            const char* p = static_cast<const char*>(sqlite3_column_blob(st, col));
            return "x'" + hex_of(std::string(p ? p : "", sqlite3_column_bytes(st, col))) + "'";
        }
        default:
            return nullptr;
    }
}

// The user's message for SQLite's text of a failed statement.
[[noreturn]] void refuse(const std::string& sqlite_text) {
    // The cause is recognised by SQLite's English wording, so these fragments must match its
    // messages. "prohibited" appears when a column read is denied, "not authorized" for other
    // denied actions. Any other text, such as an unknown column, reaches the user unchanged.
    if (sqlite_text.find("interrupted") != std::string::npos) throw ValidationError(AI_TOO_LONG);
    if (sqlite_text.find("not authorized") != std::string::npos ||
        sqlite_text.find("prohibited") != std::string::npos)
        throw ValidationError(AI_NOT_ALLOWED);
    throw ValidationError(sqlite_text);
}

// The statement's column names and at most `max_rows` + 1 rows.
Record fetch(sqlite3* db, const std::string& statement, int64_t max_rows) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), static_cast<int>(statement.size()), &raw,
                           nullptr) != SQLITE_OK) {
        // A failed prepare leaves `raw` null, and finalizing null does nothing, so the error text
        // read next is still that of the prepare.
        sqlite3_finalize(raw);
        refuse(sqlite3_errmsg(db));
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    Record cols = Record::array(), rows = Record::array();
    // Preparing text that holds no statement, such as a lone comment, succeeds with a null handle;
    // stepping it would be an error, so an empty result is returned.
    if (!st) return {{"cols", cols}, {"rows", rows}, {"more", false}};
    const int n = sqlite3_column_count(st.get());
    for (int i = 0; i < n; ++i) cols.push_back(sqlite3_column_name(st.get(), i));
    bool more = false;
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) break;
        // An interrupt from the deadline arrives here as an error code. The message is taken
        // before the exception unwinds and `st` finalizes the statement.
        if (rc != SQLITE_ROW) refuse(sqlite3_errmsg(db));
        // One row past the limit is stepped to but not kept, only to learn whether it exists. With
        // max_rows 2 and three rows, the third sets `more`; with exactly two, the third step
        // reports done and `more` stays false. With max_rows 0 the column names still come back.
        if (static_cast<int64_t>(rows.size()) >= max_rows) {
            more = true;
            break;
        }
        Record row = Record::array();
        for (int i = 0; i < n; ++i) row.push_back(cell(st.get(), i));
        rows.push_back(std::move(row));
    }
    return {{"cols", cols}, {"rows", rows}, {"more", more}};
}

}  // namespace

// Both ai_schema_text and the authorizer ask this function, so the tables described and the tables
// readable stay the same set. A change here affects both.
bool ai_table_allowed(const std::string& table) {
    if (table.starts_with("sqlite_")) return false;
    if (std::find(AI_BLOCK_TABLES.begin(), AI_BLOCK_TABLES.end(), table) != AI_BLOCK_TABLES.end())
        return false;
    for (const std::string& part : AI_HIDDEN_NAME_PARTS)
        if (table.find(part) != std::string::npos) return false;
    return true;
}

// Table and column must both match, so a column named code in any table not listed stays readable.
bool ai_secret_column(const std::string& table, const std::string& column) {
    for (const SecretColumn& s : SECRET_COLUMNS)
        if (table == s.table && column == s.column) return true;
    return false;
}

std::string ai_schema_text(Database& conn, const std::string& mode) {
    const auto title = APP_TITLES.find(mode);
    // A mode without an entry in APP_TITLES is written as it stands instead of failing.
    std::string out = "Proqram: Varokan " + (title == APP_TITLES.end() ? mode : title->second) +
                      ". Verilənlər bazası: SQLite.";
    for (const Record& name :
         conn.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string table = text_of(name);
        if (!ai_table_allowed(table)) continue;
        std::string line = table + "(";
        bool first = true;
        for (const Record& c : conn.query("PRAGMA table_info(\"" + table + "\")")) {
            // A column declared without a type would leave a blank after its name; strip removes
            // it. A finished line looks like "products(id INTEGER, name TEXT)".
            line += (first ? "" : ", ") +
                    strip(text_of(member(c, "name")) + " " + text_of(member(c, "type")));
            first = false;
        }
        out += "\n" + line + ")";
    }
    return out + "\n\n" + AI_HINTS;
}

std::string ai_checked_statement(const Record& sql) {
    // Semicolons and blanks at the end go, however they mix.
    std::string s = strip(sql.is_null() ? "" : text_of(sql));
    // Stripping blanks alone would stop at the first semicolon, so both are removed in one loop:
    // "SELECT 1; ; " ends as "SELECT 1". A null or blank argument becomes empty and is refused
    // below.
    while (!s.empty() && (s.back() == ';' || is_blank(static_cast<unsigned char>(s.back()))))
        s.pop_back();
    // Used for the checks only. The statement returned is `s`, because lower-casing and joining
    // blanks would alter the quoted values in it.
    const std::string test = test_text(s);
    // With the trailing semicolons gone, one that remains could separate a second statement, so it
    // is refused, even inside a quoted value. "with" is admitted for common table expressions; a
    // write placed after one is caught by the word check.
    if (s.empty() || s.find(';') != std::string::npos ||
        !(test.starts_with("select") || test.starts_with("with")))
        throw ValidationError(AI_ONLY_SELECT);
    for (const char* word : FORBIDDEN_WORDS)
        if (has_whole_word(test, word)) throw ValidationError(AI_FORBIDDEN);
    return s;
}

Record run_read_only_query(const std::string& db_path, const Record& sql, int64_t max_rows,
                           std::chrono::milliseconds limit) {
    // Checked before anything is opened, so a refused text never touches the database file.
    const std::string statement = ai_checked_statement(sql);
    // A negative limit becomes 0 and 9000 becomes 5000.
    max_rows = std::clamp<int64_t>(max_rows, 0, AI_MAX_ROWS);
    // Declared before `conn` and therefore destroyed after it, since the connection's progress
    // handler keeps a pointer to it. The time spent opening the file counts toward the limit.
    Deadline deadline{std::chrono::steady_clock::now() + limit};
    std::unique_ptr<Database> conn;
    try {
        conn = db_connect_read_only(db_path);
        // The store's own page cache size: a join over the sale lines would thrash the default.
        conn->exec("PRAGMA cache_size = -32768");
    } catch (const DbError& e) {
        // Callers handle one kind of failure, so an error in opening the file takes the same type
        // as a refused query.
        throw ValidationError(e.what());
    }
    sqlite3* db = conn->handle();
    sqlite3_set_authorizer(db, authorize, nullptr);
    // The clock is looked at about every 20000 steps of SQLite's virtual machine, so a query can
    // run slightly past its limit before it stops.
    sqlite3_progress_handler(db, 20000, past_deadline, &deadline);
    return fetch(db, statement, max_rows);  // the connection and its guards end with the call
}

}  // namespace varokan
