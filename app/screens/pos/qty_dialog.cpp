// The quantity dialog of a cart line: a typed quantity, with fractions for weighed goods
// and goods sold by weight, volume or length. A line sold by the box goes to the box-unit
// dialog instead. The new quantity is checked against the stock the till may sell, and
// lowering it asks the cart-delete permission; 0 takes the line out of the cart.
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_input.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr double QTY_TOLERANCE = 1e-9;

}  // namespace

void SaleTill::_qty_dialog(int idx) {
    const Cart& lines = cart().lines;
    if (idx < 0 || static_cast<size_t>(idx) >= lines.size()) return;
    const CartLine line = lines[static_cast<size_t>(idx)];
    const Record live = _mk_live(line);
    if (_mk_box(live) != 0) {
        _box_unit_dialog(idx);
        return;
    }
    const bool fractions = sold_in_fractions(live);
    Look& look = ctx_.look();
    const std::string unit = text_of(member(line.product.record, "unit"));

    ui::Frame* card = _line_dialog_open("Say", "qty", line_pid(line));
    _line_dlg.name = card->make<ui::Label>(Record{{"text", line.product.name},
                                                  {"font", font_spec(14, true)}, {"text_color", look._text()},
                                                  {"wraplength", 300}});
    _line_dlg.name->pack(Record{{"padx", 16}, {"pady", Record::array({14, 2})}});
    const std::string info = fmt_money(line.product.price) + " / " + unit + "  •  " +
                             pylower(_where()) + ": " + fmt_qty(_sell_qty(live));
    _line_dlg.info = card->make<ui::Label>(Record{{"text", info}, {"font", font_spec(12)},
                                                  {"text_color", look._muted()}, {"wraplength", 300}});
    _line_dlg.info->pack();
    _line_dialog_entry(card, fmt_qty(line.quantity), 10);
    _line_dlg.hint = card->make<ui::Label>(Record{{"text", fractions ? unit + "  •  kəsr: 1.345" : unit},
                                                  {"font", font_spec(12)}, {"text_color", look._muted()}});
    _line_dlg.hint->pack();
    _line_dialog_ok(card, [this] { _qty_confirm(); });
    _line_dialog_show(340, 270);
}

void SaleTill::_qty_confirm() {
    ui::Toplevel* win = _line_dialog_win();
    if (!win || _line_dlg.kind != "qty") return;
    const std::string pid = _line_dlg.pid;
    CartLine* line = _cart_line_of(pid);
    if (!line) {  // the line left the cart while the dialog was open
        _line_dialog_close();
        return;
    }
    // Stock is read from the catalogue's record now, never from the line's old copy.
    const Record live = _mk_live(*line);
    const TypedValue typed = read_cart_qty(_line_dlg.entry->get(), sold_in_fractions(live));
    if (!typed.value) {
        _line_dialog_error(typed.error);
        return;
    }
    const double q = *typed.value;
    const double stock = _sell_qty(live);
    if (q > stock + QTY_TOLERANCE && !store().allow_negative_stock()) {
        _line_dialog_error(_where() + " cəmi " + fmt_qty(stock) + " var");
        return;
    }
    const double old_q = line->quantity;
    if (q < old_q - QTY_TOLERANCE) {
        win->grab_release();
        const std::string name = line->product.name;
        const bool granted =
            _cart_del_ok("Azalt: " + name + "  " + fmt_qty(old_q) + " → " + fmt_qty(q), q > 0);
        line = _cart_line_of(pid);
        if (!granted || !line) {
            _line_dialog_close();
            return;
        }
    }
    line->quantity = q;
    drop_empty_lines(cart().lines);
    _line_dialog_close();
    _refresh_cart();
}

ui::Flow SaleTill::_pos_qty_last() {
    if (!_pos_alive()) return ui::Flow::Break;
    // "*" is a command, never part of a code: what the entry held before it (a count typed
    // ahead of the scan, "20*") goes, so that the next scan is not read glued to it.
    if (PosPage* p = live_page(); p && p->search_var && !p->search_var->get().empty()) _pos_clear_search();
    if (cart().empty()) {
        _flash("Səbət boşdur — əvvəl malı vurun, sonra * basıb sayı yazın", ctx_.look()._muted());
        return ui::Flow::Break;
    }
    // The line added last, else the cart's last line; the dialog hands a box line on to
    // the box dialog itself.
    const int last = _cart_index(_cart_last_pid);
    _qty_dialog(last >= 0 ? last : static_cast<int>(cart().size()) - 1);
    return ui::Flow::Break;
}

}  // namespace varokan::app
