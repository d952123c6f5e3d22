// Confirming a partial return: the rows checked again, the paying shift, the store's
// return, then, once it is done, the fiscal refund, the till's tiles, the drawer, the
// message to the cashier and the return receipt.
#include <exception>

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/returns/partial_return_dialog.h"
#include "app/screens/returns/return_amounts.h"
#include "devices/fiscal/fiscal_journal.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr double CASH_TOLERANCE = 0.004;

// The fiscal register's side, when sending is on: the new sale of the kept goods stands
// under the old sale's fiscal receipt, and the refund of the returned part is sent.
void send_fiscal_refund(CashDesk& desk, const Record& sale, const Record& qty, const Record& fresh) {
    if (!desk._fiscal_on()) return;
    const Record lines = refunded_lines(member(sale, "items"), qty);
    if (fresh.is_object()) {
        try {
            fiscal::FiscalJournal(data_dir())
                .link(text_of(member(fresh, "id")), text_of(member(sale, "id")));
        } catch (const std::exception&) {
            // The journal could not be written: the refund is still sent; the new sale then
            // waits in the fiscal screens like any unlinked sale.
        }
    }
    desk._fiscal_refund(partial_refund_id(text_of(member(sale, "id")), now()), sale, lines);
}

// The return receipt, or the kept goods' receipt when it cannot be built or shown.
void show_return_receipt(CashDesk& desk, const Record& sale, const Record& qty, const Record& fresh,
                         double returned, const std::string& cashier) {
    try {
        desk._show_receipt(
            return_receipt(sale, return_lines(member(sale, "items"), qty), returned, cashier, now()));
    } catch (const std::exception&) {
        if (fresh.is_object()) desk._show_receipt(fresh);
    }
}

// What follows a return the store has done; the dialog has closed.
void after_return(const PartialReturnDialog::Host& host, const Record& sale, const Record& qty,
                  const Record& fresh, double returned, const std::string& cashier) {
    CashDesk& desk = host.ctx.desk();
    send_fiscal_refund(desk, sale, qty, fresh);
    if (host.pos_alive && host.pos_alive() && host.refresh_grid) host.refresh_grid();
    if (host.cash_drawer && return_cash_out(sale, fresh) > CASH_TOLERANCE)
        desk._open_drawer(false, &host.owner);
    host.ctx.dialogs().info("Qaytarıldı", return_done_text(sale, fresh, returned));
    show_return_receipt(desk, sale, qty, fresh, returned, cashier);
}

}  // namespace

void PartialReturnDialog::confirm() {
    if (!open() || !recalc()) return;
    const Record qty = return_qty_map(typed_texts());
    if (!any_returned(qty)) return show_refusal("Qaytarılacaq say yazın");

    AppContext& ctx = host_.ctx;
    const std::optional<Record> shift = ctx.desk()._refund_shift_id(sale_);
    // Declined; or the dialog went while the shift was asked.
    if (!shift || !open()) return;
    StoreInterface* store = ctx.shop_store();
    if (!store) return;
    const Record& user = ctx.signed_in_user();
    const std::string full_name = text_of(member(user, "full_name"));
    const Record result =
        store->partial_return(member(sale_, "id"), qty, full_name, trim(reason_e->get()),
                              full_name, member(user, "username"), *shift);
    if (result.is_string()) return show_refusal("✗ " + result.get<std::string>());
    if (!result.is_array() || result.size() < 2) return show_refusal("✗ Qaytarma alınmadı");

    // The dialog goes now; what follows keeps its own copies.
    const Host host = host_;
    const Record sale = sale_;
    close();
    after_return(host, sale, qty, result[0], number_of(result[1]), full_name);
}

}  // namespace varokan::app
