// The customer display as the sale screen sees it: its settings, opening it on the monitor
// its settings choose, closing it, handing it the cart after every redraw of the cart and
// the thanks after a sale. The window itself is app/screens/customer_display/.
#include "app/screens/customer_display/customer_display.h"

#include <exception>

#include "app/app_context.h"
#include "app/desktop/native_window.h"
#include "app/screens/customer_display/display_settings.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"
#include "platform/monitors.h"
#include "platform/platform.h"
#include "store/editions.h"
#include "store/money.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

Record SaleTill::_cd_cfg() { return cdisp::read_settings(data_dir()); }

bool SaleTill::_cd_alive() { return _cd && _cd->alive(); }

namespace {

// The monitor the display goes to; none for the framed window. "window" lists nothing.
std::optional<cdisp::DisplayRect> cd_target(AppContext& ctx, ui::Window& main, const Record& cfg) {
    const Record where = cfg.value("where", Record("auto"));
    const std::string w = where.is_string() ? where.get<std::string>() : "auto";
    if (w == "window") return std::nullopt;
    std::vector<platform::MonitorArea> monitors;
    if (platform::Monitors* m = ctx.os().monitors)
        monitors = m->monitor_list(native_window(main.path()));
    int screen_width = 0;
    try {
        screen_width = std::stoi(ui::Tk::get().call({"winfo", "screenwidth", main.path()}));
    } catch (const std::exception&) {
        screen_width = 0;
    }
    return cdisp::display_target(w, monitors, screen_width);
}

}  // namespace

void SaleTill::_cd_open(bool test) {
    const Record cfg = _cd_cfg();
    if (!cdisp::display_on(cfg) && !test) return;
    _cd_close();
    ui::RootWindow& main = host_.till_window();
    const std::optional<cdisp::DisplayRect> target = cd_target(ctx_, main, cfg);
    const std::string shop = text_of(member(host_.shop_settings(), "business_name"));
    CustomerDisplay::Hooks hooks;
    hooks.closed = [this] { _cd_close(); };
    hooks.focus_main = [&main] { main.focus_force(); };
    _cd = std::make_unique<CustomerDisplay>(main, cfg, target, shop, std::move(hooks), _cd_timing);
    _cd_sig.clear();
    _cd_push(true);
}

void SaleTill::_cd_close() {
    // Taken out first, so that nothing reached while the window ends finds it open.
    std::unique_ptr<CustomerDisplay> open = std::move(_cd);
    _cd_sig.clear();
}

void SaleTill::_cd_thanks(const Record& sale) {
    if (_cd_alive()) _cd->thanks(sale);
}

namespace {

// What the customer sees of the cart: each line's product, name, unit, quantity, price and
// sum after its discount, the totals and the cart discount's rule. Totals that cannot be
// worked out count as zero; the lines are still shown.
Record cd_state(const SaleCart& cart, double bonus) {
    CartTotals t{};
    try {
        t = cart_totals(cart.lines, cart.discount, bonus);
    } catch (const std::exception&) {
        t = CartTotals{};
    }
    Record shown = Record::array();
    for (const CartLine& line : cart.lines) {
        const double price = line.product.price;
        const double qty = line.quantity;
        const Record& rec = line.product.record;
        shown.push_back(
            Record{{"id", line.product.id ? Record(*line.product.id) : Record()},
                   {"name", line.product.name},
                   {"unit", rec.is_object() ? text_of(rec.value("unit", Record(""))) : ""},
                   {"qty", qty},
                   {"price", price},
                   {"sum", money(money(price * qty) - line_discount(line))}});
    }
    return Record{{"lines", shown},         {"subtotal", t.subtotal},
                  {"discount", t.discount}, {"bonus", t.bonus_used},
                  {"total", t.total},       {"rule", rule_text(to_record(cart.discount))}};
}

}  // namespace

void SaleTill::_cd_push(bool force) {
    if (!_cd_alive()) return;
    const Record state = cd_state(cart(), cart_bonus);
    std::string sig = state.dump();
    if (!force && sig == _cd_sig) return;
    _cd_draw(state);
    _cd_sig = std::move(sig);
}

void SaleTill::_cd_draw(const Record& state) {
    if (_cd) _cd->push(state, true);
}

}  // namespace varokan::app
