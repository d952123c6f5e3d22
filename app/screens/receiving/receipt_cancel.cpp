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

// One of the two steps on the receipt `rid`: nothing when it is gone; the question titled
// `title`, the receipt's heading over `question`; on Yes the store's `step` with its refusal,
// a text or a refused right, in the "Qaimə" warning; then `after`, also after a refusal, so
// that a list gone stale shows the real state.
template <class Step>
void ask_and_run(AppContext& ctx, const std::string& rid, const char* title, const char* question,
                 Step step, const ui::Callback& after) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const Record receipt = store->get_receipt(rid);
    if (!receipt.is_object()) return;
    if (!ctx.dialogs().ask_yes_no(title, receipt_heading(receipt) + question)) return;
    Record refusal;
    try {
        refusal = step(*store, text_of(member(ctx.signed_in_user(), "full_name")));
    } catch (const PermissionError& e) {
        refusal = e.what();
    }
    if (!refusal.is_null()) ctx.dialogs().warning(REFUSAL_TITLE, text_of(refusal));
    if (after) after();
}

}  // namespace

// The name passed is the signed-in user's; the store records the user acting on it.
void _recv_cancel(AppContext& ctx, const std::string& rid, const ui::Callback& refresh) {
    ask_and_run(ctx, rid, "Qaiməni ləğv et",
                "\n\nLəğv edilsə, mallar stokdan çıxılacaq və maya dəyəri qaimədən əvvəlki hala "
                "qayıdacaq.\n\nDavam edilsin?",
                [&](StoreInterface& store, const std::string& user) { return store.cancel_receipt(rid, user); },
                refresh);
}

void _recv_restore(AppContext& ctx, const std::string& rid, const ui::Callback& on_done) {
    ask_and_run(ctx, rid, "Yenidən aktiv et",
                "\n\nYenidən aktiv edilsin? Mallar yenə stoka əlavə olunacaq, firmanın borcu "
                "qayıdacaq.",
                [&](StoreInterface& store, const std::string& user) { return store.restore_receipt(rid, user); },
                on_done);
}

}  // namespace varokan::app
