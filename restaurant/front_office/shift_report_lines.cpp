// The print lines of the front-office shift's X and Z reports: the interim figures of the
// open shift (X) and the final figures of a closed one (Z), built from the shift report
// record. Only the lines are made here; the callers print them.
#include <string>
#include <utility>
#include <vector>

#include "app/kits/text_format.h"
#include "app/receipts/receipt_layout.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/shift_window.h"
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

// The sales block of the report, in print order: (label, key).
const std::vector<std::pair<std::string, std::string>> SALES_ROWS = {
    {"Ümumi satış", "gross"},
    {"Endirim", "rs_discount"},
    {"Xidmət haqqı", "service"},
    {"CƏMİ", "total"},
    {payment_method_label(PaymentMethod::CashPlain), "cash"},
    {payment_method_label(PaymentMethod::Card), "card"}};

// An amount of the report: two decimals, no grouping, no currency; 0 when missing or no
// number.
std::string amount(const Record& r, const std::string& key) {
    return plain_money(money(member(r, key)));
}

// The same with its sign always written: +0.00, +3.50, -5.00.
std::string signed_amount(const Record& r, const std::string& key) {
    const double v = money(member(r, key));
    return (v < 0 ? "" : "+") + plain_money(v);
}

// A count as the report gives it, "0" when it is missing.
std::string count(const Record& r, const std::string& key) {
    const Record& v = member(r, key);
    return v.is_null() ? "0" : text_of(v);
}

// The text of `key`, "" when it is missing.
std::string text_at(const Record& r, const std::string& key) { return text_of(member(r, key)); }

void rule(Lines& out, int w, char c) { out.push_back({std::string(static_cast<size_t>(w), c), ""}); }

void head(Lines& out, int w, const Record& r, bool final, const std::string& business) {
    out.push_back({cut_chars(az_upper(business.empty() ? "Restoran" : business),
                             static_cast<size_t>(w)),
                   "CBH"});
    out.push_back({"", ""});
    out.push_back({final ? "Z HESABATI №" + text_at(r, "z_no") : "X HESABATI", "CBH"});
    if (truth_of(member(r, "offline"))) {
        out.push_back({"** OFLAYN — İLKİN HESAB **", "CB"});
        out.push_back({"bu kompüterin ödənişləri; dəqiq hesab serverdə", "C"});
    }
    app::pair_line(out, w, "Açılıb", shift_minute(member(r, "opened_at")));
    if (final)
        app::pair_line(out, w, "Bağlanıb", shift_minute(member(r, "closed_at")));
    else
        app::pair_line(out, w, "İndi", format_local(now(), "%Y-%m-%d %H:%M"));
    const std::string closer = text_at(r, "closed_by");
    app::pair_line(out, w, "Kassir", closer.empty() ? text_at(r, "opened_by") : closer);
    rule(out, w, '=');
}

void figures(Lines& out, int w, const Record& r, bool final) {
    for (const auto& [label, key] : SALES_ROWS)
        app::pair_line(out, w, label, amount(r, key), key == "total" ? "B" : "");
    rule(out, w, '-');
    app::pair_line(out, w, "Hesab sayı", count(r, "orders"));
    app::pair_line(out, w, "Qonaq", count(r, "guests"));
    app::pair_line(out, w, "Ləğv", amount(r, "void_total"));
    rule(out, w, '-');
    app::pair_line(out, w, "Açılış qalığı", amount(r, "opening_cash"));
    if (money(member(r, "paid_out")) != 0.0)
        app::pair_line(out, w, "Kassadan ödəniş", "-" + amount(r, "paid_out"));
    app::pair_line(out, w, "Kassada olmalı", amount(r, "expected_cash"), "B");
    if (!final) return;
    app::pair_line(out, w, "Sayılıb", amount(r, "counted_cash"));
    app::pair_line(out, w, "Fərq", signed_amount(r, "difference"), "B");
}

// The records of list `key`, none when the report has no such list.
const Record& entries(const Record& r, const std::string& key) {
    static const Record none = Record::array();
    const Record& v = member(r, key);
    return v.is_array() ? v : none;
}

void waiters(Lines& out, int w, const Record& r) {
    const Record& list = entries(r, "waiters");
    if (list.empty()) return;
    rule(out, w, '-');
    out.push_back({"OFİSİANTLAR", "B"});
    for (const Record& x : list)
        app::pair_line(out, w, text_at(x, "name") + " (" + count(x, "orders") + ")",
                              amount(x, "total"));
}

void voids(Lines& out, int w, const Record& r) {
    const Record& list = entries(r, "voids");
    if (list.empty()) return;
    rule(out, w, '-');
    out.push_back({"LƏĞVLƏR", "B"});
    for (const Record& x : list)
        app::pair_line(out, w, text_at(x, "name") + " x" + app::fmt_qty(member(x, "qty")),
                              amount(x, "sum"));
}

}  // namespace

std::vector<devices::EscposLine> FrontOffice::_fo_z_lines(const Record& r, bool final) {
    const int w = w_.receipt_printer()._receipt_cols() - 1;
    Lines out;
    head(out, w, r, final, text_of(member(w_.settings, "business_name")));
    figures(out, w, r, final);
    waiters(out, w, r);
    voids(out, w, r);
    rule(out, w, '=');
    return out;
}

}  // namespace varokan::restaurant::fo
