// The payment dialog's amounts: the layout for the selected method, the live result line
// (change, shortfall, card part, credit with the customer's debt and limit) and the
// confirmation with its checks, which builds the answer or refuses with the bell.
//
// Two amounts differing by 0.004 or less count as equal: cash that far under the total
// pays it, a credit payment whose cash part comes that near the total is a full payment,
// and a credit limit may be passed by that much.
#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/payment_dialog_window.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr double EPS = 0.004;


// A null customer or one without a name gives an empty string, and a name that is not a string is
// shown in its dumped form instead of failing in the conversion.
std::string customer_name(const CreditContext& c) {
    const Record& cust = c.cust;
    if (!cust.is_object() || !cust.contains("name")) return "";
    return cust["name"].is_string() ? cust["name"].get<std::string>() : cust["name"].dump();
}

// The credit put on the debt for cash `paid` now, the debt after it and whether it passes
// the limit.
struct CreditFigures {
    double cr = 0.0, after = 0.0;
    bool over = false;
};
// For a total of 50, 20 paid, a debt of 100 and a limit of 120, the credit is 30 and the debt
// after it 130, which passes the limit. Without a limit nothing is over. Callers first refuse a
// paid part that reaches the total, so the credit stays above zero.
CreditFigures credit_figures(const CreditContext& c, double total, double paid) {
    CreditFigures f;
    f.cr = money(total - paid);
    f.after = money(c.debt + f.cr);
    f.over = c.limit && f.after > *c.limit + EPS;
    return f;
}

std::string debt_line(const CreditContext& c, const CreditFigures& f) {
    std::string line = customer_name(c) + ": borc " + fmt_money(c.debt) + " → " + fmt_money(f.after);
    if (c.limit) line += "   •   limit " + fmt_money(*c.limit);
    if (f.over) line += "  ✗ LİMİT KEÇİLİR";
    return line;
}

// The order matters: the context is tested before its customer is read, and the customer before
// the amount. An empty amount passes both amount checks and counts as 0 paid, so the whole total
// goes on the debt. Passing the limit only turns the line red here; whether the sale may go on is
// decided in confirm().
PaymentLines credit_lines(std::optional<double> v, double total, const std::optional<CreditContext>& credit) {
    if (!credit || credit->offline)
        return {"Oflayn — nisyə olmur", COLOR_RED,
                "Alıcının borcu serverdədir; əlaqə bərpa olunanda yenidən cəhd edin"};
    if (credit->cust.is_null()) return {"Müştəri seçilməyib", COLOR_RED, "Nisyə üçün əvvəlcə müştərini seçin (F7)"};
    if (v && *v < 0) return {"Səhv məbləğ", COLOR_RED, ""};
    if (v && *v + EPS >= total) return {"Tam ödəyirsə — Nağd seçin", COLOR_RED, ""};
    const CreditFigures f = credit_figures(*credit, total, v.value_or(0.0));
    return {"Borca: " + fmt_money(f.cr), f.over ? COLOR_RED : COLOR_AMBER, debt_line(*credit, f)};
}

}  // namespace

// The bounds on the amount are the same as in check_payment(), so a change to one belongs in the
// other; otherwise the line would promise a payment that the confirmation refuses. Card and a cash
// return have nothing to work out and end in the blank lines.
PaymentLines payment_lines(const std::string& label, std::optional<double> v, double total,
                           bool is_return, const std::optional<CreditContext>& credit) {
    const std::optional<PaymentMethod> m = payment_label_method(label);
    if (m == PaymentMethod::Cash && !is_return) {
        if (!v) return {"", "", "Boş qoyulsa — dəqiq məbləğ verilib"};
        if (*v < 0) return {"Rəqəm yazın", COLOR_RED, ""};
        if (*v + EPS < total) return {"Çatmır: " + fmt_money(money(total - *v)), COLOR_RED, ""};
        return {"Qalıq: " + fmt_money(money(*v - total)), COLOR_EMERALD, "müştəriyə qaytarılacaq"};
    }
    if (m == PaymentMethod::Credit) return credit_lines(v, total, credit);
    if (m == PaymentMethod::Mixed) {
        if (!v) return {"Nağd hissəni yazın", COLOR_AMBER, ""};
        if (*v < 0 || *v > total + EPS) return {"Səhv məbləğ", COLOR_RED, ""};
        // With a total of 80 and 30 in cash, 50 goes to the card.
        const double rest = money(total - *v);
        return {"Kartla: " + fmt_money(rest), COLOR_BLUE, "Nağd: " + fmt_money(*v) + "  +  Kart: " + fmt_money(rest)};
    }
    if (m == PaymentMethod::CardToCard) return {payment_c2c_label(), COLOR_BLUE, ""};
    return {"", "", ""};
}

// An empty result means refusal. A credit over its limit still gets a result, with over_limit set
// beside it, because the caller may let it through.
PaymentCheck check_payment(const std::string& label, std::optional<double> v, double total,
                           bool is_return, const std::optional<CreditContext>& credit) {
    PaymentCheck check;
    const std::optional<PaymentMethod> m = payment_label_method(label);
    if (m == PaymentMethod::Cash) {
        // A return or an empty field skips this check and pays the exact total, leaving given and
        // change at their defaults.
        if (!is_return && v && (*v < 0 || *v + EPS < total)) return check;
        PaymentResult r = payment_result(PaymentMethod::Cash, total, 0.0);
        if (!is_return && v) {
            r.given = *v;
            r.change = money(*v - total);
        }
        check.result = r;
    } else if (m == PaymentMethod::Card) {
        check.result = payment_result(PaymentMethod::Card, 0.0, total);
    } else if (m == PaymentMethod::CardToCard) {
        check.result = payment_result(PaymentMethod::CardToCard, 0.0, total);
    } else if (m == PaymentMethod::Credit) {
        const double cash = v.value_or(0.0);
        // A cash part that reaches the total is refused here, not turned into a cash payment as
        // the mixed branch does.
        if (!credit || credit->offline || credit->cust.is_null() || cash < 0 || cash + EPS >= total) return check;
        const CreditFigures f = credit_figures(*credit, total, cash);
        PaymentResult r = payment_result(PaymentMethod::Credit, money(cash), 0.0);
        r.credit = f.cr;
        check.over_limit = f.over;
        check.result = r;
    } else {
        // Mixed lands here, and so does a label that names no known method. Both need a typed
        // amount, since the split cannot be worked out without one.
        if (!v || *v < 0 || *v > total + EPS) return check;
        // A split with one side empty is recorded as the plain method: for a total of 20, typing 0
        // gives Card with 20 on the card, and typing 20 gives Cash. The cap at the total keeps
        // 20.003 from leaving a negative card part.
        if (*v <= EPS || *v + EPS >= total) {
            const double cash = money(std::min(*v, total));
            check.result = payment_result(*v <= EPS ? PaymentMethod::Card : PaymentMethod::Cash,
                                          cash, money(total - std::min(*v, total)));
        } else {
            check.result = payment_result(PaymentMethod::Mixed, *v, money(total - *v));
        }
    }
    return check;
}

bool PaymentDialog::wants_body(const std::string& label) const {
    const std::optional<PaymentMethod> m = payment_label_method(label);
    if (m == PaymentMethod::Card || m == PaymentMethod::CardToCard) return false;
    return !(m == PaymentMethod::Cash && req_.is_return);
}

// The button shows only where choosing a customer would help: credit is selected, its context is
// at hand and online, and nobody is chosen yet.
void PaymentDialog::place_cust_btn(const std::string& m) {
    const bool want = payment_label_method(m) == PaymentMethod::Credit && credit_ &&
                      credit_->cust.is_null() && !credit_->offline;
    if (want)
        cust_btn->pack(Record{{"after", note->outer()}, {"pady", Record::array({6, 0})}});
    else
        cust_btn->pack_forget();
    cust_btn_shown_ = want;
}

void PaymentDialog::place_body(const std::string& m) {
    body_shown_ = wants_body(m);
    if (!body_shown_) {
        body->pack_forget();
        return;
    }
    // Packing relative to the result line puts the body back in its place after it was hidden; a
    // plain pack would append it at the end.
    body->pack(Record{{"before", out->outer()}, {"fill", "x"}, {"padx", 20}, {"pady", Record::array({8, 0})}});
    const std::optional<PaymentMethod> method = payment_label_method(m);
    const char* caption = method == PaymentMethod::Cash ? "Müştərinin verdiyi məbləğ"
                          : method == PaymentMethod::Credit
                              ? "İndi ödənilən nağd (boş — hamısı borca)"
                              : "Nağd hissə (qalanı kartla)";
    lbl->configure(Record{{"text", caption}});
    amt->focus();
}

// The erase comes before calc(), which reads the field again and so shows the new method's lines
// for an empty amount.
void PaymentDialog::show() {
    if (!alive()) return;
    const std::string m = method();
    // An amount typed for one method never carries over to another.
    amt->erase("0");
    place_cust_btn(m);
    place_body(m);
    calc();
}

void PaymentDialog::calc() {
    if (!alive()) return;
    const PaymentLines lines = payment_lines(method(), num(), total_, req_.is_return, credit_);
    // The font is fitted to each new text because the results differ much in length; an empty
    // colour stands for the look's normal text colour.
    out->configure(Record{{"text", lines.out},
                          {"font", fitted_font(lines.out, 34, true, line_width(), win->scaling_factor(), 20)},
                          {"text_color", lines.color.empty() ? host_.look()._text() : lines.color}});
    note->configure(Record{{"text", lines.note}});
}

// Call this only after a check that set over_limit: that implies both a credit context and a
// limit, which are dereferenced here untested. The grab is released so that the question can take
// input, and is taken again whatever the answer.
bool PaymentDialog::admit_over_limit() {
    const CreditContext& c = *credit_;
    release_grab();
    const bool yes = host_.dialogs().ask_yes_no(
        "Borc limiti", customer_name(c) + ": borc limiti (" + fmt_money(*c.limit) + ") keçilir.\n" +
                           "Admin kimi yenə də nisyə yazılsın?");
    grab();
    return yes;
}

// Each path returns Break, so the event goes no further. A refusal leaves the dialog open and res_
// untouched; res_ is set just before the window closes.
ui::Flow PaymentDialog::confirm() {
    if (!alive()) return ui::Flow::Break;
    PaymentCheck check = check_payment(method(), num(), total_, req_.is_return, credit_);
    if (!check.result) {
        bell();
        return ui::Flow::Break;
    }
    if (check.over_limit) {
        if (!host_.is_admin()) {
            bell();
            return ui::Flow::Break;
        }
        if (!admit_over_limit()) return ui::Flow::Break;  // the admin's no: no bell
        // The result carries the admin's consent, so the credit over the limit can be told from an
        // ordinary one.
        check.result->force = true;
    }
    PaymentResult r = *check.result;
    r.disc_rule = disc_rule_;
    if (req_.bonus) r.bonus = bon_;
    if (!alive()) return ui::Flow::Break;  // closed while the question was up
    res_ = r;
    close_window();
    return ui::Flow::Break;
}

}  // namespace varokan::app
