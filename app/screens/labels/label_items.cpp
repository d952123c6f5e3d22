/*
 * Turns the rows of the label dialog into the records that printing, the preview and the A4 sheets
 * work from. A typed count is parsed first and decides whether a row takes part. collect_labels
 * then checks for the code the label kind needs, while tag_items skips that check. Both build
 * their records through label_item, so a product carries the same fields on either route. The
 * functions share no state, and what the hooks return is merged in at the end of label_item.
 */
#include "app/screens/labels/label_items.h"

#include <algorithm>
#include <cmath>

#include "app/kits/form_keys.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Applied while the count is still a double, which keeps the cast to long long in range: 5e20
// becomes 1000000000.
constexpr double MOST_LABELS = 1e9;
constexpr std::size_t NAMES_SHOWN = 4;

// Null reads as empty text, so the empty() tests further down cover a null field too.
std::string field_text(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_null() ? "" : text_of(v);
}

// The empty check is needed because all_of is true for an empty range.
bool all_digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

double LabelHooks::price(const Record& p) const {
    if (_label_price) return _label_price(p);
    return money(member(p, "price"));
}

std::string LabelHooks::old_price(const Record& p) const {
    return _label_old_price ? _label_old_price(p) : "";
}

// Without a hook the result is an empty object, which adds nothing when label_item merges it.
Record LabelHooks::extra(const Record& p) const {
    return _label_extra ? _label_extra(p) : Record::object();
}

// The isfinite test has to stay: NaN < 1 is false, so NaN would otherwise reach the cast.
std::optional<long long> typed_label_count(const std::string& typed) {
    const std::optional<double> n = _num(typed, 0.0);
    if (!n || !std::isfinite(*n) || *n < 1) return std::nullopt;
    return static_cast<long long>(std::min(*n, MOST_LABELS));
}

// Unlike typed_label_count this has no refusal: 0, -3 or unreadable text gives 1, and 2.9 gives 2.
long long starting_count(const Record& qty) {
    if (qty.is_null()) return 1;
    const std::optional<double> n = qty.is_number() ? std::optional<double>(qty.get<double>())
                                                    : _num(text_of(qty), 1.0);
    if (!n || !std::isfinite(*n) || *n < 1) return 1;
    return static_cast<long long>(std::min(*n, MOST_LABELS));
}

std::string label_plu(const Record& plu) {
    const std::string text = plu.is_null() ? "" : text_of(plu);
    if (!all_digits(text)) return text;
    // No hit means the text is all zeros, and substr would throw on npos.
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

Record label_item(const Record& p, long long count, const std::string& shop, const std::string& today,
                  const LabelHooks& hooks) {
    const bool wplu = truth_of(member(p, "weighed")) && !trim(field_text(p, "plu")).empty();
    Record item{{"name", field_text(p, "name")},
                {"price", plain_money(hooks.price(p)) + " AZN"},
                {"old", hooks.old_price(p)},
                {"weighed", wplu},
                {"barcode", field_text(p, "barcode")},
                {"qty", count},
                {"store", shop},
                {"date", today},
                {"plu", label_plu(member(p, "plu"))}};
    // Merged last, so a hook's field replaces a standard one of the same name, even price or qty.
    const Record extra = hooks.extra(p);
    if (extra.is_object())
        for (const auto& [k, v] : extra.items()) item[k] = v;
    return item;
}

CollectedLabels collect_labels(const std::vector<LabelRowInput>& rows, const std::string& kind,
                               const std::string& shop, const std::string& today,
                               const LabelHooks& hooks) {
    CollectedLabels out;
    for (const LabelRowInput& row : rows) {
        const Record& p = row.product;
        const std::optional<long long> count = typed_label_count(row.count);
        // Checked before the codes, so a row set to 0 is not reported as missing one.
        if (!count) continue;
        const std::string plu = trim(field_text(p, "plu"));
        const bool wplu = truth_of(member(p, "weighed")) && !plu.empty();
        // A weighed good with PLU 42 and no barcode passes for ordinary kinds; the same good not
        // marked as weighed is set aside.
        const bool lacks = kind == "weight" ? plu.empty() : field_text(p, "barcode").empty() && !wplu;
        if (lacks) {
            out.missing.push_back(p);
            continue;
        }
        out.items.push_back(label_item(p, *count, shop, today, hooks));
    }
    return out;
}

Records tag_items(const std::vector<LabelRowInput>& rows, const std::string& shop, const std::string& today,
                  const LabelHooks& hooks) {
    Records out;
    for (const LabelRowInput& row : rows)
        if (const std::optional<long long> count = typed_label_count(row.count))
            out.push_back(label_item(row.product, *count, shop, today, hooks));
    return out;
}

std::string missing_message(const Records& missing, bool weight_kind) {
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < NAMES_SHOWN; ++i)
        names += (i ? ", " : "") + field_text(missing[i], "name");
    if (weight_kind) return "PLU-su olmayan (çəki malı olmayan) məhsullar var: " + names + ".";
    return "Barkodu olmayan məhsullar var: " + names + ".\n'Barkod yarat' düyməsinə basın.";
}

long long label_total(const Records& items) {
    long long total = 0;
    for (const Record& it : items) {
        // A hook may have replaced qty, so a value that is not a number counts as 0.
        const Record& q = member(it, "qty");
        total += q.is_number() ? q.get<long long>() : 0;
    }
    return total;
}

std::string sent_message(long long total) {
    return "✓ " + std::to_string(total) + " etiket çapa göndərildi.";
}

}  // namespace varokan::app
