// The box-unit dialog of a cart line whose product is also sold by the box: pieces or
// boxes, and how many, with what the choice comes to shown while typing. Applying the
// choice (stock, permission, the line's box price and name) is selling by the box's own
// step; the dialog only collects it. Ctrl+U opens it for the line added last.
#include <cmath>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_input.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// These texts are the switch's labels and also its values: _box_cur compares against BOXES, and
// _box_choose must be given one of the two.
const char* const PIECES = "Ədəd";
const char* const BOXES = "Qutu";

}  // namespace

void SaleTill::_box_unit_dialog(int idx) {
    const Cart& lines = cart().lines;
    if (idx < 0 || static_cast<size_t>(idx) >= lines.size()) return;
    // Works on a copy of the line; the confirmation finds the line again by its product id, not by
    // idx.
    const CartLine line = lines[static_cast<size_t>(idx)];
    const Record live = _mk_live(line);
    const int per_box = _mk_box(live);
    if (per_box == 0) return;
    // While a line is sold by the box, its product holds the box price divided by the pieces and a
    // name with the box count added. The mk_ members keep the originals: with a box of 10 at 9.00
    // the product says 0.90, while mk_price still says 1.00.
    const double piece = has_member(line, "mk_price") ? number_of(line.rest["mk_price"]) : line.product.price;
    const std::string name = has_member(line, "mk_name") ? text_of(line.rest["mk_name"]) : line.product.name;
    Look& look = ctx_.look();

    ui::Frame* card = _line_dialog_open("Say", "box", line_pid(line));
    _line_dlg.per_box = per_box;
    _line_dlg.piece_price = piece;
    // The product's own box price if it is above zero, else the piece price times the pieces: 0.50
    // in a box of 12 gives 6.00.
    _line_dlg.box_price = _mk_box_price(live, piece);
    _line_dlg.name = card->make<ui::Label>(Record{{"text", name}, {"font", font_spec(15, true)},
                                                  {"text_color", look._text()}, {"wraplength", 340}});
    _line_dlg.name->pack(Record{{"padx", 16}, {"pady", Record::array({14, 2})}});
    const std::string info = "qutuda " + std::to_string(per_box) + " əd  •  " + pylower(_where()) + ": " +
                             _mk_qty_text(live, _sell_qty(live));
    _line_dlg.info = card->make<ui::Label>(Record{{"text", info}, {"font", font_spec(12)},
                                                  {"text_color", look._muted()}, {"wraplength", 340}});
    _line_dlg.info->pack();
    _line_dlg.unit = card->make<ui::SegmentedButton>(
        Record{{"values", Record::array({PIECES, BOXES})}, {"height", 36}, {"font", font_spec(13)}},
        [this](const std::string&) { _box_recalc(); });
    _line_dlg.unit->set(is_box_line(line) ? BOXES : PIECES);
    _line_dlg.unit->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({10, 4})}});
    // A box line starts from its number of boxes, another line from its quantity cut to a whole
    // number, so 2.7 is offered as 2.
    const double count = is_box_line(line) ? number_of(line.rest["mk_box"]) : line.quantity;
    _line_dialog_entry(card, std::to_string(static_cast<long long>(std::trunc(count))), 6);
    _line_dlg.hint = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(13)},
                                                  {"text_color", look._muted()}});
    _line_dlg.hint->pack();
    // Bound to the release of the key, when the entry already holds the typed character.
    _line_dlg.entry->bind("<KeyRelease>", [this](const ui::Event&) {
        _box_recalc();
        return ui::Flow::Go;
    });
    card->make<ui::Label>(Record{{"text", "F1 ədəd · F2 qutu"}, {"font", font_spec(11)},
                                 {"text_color", look._muted()}})
        ->pack();
    _line_dialog_ok(card, [this] { _box_confirm(); });
    _line_dlg.win->bind("<F1>", [this](const ui::Event&) {
        _box_choose(PIECES);
        return ui::Flow::Break;
    });
    _line_dlg.win->bind("<F2>", [this](const ui::Event&) {
        _box_choose(BOXES);
        return ui::Flow::Break;
    });
    // Needs the switch, the entry and the hint in place, so it comes after all of them and gives
    // the hint its first text.
    _box_recalc();
    _line_dialog_show(380, 330);
}

// The count is empty when there is no entry or read_box_count cannot read its text; without a
// switch the unit is pieces.
std::pair<std::string, std::optional<long long>> SaleTill::_box_cur() {
    const std::string unit = _line_dlg.unit && _line_dlg.unit->get() == BOXES ? "box" : "pc";
    return {unit, _line_dlg.entry ? read_box_count(_line_dlg.entry->get()) : std::nullopt};
}

void SaleTill::_box_choose(const std::string& unit) {
    if (!_line_dialog_win() || !_line_dlg.unit) return;
    _line_dlg.unit->set(unit);
    _box_recalc();
}

// For 3 boxes of 12 at 5.50 the hint shows the price 5.50, the sum 16.50 and 36 pieces. An
// unreadable count shows the error instead.
void SaleTill::_box_recalc() {
    if (!_line_dialog_win() || _line_dlg.kind != "box") return;
    const auto [unit, count] = _box_cur();
    if (!count) {
        _line_dialog_error("Tam ədəd yazın");
        return;
    }
    const bool boxes = unit == "box";
    const double price = boxes ? _line_dlg.box_price : _line_dlg.piece_price;
    std::string text = std::string(boxes ? "qutu" : "ədəd") + ": " + fmt_money(price) + "   ·   cəmi " +
                       fmt_money(money(price * static_cast<double>(*count)));
    if (boxes) text += "   ·   " + std::to_string(*count * _line_dlg.per_box) + " əd";
    _line_dlg.hint->configure(Record{{"text", text}, {"text_color", ctx_.look()._muted()}});
}

void SaleTill::_box_confirm() {
    ui::Toplevel* win = _line_dialog_win();
    if (!win || _line_dlg.kind != "box") return;
    const auto [unit, count] = _box_cur();
    if (!count) {
        _line_dialog_error("Tam ədəd yazın");
        return;
    }
    // The line may have left the cart while the dialog was open; there is nothing to change then,
    // and the dialog just closes.
    if (!_cart_line_of(_line_dlg.pid)) {
        _line_dialog_close();
        return;
    }
    // _mk_set may ask for confirmation when the quantity goes down, and a grab still held here
    // would keep input from that question.
    win->grab_release();
    if (_mk_set(_cart_index(_line_dlg.pid), unit, static_cast<double>(*count))) {
        _line_dialog_close();
        return;
    }
    // A refused change leaves the dialog up for another try, so it takes the grab back; the window
    // is looked up again because it may have closed meanwhile.
    if (ui::Toplevel* w = _line_dialog_win()) w->grab_set();
}

// Gives no answer outside the sale view or with an empty cart; otherwise it answers Break, even
// when only the notice is shown.
KeyAnswer SaleTill::_mk_unit_last() {
    if (ctx_.view_now() != "pos" || cart().empty()) return std::nullopt;
    // The line added last, else the cart's last line.
    const int last = _cart_index(_cart_last_pid);
    // The cart is known not to be empty here, so the fallback index is at least 0.
    const int idx = last >= 0 ? last : static_cast<int>(cart().size()) - 1;
    // Tested here because _box_unit_dialog returns silently for a product without a box, and the
    // user would not learn why nothing opened.
    if (_mk_box(_mk_live(cart().lines[static_cast<size_t>(idx)])) != 0) {
        _box_unit_dialog(idx);
    } else {
        _flash("Bu malın qutusu yoxdur (mal kartında «Qutuda ədəd» yazılmayıb)", ctx_.look()._muted());
    }
    return ui::Flow::Break;
}

}  // namespace varokan::app
