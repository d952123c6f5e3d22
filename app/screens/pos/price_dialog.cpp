// The price dialog of a cart line, where the shop lets the price be changed at the till:
// the line's sale, wholesale and (when shown) purchase price, a new unit price, a question
// before selling below the purchase price, and an audit row for every change. A changed
// price belongs to the line (`ws` "manual", the sale price kept in `retail`); typing the
// sale price again gives the line back its plain price.
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_input.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

const char* const PRICE_TITLE = "Qiymət";

double price_member(const Record& product, const char* key) {
    const Record v = product.value(key, Record(0));
    return v.is_null() || (v.is_string() && v.get<std::string>().empty()) ? 0.0 : number_of(v);
}

// The sale price of a line: the price it had before a changed or wholesale price, else
// its product's price.
double sale_price_of(const CartLine& line) {
    if (has_member(line, "retail")) return number_of(line.rest["retail"]);
    return line.product.price;
}

}  // namespace

void SaleTill::_price_dialog(int idx) {
    _ws_read_settings();
    if (!_price_edit) return;
    const Cart& lines = cart().lines;
    if (idx < 0 || static_cast<size_t>(idx) >= lines.size()) return;
    const CartLine line = lines[static_cast<size_t>(idx)];
    // A box line's unit price is its box price spread over the pieces, and the fiscal
    // receipt states the box price: a price typed here would part the two.
    if (has_member(line, "mk_box")) {
        _flash("Qutu ilə satılan malın qiyməti burada dəyişmir", COLOR_AMBER);
        return;
    }
    const Record& product = line.product.record;
    Look& look = ctx_.look();
    const double sale = sale_price_of(line);

    ui::Frame* card = _line_dialog_open(PRICE_TITLE, "price", line_pid(line));
    _line_dlg.sale_price = sale;
    _line_dlg.name = card->make<ui::Label>(Record{{"text", line.product.name},
                                                  {"font", font_spec(14, true)}, {"text_color", look._text()},
                                                  {"wraplength", 300}});
    _line_dlg.name->pack(Record{{"padx", 16}, {"pady", Record::array({14, 2})}});
    std::string info = "satış " + fmt_money(sale);
    if (const double ws = price_member(product, "wholesale_price"); ws != 0) info += "  •  topdan " + fmt_money(ws);
    if (_ws_flags && _ws_flags->first) info += "  •  alış " + fmt_money(price_member(product, "cost"));
    _line_dlg.info = card->make<ui::Label>(Record{{"text", info}, {"font", font_spec(12)},
                                                  {"text_color", look._muted()}, {"wraplength", 300}});
    _line_dlg.info->pack();
    _line_dialog_entry(card, price_entry_text(line.product.price), 10);
    _line_dlg.hint = card->make<ui::Label>(
        Record{{"text", "1 " + text_of(member(product, "unit")) + " qiyməti (₼)"},
               {"font", font_spec(12)}, {"text_color", look._muted()}});
    _line_dlg.hint->pack();
    _line_dialog_ok(card, [this] { _price_confirm(); });
    _line_dialog_show(340, 270);
}

void SaleTill::_price_confirm() {
    ui::Toplevel* win = _line_dialog_win();
    if (!win || _line_dlg.kind != "price") return;
    const std::string pid = _line_dlg.pid;
    const double sale = _line_dlg.sale_price;
    const TypedValue typed = read_cart_price(_line_dlg.entry->get());
    if (!typed.value) {
        _line_dialog_error(typed.error);
        return;
    }
    const double price = *typed.value;
    CartLine* line = _cart_line_of(pid);
    if (!line) {
        _line_dialog_close();
        return;
    }
    const double cost = price_member(line->product.record, "cost");
    if (cost != 0 && price < cost) {
        win->grab_release();
        const bool yes = ctx_.dialogs().ask_yes_no(
            PRICE_TITLE, "Yeni qiymət (" + fmt_money(price) + ") alış qiymətindən (" + fmt_money(cost) +
                             ") aşağıdır. Yenə də satılsın?");
        if (!yes) {
            if (ui::Toplevel* w = _line_dialog_win()) w->grab_set();
            return;
        }
        line = _cart_line_of(pid);
        if (!line) {
            _line_dialog_close();
            return;
        }
    }
    const double old = line->product.price;
    if (same_price(price, old)) {
        _line_dialog_close();
        _refresh_cart();
        return;
    }
    // The journal row comes first: a change the journal could not take is not made.
    try {
        store().audit("Satışda qiymət dəyişdirildi",
                      line->product.name + ": " + fmt_money(old) + " → " +
                          fmt_money(price) + " (satış qiyməti " + fmt_money(sale) + ")");
    } catch (const std::exception&) {
        _line_dialog_error("Jurnala yazılmadı — qiymət dəyişmədi");
        return;
    }
    line->product.price = price;
    Record& own = line->rest;
    if (same_price(price, sale)) {
        if (own.is_object()) {
            own.erase("ws");
            own.erase("retail");
        }
    } else {
        own["retail"] = sale;
        own["ws"] = "manual";
    }
    _line_dialog_close();
    _refresh_cart();
}

}  // namespace varokan::app
