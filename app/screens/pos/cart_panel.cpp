// The cart panel's redraw: the amounts, the customer label and the held-sale tabs, then the
// rows of the cart list, each rewritten only when what its line shows changed, rows of
// lines that left put aside for the next lines, the flash of the line just added or
// changed and the scroll fix; with the quantity of the last line and the cart palette.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <set>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/tk_font.h"
#include "app/look/window_look.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/cart_palette_scope.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/cart_panel.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/till_host.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

// ===== The refresh =====

namespace {

// The bonus row shows, just above the total frame, while a bonus pays part of the sale
// outside the classic layout.
void write_bonus(PosPage& p, double bonus_used, bool classic) {
    if (!p.cart_bonus_row) return;
    if (bonus_used <= 0 || classic) {
        p.cart_bonus_row->pack_forget();
        return;
    }
    if (p.cart_bonus_label) p.cart_bonus_label->configure(Record{{"text", "−" + fmt_money(bonus_used)}});
    if (p.cart_bonus_row->manager().empty() && p._cart_total_frame)
        p.cart_bonus_row->pack(Record{{"fill", "x"},
                                      {"pady", Record::array({0, 6})},
                                      {"before", p._cart_total_frame->outer()}});
}

// The count, the subtotal, the discount, the total, the classic info line, the big band's
// info and the states of the sale and discount buttons.
void write_amounts(PosPage& p, const CartTotals& t, size_t count, const std::optional<DiscountRule>& rule,
                   const Record& customer, const Look& look) {
    _cset(p.cart_count_label, Record{{"text", count == 0 ? std::string("0") : std::to_string(count) + " çeşid"}});
    _cset(p.cart_subtotal_label, Record{{"text", fmt_money(t.subtotal)}});
    if (t.discount > 0) {
        const std::string part = rule ? "  (" + rule_text(to_record(rule)) + ")" : "";
        _cset(p.cart_discount_label, Record{{"text", "−" + fmt_money(t.discount) + part}, {"text_color", COLOR_RED}});
    } else {
        _cset(p.cart_discount_label, Record{{"text", "—"}, {"text_color", look._muted()}});
    }
    _cset(p.cart_total_label, Record{{"text", fmt_money(t.total)}});

    if (p.cart_c_info && p.cart_c_info->exists()) {
        // Under the total there is room for one of them a line: the discount and the bonus
        // together take two lines rather than running past the half of the column.
        std::string info;
        if (t.discount > 0) info = "endirim −" + fmt_money(t.discount);
        if (t.bonus_used > 0) info += (info.empty() ? "" : "\n") + ("bonusla −" + fmt_money(t.bonus_used));
        if (info.empty()) {
            p.cart_c_info->pack_forget();
        } else {
            const bool two = info.find('\n') != std::string::npos;
            _cset(p.cart_c_info, Record{{"text", info}, {"height", two ? 2 * PosPage::C_INFO_LINE : PosPage::C_INFO_LINE}});
            if (p.cart_c_info->manager().empty()) p.cart_c_info->pack(Record{{"anchor", "w"}});
        }
    }
    if (p.pos_big_info && p.pos_big_info->exists()) {
        std::string info = fmt_qty(static_cast<double>(count)) + " mal";
        if (t.discount > 0)
            info += "  ·  ara cəm " + fmt_money(t.subtotal) + "\nendirim −" + fmt_money(t.discount);
        if (customer.is_object()) info += "  ·  " + text_of(customer.value("name", Record("")));
        p.pos_big_info->configure(Record{{"text", info}});
    }
    const char* state = count ? "normal" : "disabled";
    _cset(p.checkout_btn, Record{{"state", state}});
    _cset(p.cart_disc_btn, Record{{"state", state}});
}

}  // namespace

void CartPanel::_refresh_cart() {
    // An emptied sale starts the next one without the extras of the last.
    const LiveSale live = host_.live_sale();
    if (live.cart.empty()) {
        live.cart.discount.reset();
        live.bonus = 0.0;
        live.gift = nullptr;
    }
    std::exception_ptr failed;
    if (host_.page()) {
        CartPaletteScope palette(host_.till_host());
        try {
            host_.sync_prices();  // a wholesale buyer's prices first, so the rows show what will be charged
            _refresh_cart_impl();
        } catch (...) {
            failed = std::current_exception();
        }
    }
    // The palette is back before the display is served; the display never fails a redraw.
    if (host_.display_open()) {
        try {
            host_.display_push();
        } catch (const std::exception&) {
        }
    }
    if (failed) std::rethrow_exception(failed);
}

void CartPanel::_refresh_cart_impl() {
    PosPage* p = host_.page();
    Look& look = ctx_.look();
    const LiveSale live = host_.live_sale();
    const Cart& lines = live.cart.lines;
    const CartTotals t = cart_totals(lines, live.cart.discount, live.bonus);
    write_bonus(*p, t.bonus_used, host_.classic_cart());
    host_.customer_label_refresh();
    host_.render_held_tabs();
    p = host_.page();
    if (!p) return;
    const size_t count = lines.size();
    write_amounts(*p, t, count, live.cart.discount, live.cust, look);
    if (p->_cart_total_frame) host_.total_fit(p->_cart_total_frame->width());
    if (!dynamic_cast<ui::ScrollableFrame*>(p->cart_scroll)) return;
    const bool built = _cart_rows_sync(*p, lines);
    if (count == 0 || !built)
        host_.till_host().schedule("_cart_scroll_fix", 30, [this] { _cart_scroll_fix(); });
    else
        host_.till_host().schedule("_cart_scroll_bottom", 30, [this] { _cart_scroll_bottom(); });
    // The highlight waits while the cart is empty: the line it names has no row yet.
    if (count) _cart_flash(*p);
}

namespace {

// Takes row `r` out of the list; its widgets stay for another line.
void unplace_row(CartRow& r) {
    ui::Tk::get().call({"pack", "forget", r.frame->path()});
    r.sig.reset();
}

}  // namespace

bool CartPanel::_cart_rows_sync(PosPage& p, const Cart& lines) {
    Look& look = ctx_.look();
    auto* scroll = dynamic_cast<ui::ScrollableFrame*>(p.cart_scroll);
    const bool empty = lines.empty();
    if (!p.cart_empty_label) {
        p.cart_empty_label = scroll->make<ui::TkWidget>(
            "label", ui::Words{"-text", "Səbət boşdur\n\nBarkodu oxudun və ya\nməhsula klikləyin", "-font",
                               tk_font_arg(look._tkfont(13)), "-fg", look._muted(), "-bg", look._card(), "-bd", 0});
    }
    if (empty) {
        ui::Tk::get().call({"pack", p.cart_empty_label->path(), "-pady", scroll->px(40)});
    } else {
        ui::Tk::get().call({"pack", "forget", p.cart_empty_label->path()});
    }

    // Rows drawn in other colours (the appearance or the cart theme changed) are made anew.
    for (auto it = p._cart_rows.begin(); it != p._cart_rows.end();) {
        if (it->second.bg == look._card()) {
            ++it;
            continue;
        }
        it->second.frame->destroy();
        it = p._cart_rows.erase(it);
    }
    for (CartRow& spare : p._cart_spare_rows)
        if (spare.bg != look._card()) spare.frame->destroy();
    std::erase_if(p._cart_spare_rows, [&](const CartRow& r) { return r.bg != look._card(); });

    // The rows of lines that left the cart are put aside, for the next lines to take up.
    std::set<std::string> present;
    if (!empty)
        for (const CartLine& line : lines) present.insert(line_pid(line));
    for (auto it = p._cart_rows.begin(); it != p._cart_rows.end();) {
        if (present.count(it->first)) {
            ++it;
            continue;
        }
        if (_cart_flash_row == it->first) _cart_row_paint(it->second, it->second.bg);  // no flash carried over
        unplace_row(it->second);
        p._cart_spare_rows.push_back(std::move(it->second));
        it = p._cart_rows.erase(it);
    }
    std::vector<std::string> order;
    bool built = false;
    if (!empty)
        for (size_t i = 0; i < lines.size(); ++i) {
            const CartLine& line = lines[i];
            const std::string pid = line_pid(line);
            auto it = p._cart_rows.find(pid);
            if (it != p._cart_rows.end() && !it->second.frame->exists()) {
                // Destroyed from outside: the line gets a new row.
                it->second.frame->destroy();
                p._cart_rows.erase(it);
                it = p._cart_rows.end();
            }
            if (it == p._cart_rows.end()) {
                CartRow row;
                if (!p._cart_spare_rows.empty()) {
                    row = std::move(p._cart_spare_rows.back());
                    p._cart_spare_rows.pop_back();
                    *row.pid = pid;
                } else {
                    row = _cart_row_build(pid);
                    ui::Tk::get().call({"pack", "forget", row.frame->path()});
                }
                it = p._cart_rows.emplace(pid, std::move(row)).first;
                built = true;
            }
            const double ld = line_discount(lines[i]);
            std::string sig = _cart_row_sig(line, ld);
            if (it->second.sig != sig) {
                _cart_row_update(it->second, line, ld);
                it->second.sig = std::move(sig);
            }
            order.push_back(pid);
        }
    _cart_rows_order(p, order);
    return built;
}

void CartPanel::_cart_rows_order(PosPage& p, const std::vector<std::string>& order) {
    // The rows still shown keep their places when they come in the cart's order; the new
    // ones are packed after them. Otherwise every row is packed again in the cart's order.
    std::vector<std::string> kept;
    for (const std::string& pid : p._cart_row_order)
        if (p._cart_rows.count(pid) && std::find(order.begin(), order.end(), pid) != order.end())
            kept.push_back(pid);
    const bool prefix = kept.size() <= order.size() && std::equal(kept.begin(), kept.end(), order.begin());
    size_t from = kept.size();
    if (!prefix) {
        for (const std::string& pid : kept) ui::Tk::get().call({"pack", "forget", p._cart_rows[pid].frame->path()});
        from = 0;
    }
    for (size_t i = from; i < order.size(); ++i)
        ui::Tk::get().call({"pack", p._cart_rows[order[i]].frame->path(), "-fill", "x"});
    p._cart_row_order = order;
}

void CartPanel::_cart_flash(PosPage& p) {
    std::optional<std::string>& wanted = host_.flash_pid();
    if (!wanted) return;
    const std::string pid = *wanted;
    wanted.reset();
    auto it = p._cart_rows.find(pid);
    if (it == p._cart_rows.end()) return;
    if (!_cart_flash_job.empty()) {
        host_.till_host().till_window().after_cancel(_cart_flash_job);
        _cart_flash_job.clear();
        if (_cart_flash_row != pid)
            if (auto old = p._cart_rows.find(_cart_flash_row); old != p._cart_rows.end())
                _cart_row_paint(old->second, old->second.bg);
    }
    Look& look = ctx_.look();
    _cart_row_paint(it->second, look._tint(look._accent(), 0.22));
    _cart_flash_row = pid;
    _cart_flash_job = host_.till_host().schedule("_cart_flash_end", 1500, [this, pid] {
        _cart_flash_job.clear();
        _cart_flash_row.clear();
        if (PosPage* q = host_.page())
            if (auto row = q->_cart_rows.find(pid); row != q->_cart_rows.end())
                _cart_row_paint(row->second, row->second.bg);
    });
}

std::string CartPanel::_cart_row_sig(const CartLine& line, double ld) {
    const Record& product = line.product.record;
    const auto [cost, wholesale] = host_.price_flags();
    std::string sig = Record(ld).dump() + (cost ? "|c" : "|") + (wholesale ? "w|" : "|") +
                      std::to_string(_cart_width) + (host_.show_codes() ? "|k" : "|") +
                      (host_.price_edit() ? "e" : "");
    for (const Record& part : {Record(line.quantity), Record(line.product.price), Record(line.product.name),
                               to_record(line.disc), member(line.rest, "ws"),
                               member(line.rest, "retail"), member(line.rest, "mk_box"), line.fiscal}) {
        sig += '\x1f';
        sig += part.dump();
    }
    for (const char* key : {"unit", "stock", "wh_stock", "cost", "wholesale_price", "weighed"}) {
        sig += '\x1f';
        sig += member(product, key).dump();
    }
    return sig;
}

}  // namespace varokan::app
