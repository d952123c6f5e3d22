/*
 * Assigns a kind to a parameter by its name and tests a value against that kind, throwing
 * ValidationError on a misfit. record_argument_kind looks in two fixed tables, the one for a
 * particular operation before the general one, and check_argument takes a kind and branches to the
 * matching check. Values are only inspected, never converted: a number sent as "1,5" passes and
 * stays text for whoever reads it next. Null passes under every kind. The tables are built on
 * first use and only read afterwards.
 */
#include "store/arguments.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

using Kinds = std::unordered_map<std::string, ArgKind>;

// Parameter names by kind: a name means the same thing in every operation that has it,
// except for the few in `op_kinds`.
const Kinds& name_kinds() {
    // clang-format off
    static const std::pair<ArgKind, std::vector<const char*>> names_by_kind[] = {
        {ArgKind::Text,
         {"action", "address", "at", "base", "bday", "before", "birthday", "birthday_date", "by_user",
          "cashier", "cashier_username", "cat", "category", "cid", "closed_at", "code",
          "created_at", "customer_id", "customer_name", "customer_phone", "did", "direction", "doc_no", "doc_type", "eid", "end",
          "full_name", "invoice_no", "kind", "location", "method", "mid", "month_start", "name", "new", "new_password",
          "new_sale_id", "new_username", "nid", "note", "old", "old_name", "opened_at", "party", "password",
          "pay_id", "payment", "period", "period_label", "phone", "pid", "product_id", "pw", "q", "reason", "receipt_id", "rid", "role",
          "sale_id", "shift_id", "sid", "since", "since_iso", "start", "status", "supplier", "supplier_id",
          "supplier_name",
          "ref", "to_store", "from_store",
          "target", "terminal", "text", "unit", "until", "user", "username", "who"}},
        {ArgKind::Number,
         {"amount", "bonus", "cashier_pct", "count", "counted_cash", "customer_min", "customer_pct",
          "days", "days_ahead", "deposit", "disc", "exp_days", "late_days", "limit", "min_bonus", "min_visits", "nominal",
          "n", "old_cost", "old_stock", "opening_cash", "paid", "pct", "qty", "returned", "top_n", "total"}},
        {ArgKind::Flag,
         {"active", "active_only", "force", "from_safe", "include_edited", "must_change", "numbered",
          "restore_stock", "to_safe", "wholesale", "with_balance", "zero_ok"}},
        {ArgKind::Ids, {"ids", "pids", "sources"}},
        {ArgKind::List, {"features", "items", "lines", "names", "perms", "views"}},
        {ArgKind::Record,
         {"data", "extra", "last", "p", "patch", "product", "return_qty", "sale", "shift"}},
        // A stored setting, audit details, product data given as a list or a map, and the
        // maker panel's reply as it came.
        {ArgKind::Any, {"default", "details", "products", "res", "value"}},
    };
    // clang-format on
    static const Kinds kinds = [] {
        // Built once, on the first call; C++ makes that initialisation safe between threads.
        // emplace keeps an existing entry, so a name listed under two kinds would silently keep
        // the one listed first.
        Kinds k;
        for (const auto& [kind, names] : names_by_kind)
            for (const char* name : names) k.emplace(name, kind);
        return k;
    }();
    return kinds;
}

// Parameters whose name means something else in their operation.
const Kinds& op_kinds() {
    // Keys are "operation.parameter". Some entries override the general table: "since" is Text
    // there but Number in product_delta. Others, such as "plu" or "sql", have no general entry, so
    // the same name in another operation has no kind at all.
    static const Kinds kinds = {
        {"note_save.note", ArgKind::Record},
        {"find_by_plu.plu", ArgKind::Any},  // a PLU is written as digits or read as a number
        {"product_delta.since", ArgKind::Number},
        {"set_vat_eligible.value", ArgKind::Flag},
        {"set_discount_eligible.value", ArgKind::Flag},
        {"set_seller_bonus_item.value", ArgKind::Number},
        {"set_customer_bonus.value", ArgKind::Number},
        {"import_products_xlsx.stock_mode", ArgKind::Text},
        // the question window's relay query and the context of the previous answer
        {"ai_run.sql", ArgKind::Text},
        {"ai_local.ctx", ArgKind::Record},
        {"customers_overview.debtors", ArgKind::Flag},
        // a customers import's plan rows and the reading's own row errors
        {"import_customer_rows.rows", ArgKind::List},
        {"import_customer_rows.errors", ArgKind::List},
    };
    return kinds;
}

[[noreturn]] void refuse(const std::string& param, const std::string& why) {
    throw ValidationError("Yanlış məlumat (" + param + "): " + why);
}

// Leaves out lists, records and binary values, the forms that cannot stand for a single text or
// flag.
bool is_scalar(const Record& v) {
    return v.is_null() || v.is_string() || v.is_number() || v.is_boolean();
}

void check_length(const std::string& param, const std::string& text, size_t max_chars) {
    // The byte length is never below the character count, so the count is made only when the bytes
    // exceed the limit. With a limit of 2000, 1500 two-byte letters take 3000 bytes, are then
    // counted, and pass.
    if (text.size() > max_chars && char_count(text) > max_chars)
        refuse(param, "mətn çox uzundur (ən çoxu " + std::to_string(max_chars) + " simvol)");
}

void check_magnitude(const std::string& param, double d) {
    // The finite test is needed besides the comparison because NaN compares false with everything.
    // It also stops texts that strtod accepts, such as "inf", or "1e999", which overflows to
    // infinity.
    if (!std::isfinite(d) || std::fabs(d) > NUMBER_ARG_MAX) refuse(param, "rəqəm həddən böyükdür");
}

// A number written as text, with a point or a comma; blanks around it are allowed.
void check_number_text(const std::string& param, const std::string& raw) {
    std::string text = trim(raw);
    // Blank text counts as no number given and passes, like null.
    if (text.empty()) return;
    // Only the first comma becomes a point, so a comma is a decimal mark and not a thousands
    // separator: "1,234" reads as 1.234, while "1.234,5" turns into "1.234.5" and is refused
    // below.
    if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The first test catches text with no number at its start, the second anything left after it,
    // as in "12 kg".
    if (end == text.c_str() || *end != '\0') refuse(param, "rəqəm gözlənilir");
    check_magnitude(param, d);
}

void check_number(const std::string& param, const Record& v) {
    if (v.is_null()) return;
    if (v.is_number()) return check_magnitude(param, v.get<double>());
    if (v.is_string()) return check_number_text(param, v.get_ref<const std::string&>());
    // Reached by truth values, lists and records: true is accepted as a Text or Flag argument but
    // not as a number.
    refuse(param, "rəqəm gözlənilir");
}

// Every text inside a list or a record, however deep, within the nested bound.
void check_nested_texts(const std::string& param, const Record& v) {
    // Numbers, truth values and nulls inside the structure pass untouched. A refusal names the
    // outer parameter, not the inner key where the long text was found.
    if (v.is_string())
        return check_length(param, v.get_ref<const std::string&>(), NESTED_TEXT_MAX_CHARS);
    if (v.is_object()) {
        for (const auto& [key, item] : v.items()) {
            // Record keys come from the caller too, so they are held to the same length as the
            // values.
            check_length(param, key, NESTED_TEXT_MAX_CHARS);
            check_nested_texts(param, item);
        }
    } else if (v.is_array()) {
        for (const Record& item : v) check_nested_texts(param, item);
    }
}

void check_ids(const std::string& param, const Record& v) {
    // A single id is checked as Text. In a list each element is, so a list inside the list is
    // refused, while an empty list passes.
    if (!v.is_array()) return check_argument(ArgKind::Text, param, v);
    for (const Record& id : v) check_argument(ArgKind::Text, param, id);
}

}  // namespace

std::optional<ArgKind> record_argument_kind(const std::string& op, const std::string& param) {
    // The operation's own entry must be tried first: for "set_vat_eligible" and "value" it gives
    // Flag, where the general table would give Any.
    if (auto it = op_kinds().find(op + "." + param); it != op_kinds().end()) return it->second;
    if (auto it = name_kinds().find(param); it != name_kinds().end()) return it->second;
    return std::nullopt;
}

void check_argument(ArgKind kind, const std::string& param, const Record& value) {
    switch (kind) {
        case ArgKind::Text:
            if (!is_scalar(value)) refuse(param, "mətn gözlənilir");
            if (value.is_string())
                check_length(param, value.get_ref<const std::string&>(), TEXT_MAX_CHARS);
            return;
        case ArgKind::Number:
            return check_number(param, value);
        case ArgKind::Flag:
            // Only the form is tested. A word that means neither yes nor no passes here, so the
            // operation decides how to read it.
            if (!is_scalar(value)) refuse(param, "bəli və ya xeyr gözlənilir");
            if (value.is_string())
                check_length(param, value.get_ref<const std::string&>(), TEXT_MAX_CHARS);
            return;
        case ArgKind::Ids:
            return check_ids(param, value);
        case ArgKind::List:
            // The elements may be of any kind; only the texts in them are bounded. For null the
            // nested check finds nothing to do.
            if (!value.is_null() && !value.is_array()) refuse(param, "siyahı gözlənilir");
            return check_nested_texts(param, value);
        case ArgKind::Record:
            if (!value.is_null() && !value.is_object()) refuse(param, "ad–dəyər yazısı gözlənilir");
            return check_nested_texts(param, value);
        // Neither table above yields this kind, so a caller has to name it directly. Plain text is
        // accepted as bytes, and no length is checked.
        case ArgKind::Bytes:
            if (!value.is_null() && !value.is_binary() && !value.is_string())
                refuse(param, "faylın baytları gözlənilir");
            return;
        // Not even the length of a text is checked, so an operation that takes such an argument
        // has to judge the value itself.
        case ArgKind::Any:
            return;
    }
}

}  // namespace varokan
