/*
 * Turns a shift summary into three lists of labelled amounts, which `z_parts` gets from three
 * builders that read the same record and share no state. They take their figures through
 * `summary_figure`, where NaN becomes 0, so the tests against zero that decide on optional lines
 * can be relied on. Some lines stand whatever their amount; the others drop out at zero or, in the
 * cash list, within a small threshold. Labels that carry a count get it from `count_text`. An
 * exception from a builder leaves `z_parts` without a result.
 */
#include "store/payment_methods.h"
#include "store/z_report_parts.h"

#include <cmath>

#include "store/errors.h"

namespace varokan {
namespace {

// Optional cash amounts at or below this (in absolute value) are floating noise.
constexpr double CASH_LINE_THRESHOLD = 0.004;

// This is U+2212, not the ASCII hyphen, so code that tests a line's sign has to compare with this
// character.
const char* const MINUS = "\u2212";

std::vector<TurnoverLine> turnover_lines(const Record& summ) {
    auto g = [&](const char* key) { return summary_figure(summ, key); };
    std::vector<TurnoverLine> pays = {
        {"💵", payment_method_label(PaymentMethod::CashPlain), g("cash"), g("cash_count")},
        {"💳", payment_method_label(PaymentMethod::Card), g("card"), g("card_count")},
    };
    // The amount alone decides: a negative amount is shown, while a zero amount hides the line
    // even if its count is not zero.
    if (g("credit") != 0)
        pays.push_back(
            {"👥", payment_method_label(PaymentMethod::Credit), g("credit"), g("credit_count")});
    if (g("prepaid") != 0) pays.push_back({"📌", "Behdən (bron)", g("prepaid"), std::nullopt});
    if (g("gift_paid") != 0) pays.push_back({"🎁", "Hədiyyə kartı", g("gift_paid"), std::nullopt});
    return pays;
}

std::vector<CashLine> cash_lines(const Record& summ) {
    struct Optional {
        const char* sign;
        const char* label;
        const char* key;
    };
    // The order of the table is the order of the lines in the report.
    static const Optional OPTIONAL_LINES[] = {
        {"+", "Borc ödənişi (nağd)", "debt_paid_cash"},
        {"+", "Kassaya mədaxil", "cash_in"},
        {"+", "Bron behi (nağd)", "deposit_in_cash"},
        {"+", "Hədiyyə kartı satışı (nağd)", "gift_sold_cash"},
        {MINUS, "Kassadan ödəniş (firma, xərc)", "paid_out"},
        {MINUS, "Bron behi qaytarılıb", "deposit_out_cash"},
    };
    std::vector<CashLine> cash = {
        {"", "Açılış nağdı", summary_figure(summ, "opening_cash")},
        {"+", "Nağd satış", summary_figure(summ, "cash")},
    };
    for (const Optional& line : OPTIONAL_LINES) {
        const double amount = summary_figure(summ, line.key);
        // The absolute value keeps negative amounts: -0.01 gives a line, while a rounding residue
        // such as 0.1 + 0.2 - 0.3 does not.
        if (std::fabs(amount) > CASH_LINE_THRESHOLD)
            cash.push_back({line.sign, line.label, amount});
    }
    return cash;
}

// Returns a reference into `entry`, valid only as long as the entry lives. Only the presence of
// the key is checked, so a null value under it passes.
const Record& seller_field(const Record& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key))
        throw ValidationError(std::string("Satıcı bonusu yazısında «") + key + "» yoxdur");
    return entry[key];
}

void add_seller_lines(const Record& summ, std::vector<ExtraLine>& extra) {
    const Record& sellers = member(summ, "seller_bonus");
    if (sellers.is_null()) return;
    if (!sellers.is_array()) throw ValidationError("Satıcı bonusu siyahı olmalıdır");
    for (const Record& entry : sellers) {
        const std::string seller = text_of(seller_field(entry, "seller"));
        const std::string count = count_text(number_of(seller_field(entry, "count")));
        // The leading spaces set the seller under the bonus total: seller A with count 3 and bonus
        // 4.5 gives "  A (3)" and 4.5.
        extra.push_back(
            {"  " + seller + " (" + count + ")", number_of(seller_field(entry, "bonus"))});
    }
}

std::vector<ExtraLine> extra_lines(const Record& summ) {
    auto g = [&](const char* key) { return summary_figure(summ, key); };
    auto counted = [&](const std::string& label, const char* count_key) {
        return label + " (" + count_text(g(count_key)) + ")";
    };
    std::vector<ExtraLine> extra = {{counted("Qaytarma", "refund_count"), g("refund_total")}};
    if (g("old_refund_count") != 0)
        extra.push_back(
            {counted("  o cümlədən köhnə çeklər", "old_refund_count"), g("old_refund_total")});
    // This line stays even at zero; a discount of -0.01 is shown as 0.
    extra.push_back({"Endirim", std::max(0.0, g("discount"))});
    if (g("c2c") != 0) extra.push_back({counted("Kartın içində KA", "c2c_count"), g("c2c")});
    static const std::pair<const char*, const char*> WHEN_NON_ZERO[] = {
        {"Bonusla ödənilib", "bonus_used"},
        {"Alıcılara bonus yazılıb", "bonus_earned"},
        {"Borc ödənişi (kartla)", "debt_paid_card"},
        {"Bron behi (kartla)", "deposit_in_card"},
        {"Hədiyyə kartı satışı (kartla)", "gift_sold_card"},
    };
    for (const auto& [label, key] : WHEN_NON_ZERO)
        if (g(key) != 0) extra.push_back({label, g(key)});
    // The sellers are read only under a non-zero total; with a zero one the list is not examined
    // at all.
    if (g("cashier_bonus") != 0) {
        extra.push_back({"Satıcı bonusu", g("cashier_bonus")});
        add_seller_lines(summ, extra);
    }
    return extra;
}

}  // namespace

double summary_figure(const Record& summ, const std::string& key) {
    const double v = number_of(member(summ, key));
    // NaN differs from 0 in a comparison, so without this step it would bring up the optional
    // lines.
    return std::isnan(v) ? 0.0 : v;
}

std::string count_text(double n) {
    // Below 9.0e15 a double holds whole numbers exactly and the cast cannot overflow. 3.0 gives
    // "3"; 2.5, infinities and larger values go to `text_of`.
    if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.0e15)
        return std::to_string(static_cast<long long>(n));
    return text_of(Record(n));
}

ZReportParts z_parts(const Record& summ) {
    return {turnover_lines(summ), cash_lines(summ), extra_lines(summ)};
}

}  // namespace varokan
