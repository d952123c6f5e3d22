// The discount choice of a return without a receipt: the cashier says which discount the
// sale of the returned goods had (none, 5, 10, 15, 20 per cent or another percentage), the
// amount to pay back follows at once, and the chosen rule goes back with the answer.
#include <cstdlib>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/payment_dialog_window.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const NO_DISCOUNT = "Endirimsiz";
const char* const OTHER = "Başqa %";

}  // namespace

std::optional<double> read_return_percent(const std::optional<std::string>& typed) {
    std::string s;
    for (char c : typed.value_or("")) {
        if (c == '%') continue;
        s += c == ',' ? '.' : c;
    }
    const std::optional<double> v = read_decimal(trim_ascii(s));
    if (!v || !(*v > 0 && *v <= 100)) return std::nullopt;
    return v;
}

std::string return_discount_line(double full, double total, std::optional<double> pct) {
    if (!pct) return "";
    return "tam qiymət " + fmt_money(full) + "  −  endirim " + fmt_qty(*pct) + "% (" + fmt_money(money(full - total)) +
           ")";
}

void PaymentDialog::build_return_discount() {
    Look& look = host_.look();
    dl = card->make<ui::Label>(
        Record{{"text", "Satışda endirim olubsa seçin:"}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    dl->pack(Record{{"pady", Record::array({6, 2})}});
    dvar_ = std::make_unique<ui::Variable>(NO_DISCOUNT);
    dseg = card->make<ui::SegmentedButton>(
        Record{{"values", Record::array({NO_DISCOUNT, "5%", "10%", "15%", "20%", OTHER})},
               {"variable", dvar_->name()},
               {"height", 32},
               // Six equal segments: the longest label must fit one of them.
               {"font", fitted_font(NO_DISCOUNT, 13, false, line_width() / 6 - 10, win->scaling_factor(), 9)}},
        [this](const std::string& v) { set_disc(v); });
    dseg->pack(Record{{"fill", "x"}, {"padx", 20}});
    dinfo = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_AMBER}});
    dinfo->pack(Record{{"pady", Record::array({2, 0})}});
}

void PaymentDialog::set_disc(const std::string& v) {
    if (!alive() || !req_.return_disc) return;
    std::optional<double> pct;
    if (v == OTHER) {
        release_grab();
        pct = read_return_percent(host_.dialogs().ask_secret("Endirim", "Satışdakı endirim faizi (məs. 12.5):", ""));
        if (!alive()) return;
        if (!pct) {
            dseg->set(NO_DISCOUNT);
            dvar_->set(NO_DISCOUNT);
        }
    } else if (v != NO_DISCOUNT && !v.empty() && v.back() == '%') {
        pct = std::strtod(v.c_str(), nullptr);
    }
    disc_rule_ = pct ? Record{{"type", "percent"}, {"value", *pct}} : Record();
    // Always from the returned goods and the rule, so that successive choices never compound.
    set_total(req_.return_disc(disc_rule_));
    dinfo->configure(Record{{"text", return_discount_line(full_, total_, pct)}});
    grab();
    calc();
}

}  // namespace varokan::app
