// Today's paid bills, in their first form: a list of the bills with number, table, time
// and total.
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

// "№12 · Masa 3 · 14:05 · 25.00 ₼": one paid bill of today's list.
std::string paid_line(const Record& bill) {
    const std::string closed = text_of(member(bill, "closed_at"));
    return "№" + text_of(member(bill, "number")) + "  ·  " + text_of(member(bill, "table_name")) +
           "  ·  " + (closed.size() >= 16 ? closed.substr(11, 5) : closed) + "  ·  " +
           fmt_money(member(bill, "total"));
}

}  // namespace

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

}  // namespace varokan::restaurant::fo
