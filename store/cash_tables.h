// The fixed tables of the shop's cash (default expense categories, the kinds of safe
// move) and the small rules that the safe, expense and seller operations share: how an
// amount is read, how it is written into messages, the tolerance of money comparisons.
//
// Threads: any thread; fixed tables and pure rules.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/record.h"

namespace varokan {

// The built-in expense categories, in the order the expense form offers them.
inline const Texts EXPENSE_CATEGORIES = {
    "Komunal (işıq, su, qaz)", "İcarə",  "Əmək haqqı", "Nəqliyyat", "Təmir və təsərrüfat",
    "Vergi və rüsumlar",       "Reklam", "Digər"};

// Every kind of safe move with its display name, in display order.
inline const std::vector<std::pair<std::string, std::string>> SAFE_KINDS = {
    {"z_in", "Növbədən (Z)"},
    {"in", "Mədaxil"},
    {"out", "Götürülüb"},
    {"expense", "Xərc"},
    {"supplier", "Firmaya ödəniş"}};

// The kinds that bring cash into the safe; every other kind takes cash out.
inline const Texts SAFE_IN = {"z_in", "in"};

// Money differences up to this much are floating noise.
inline constexpr double MONEY_TOLERANCE = 0.004;

inline bool is_safe_in(const std::string& kind) {
    for (const auto& k : SAFE_IN)
        if (k == kind) return true;
    return false;
}

// Display name of a kind, or the kind itself when the table lacks it.
inline std::string safe_kind_name(const std::string& kind) {
    for (const auto& [k, name] : SAFE_KINDS)
        if (k == kind) return name;
    return kind;
}

// A JSON list kept in meta: a missing, empty or unreadable value, or one that is not a
// list, reads as the empty list.
inline Record stored_list(const Record& meta_value) {
    Record parsed = json_or(text_of(meta_value), Record::array());
    return parsed.is_array() ? parsed : Record::array();
}

// A caller's optional text for a nullable column: nothing and empty text store NULL.
inline Record optional_text(const Record& v) {
    const std::string text = text_of(v);
    return text.empty() ? Record() : Record(text);
}

}  // namespace varokan
