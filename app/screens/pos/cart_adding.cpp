// The cart line and adding a product to the cart: the look-up (on a LAN client a missing
// product is asked of the server in the background), the stock rule, growing the
// product's line, the reservation check, the automatic discount and the expiry warning;
// with the live record of a line, the cart's totals and the gift card of the sale.
#include <cmath>
#include <memory>

#include "app/background/background_work.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/text_fold.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int FETCH_POLL_MS = 50;

// The quantity asked for: 1 for 0, empty or null; otherwise its number to 3 decimals.
// None for a quantity no line may hold (below zero, not finite, beyond the store's bound).
std::optional<double> asked_quantity(const Record& qty) {
    if (qty.is_null() || (qty.is_string() && trim(qty.get<std::string>()).empty())) return 1.0;
    double q = 0.0;
    if (qty.is_number()) {
        q = qty.get<double>();
    } else if (qty.is_string()) {
        std::string t = trim(qty.get<std::string>());
        char* end = nullptr;
        q = std::strtod(t.c_str(), &end);
        if (!end || *end != '\0') return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(q) || q < 0) return std::nullopt;
    if (q == 0) return 1.0;
    q = py_round(q, 3);
    if (q <= 0 || q > MAX_QUANTITY) return std::nullopt;
    return q;
}

// "dd.mm.yyyy" of an ISO date text.
std::string day_month_year(const std::string& iso) { return dmy_text(iso); }

}  // namespace

uint64_t next_sale_id() {
    static uint64_t last = 0;
    return ++last;
}

bool SaleTill::_add_to_cart(const std::string& pid, const Record& qty) {
    // A scan that comes while the reserved-goods warning waits is added once it has been
    // answered, after the add that asked.
    if (_res_waiting) {
        if (!pid.empty()) _cart_queued.emplace_back(pid, qty);
        return false;
    }
    const bool added = _cart_add_now(pid, qty);
    if (!_cart_draining) {
        _cart_draining = true;
        while (!_cart_queued.empty() && !_res_waiting) {
            const auto [next_pid, next_qty] = _cart_queued.front();
            _cart_queued.pop_front();
            try {
                _cart_add_now(next_pid, next_qty);
            } catch (...) {
                _cart_draining = false;
                throw;
            }
        }
        _cart_draining = false;
    }
    return added;
}

bool SaleTill::_cart_add_now(const std::string& pid, const Record& qty) {
    if (pid.empty()) return false;
    Record product = _cart_product(pid);
    if (product.is_null()) {
        // Only a LAN client's list can lag behind: it is asked of the server without
        // holding up the till, and the product comes into the cart when it arrives.
        if (!store().is_local()) _cart_fetch_missing(pid, qty);
        return false;
    }
    if (qty.is_string() && qty.get<std::string>() == "box") return _mk_add_box(product);
    const std::optional<double> asked = asked_quantity(qty);
    if (!asked) return false;
    const double q = *asked;

    const bool negative_ok = truth_of(store().allow_negative_stock());
    const double sellable = _sell_qty(product);
    const std::string name = text_of(member(product, "name"));
    if (!negative_ok && sellable <= 0) {
        const bool in_warehouse = _wh_on() && std::max(0.0, number_of(member(product, "wh_stock"))) > 0;
        _flash("✗ " + name + " — " + (in_warehouse ? "mağazada qalmayıb (anbardan keçirin)" : "stok bitib"),
               COLOR_RED);
        ui::bell();
        return false;
    }
    const std::string limit_text = "✗ " + _where() + " cəmi " + fmt_qty(sellable) + " " +
                                   text_of(member(product, "unit")) + " var";

    for (const CartLine& line : cart().lines) {
        if (line_pid(line) != pid) continue;
        if (has_member(line, "mk_box")) {
            const std::string shown = has_member(line, "mk_name") ? text_of(line.rest["mk_name"]) : name;
            _flash(cut_chars(shown, 30) + " səbətdə qutu ilə var — ədədlə satmaq üçün sayına klikləyib «Ədəd» seçin",
                   COLOR_AMBER);
            ui::bell();
            return false;
        }
        const double grown = py_round(line.quantity + q, 3);
        if (grown > MAX_QUANTITY) return false;
        if (!negative_ok && grown > sellable) {
            _flash(limit_text, COLOR_RED);
            ui::bell();
            return false;
        }
        const double before = line.quantity;
        const uint64_t sale = _cart_sale_id();
        const auto [allowed, res_id] = _res_check(product, grown);
        if (!allowed) return false;
        // The check may have waited on a dialog: the line is read again, and an answer given
        // for another sale or another quantity of the line adds nothing.
        const int idx = _cart_index(pid);
        if (idx < 0 || _cart_sale_id() != sale || cart().lines[idx].quantity != before) return false;
        CartLine& held = cart().lines[idx];
        if (!res_id.is_null()) note_reservation(held, res_id);
        held.quantity = grown;
        _cart_last_pid = pid;
        till_.cart_flash_pid = pid;
        _refresh_cart();
        return true;
    }

    if (!negative_ok && q > sellable) {
        _flash(limit_text, COLOR_RED);
        ui::bell();
        return false;
    }
    const Record disc = auto_disc(product, _promo_pct, _cat_rules);
    const uint64_t sale = _cart_sale_id();
    const auto [allowed, res_id] = _res_check(product, q);
    if (!allowed || _cart_sale_id() != sale || _cart_index(pid) >= 0) return false;
    _cart_append(product, q, disc, res_id);
    return true;
}

void SaleTill::_cart_append(const Record& product, double q, const Record& disc, const Record& res_id, bool box) {
    const std::string pid = text_of(member(product, "id"));
    CartLine line;
    line.product = cart_product_of(product);
    line.quantity = q;
    line.disc = discount_rule_of(disc);
    line.rest = Record::object();
    if (!res_id.is_null()) line.rest["res"] = Record::array({res_id});
    cart().lines.push_back(std::move(line));
    if (box) _mk_apply(cart().lines.back(), "box", 1);
    _cart_res_customer(pid, res_id);
    _cart_last_pid = pid;
    till_.cart_flash_pid = pid;
    _refresh_cart();
    _cart_expiry_warn(product);
}

void SaleTill::_cart_res_customer(const std::string& pid, const Record& res_id) {
    if (res_id.is_null() || (cart_customer.is_object() && !cart_customer.empty())) return;
    try {
        const Record map = _res_map();
        for (const Record& r : member(map, pid))
            if (text_of(member(r, "id")) == text_of(res_id)) {
                if (member(r, "customer_id").is_null()) return;
                const Record c = store().get_customer(member(r, "customer_id"));
                if (c.is_object() && !c.empty()) cart_customer = c;
                return;
            }
    } catch (const std::exception&) {
    }
}

void SaleTill::_cart_expiry_warn(const Record& product) {
    const std::string expiry = text_of(member(product, "expiry"));
    if (expiry.empty() || !(expiry < iso_date(now()))) return;
    _flash("⚠ " + text_of(member(product, "name")) + " — son istifadə tarixi keçib (" + day_month_year(expiry) + ")",
           COLOR_AMBER);
}

void SaleTill::_cart_fetch_missing(const std::string& pid, const Record& qty) {
    if (!_cart_fetching.insert(pid).second) return;  // already asked
    StoreInterface* asked = &store();
    // Any reply of the server brings the client's product list up to date with it.
    auto job = std::make_shared<BackgroundJob>([asked] {
        (void)asked->get_meta("business_name");
        return Record(true);
    });
    // The look that waits is held by its next timer only, so it ends with its last run.
    auto wait = std::make_shared<std::function<void()>>();
    *wait = [this, job, asked, pid, qty, self = std::weak_ptr<std::function<void()>>(wait)] {
        if (job->running()) {
            if (auto again = self.lock())
                host_.schedule("_cart_fetch_wait", FETCH_POLL_MS, [again] { (*again)(); });
            return;
        }
        _cart_fetching.erase(pid);
        if (ctx_.shop_store() != asked || job->result().contains("err")) return;
        _pos_seen_pver = asked->products_ver();
        if (_pos_alive() && !_cart_product(pid).is_null()) _add_to_cart(pid, qty);
    };
    (*wait)();
}

Record SaleTill::_mk_live(const CartLine& item) {
    Record live = _cart_product(line_pid(item));
    return live.is_null() ? to_record(item.product) : live;
}

Record SaleTill::_cart_product(const std::string& pid) {
    const Record* p = _cart_catalogue.find(store(), pid);
    return p ? *p : Record();
}

CartTotals SaleTill::_cart_totals() {
    return cart_totals(cart().lines, cart().discount, cart_bonus);
}

int SaleTill::_cart_index(const std::string& pid) {
    const Cart& lines = cart().lines;
    for (size_t i = 0; i < lines.size(); ++i)
        if (line_pid(lines[i]) == pid) return static_cast<int>(i);
    return -1;
}

uint64_t SaleTill::_cart_sale_id() {
    return held_sales_.current_id();
}

void SaleTill::_cart_gift_take(Record card) {
    card["sale"] = _cart_sale_id();
    till_.cart_gift = std::move(card);
}

Record SaleTill::_cart_gift_active() {
    const Record& gift = till_.cart_gift;
    if (!gift.is_object() || gift.empty() || cart().empty()) return nullptr;
    const Record& sale = member(gift, "sale");
    if (!sale.is_number_unsigned() && !sale.is_number_integer()) return nullptr;
    return sale.get<uint64_t>() == _cart_sale_id() ? gift : Record();
}

}  // namespace varokan::app
