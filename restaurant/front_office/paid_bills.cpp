// Today's paid bills: the list of the bills paid since midnight with the day's count and
// sum, and a copy of the receipt of a chosen bill printed as the store holds it now.
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

namespace {

const app::ColumnDefs PAID_COLUMNS = {
    {"no", "№", 50, "center", false},        {"t", "Stol", 130, "w", true},
    {"w", "Ofisiant", 110, "w", false},      {"time", "Saat", 60, "center", false},
    {"pay", "Ödəniş", 80, "w", false},       {"sum", "Cəm", 90, "e", false},
};

// "14:05" of a stored closing time; empty without one.
std::string closing_clock(const Record& bill) {
    const std::string closed = text_of(member(bill, "closed_at"));
    return closed.size() > 11 ? closed.substr(11, 5) : "";
}

std::vector<app::TableRow> paid_rows(const Records& bills) {
    std::vector<app::TableRow> rows;
    for (const Record& bill : bills)
        rows.push_back({text_of(member(bill, "id")),
                        Record::array({text_of(member(bill, "number")),
                                       text_of(member(bill, "table_name")),
                                       text_of(member(bill, "waiter_name")), closing_clock(bill),
                                       text_of(member(bill, "payment")),
                                       fmt_money(member(bill, "total"))}),
                        {}});
    return rows;
}

// "3 hesab  ·  49.75 ₼": the day's count and sum.
std::string paid_summary(const Records& bills) {
    double sum = 0.0;
    for (const Record& bill : bills) sum = money(sum + money(member(bill, "total")));
    return std::to_string(bills.size()) + " hesab  ·  " + fmt_money(sum);
}

}  // namespace

void FrontOffice::_fo_paid_dialog() {
    const Records bills = rs().rs_today_paid();
    ZidezizaDev::RsDialog d = w_._rs_dialog("Bağlanmış hesablar");
    d.body->make<ui::Label>(Record{{"text", "Bu gün bağlanan hesablar"},
                                   {"font", S(22)},
                                   {"text_color", w_._text()},
                                   {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});

    auto* box = d.body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 380}});
    box->pack(Record{{"fill", "both"}, {"expand", true}});
    box->rowconfigure(0, Record{{"weight", 1}});
    box->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, tree] = w_.tables()._fast_table(box, PAID_COLUMNS, "browse");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    app::TableKit::_tree_fill(*tree, paid_rows(bills));

    // A copy of the chosen bill's receipt, read anew: the lines as the store holds them.
    app::ListTable* table = tree;
    auto reprint = [this, table] {
        const Texts chosen = table->selection();
        if (chosen.empty()) return;
        const Record o = rs().rs_order(chosen.front());
        if (o.is_null()) {
            dialogs().info("Oflayn rejim",
                           "Bu çekin sətirləri bu kompüterdə yoxdur — əlaqə qayıdanda çap edin.");
            return;
        }
        w_._rs_print(_fo_check_lines(o, false, true), "cek_" + text_of(member(o, "number")));
    };

    RsWidgets w = w_.widgets();
    auto* bar = d.body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"pady", Record::array({12, 0})}});
    w._accent_btn(bar, "Çeki təkrar çap et", reprint, Record{{"width", 180}})
        ->pack(Record{{"side", "left"}});
    bar->make<ui::Label>(Record{{"text", paid_summary(bills)},
                                {"font", F(12)},
                                {"text_color", w_._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", 14}});
    ui::Toplevel* win = d.win;
    w._ghost_btn(bar, "Bağla", [win] { win->destroy(); }, "", Record{{"width", 90}})
        ->pack(Record{{"side", "right"}});
    w_._rs_dialog_show(d.win, d.card, 620, 560);
}

}  // namespace varokan::restaurant::fo
