// The front office's shift window, today's paid bills and the kitchen tickets, in their
// plain first form: the shift is opened with the counted opening cash or closed (Z) with
// the counted cash, each through the one-line question; the paid bills are a list.
#include <exception>

#include "app/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/errors.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

const char* const SHIFT_TITLE = "Kassa növbəsi";

// "№12 · Masa 3 · 14:05 · 25.00 ₼": one paid bill of today's list.
std::string paid_line(const Record& bill) {
    const std::string closed = text_of(member(bill, "closed_at"));
    return "№" + text_of(member(bill, "number")) + "  ·  " + text_of(member(bill, "table_name")) +
           "  ·  " + (closed.size() >= 16 ? closed.substr(11, 5) : closed) + "  ·  " +
           fmt_money(member(bill, "total"));
}

}  // namespace

void FrontOffice::_fo_shift_dialog() {
    const Record who = _fo_authorize("shift", SHIFT_TITLE);
    if (!who.is_object()) return;
    const bool open = rs().rs_fo_shift().is_object();
    const std::optional<std::string> cash =
        open ? w_._rs_ask(SHIFT_TITLE, "Növbəni bağlamaq (Z) üçün kassada sayılan pul", "")
             : w_._rs_ask(SHIFT_TITLE, "Növbəni açmaq üçün kassadakı pul", "0");
    bool done = false;
    if (cash) {
        try {
            if (open)
                rs().rs_close_fo_shift(_fo_actor(who), *cash);
            else
                rs().rs_open_fo_shift(_fo_actor(who), *cash);
            done = true;
        } catch (const ValidationError& e) {
            dialogs().warning(SHIFT_TITLE, e.what());
        } catch (const PermissionError& e) {
            dialogs().warning(SHIFT_TITLE, e.what());
        }
    }
    end_borrowed_session(who);
    if (done) _fo_floor();
}

void FrontOffice::_fo_paid_dialog() {
    const Records bills = rs().rs_today_paid();
    ZidezizaDev::RsDialog d = w_._rs_dialog("Bugünkü hesablar");
    d.body->make<ui::Label>(Record{{"text", "Bu gün ödənmiş hesablar"},
                                   {"font", F(16, "bold")},
                                   {"text_color", w_._text()},
                                   {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});
    if (bills.empty())
        d.body->make<ui::Label>(Record{{"text", "Bu gün ödənmiş hesab yoxdur."},
                                       {"font", F(13)},
                                       {"text_color", w_._muted()},
                                       {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}});
    for (const Record& bill : bills)
        d.body->make<ui::Label>(Record{{"text", paid_line(bill)},
                                       {"font", F(13)},
                                       {"text_color", w_._text()},
                                       {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}, {"pady", 2}});
    ui::Toplevel* win = d.win;
    w_.widgets()
        ._ghost_btn(d.body, "Bağla", [win] { win->destroy(); })
        ->pack(Record{{"anchor", "e"}, {"pady", Record::array({14, 0})}});
    w_._rs_dialog_show(d.win, d.card, 460);
}

// Kitchen tickets are printed by the front office's print path; with the rule `tickets`
// off (as it is until switched on) nothing is printed.
void FrontOffice::_fo_print_tickets(const Record&, const Record&) {}

void FrontOffice::end_borrowed_session(const Record& who) {
    // A PIN typed for one action opened a session of its own: it ends with the action.
    if (!who.is_object() || member(who, "token") == member(_fo_staff, "token")) return;
    try {
        rs().rs_staff_logout(who);
    } catch (const std::exception&) {
    }
}

}  // namespace varokan::restaurant::fo
