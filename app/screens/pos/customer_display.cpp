// The customer display as the sale screen sees it: its settings, whether its window is
// open, opening it, and handing it the cart after every redraw of the cart. The display's
// window is a module of its own; until it comes, no window opens and the display never
// counts as open.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// The settings file of the customer display in the data folder.
std::string cd_path() { return (std::filesystem::path(data_dir()) / "musteri_ekrani.json").string(); }

}  // namespace

Record SaleTill::_cd_cfg() {
    Record cfg{{"on", false}, {"where", "auto"}, {"folder", ""}, {"secs", 6},
               {"welcome", "Xoş gəlmisiniz!"}};
    std::ifstream in(cd_path());
    if (!in) return cfg;
    std::stringstream text;
    text << in.rdbuf();
    // A damaged file counts as the defaults: the display stays off.
    const Record stored = Record::parse(text.str(), nullptr, false);
    if (stored.is_object())
        for (auto it = stored.begin(); it != stored.end(); ++it) cfg[it.key()] = it.value();
    return cfg;
}

bool SaleTill::_cd_alive() { return false; }

void SaleTill::_cd_open(bool) {}

namespace {

// What the customer sees of the cart: each line's name, quantity, price and sum after its
// discount, the totals and the cart discount's rule.
Record cd_state(const SaleCart& cart, double bonus) {
    const CartTotals t = cart_totals(cart.lines, cart.discount, bonus);
    Record shown = Record::array();
    for (const CartLine& line : cart.lines) {
        const double price = line.product.price;
        const double qty = line.quantity;
        shown.push_back(Record{{"name", line.product.name},
                               {"qty", qty},
                               {"price", price},
                               {"sum", money(money(price * qty) - line_discount(line))}});
    }
    return Record{{"lines", shown},        {"subtotal", t.subtotal}, {"discount", t.discount},
                  {"bonus", t.bonus_used}, {"total", t.total},       {"rule", rule_text(to_record(cart.discount))}};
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

void SaleTill::_cd_draw(const Record&) {}

}  // namespace varokan::app
