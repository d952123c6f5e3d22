// Today's paid bills: the list of the bills paid since midnight with the day's count and
// sum, and a copy of the receipt of a chosen bill printed as the store holds it now.
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/list_dialog.h"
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
    ListDialog list = list_dialog(w_, "Bağlanmış hesablar", "Bu gün bağlanan hesablar",
                                  PAID_COLUMNS, paid_rows(bills));

    // A copy of the chosen bill's receipt, read anew: the lines as the store holds them.
    app::ListTable* table = list.table;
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
    w_.widgets()._accent_btn(list.bar, "Çeki təkrar çap et", reprint, Record{{"width", 180}})
        ->pack(Record{{"side", "left"}});
    show_list_dialog(w_, list, paid_summary(bills), 620, 560);
}

}  // namespace varokan::restaurant::fo
