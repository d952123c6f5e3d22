// The order screen redrawn from the order as the store gives it back: header, guest count,
// lines with the selection, totals and the send key.
#include <string>
#include <utility>
#include <vector>

#include "app/kits/text_format.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/order_lines.h"
#include "restaurant/front_office/order_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::restaurant::fo {

namespace {

// One row of the line list: unsent lines marked "●  " (tag "new"), void ones "✕  " and
// "  (ləğv)" without an amount (tag "void"); a line note after "  — ".
app::TableRow line_row(const Record& line) {
    std::string text = text_of(line["name"]);
    const std::string note = text_of(member(line, "note"));
    if (!note.empty()) text += "  — " + note;
    const std::string qty = app::fmt_qty(line["qty"]);
    if (truth_of(line["void"]))
        return {text_of(line["id"]), Record::array({"✕  " + text + "  (ləğv)", qty, ""}), {"void"}};
    const std::string amount = fmt_money(money(number_of(line["price"]) * number_of(line["qty"])));
    if (!truth_of(line["sent"]))
        return {text_of(line["id"]), Record::array({"●  " + text, qty, amount}), {"new"}};
    return {text_of(line["id"]), Record::array({text, qty, amount}), {}};
}

// Whether a line of `order` that is not voided has gone to the kitchen.
bool at_kitchen(const Record& order) {
    for (const Record& line : member(order, "items"))
        if (truth_of(line["sent"]) && !truth_of(line["void"])) return true;
    return false;
}

// A percent as written in the totals: 10, 12.5.
std::string percent_text(const Record& pct) { return app::fmt_qty(number_of(pct)); }

}  // namespace

Record OrderScreen::_fo_refresh_order(bool select_last) {
    Record order = fo_.rs().rs_order(fo_._fo_oid);
    if (order.is_null() || text_of(order["status"]) != "open") {
        fo_._fo_floor();
        return nullptr;
    }
    // The bill was merged into another one elsewhere: the screen follows the receiving
    // bill, so the renewal holds that bill's lock (or finds it held by another terminal and
    // gives the bill up) instead of renewing a lock on a bill that is gone.
    fo_._fo_oid = text_of(order["id"]);
    fo_._fo_cur = order;
    if (!shown()) return order;
    draw_header(order);
    _fo_guests_lbl->configure(Record{{"text", text_of(order["guests"])}});
    draw_lines(order, select_last);
    draw_totals(order);
    draw_send(order);
    lines()._fo_sel_changed();
    return order;
}

void OrderScreen::draw_header(const Record& order) {
    if (_fo_title)
        _fo_title->configure(Record{
            {"text", text_of(order["table_name"]) + "   ·   " + text_of(order["hall_name"])}});
    if (!_fo_subtitle) return;
    const std::string opened = text_of(order["opened_at"]);
    std::string sub = "Hesab №" + text_of(order["number"]) + "  ·  açılıb " +
                      (opened.size() > 11 ? opened.substr(11, 5) : "") + "  ·  ofisiant " +
                      text_of(order["waiter_name"]);
    const std::string note = text_of(member(order, "note"));
    if (!note.empty()) sub += "  ·  " + note;
    _fo_subtitle->configure(Record{{"text", sub}});
}

void OrderScreen::draw_lines(const Record& order, bool select_last) {
    std::vector<app::TableRow> rows;
    std::optional<std::string> pick = fo_._fo_sel_item;
    if (select_last) pick.reset();
    for (const Record& line : member(order, "items")) {
        rows.push_back(line_row(line));
        if (select_last && !truth_of(line["void"])) pick = rows.back().iid;
    }
    app::TableKit::_tree_fill(*_fo_tree, rows);
    if (pick) select_line(*pick);
}

void OrderScreen::draw_totals(const Record& order) {
    ZidezizaDev& w = fo_.window();
    while (!_fo_tot->children().empty()) _fo_tot->children().back()->destroy();
    _fo_tot->columnconfigure(1, Record{{"weight", 1}});
    std::vector<std::pair<std::string, std::string>> pairs = {
        {"Ara cəm", fmt_money(order["subtotal"])}};
    if (number_of(order["discount"]) != 0)
        pairs.emplace_back("Endirim " + percent_text(order["discount_pct"]) + "%",
                           "−" + fmt_money(order["discount"]));
    if (number_of(order["service"]) != 0)
        pairs.emplace_back("Xidmət haqqı " + percent_text(order["service_pct"]) + "%",
                           fmt_money(order["service"]));
    int row = 0;
    for (const auto& [label, value] : pairs) {
        _fo_tot
            ->make<ui::Label>(Record{{"text", label}, {"font", F(13)}, {"text_color", w._muted()}})
            ->grid(Record{{"row", row}, {"column", 0}, {"sticky", "w"}});
        _fo_tot
            ->make<ui::Label>(Record{{"text", value}, {"font", F(13)}, {"text_color", w._text()}})
            ->grid(Record{{"row", row}, {"column", 1}, {"sticky", "e"}});
        ++row;
    }
    _fo_tot->make<ui::Label>(Record{{"text", "Cəmi"}, {"font", S(20)}, {"text_color", w._text()}})
        ->grid(
            Record{{"row", row}, {"column", 0}, {"sticky", "sw"}, {"pady", Record::array({6, 0})}});
    _fo_tot
        ->make<ui::Label>(
            Record{{"text", fmt_money(order["total"])}, {"font", N(38)}, {"text_color", w._text()}})
        ->grid(
            Record{{"row", row}, {"column", 1}, {"sticky", "e"}, {"pady", Record::array({4, 0})}});
}

void OrderScreen::draw_send(const Record& order) {
    const int64_t unsent = static_cast<int64_t>(number_of(order["unsent"]));
    if (unsent > 0) {
        _fo_send_btn->configure(Record{{"text", "Mətbəxə göndər  (" + std::to_string(unsent) + ")"},
                                       {"fg_color", ACCENT},
                                       {"text_color", "#FFFFFF"}});
        return;
    }
    // Nothing waits: the key says the kitchen has the bill only when it has a live line of
    // it; a bill with nothing (or only voided lines) on it shows the quiet plain key.
    _fo_send_btn->configure(Record{{"text", at_kitchen(order) ? "Göndərilib  ✓" : "Mətbəxə göndər"},
                                   {"fg_color", fo_.window()._raise()},
                                   {"text_color", fo_.window()._muted()}});
}

}  // namespace varokan::restaurant::fo
