#include "app/screens/receiving/receipt_markup.h"

#include <cmath>
#include <cstdio>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receipt_notice.h"
#include "app/screens/receiving/receipt_selection.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/money.h"

namespace varokan::app {

namespace {

const char* const TITLE = "Natsenka";

std::string markup_prompt(bool partial, std::size_t count, bool exact) {
    return std::string("Satış qiyməti = alış qiyməti + faiz.\n") + (partial ? "Seçilən " : "Qaimədəki bütün ") +
           std::to_string(count) + " mal üçün faiz (%), məs. 25:\n" +
           (exact ? "Qiymət qəpiyə qədər dəqiq hesablanır — hamısına eyni faiz."
                  : "Qiymət 5 qəpiyə qədər yuvarlaqlaşdırılır.");
}

}  // namespace

std::optional<double> markup_price(double cost, double percent, bool exact) {
    if (!(cost > 0)) return std::nullopt;
    const double m = cost * (1 + percent / 100);
    // Rounded to the millionth first, so that 20.999999999999996 counts as 21.
    if (exact) return money(m);
    return std::ceil(py_round(m * 20, 6)) / 20;
}

void ReceiptMarkup::_recv_markup() {
    if (screen_.state().recv_lines.empty()) {
        receipt_notice(screen_, "Qaimə boşdur", COLOR_AMBER, true);
        return;
    }
    const std::optional<ChosenLines> chosen =
        choose_lines(ctx_, screen_, TITLE, "Natsenka hansı mallara?", "Cədvəldə seçdiyiniz sətirlər");
    if (!chosen) return;
    const bool exact = ctx_.mode() == "aptek";
    std::string& last = screen_.state()._recv_last_markup;
    const std::optional<std::string> typed =
        ctx_.dialogs().ask_value(TITLE, markup_prompt(chosen->partial, chosen->keys.size(), exact), last);
    if (!typed) return;
    const std::optional<double> p = _num(*typed, std::nullopt);
    if (!p || *p < 0 || *p > 1000) {
        ctx_.dialogs().warning(TITLE, "Faizi düzgün yazın (məs. 25).");
        return;
    }
    last = fmt_qty(*p);
    int priced = 0;
    for (ReceivingLine* ln : lines_of(screen_.state().recv_lines, chosen->keys)) {
        const std::optional<double> price = markup_price(_num(ln->cost, std::nullopt).value_or(0.0), *p, exact);
        if (!price) continue;
        ln->price = plain_money(*price);
        ++priced;
    }
    screen_._recv_redraw();
    receipt_notice(screen_, "✓ Natsenka " + fmt_qty(*p) + "%: " + std::to_string(priced) +
                                " malın satış qiyməti yeniləndi",
                   COLOR_EMERALD);
}

}  // namespace varokan::app
