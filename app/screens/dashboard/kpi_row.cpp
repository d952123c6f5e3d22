// The dashboard's key-figure row.
#include "app/screens/dashboard/kpi_row.h"

#include <cstdio>
#include <exception>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/screens/dashboard/dash_card.h"
#include "app/screens/dashboard/dash_line.h"
#include "app/screens/dashboard/dash_texts.h"
#include "app/shell/screen_memory.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/frame.h"

namespace varokan::app {

namespace {

// Gathers the day's expenses, purchases and returns, then draws three cards: profit, number of
// checks, and either customer debts or the day's expenses. Reading and drawing are separate steps:
// read_kpi runs before the page is touched, and kpi_row only combines its result with the
// dashboard data and extras. The small text functions turn figures into card lines, with an empty
// string where there is nothing to tell. kpi_row returns the sales, yesterday's revenue and the
// change for the row drawn after it.
constexpr int EXPENSE_ROWS = 5000;

// Rounds to a whole number for display only: 33.33 gives "33" and 42.86 gives "43".
std::string whole(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.0f", v);
    return out;
}

struct DayWindow {
    Record start, end;
};

DayWindow day_window(TimePoint now) {
    const Day day = local_day(now);
    // The end is the start of the next calendar day, not 24 hours later, so the window also fits a
    // day on which the clocks change.
    return {day_start_iso(day), day_start_iso(add_days(day, 1))};
}

// Other expenses of the day, 0 when they cannot be read.
double expenses_of(StoreInterface& store, const DayWindow& day) {
    // A failure at any row gives 0, not the part summed so far, and does not stop the build as a
    // failed purchases or returns read does.
    try {
        double sum = 0;
        for (const Record& e : store.list_expenses(day.start, day.end, nullptr, nullptr, EXPENSE_ROWS))
            sum += number_of(member(e, "amount"));
        return sum;
    } catch (const std::exception&) {
        return 0;
    }
}

// The sum of the sales' discounts when the rows carry them, else 0.
double discount_of(const Record& sales) {
    // Only the first row is probed for the field, so the rows are expected to share one shape.
    if (!sales.is_array() || sales.empty() || !sales[0].is_object() || !sales[0].contains("discount")) return 0;
    double sum = 0;
    for (const Record& s : sales) sum += number_of(member(s, "discount"));
    return sum;
}

bool credit_on(AppContext& ctx) { return ctx._is_service() || ctx.shop_store()->feature("credit"); }

void debt_card(AppContext& ctx, ui::Widget* kp, const Record& extra) {
    // Null and zero are kept apart: a debt of 0 is drawn as an amount, a null as unread.
    const Record& debt = member(extra, "cust_debt");
    if (debt.is_null()) {
        // Not read: no figure that would pass for a shop without debts.
        _kpi_mini(ctx.look(), kp, 2, "👥", "Nisyə borcu", UNREAD_FIGURE, COLOR_RED, {UNREAD_LINE});
        return;
    }
    const double over = number_of(member(extra, "over_limit"));
    ui::Callback open;
    // Without a ready target the callback stays empty and the card is drawn without an action.
    if (dash_target_ready(ctx, GO_DEBTORS)) {
        AppContext* c = &ctx;
        open = [c] { _dash_go(*c, GO_DEBTORS); };
    }
    _kpi_mini(ctx.look(), kp, 2, "👥", "Nisyə borcu", fmt_money(debt), COLOR_RED,
              {whole(number_of(member(extra, "debtors"))) + " müştəri", over != 0 ? "limiti keçən " + whole(over) : ""},
              open);
}

}  // namespace

std::string margin_line(double revenue, double profit) {
    // Margin is profit over revenue, markup is profit over cost. Revenue 200 and profit 50 give
    // 25% and, on a cost of 150, 33%. Zero revenue gives a margin of 0, and a cost of zero or less
    // gives a markup of 0, so neither division meets a zero.
    const double m = revenue != 0 ? profit / revenue * 100 : 0;
    const double cost = revenue - profit;
    const double k = cost > 0 ? profit / cost * 100 : 0;
    return "marja " + whole(m) + "%  ·  natsenka " + whole(k) + "%";
}

std::string money_out_line(double expenses, double received) {
    std::string line;
    if (expenses > AMOUNT_TOLERANCE) line = "xərc " + fmt_money(expenses);
    // The separator goes in only after an expense part; goods received alone start the line, and
    // two amounts within the tolerance leave it empty.
    if (received > AMOUNT_TOLERANCE) line += (line.empty() ? "" : "  ·  ") + ("mal qəbulu " + fmt_money(received));
    return line;
}

std::string returns_line(const Record& returns) {
    const Record& count = member(returns, "count");
    // A missing count reads like a zero one, which is why kpi_row may pass an empty object when
    // the summary is not an object.
    if (count.is_null() || number_of(count) == 0) return "qaytarma yoxdur";
    return "qaytarma " + fmt_money(number_of(member(returns, "total"))) + " (" + text_of(count) + ")";
}

std::optional<double> revenue_change(double today, double yesterday) {
    // 150 after 120 gives 25, and 90 after 120 gives −25. With yesterday at zero or below there is
    // no base for a percentage, so no value is returned.
    if (yesterday > 0) return (today - yesterday) / yesterday * 100;
    return std::nullopt;
}

KpiReads read_kpi(AppContext& ctx, TimePoint now) {
    StoreInterface& store = *ctx.shop_store();
    const DayWindow day = day_window(now);
    KpiReads r;
    r.purchases = store.purchases_summary(day.start, day.end);
    r.expenses = expenses_of(store, day);
    r.returns = store.returns_summary(day.start, day.end);
    return r;
}

KpiOutput kpi_row(AppContext& ctx, ui::Widget* container, const Record& data, const Record& extra,
                  const KpiReads& reads) {
    KpiOutput out;
    out.today_sales = data.at("today_sales");
    const double rev = number_of(data.at("today_revenue")), profit = number_of(data.at("today_profit"));
    out.yest = number_of(data.at("yest_revenue"));
    const int n = _ncheck(out.today_sales);
    const Record& purch = reads.purchases;
    // Money out is other expenses plus what was paid on purchases: 40 and 100 make 140. The value
    // of goods received is shown separately and not added.
    const double exp_today = reads.expenses + number_of(member(purch, "paid"));
    // A reference into the window's memory: the assignment replaces the last build's returns
    // there, and the checks card below reads the stored copy.
    Record& returns = ctx.memory().dash.page.today_returns;
    returns = reads.returns;

    auto* kp = container->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    kp->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 12})}});
    for (int c = 0; c < 3; ++c) kp->columnconfigure(c, Record{{"weight", 1}, {"uniform", "kp"}});

    const double disc = discount_of(out.today_sales), recv = number_of(member(purch, "received"));
    Look& look = ctx.look();
    _kpi_mini(look, kp, 0, "📈", "Mənfəət", fmt_money(profit), COLOR_BLUE,
              {margin_line(rev, profit), money_out_line(exp_today, recv)});
    _kpi_mini(look, kp, 1, "📃", "Çek sayı", std::to_string(n), COLOR_AMBER,
              {returns_line(returns.is_object() ? returns : Record::object()),
               disc > AMOUNT_TOLERANCE ? "endirim " + fmt_money(disc) : ""});
    // The third column holds one card or the other; the expenses card repeats the sum already used
    // in the profit card's second line.
    if (credit_on(ctx))
        debt_card(ctx, kp, extra);
    else
        _kpi_mini(look, kp, 2, "💸", "Bugünkü xərclər", fmt_money(exp_today), COLOR_RED, {"sair xərc + firmalara"});
    out.chg = revenue_change(rev, out.yest);
    return out;
}

}  // namespace varokan::app
