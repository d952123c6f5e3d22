#include "app/screens/receiving/receipt_labels.h"

#include <cmath>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receipt_notice.h"
#include "app/screens/receiving/receipt_selection.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/money.h"

namespace varokan::app {

int label_count(const std::string& qty) {
    const double v = _num(qty, 1.0).value_or(1.0);
    if (v == 0 || !std::isfinite(v)) return 1;
    const double whole = std::trunc(v);
    return whole < 1 ? 1 : (whole > 1e6 ? 1000000 : static_cast<int>(whole));
}

LabelRequest label_request(const ReceivingLine& ln) {
    LabelRequest r{ln.product, label_count(ln.qty)};
    // The price typed into the line is what the shelf will show once the receipt is
    // confirmed; a label printed now must carry it, not the price before.
    const std::optional<double> price = _num(ln.price, std::nullopt);
    if (price && *price >= 0 && r.product.is_object()) r.product["price"] = money(*price);
    return r;
}

LabelRequests label_requests(const std::vector<const ReceivingLine*>& lines) {
    LabelRequests out;
    out.reserve(lines.size());
    for (const ReceivingLine* ln : lines) out.push_back(label_request(*ln));
    return out;
}

void ReceiptLabels::_recv_labels() {
    screen_._recv_recalc();
    const ReceivingLines& all = screen_.state().recv_lines;
    const Texts keys = selected_line_rows(screen_);
    std::vector<const ReceivingLine*> chosen;
    // One selected line labels the whole receipt; two or more narrow it to themselves.
    for (const ReceivingLine& ln : all)
        if (keys.size() < 2 || contains(keys, _recv_key(ln))) chosen.push_back(&ln);
    print(chosen);
}

void ReceiptLabels::print(const std::vector<const ReceivingLine*>& lines) {
    if (lines.empty()) {
        receipt_notice(screen_, "Əvvəlcə məhsul əlavə edin", COLOR_AMBER, true);
        return;
    }
    const LabelPrintOpener& open = screen_.state().label_print;
    if (!open) {
        ctx_.dialogs().info("Etiket çapı", "Etiket çapı pəncərəsi hələ hazır deyil: etiketləri buradan çap etmək "
                                           "olmur.");
        return;
    }
    open(label_requests(lines));
}

}  // namespace varokan::app
