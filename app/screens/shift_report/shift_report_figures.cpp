/*
 * Turns a shift record and its summary into the strings, colours and bar fractions that a report
 * window shows, keeping nothing between calls. Amounts and counts come from the summary through
 * summary_figure, the cashier and the times from the shift through member. The payment bars take
 * two steps: share_total runs once over the whole list, then share_of divides one amount by that
 * result. The final flag tells a Z report from an X report.
 */
#include "app/screens/shift_report/shift_report_figures.h"

#include <algorithm>
#include <cmath>

#include "app/look/colors.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/payment_methods.h"
#include "store/shift_report_text.h"

namespace varokan::app {

namespace {

// Below half a qəpik an amount counts as none.
constexpr double MONEY_EPS = 0.004;

}  // namespace

std::string report_title(bool final) { return final ? "Z hesabat" : "X hesabat"; }

std::string report_name(bool final, TimePoint at) {
    return std::string(final ? "Z" : "X") + "_hesabat_" + format_local(at, "%Y%m%d_%H%M");
}

std::string shop_cashier_line(const std::string& business_name, const Record& shift) {
    const std::string shop = business_name.empty() ? "Varokan" : business_name;
    return shop + " · Kassir: " + text_of(member(shift, "full_name"));
}

// closed_at is read for a Z report alone, so an X report does not depend on a closing time.
std::string period_line(const Record& shift, bool final) {
    const std::string end = final ? report_time(member(shift, "closed_at")) : "indi";
    return report_time(member(shift, "opened_at")) + "  →  " + end;
}

std::string counts_line(const Record& summ) {
    std::string line = count_text(summary_figure(summ, "sales_count")) + " satış";
    const double refunds = summary_figure(summ, "refund_count");
    if (refunds != 0)
        line += " · qaytarma " + count_text(refunds) + " (\u2212" +
                fmt_money(summary_figure(summ, "refund_total")) + ")";
    const double discount = summary_figure(summ, "discount");
    // A discount of MONEY_EPS or less, a negative one included, adds no part.
    if (discount > MONEY_EPS) line += " · endirim " + fmt_money(discount);
    return line;
}

std::string pay_caption(const TurnoverLine& pay) {
    std::string caption = pay.icon + " " + pay.label;
    if (pay.count && *pay.count != 0) caption += "  (" + count_text(*pay.count) + ")";
    return caption;
}

std::string pay_bar_color(const std::string& label, const std::string& accent) {
    // A label with no known method gives an empty optional, which equals none of the methods below
    // and so falls through to the violet at the end.
    const std::optional<PaymentMethod> method = payment_method_of(label);
    if (method == PaymentMethod::CashPlain) return accent;
    if (method == PaymentMethod::Card) return COLOR_BLUE;
    if (method == PaymentMethod::Credit) return COLOR_AMBER;
    return "#a78bfa";
}

double share_total(const std::vector<TurnoverLine>& pays) {
    double sum = 0;
    // Absolute values keep a negative line from shrinking the whole: 80 and -20 give 100, so the
    // bars fill 0.8 and 0.2, where a plain sum of 60 would push the first past full.
    for (const TurnoverLine& pay : pays) sum += std::fabs(pay.amount);
    return sum == 0 ? 1.0 : sum;
}

double share_of(double amount, double total) {
    if (total == 0) return 0.0;
    return std::clamp(std::fabs(amount) / total, 0.0, 1.0);
}

bool shows_counted_cash(const Record& summ, bool final) {
    return final && !member(summ, "counted_cash").is_null();
}

std::vector<CountTile> counted_tiles(const Record& summ, const ReportColors& colors) {
    std::vector<CountTile> tiles;
    tiles.push_back({"Sayılan", fmt_money(summary_figure(summ, "counted_cash")), colors.text});
    const double d = summary_figure(summ, "difference");
    const std::string diff = d > MONEY_EPS ? "+" + fmt_money(d) : fmt_money(d);
    // The colour has its own, wider limit than the plus sign above: under 0.01 either way is
    // muted, then 2.50 takes the accent and -2.50 the red.
    const std::string color = std::fabs(d) < 0.01 ? colors.muted
                              : d > 0             ? colors.accent
                                                  : COLOR_RED;
    tiles.push_back({"Fərq", diff, color});
    const double to_safe = summary_figure(summ, "to_safe");
    if (to_safe != 0) tiles.push_back({"Seyfə qoyuldu", fmt_money(to_safe), colors.text});
    return tiles;
}

}  // namespace varokan::app
