// The print lines of a bill for the guest: the pre-bill, the receipt and the receipt copy.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/kits/text_format.h"
#include "app/receipts/receipt_layout.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/payment_amounts.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/payment_methods.h"
#include "store/text_fold.h"

namespace varokan::restaurant::fo {

namespace {

using Lines = std::vector<devices::EscposLine>;

// An amount on paper: two decimals after the till's rounding, no grouping, no currency.
std::string paper_money(const Record& v) { return plain_money(money(v)); }
std::string paper_money(double v) { return plain_money(money(v)); }

// "27.12.2026  14:05" of a stored time; a text the store did not write stays as it is.
std::string paper_time(const std::string& iso) {
    const std::string t = iso.substr(0, 19);
    if (!is_iso_datetime(t)) return t;
    return dmy_hm_text(t, "  ");
}

std::string now_time() { return format_local(now(), "%d.%m.%Y  %H:%M"); }

// One dish at one price, with the quantities of all its lines summed.
struct ItemGroup {
    std::string name;
    double price = 0.0;
    double qty = 0.0;
};

// The bill's live lines grouped by dish name and price, in the order each group first
// appears.
std::vector<ItemGroup> item_groups(const Record& items) {
    std::vector<ItemGroup> groups;
    if (!items.is_array()) return groups;
    for (const Record& line : items) {
        if (truth_of(member(line, "void"))) continue;
        const std::string name = text_of(member(line, "name"));
        const double price = number_of(member(line, "price"));
        const double qty = number_of(member(line, "qty"));
        auto same = [&](const ItemGroup& g) { return g.name == name && g.price == price; };
        auto it = std::find_if(groups.begin(), groups.end(), same);
        if (it == groups.end())
            groups.push_back({name, price, qty});
        else
            it->qty += qty;
    }
    return groups;
}

// The shop's name, address, phone and tax number, centred, then an empty line.
void shop_header(Lines& out, const Record& settings, int w) {
    std::string name = text_of(member(settings, "business_name"));
    name = az_upper(name.empty() ? "Restoran" : name);
    out.push_back({name, static_cast<int>(char_count(name)) <= w / 2 ? "CBHW" : "CBH"});
    const std::string voen = text_of(member(settings, "business_voen"));
    for (const std::string& text : {text_of(member(settings, "business_address")),
                                    text_of(member(settings, "business_phone")),
                                    voen.empty() ? voen : "VÖEN: " + voen})
        if (!text.empty()) out.push_back({cut_chars(text, static_cast<size_t>(w)), "C"});
    out.push_back({"", ""});
}

void item_lines(Lines& out, const Record& items, int w) {
    for (const ItemGroup& g : item_groups(items)) {
        out.push_back({cut_chars(g.name, static_cast<size_t>(w)), "B"});
        app::pair_line(out, w, "   " + app::fmt_qty(g.qty) + " x " + paper_money(g.price),
                              paper_money(g.price * g.qty));
    }
}

void total_lines(Lines& out, const Record& o, int w) {
    app::pair_line(out, w, "Ara cəm", paper_money(member(o, "subtotal")));
    if (money(member(o, "discount")) != 0.0)
        app::pair_line(out, w,
                              "Endirim " + short_money(number_of(member(o, "discount_pct"))) + "%",
                              "-" + paper_money(member(o, "discount")));
    if (money(member(o, "service")) != 0.0)
        app::pair_line(
            out, w, "Xidmət haqqı " + short_money(number_of(member(o, "service_pct"))) + "%",
            paper_money(member(o, "service")));
    app::pair_line(out, w, "CƏMİ", paper_money(member(o, "total")) + " AZN", "BH");
}

// How the bill was paid: the method, the parts of a mixed payment, the cash handed over
// and the change.
void payment_lines(Lines& out, const Record& o, int w) {
    const std::string method = text_of(member(o, "payment"));
    app::pair_line(out, w, "Ödəniş", method);
    if (is_method_text(method, PaymentMethod::Mixed)) {
        const std::string cash = payment_method_label(PaymentMethod::CashPlain);
        const std::string card = payment_method_label(PaymentMethod::Card);
        app::pair_line(out, w, "  " + cash, paper_money(member(o, "cash_part")));
        app::pair_line(out, w, "  " + card, paper_money(member(o, "card_part")));
    }
    const double given = money(member(o, "given"));
    if (given != 0.0) {
        app::pair_line(out, w, "Verilən", paper_money(given));
        app::pair_line(out, w, "Qalıq", paper_money(given - money(member(o, "total"))));
    }
}

}  // namespace

std::vector<devices::EscposLine> FrontOffice::_fo_check_lines(const Record& o, bool bill,
                                                              bool copy) {
    const int w = w_.receipt_printer()._receipt_cols() - 1;
    const Record& settings = w_.settings;
    Lines out;
    shop_header(out, settings, w);
    out.push_back({bill ? "HESAB" : copy ? "ÇEK — SURƏT" : "ÇEK", "CBH"});
    const std::string place = text_of(member(o, "table_name")) + " (" +
                              text_of(member(o, "hall_name")) + ")";
    app::pair_line(out, w, "Stol", cut_chars(place, static_cast<size_t>(w - 6)));
    app::pair_line(out, w, "Hesab №", text_of(member(o, "number")));
    app::pair_line(out, w, "Ofisiant", text_of(member(o, "waiter_name")));
    app::pair_line(out, w, "Qonaq", text_of(member(o, "guests")));
    const std::string closed = text_of(member(o, "closed_at"));
    app::pair_line(out, w, "Tarix", bill || closed.empty() ? now_time() : paper_time(closed));
    out.push_back({std::string(static_cast<size_t>(w), '='), ""});
    item_lines(out, member(o, "items"), w);
    out.push_back({std::string(static_cast<size_t>(w), '-'), ""});
    total_lines(out, o, w);
    if (!bill) payment_lines(out, o, w);
    out.push_back({std::string(static_cast<size_t>(w), '='), ""});
    const std::string footer = text_of(member(settings, "receipt_footer"));
    out.push_back({cut_chars(footer.empty() ? "Nuş olsun!" : footer, static_cast<size_t>(w)), "CB"});
    if (!bill)
        for (devices::EscposLine& line : w_.receipt_printer()._receipt_social_lines(w))
            out.push_back(std::move(line));
    return out;
}

}  // namespace varokan::restaurant::fo
