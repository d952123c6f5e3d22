// The audit rules of the store's operations: what each audited operation captures before
// it runs and the detail text of its journal row.
#include "store/audit_rules.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "store/audited.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/operation_names.h"
#include "store/service_tables.h"
#include "store/stock_docs.h"
#include "store/text_fold.h"
#include "store/note_text.h"

namespace varokan {
namespace {

using Details = std::optional<std::string>;

// The one table behind AUDIT_RULES, audit_rule_for and _install_audit. Being a local static, it is
// built on first use, whatever order other files' statics start in. It begins empty, and only
// _install_audit adds to it. Nothing erases entries, and a std::map does not move its nodes, so a
// pointer to a rule stays valid.
std::map<std::string, AuditRule>& rules() {
    static std::map<std::string, AuditRule> table;
    return table;
}

// ---- pieces of the detail texts ----

// A value in its plain text form; null reads "None".
std::string plain(const Record& v) { return v.is_null() ? "None" : text_of(v); }

// An amount in its plain money text ("12.50"); anything but a number fails the detail.
std::string amount_field(const Record& v) {
    // A throw here ends in the catch of write_audit_row, so a bad amount costs the journal row and
    // not the operation.
    if (!v.is_number() && !v.is_boolean()) throw std::invalid_argument("amount is not a number");
    return plain_money(number_of(v));
}

// A field the detail needs: missing from the record, it fails the detail.
const Record& field(const Record& rec, const char* key) { return rec.at(key); }

// A field with a fallback for when it is missing or has no value.
Record field_or(const Record& rec, const char* key, const Record& fallback) {
    // The result is a copy, so it does not depend on how long a temporary fallback, such as the 0
    // in field_or(doc, "total", 0), lives.
    const Record& v = member(rec, key);
    return v.is_null() ? fallback : v;
}

// A field that stands for nothing when it is missing or empty.
std::string text_or(const Record& rec, const char* key, const std::string& fallback) {
    // An empty stored text is treated like a missing one, so a receipt with a blank invoice_no
    // still gets the fallback number.
    const std::string text = text_of(member(rec, key));
    return text.empty() ? fallback : text;
}

// A text argument with white space trimmed at both ends; a value that is no text fails.
std::string stripped(const Record& v) {
    // Null and numbers are refused here, unlike in plain, which would turn null into "None" and
    // put that in the journal as a name.
    if (!v.is_string()) throw std::invalid_argument("text expected");
    return trim(v.get_ref<const std::string&>());
}

// A typed number: a comma counts as the decimal point; `empty` stands for an empty text
// (none: an empty text fails). A text that is no number fails the detail.
double typed_number(const Record& v, std::optional<double> empty = std::nullopt) {
    // A number passes through unchanged; a boolean is neither number nor text here, so it fails.
    // "12,5" becomes "12.5" and gives 12.5, while "1.234,5" becomes "1.234.5", which strtod cannot
    // read to its end, so it throws.
    if (v.is_number()) return v.get<double>();
    if (!v.is_string()) throw std::invalid_argument("number expected");
    std::string text = trim(v.get_ref<const std::string&>());
    for (char& c : text)
        if (c == ',') c = '.';
    if (text.empty()) {
        if (empty) return *empty;
        throw std::invalid_argument("number expected");
    }
    char* end = nullptr;
    // strtod sets errno only on a range error, so an ERANGE left from an earlier call would
    // otherwise refuse a good number.
    errno = 0;
    const double d = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, which refuses trailing characters as in
    // "12x"; ERANGE refuses values that do not fit a double.
    if (end != text.c_str() + text.size() || errno == ERANGE)
        throw std::invalid_argument("number expected");
    return d;
}

// The separator goes before every part but the first, so one part stands alone and an empty list
// gives an empty text.
std::string join(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
    return out;
}

// run_audited hands over null for an operation that returns void, so for those this holds whenever
// the call came back without throwing. A refusal text is not null and stops the row.
bool nothing(const Record& result) { return result.is_null(); }
// False for null, which is what a capture that threw leaves behind, and for the empty object
// row_before gives when the id has no row. The detail functions check this before they read
// captured fields.
bool found(const Record& captured) { return captured.is_object() && !captured.empty(); }

// ---- what is captured before the call ----

Record product_before(DataStore& store, const Record& args) {
    // Reads the product while it still has its old values; after a delete or an edit they could no
    // longer be taken from the store.
    return _prod(store, text_of(member(args, "pid")));
}

// The sale has to be read first because its total and cashier go into the text written after the
// refund or deletion.
Record sale_before(DataStore& store, const Record& args) {
    return store.get_sale(member(args, "sale_id"));
}

// One row of `table` read by the id in argument `arg`; an empty record when there is none.
std::function<Record(DataStore&, const Record&)> row_before(const char* table, const char* arg) {
    // The table name is joined into the SQL as it stands, so it must be a fixed name from
    // rule_list; the id is bound as a parameter. The lambda copies the SQL but keeps `arg` as a
    // bare pointer, so `arg` must outlive the rule, as a string literal does.
    const std::string sql = std::string("SELECT * FROM ") + table + " WHERE id = ?";
    return [sql, arg](DataStore& store, const Record& args) {
        Record row = store.conn().query_one(sql, {text_of(member(args, arg))});
        return row.is_null() ? Record::object() : row;
    };
}

// Keeps the old name and role, which _user_change_text later compares with the new ones from the
// arguments.
Record user_before(DataStore& store, const Record& args) {
    return store.get_user(member(args, "username"));
}

// Keeps the old bonus, so that bonus_set can show it beside the new value.
Record customer_before(DataStore& store, const Record& args) {
    return store.get_customer(member(args, "cid"));
}

// ---- the detail texts ----

// "Çek " and the first 12 characters of the sale id in upper case.
std::string sale_head(const Record& args) {
    // The cut comes before the upper-casing: the id "a1b2c3d4e5f6a7b8" gives "Çek A1B2C3D4E5F6".
    // Shorter ids are used whole.
    return "Çek " + upper_ascii(cut_chars(text_of(member(args, "sale_id")), 12));
}

// Goes by the captured product alone and does not look at the result. The name, stock, unit and
// price must all be present, since field throws on a missing key and the row is then dropped. A
// stock of 3 and a price of 2.5 read "stok 3" and "qiymət 2.50".
Details product_deleted(DataStore&, const Record&, const Record& p, const Record&) {
    if (!found(p)) return std::nullopt;
    return plain(field(p, "name")) + " (stok " + _fmt(field(p, "stock")) + " " +
           plain(field(p, "unit")) + ", qiymət " + amount_field(field(p, "price")) + ")";
}

// The operation's result is passed on but not used for the text: _product_diff reads the product
// again from the store, so this must run after the edit has reached the in-memory list.
Details product_changed(DataStore& store, const Record& args, const Record& before,
                        const Record& result) {
    return _product_diff(store, before, result, text_of(member(args, "pid")),
                         member(args, "patch"));
}

Details sale_refunded(DataStore&, const Record& args, const Record& sale, const Record& result) {
    // Only the boolean true counts as a refund; null, false and a refusal text all write no row.
    // This is stricter than _ok, which also accepts null.
    if (result != true || !found(sale)) return std::nullopt;
    std::string text = sale_head(args) + " — " + amount_field(field(sale, "total")) + " ₼";
    const std::string reason = text_of(member(args, "reason"));
    if (!reason.empty()) text += ", səbəb: " + reason;
    return text;
}

Details sale_deleted(DataStore&, const Record& args, const Record& sale, const Record& result) {
    // _ok accepts null, true or a structured result here. A missing total drops the row, while a
    // missing cashier is only left blank.
    if (!_ok(result) || !found(sale)) return std::nullopt;
    return sale_head(args) + " — " + amount_field(field(sale, "total")) + " ₼, " +
           plain(field_or(sale, "cashier", ""));
}

// Shared by delete_receipt and cancel_receipt, which differ only in the action text of their
// rules. A receipt without an invoice number is shown by the first 8 characters of its id, in the
// case they were given.
Details receipt_gone(DataStore&, const Record& args, const Record& receipt, const Record& result) {
    if (!nothing(result) || !found(receipt)) return std::nullopt;
    return "Qaimə № " + text_or(receipt, "invoice_no", cut_chars(text_of(member(args, "rid")), 8)) +
           " — " + text_or(receipt, "supplier", "") + " " + amount_field(field_or(receipt, "total", 0)) +
           " ₼";
}

// The title comes from the document's kind, so one rule serves each kind of stock document. A
// missing number is left blank and a missing total reads as 0.
Details stock_doc_cancelled(DataStore&, const Record&, const Record& doc, const Record& result) {
    if (!nothing(result) || !found(doc)) return std::nullopt;
    return stock_doc_title(text_of(member(doc, "kind"))) + " № " + text_or(doc, "doc_no", "") +
           " — " + amount_field(field_or(doc, "total", 0)) + " ₼";
}

// "№ " and the receipt's number, or the first 8 characters of its id in upper case.
std::string receipt_number(const Record& receipt, const Record& rid) {
    // Without an invoice number the id "ab12cd34ef" gives "№ AB12CD34".
    return "№ " + text_or(receipt, "invoice_no", upper_ascii(cut_chars(text_of(rid), 8)));
}

// The total comes from the row as it was before the restore, and the person from the by_user
// argument through the store's acting_name.
Details receipt_restored(DataStore& store, const Record& args, const Record& receipt,
                         const Record& result) {
    if (!nothing(result) || !found(receipt)) return std::nullopt;
    return receipt_number(receipt, member(args, "rid")) + " (" +
           amount_field(field_or(receipt, "total", 0)) + " ₼) — " +
           store.acting_name(member(args, "by_user"));
}

// The old receipt and the change lines the edit makes, read before it runs; change lines
// that cannot be worked out are left out.
Record receipt_edit_before(DataStore& store, const Record& args) {
    // Both parts are read here because the edit replaces what they are read from. A missing
    // receipt leaves null under "receipt", and receipt_edited then writes no row.
    Record before = {{"receipt", store.conn().query_one("SELECT * FROM receipts WHERE id = ?",
                                                        {text_of(member(args, "rid"))})},
                     {"changes", Record::array()}};
    // This inner catch keeps the receipt part. Without it the exception would reach run_audited,
    // `before` would stay null, and the whole row would be lost instead of only its change lines.
    try {
        for (const std::string& line : store.receipt_diff(member(args, "rid"), member(args, "items")))
            before["changes"].push_back(line);
    } catch (const std::exception&) {
    }
    return before;
}

// Keeps the row's text bounded: with 45 change lines the first 30 are written and the other 15 are
// dropped without a mark.
constexpr size_t EDIT_CHANGES_AUDITED = 30;

// The result must be a non-empty record, so a refusal text or null writes no row. The old total
// comes from the captured receipt and the new one from the result.
Details receipt_edited(DataStore&, const Record& args, const Record& before, const Record& result) {
    const Record& old = member(before, "receipt");
    if (!found(old) || !found(result)) return std::nullopt;
    std::string text = receipt_number(old, member(args, "rid")) + ": " +
                       amount_field(field_or(old, "total", 0)) + " → " +
                       amount_field(field_or(result, "total", 0)) + " ₼";
    Texts changes;
    for (const Record& line : member(before, "changes"))
        if (changes.size() < EDIT_CHANGES_AUDITED) changes.push_back(text_of(line));
    if (!changes.empty()) text += "; " + join(changes, "; ");
    return text;
}

// The category must be present in the row; party and amount may be missing and then read as blank
// and 0.
Details expense_deleted(DataStore&, const Record&, const Record& row, const Record& result) {
    if (!nothing(result) || !found(row)) return std::nullopt;
    return plain(field(row, "category")) + " " + text_or(row, "party", "") + " — " +
           amount_field(field_or(row, "amount", 0)) + " ₼";
}

// The amount comes from the row captured before the call, as the payment can no longer be read
// once it is deleted.
Details payment_deleted(DataStore&, const Record&, const Record& row, const Record& result) {
    if (!nothing(result) || !found(row)) return std::nullopt;
    return amount_field(field_or(row, "amount", 0)) + " ₼";
}

// The old amount comes from the captured row and the new one from the argument. The new one goes
// through number_of first, because amount_field refuses whatever is neither a number nor a
// boolean. A null argument shows as "—".
Details payment_changed(DataStore&, const Record& args, const Record& row, const Record& result) {
    if (!nothing(result) || !found(row)) return std::nullopt;
    const Record& amount = member(args, "amount");
    // The new amount as stored: to the cent, with two decimals like the old one.
    return "məbləğ " + amount_field(field_or(row, "amount", 0)) + " → " +
           (amount.is_null() ? "—" : amount_field(Record(number_of(amount))));
}

// No capture is needed: the name, login and role are all in the arguments. A missing one reads
// "None".
Details user_added(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    return plain(member(args, "full_name")) + " (" + plain(member(args, "username")) + ") — " +
           plain(member(args, "role"));
}

Details user_changed(DataStore&, const Record& args, const Record& user, const Record& result) {
    if (!nothing(result) || !found(user)) return std::nullopt;
    return _user_change_text(member(args, "username"), user, member(args, "full_name"),
                             member(args, "role"));
}

// Records the status that was asked for, without checking whether the user already had it.
Details user_status(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    return plain(member(args, "username")) + " — " +
           (truth_of(member(args, "active")) ? "aktiv edildi" : "bloklandı");
}

// The password itself never reaches the journal.
Details password_changed(DataStore&, const Record& args, const Record&, const Record& result) {
    // Only the boolean true writes a row, so a password change that was refused leaves no trace
    // here.
    if (result != true) return std::nullopt;
    return plain(member(args, "username")) +
           (truth_of(member(args, "must_change")) ? " (Admin tərəfindən sıfırlandı)" : "");
}

Details user_renamed(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    const std::string old_login = plain(member(args, "old"));
    // Only the new login is trimmed. With the old login "ali" and the new text " ali " both sides
    // are "ali", and no row is written.
    const std::string new_login = stripped(member(args, "new"));
    if (old_login == new_login) return std::nullopt;
    return old_login + " → " + new_login;
}

Details bonus_set(DataStore&, const Record& args, const Record& customer, const Record&) {
    if (!found(customer)) return std::nullopt;
    return plain(field(customer, "name")) + ": " + amount_field(field(customer, "bonus")) + " → " +
           amount_field(typed_number(member(args, "value")));
}

Details promo_saved(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    // Switching off returns before pct is parsed, so an unreadable percentage cannot lose this
    // row. When switched on, an empty pct counts as 0 and "7,5" reads "−7.5%".
    if (!truth_of(member(args, "active"))) return "söndürüldü";
    return "aktiv edildi: −" + _fmt(typed_number(member(args, "pct"), 0.0)) + "%";
}

// The three values are shown as they were passed, without parsing, so a text such as "2,5" keeps
// its comma.
Details bonus_settings_saved(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    return "alıcı " + plain(member(args, "customer_pct")) + "%, min. çek " +
           plain(member(args, "customer_min")) + ", satıcı " + plain(member(args, "cashier_pct")) +
           "%";
}

// The group's title as the technician's page shows it; a group of an edition's own
// tables that has no title is named by its key.
Details data_wiped(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    return wipe_target_title(plain(member(args, "target")));
}

Details role_saved(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    const std::string name = plain(member(args, "name"));
    const std::string old_name = text_of(member(args, "old_name"));
    // The arrow appears only for a real rename. A new role has no old_name and a role saved under
    // the same name has an equal one, so both start directly with the name.
    std::string text = !old_name.empty() && old_name != name ? old_name + " → " : "";
    std::vector<std::string> views;
    for (const Record& v : member(args, "views")) views.push_back(plain(v));
    return text + name + " (" + plain(member(args, "base")) + "): " + join(views, ", ");
}

Details role_deleted(DataStore&, const Record& args, const Record&, const Record& result) {
    if (!nothing(result)) return std::nullopt;
    return plain(member(args, "name"));
}

// A nullptr given for `before` becomes an empty std::function, which run_audited tests before
// calling. Rules that need only the arguments use this.
AuditRule rule(std::string action, std::function<Record(DataStore&, const Record&)> before,
               decltype(AuditRule::details) details) {
    return AuditRule{std::move(action), std::move(before), std::move(details)};
}

// An audit rule and the operation it belongs to; the name is checked against the
// operation list when the program is built.
struct OperationRule {
    OperationName operation;
    AuditRule rule;
};

// Every audited operation of the list with its action text and its two steps.
std::vector<OperationRule> rule_list() {
    // The second text given to row_before must be the argument's name as args_record stores it,
    // since the id is looked up under that key. The same holds for the keys the capture and detail
    // functions read, so renaming an operation's parameter means changing them too.
    return {
        {"update_product", rule("Məhsul dəyişdirildi", product_before, product_changed)},
        {"delete_product", rule("Məhsul silindi", product_before, product_deleted)},
        {"refund_sale", rule("Satış qaytarıldı", sale_before, sale_refunded)},
        {"delete_sale", rule("Satış silindi", sale_before, sale_deleted)},
        {"delete_receipt", rule("Qaimə silindi", row_before("receipts", "rid"), receipt_gone)},
        {"cancel_receipt",
         rule("Qaimə ləğv edildi", row_before("receipts", "rid"), receipt_gone)},
        {"cancel_stock_doc",
         rule("Anbar sənədi ləğv edildi", row_before("stock_docs", "did"), stock_doc_cancelled)},
        {"restore_receipt",
         rule("Qaimə yenidən aktiv edildi", row_before("receipts", "rid"), receipt_restored)},
        {"edit_receipt", rule("Qaimə düzəldildi", receipt_edit_before, receipt_edited)},
        {"delete_expense", rule("Xərc silindi", row_before("expenses", "eid"), expense_deleted)},
        {"delete_payment",
         rule("Firmaya ödəniş silindi", row_before("supplier_payments", "pid"), payment_deleted)},
        {"update_payment", rule("Firmaya ödəniş dəyişdirildi",
                                row_before("supplier_payments", "pid"), payment_changed)},
        {"add_user", rule("İstifadəçi əlavə edildi", nullptr, user_added)},
        {"update_user", rule("İstifadəçi dəyişdirildi", user_before, user_changed)},
        {"set_active", rule("İstifadəçi statusu", nullptr, user_status)},
        {"change_password", rule("Şifrə dəyişdirildi", nullptr, password_changed)},
        {"rename_user", rule("Giriş adı dəyişdirildi", nullptr, user_renamed)},
        {"set_customer_bonus", rule("Müştəri bonusu dəyişdirildi", customer_before, bonus_set)},
        {"save_promo", rule("Aksiya", nullptr, promo_saved)},
        {"save_bonus_settings", rule("Bonus faizləri", nullptr, bonus_settings_saved)},
        {"wipe", rule("Məlumatlar silindi (servis)", nullptr, data_wiped)},
        {"save_role", rule("Rol dəyişdirildi", nullptr, role_saved)},
        {"delete_role", rule("Rol silindi", nullptr, role_deleted)},
    };
}

// Tracked fields of a product edit and their labels, in order.
const std::vector<std::pair<const char*, const char*>> TRACKED_FIELDS = {
    {"name", "ad"},
    {"price", "satış qiyməti"},
    {"cost", "maya"},
    {"barcode", "barkod"},
    {"category", "kateqoriya"},
    {"unit", "vahid"},
    {"min_stock", "min. stok"}};

// Numbers compare by value, so 5 and 5.0 are the same; other values by their plain text.
bool same_value(const Record& a, const Record& b) {
    // Without the numeric branch a price stored as 5 and read back as 5.0 could show up as a
    // change. If only one side is a number, both are compared as text.
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return plain(a) == plain(b);
}

}  // namespace

std::string _fmt(double v) {
    char buf[64];
    // 12.50 gives "12.5", 3.0 gives "3" and 1234567 gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string _fmt(const Record& v) {
    if (v.is_boolean()) return v.get<bool>() ? "1" : "0";
    // Product edits print prices this way too, so a change from 2.50 to 3.00 reads "2.5 → 3" and
    // not in the two-decimal form of amount_field.
    if (v.is_number()) return _fmt(v.get<double>());
    if (v.is_null()) return "None";
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

bool _ok(const Record& result) {
    if (result.is_null()) return true;
    if (result.is_boolean()) return result.get<bool>();
    // Any text counts as a refusal, even an empty one; numbers, lists and objects count as
    // success.
    return !result.is_string();
}

Record _prod(DataStore& store, const std::string& pid) {
    const Record* p = store.product_by_id(pid);
    // The copy matters: product_before keeps it across the edit, and a pointer into the store's
    // list could show the new values or no longer be valid.
    return p ? *p : Record();
}

std::optional<std::string> _product_diff(DataStore& store, const Record& before, const Record&,
                                         const std::string& pid, const Record&) {
    if (!found(before)) return std::nullopt;
    // Read from the store at this moment, so the text shows what was really stored and not what
    // the patch asked for.
    const Record after = _prod(store, pid);
    if (!found(after)) return std::nullopt;
    std::vector<std::string> parts;
    for (const auto& [key, label] : TRACKED_FIELDS) {
        const Record& old_value = member(before, key);
        const Record& new_value = member(after, key);
        // Unchanged fields add no part. If the price goes from 2.5 to 3 and the rest stays, the
        // only part is "satış qiyməti: 2.5 → 3".
        if (same_value(old_value, new_value)) continue;
        parts.push_back(std::string(label) + ": " + _fmt(old_value) + " → " + _fmt(new_value));
    }
    if (parts.empty()) return std::nullopt;
    return plain(member(after, "name")) + " — " + join(parts, "; ");
}

const std::map<std::string, AuditRule>& AUDIT_RULES() { return rules(); }

// Throws when full_name is not a text or the old record lacks a name or role; called from a rule,
// that means no row. Only the new name is trimmed, so " Ali " against a stored "Ali" is no change.
std::string _user_change_text(const Record& login, const Record& before, const Record& full_name,
                              const Record& role) {
    std::vector<std::string> parts;
    const std::string old_name = plain(field(before, "full_name"));
    const std::string new_name = stripped(full_name);
    if (old_name != new_name) parts.push_back("ad " + old_name + " → " + new_name);
    const std::string old_role = plain(field(before, "role"));
    const std::string new_role = plain(role);
    if (old_role != new_role) parts.push_back("rol " + old_role + " → " + new_role);
    return plain(login) + ": " + join(parts, "; ");
}

// Null means the wrapper calls the operation directly, with no capture and no row. This is so for
// operations without a rule, and for all of them until _install_audit has run.
const AuditRule* audit_rule_for(const char* operation) {
    const auto& table = rules();
    if (table.empty()) return nullptr;
    auto it = table.find(operation);
    return it == table.end() ? nullptr : &it->second;
}

size_t _install_audit() {
    static std::once_flag once;
    // Threads that arrive during the first run wait until the table is full, so on return each
    // caller sees all the rules. If a name stood twice in the list, emplace would keep the first.
    std::call_once(once, [] {
        for (auto& [name, r] : rule_list()) rules().emplace(name.c_str(), std::move(r));
    });
    return rules().size();
}

namespace ops {

Record args_record(std::initializer_list<std::pair<const char*, Record>> args) {
    Record r = Record::object();
    for (const auto& [name, value] : args) {
        std::string key(name);
        // A parameter cannot be called `new` in C++, so it carries a trailing underscore: "new_"
        // is stored as "new", the key user_renamed reads. Only one underscore is removed.
        if (!key.empty() && key.back() == '_') key.pop_back();
        r[key] = value;
    }
    return r;
}

void write_audit_row(DataStore& store, const AuditRule& rule, const Record& args,
                     const Record& before, const Record& result) {
    // Both the detail text and the journal write are inside the try, because the operation has
    // already taken effect and its caller must still get the result.
    try {
        std::optional<std::string> details = rule.details(store, args, before, result);
        // This tests for presence, not content: nullopt skips the row, while an empty text is
        // still written.
        if (details) store.audit(rule.action, *details);
    } catch (...) {
        // A failure inside the rule leaves the operation's own outcome standing.
    }
}

}  // namespace ops
}  // namespace varokan
