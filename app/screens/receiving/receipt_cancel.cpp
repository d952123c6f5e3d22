#include "app/screens/receiving/receipt_cancel.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/receiving/receipts_rows.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

const char* const REFUSAL_TITLE = "Qaimə";

// "Qaimə № " and the receipt's name, " — " and its total.
std::string receipt_heading(const Record& receipt) {
    return "Qaimə № " + receipt_label(receipt) + " — " + fmt_money(member(receipt, "total"));
}

// The signed-in user's full name: what the store records when nobody acts on it.
std::string acting_user(AppContext& ctx) {
    return text_of(member(ctx.signed_in_user(), "full_name"));
}

// Runs the store's step `step` for a receipt the user agreed to: its refusal, a text or a
// refused right, in the "Qaimə" warning; true when it went through.
template <class Step>
bool run_step(AppContext& ctx, Step step) {
    Record refusal;
    try {
        refusal = step();
    } catch (const PermissionError& e) {
        refusal = e.what();
    }
    if (refusal.is_null()) return true;
    ctx.dialogs().warning(REFUSAL_TITLE, text_of(refusal));
    return false;
}

}  // namespace

void _recv_cancel(AppContext& ctx, const std::string& rid, const ui::Callback& refresh) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const Record receipt = store->get_receipt(rid);
    if (!receipt.is_object()) return;
    if (!ctx.dialogs().ask_yes_no("Qaiməni ləğv et",
                                  receipt_heading(receipt) +
                                      "\n\nLəğv edilsə, mallar stokdan çıxılacaq və maya dəyəri "
                                      "qaimədən əvvəlki hala qayıdacaq.\n\nDavam edilsin?"))
        return;
    run_step(ctx, [&] { return store->cancel_receipt(rid, acting_user(ctx)); });
    // Also after a refusal: a list gone stale shows the real state.
    if (refresh) refresh();
}

void _recv_restore(AppContext& ctx, const std::string& rid, const ui::Callback& on_done) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const Record receipt = store->get_receipt(rid);
    if (!receipt.is_object()) return;
    if (!ctx.dialogs().ask_yes_no("Yenidən aktiv et",
                                  receipt_heading(receipt) +
                                      "\n\nYenidən aktiv edilsin? Mallar yenə stoka əlavə "
                                      "olunacaq, firmanın borcu qayıdacaq."))
        return;
    run_step(ctx, [&] { return store->restore_receipt(rid, acting_user(ctx)); });
    if (on_done) on_done();
}

}  // namespace varokan::app
