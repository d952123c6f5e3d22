// The second half of a demo build: one shift a day with its sales over the opening hours,
// a few refunds of older sales, expiry dates, empty shelves and the last settings.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/demo_build.h"
#include "store/demo_catalogue.h"
#include "store/money.h"
#include "store/payment_methods.h"

namespace varokan {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

TimePoint plus_hours(TimePoint t, double hours) {
    return t + microseconds(static_cast<long long>(std::llround(hours * 3600e6)));
}

double hours_between(TimePoint from, TimePoint to) {
    return static_cast<double>(duration_cast<microseconds>(to - from).count()) / 3600e6;
}

// Saturday or Sunday (1970-01-01 was a Thursday).
bool weekend(long day) {
    const long wd = ((day % 7) + 7 + 4) % 7;  // 0 Sunday ... 6 Saturday
    return wd == 0 || wd == 6;
}

struct Basket {
    Record lines = Record::array();
    double total = 0;
};

Basket basket(DemoBuild& b) {
    static const std::vector<int> LINE_WEIGHTS = {30, 25, 18, 12, 9, 6};
    static const std::vector<int> QTY_WEIGHTS = {70, 22, 8};
    const size_t k = 1 + b.rnd.weighted(LINE_WEIGHTS);
    std::vector<size_t> picks;
    for (size_t i = 0; i < k; ++i) picks.push_back(b.rnd.weighted(b.weights));
    std::vector<std::pair<size_t, double>> chosen;  // product, gathered quantity
    for (size_t p : picks) {
        const double q = b.prods[p].w ? py_round(b.rnd.real(0.3, 2.5), 3)
                                      : static_cast<double>(1 + b.rnd.weighted(QTY_WEIGHTS));
        const auto it = std::find_if(chosen.begin(), chosen.end(),
                                     [p](const auto& c) { return c.first == p; });
        if (it == chosen.end())
            chosen.emplace_back(p, q);
        else
            it->second += q;
    }
    Basket out;
    double sum = 0;
    for (const auto& [p, q] : chosen) {
        const DemoProduct& g = b.prods[p];
        const double net = money(g.price * q);
        out.lines.push_back({{"product_id", g.id},
                             {"name", g.name},
                             {"price", g.price},
                             {"quantity", q},
                             {"net", net}});
        sum += net;
    }
    out.total = money(sum);
    return out;
}

// The sale's customer, drawn only when the shop has customers; none for one who stopped.
const DemoCustomer* customer(DemoBuild& b, int d) {
    if (b.custs.empty() || b.rnd.unit() >= 0.38) return nullptr;
    const DemoCustomer& c = b.rnd.pick(b.custs);
    if (d > c.stop) return nullptr;
    return b.rnd.unit() > c.freq + 0.3 ? nullptr : &c;
}

struct Shift {
    Record id;
    const DemoPerson& cashier;
};

bool one_sale(DemoBuild& b, int d, TimePoint at, const Shift& shift) {
    const Basket sale = basket(b);
    if (sale.total <= 0) return false;
    const std::optional<std::string>& seller = b.rnd.pick(b.sellers);
    Record extra{{"terminal", "Kassa 1"}, {"seller", seller ? Record(*seller) : Record()}};
    PaymentMethod pay =
        b.rnd.weighted(std::vector<int>{62, 38}) == 0 ? PaymentMethod::Cash : PaymentMethod::Card;
    if (const DemoCustomer* c = customer(b, d)) {
        extra["customer_id"] = c->id;
        extra["bonus_earned"] = money(sale.total * 0.02);
        if (c->credit && b.rnd.unit() < 0.3 && d > b.days - 25) pay = PaymentMethod::Credit;
    }
    try {
        b.st.add_sale(sale.lines, sale.total, payment_method_text(pay), shift.cashier.full_name, shift.cashier.login,
                      shift.id, extra, nullptr, iso_seconds(at));
        return true;
    } catch (const std::exception&) {
        return false;  // refused (a credit limit, say): its draws stay used
    }
}

// The day's sales between its opening and now, in time order; gives how many the store took.
int day_sales(DemoBuild& b, int d, long day, const Shift& shift) {
    int n = weekend(day) ? b.rnd.whole(30, 42) : b.rnd.whole(20, 32);
    TimePoint base = DemoBuild::at(day, 9);
    double span = 12.5;
    if (day == b.today()) {
        span = std::max(1.5, hours_between(DemoBuild::at(day, 0), b.now) - 9);
        if (std::stoi(format_local(b.now, "%H")) < 11) {
            base = plus_hours(b.now, -3);
            span = 2.9;
        }
        n = std::max(12, static_cast<int>(n * std::min(1.0, span / 12.5)));
    }
    std::vector<double> times;
    for (int i = 0; i < n; ++i) times.push_back(b.rnd.real(0, span));
    std::sort(times.begin(), times.end());
    int taken = 0;
    for (double tt : times) {
        const TimePoint at = plus_hours(base, tt);
        if (at > b.now) break;
        taken += one_sale(b, d, at, shift);
    }
    return taken;
}

// A past day's shift closes at 21:40, three times in five exactly, else a little short.
void close_day(DemoBuild& b, long day, const Record& sh, const Record& shid) {
    static const std::vector<double> SHORT = {0, 0, 0, 0.5, 1};
    try {
        const double expected = number_of(member(b.st.shift_summary(sh), "expected_cash"));
        const double shortage = b.rnd.pick(SHORT);
        b.st.close_shift(shid, expected - shortage, iso_seconds(DemoBuild::at(day, 21, 40)));
    } catch (const std::exception&) {
        // the shift stays open; the cashier's next day goes on in it
    }
}

void days(DemoBuild& b) {
    const std::vector<DemoPerson>& cashiers = demo_cashiers();
    int n_total = 0;
    for (int d = 0; d <= b.days; ++d) {
        const long day = b.start_day + d;
        const DemoPerson& cs = cashiers[static_cast<size_t>(d % 2)];
        const TimePoint opened = DemoBuild::at(day, 9, b.rnd.whole(0, 20));
        const Record sh = b.st.open_shift(cs.login, cs.full_name, 50.0, nullptr, iso_seconds(opened));
        const Record shid = sh.is_object() ? sh["id"] : sh;
        n_total += day_sales(b, d, day, Shift{shid, cs});
        if (day < b.today()) close_day(b, day, sh, shid);
        if (d % 5 == 0)
            b.pr(0.3 + 0.6 * d / b.days, "Satışlar: " + std::to_string(n_total) + "…");
    }
}

TimePoint parse_local(const std::string& iso) { return parse_iso_local(iso).value_or(now()); }

// Up to four older sales (never among the 60 newest) refunded 40 minutes after them.
void refunds(DemoBuild& b) {
    const Records rows = b.st.conn().query(
        "SELECT id FROM sales WHERE status = 'completed' ORDER BY created_at DESC LIMIT 400");
    const size_t spare = rows.size() > 60 ? rows.size() - 60 : 0;
    for (size_t i : b.rnd.sample(spare, std::min<size_t>(4, spare))) {
        const Record& id = rows[60 + i]["id"];
        const std::string made =
            text_of(b.st.conn().scalar("SELECT created_at FROM sales WHERE id = ?", {id}));
        b.st.refund_sale(id, "Administrator", "Müştəri fikrini dəyişdi", nullptr,
                         iso_seconds(parse_local(made) + std::chrono::minutes(40)));
    }
}

std::string iso_day_text(long day) { return iso_text(day_of_number(day)); }

// Expiry dates of the perishable goods (two offsets already past) and five shelves empty or
// nearly so, in one transaction.
void shelves(DemoBuild& b) {
    static const std::vector<int> LEFT = {-2, -1, 1, 2, 3, 5, 8, 12, 20, 30, 45};
    static const std::vector<int> LEFT_WEIGHTS = {1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    b.pr(0.93, "Son tarixlər…");
    const long today = b.today();
    b.st.conn().transaction([&] {
        for (const DemoProduct& p : b.prods) {
            if (!p.ex) continue;
            const int left = LEFT[b.rnd.weighted(LEFT_WEIGHTS)];
            b.st.conn().run("UPDATE products SET expiry = ? WHERE id = ?",
                            {iso_day_text(today + left), p.id});
        }
        for (size_t i : b.rnd.sample(b.prods.size(), 5))
            b.st.conn().run("UPDATE products SET stock = ? WHERE id = ?",
                            {b.rnd.unit() < 0.5 ? 0 : 2, b.prods[i].id});
    });
}

}  // namespace

void demo_trading(DemoBuild& b) {
    b.st._bulk = true;
    try {
        days(b);
    } catch (...) {
        b.st._bulk = false;
        throw;
    }
    b.st._bulk = false;
    b.st.reload_products();
    refunds(b);
    shelves(b);
    b.st.reload_products();
    b.st.set_meta("last_username", "admin1");
    b.st.set_meta("wa_enabled", "1");
    b.pr(1.0, "Hazırdır");
}

}  // namespace varokan
