/*
 * Builds the callbacks through which the reservation windows reach the till, the desk and the
 * store. Four of them ask at each call whether the current till is a SaleTill, and fall back when
 * it isn't: to plain stock, a fixed word, the store's map or the search focus. The lambdas hold
 * `ctx` by reference, so it must outlive the result.
 */
#include "app/screens/reservations/reservation_services.h"

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/receipts/receipt_layout.h"
#include "app/screens/pos/sale_till.h"
#include "app/till_port.h"
#include "store/store_interface.h"

namespace varokan::app {

ReservationServices reservation_services(AppContext& ctx) {
    ReservationServices s;
    auto till = [&ctx] { return dynamic_cast<SaleTill*>(&ctx.till()); };
    s.sell_qty = [&ctx, till](const Record& p) {
        if (SaleTill* t = till()) return t->_sell_qty(p);
        return number_of(member(p, "stock"));
    };
    s.where = [till]() -> std::string {
        if (SaleTill* t = till()) return t->_where();
        return "Stokda";
    };
    // Without a SaleTill `fresh` has no effect, as the store is read each time; a failed read
    // gives an empty map.
    s.res_map = [&ctx, till](bool fresh) -> Record {
        if (SaleTill* t = till()) return t->_res_map(fresh);
        try {
            return ctx.shop_store()->reserved_map();
        } catch (const std::exception&) {
            return Record::object();
        }
    };
    s.cash_drawer = [&ctx] {
        if (text_of(member(ctx.desk().receipt_sources().settings, "cash_drawer")) == "1") ctx.desk()._open_drawer();
    };
    s.flash = [&ctx](const std::string& text, const std::string& color) { ctx.till()._flash(text, color); };
    s.refocus = [&ctx, till] {
        if (SaleTill* t = till())
            t->_refocus_pos();
        else if (ctx.till()._pos_alive())
            ctx.till()._focus_search();
    };
    return s;
}

}  // namespace varokan::app
