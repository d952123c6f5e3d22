// Quantity steps of a cart line, removing a line, clearing the cart, and the cart-delete
// permission that guards every change lowering or removing goods: once an administrator
// has set the cart-delete till code, a user who is not an administrator types that code
// or scans the Admin card, and every attempt with a code goes into the audit journal.
#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"
#include "store/errors.h"
#include "store/money.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

const char* const CART_DEL_TITLE = "Səbətdən silmə";

}  // namespace

void SaleTill::_update_cart_qty(const std::string& pid, double delta) {
    if (_res_waiting) return;  // the cart holds still while the reserved-goods warning waits
    const int idx = _cart_index(pid);
    if (idx >= 0) {
        const CartLine& line = cart().lines[idx];
        if (has_member(line, "mk_box")) {
            const double boxes = number_of(line.rest["mk_box"]);
            _mk_set(idx, "box", std::max(0.0, delta > 0 ? boxes + 1 : boxes - 1));
            return;
        }
        const double old_qty = line.quantity;
        const double new_qty = py_round(old_qty + delta, 3);
        const Record live = _mk_live(line);
        if (new_qty > _sell_qty(live) && !truth_of(store().allow_negative_stock())) {
            _flash("✗ Stokda bu qədər yoxdur", COLOR_RED);
            return;
        }
        if (new_qty < old_qty) {
            const std::string what = "Azalt: " + line.product.name + "  " +
                                     fmt_qty(old_qty) + " → " + fmt_qty(std::max(0.0, new_qty));
            if (!_cart_del_ok(what, new_qty > 0)) return;
        }
        // The permission prompt waited: the line is found again by its product.
        const int at = _cart_index(pid);
        if (at < 0) return;
        cart().lines[at].quantity = new_qty;
        till_.cart_flash_pid = pid;
    }
    drop_empty_lines(cart().lines);
    _refresh_cart();
}

void SaleTill::_remove_from_cart(const std::string& pid) {
    if (_res_waiting) return;
    const int idx = _cart_index(pid);
    if (idx >= 0) {
        const CartLine& line = cart().lines[idx];
        const std::string what = "Sil: " + line.product.name + " × " + fmt_qty(line.quantity);
        if (!_cart_del_ok(what)) return;
    }
    std::erase_if(cart().lines, [&pid](const CartLine& l) { return line_pid(l) == pid; });
    // A gift card was applied to the lines as they stood; a sale with other lines is
    // paid from it only after the card is scanned again.
    till_.cart_gift = nullptr;
    _refresh_cart();
}

void SaleTill::_clear_cart() {
    if (_res_waiting) return;
    if (!cart().empty() &&
        ctx_.dialogs().ask_yes_no("Səbət", "Səbəti təmizləmək istəyirsiniz?") &&
        _cart_del_ok("Səbət təmizlənir (" + std::to_string(cart().size()) + " mal)")) {
        cart().clear();
        cart_customer = nullptr;
        cart_bonus = 0.0;
        _refresh_cart();
    }
    _focus_search();
}

bool SaleTill::_cart_del_ok(const std::string& reason, bool qty_only) {
    if (ctx_._is_admin()) return true;
    if (!truth_of(store().pos_code_set("cartdel"))) return true;
    if (qty_only && text_of(ctx_._get_meta("cartdel_qty", "1")) == "0") return true;

    const std::optional<std::string> typed = ctx_.dialogs().ask_secret(
        CART_DEL_TITLE, reason + "\n\nAdmin kodunu yazın və ya Admin kartını oxudun:");
    host_.schedule("_refocus_pos", 80, [this] { _refocus_pos(); });
    if (!typed) return false;
    bool right = false;
    try {
        right = truth_of(store().check_pos_code("cartdel", *typed));
    } catch (const ValidationError& e) {
        // Too many wrong codes: the store has locked the code for a while.
        ctx_.dialogs().warning(CART_DEL_TITLE, e.what());
        return false;
    }
    const Record& user = ctx_.signed_in_user();
    const std::string details = reason + " • " + text_of(member(user, "username"));
    if (right) {
        store().audit("Səbətdən silmə (kodla)", details);
        return true;
    }
    store().audit("Səbətdən silmə kodu səhv", details);
    _flash("✗ Kod səhvdir — silinmədi", COLOR_RED);
    ui::Tk::get().try_call({"bell"});
    return false;
}

}  // namespace varokan::app
