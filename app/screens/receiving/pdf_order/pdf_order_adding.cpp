// The order's lines into the open receipt: the rate checked, the inputs remembered, each
// model found or made with the variants it lacks, the receipt lines of every model gathered
// apart and then put into the receipt in one step, the window closed, the audit entry and
// the report.
#include <filesystem>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/receiving/pdf_order/pdf_order_gathering.h"
#include "app/screens/receiving/pdf_order/pdf_order_window.h"
#include "app/screens/receiving/receiving_screen.h"
#include "clothing/store/geyim_interface.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/check_box.h"
#include "ui/combo_box.h"
#include "ui/entry.h"

namespace varokan::app {

namespace {

constexpr const char* PDF_BOX = "PDF";
constexpr const char* PDF_AUDIT_ACTION = "Mal qəbulu: PDF sifariş";

std::string or_default(const std::string& text, const std::string& fallback) {
    const std::string t = trim(text);
    return t.empty() ? fallback : t;
}

}  // namespace

void PdfOrderWindow::remember_inputs() {
    ctx_._set_meta(PDF_SHIP_KEY, or_default(ship_e->get(), "0"));
    ctx_._set_meta(PDF_MARKUP_KEY, or_default(mk_e->get(), "100"));
    ctx_._set_meta(PDF_CATEGORY_KEY, trim(cat_e->get()));
    ctx_._set_meta(PDF_ROUND_KEY, rnd->get() ? "1" : "0");
}

void PdfOrderWindow::go() {
    if (!win || done_) return;
    if (!(entry_number(rate_e->get()) > 0)) {
        ctx_.dialogs().warning(PDF_BOX, "Məzənnəni yazın");
        return;
    }
    if (life_.expired()) {
        ctx_.dialogs().warning(PDF_BOX, "Mal qəbulu ekranı bağlanıb — sifarişi yenidən açın.");
        return;
    }
    auto* gy = dynamic_cast<clothing::GeyimInterface*>(ctx_.shop_store());
    if (!gy) {
        ctx_.dialogs().error(PDF_BOX, "Geyim modelləri bu bazada yaradıla bilmir.");
        return;
    }
    const std::shared_ptr<PdfOrderWindow> keep = self_;  // closing lets the window go
    remember_inputs();
    calc();
    const GatheredOrder got = gather_order_lines(*ctx_.shop_store(), *gy, doc_.rows, doc_.sizes, prices_, cat_e->get());
    // Every line reaches the receipt at once, and only once: a failure after this point
    // cannot leave half an order there, nor a second press add it again.
    merge_receipt_lines(screen_.state().recv_lines, got.lines);
    done_ = true;
    const int added = static_cast<int>(got.lines.size());
    close();
    screen_._recv_redraw();
    ctx_.shop_store()->audit(PDF_AUDIT_ACTION, file_name() + " • " + std::to_string(added) + " sətir • yeni model " +
                                               std::to_string(got.new_models));
    ctx_.dialogs().info(PDF_BOX, order_report(added, got.new_models, got.errs));
}

}  // namespace varokan::app
