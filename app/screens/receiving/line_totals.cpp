/*
 * Adds up the receipt's lines and words the result for the two texts under the table. `line_sums`
 * goes first and yields a `LineSums`, from which `purchase_text` and `sale_text` are built without
 * looking at the lines again. One wrong line clears `valid`, which turns the first text into a
 * warning and empties the second.
 */
#include "app/screens/receiving/line_totals.h"

#include <cstdio>

#include "app/screens/receiving/line_values.h"
#include "store/editions.h"
#include "store/money.h"

namespace varokan::app {

LineSums line_sums(ReceivingLines& lines, const RowValuesHook& vals) {
    LineSums sums;
    sums.lines = lines.size();
    for (ReceivingLine& ln : lines) {
        std::optional<double> cost, sale;
        if (vals) {
            const RowValues v = vals(0, ln);
            cost = v.cost_total;
            sale = v.sale_total;
        } else if (const std::optional<LineFigures> f = recv_line_figures(ln)) {
            cost = f->cost_total;
            sale = f->sale_total;
        }
        // A missing cost total is the mark of a wrong line. Past this point `sale` is set too,
        // since both sources fill the two together.
        if (!cost) {
            sums.valid = false;
            continue;
        }
        sums.purchase += *cost;
        sums.sale += *sale;
        if (*sale != 0) {
            ++sums.sold_lines;
            sums.sold_purchase += *cost;
        }
    }
    // Rounded once after the loop, so that the small errors of adding doubles do not reach the
    // texts.
    sums.purchase = money(sums.purchase);
    sums.sale = money(sums.sale);
    sums.sold_purchase = money(sums.sold_purchase);
    return sums;
}

std::string purchase_text(const LineSums& sums) {
    return "Alış cəmi:  " + (sums.valid ? fmt_money(sums.purchase) : std::string("səhv məlumat (qırmızı sətir)"));
}

namespace {

std::string payment_part(const LineSums& sums, double paid, std::optional<double> debt_before, bool editing) {
    // Negative when more was paid than the goods cost.
    const double left = money(sums.purchase - paid);
    std::string out;
    if (paid != 0) {
        out = "     Ödəniş:  " + fmt_money(paid) + "     ";
        // A difference within 0.004 either way counts as fully paid, so a leftover of rounding is
        // not shown as debt.
        if (left > 0.004)
            out += "Borc qalır:  " + fmt_money(left);
        else if (left >= -0.004)
            out += "tam ödənilib";
        else
            out += "artıq ödəniş:  " + fmt_money(-left);
    }
    // While a confirmed receipt is edited the supplier's balance holds it already.
    if (debt_before && !editing) out += "     Firmaya yekun borc:  " + fmt_money(money(*debt_before + left));
    return out;
}

}  // namespace

// Profit counts the sold lines only, debt the whole purchase. Goods bought for 80 and selling for
// 100, plus ingredients for 30, give a profit of 20 (20.0%); with 50 paid, 60 is left, and an
// earlier debt of 200 becomes 260.
std::string sale_text(const LineSums& sums, double paid, std::optional<double> debt_before, bool editing) {
    if (!sums.valid || sums.lines == 0) return "";
    std::string text = std::to_string(sums.lines) + " sətir";
    if (sums.sold_lines > 0) {
        const double profit = money(sums.sale - sums.sold_purchase);
        const double margin = sums.sale != 0 ? (sums.sale - sums.sold_purchase) / sums.sale * 100 : 0.0;
        char pct[32];
        std::snprintf(pct, sizeof pct, "%.1f", margin);
        text += "     Satış cəmi:  " + fmt_money(sums.sale) + "     Gözlənilən mənfəət:  " +
                fmt_money(profit) + "  (" + pct + "%)";
    }
    return text + payment_part(sums, paid, debt_before, editing);
}

}  // namespace varokan::app
