// Held sales in tabs: up to MAX_POS_TABS sales kept aside and taken up again; the live cart
// state belongs to the current tab and is stored into it before every change of tab.
//
// A record is a snapshot: while its tab is current, the live state is the newer one, so
// everything that goes through all tabs reads the live state for the current position.
#include <algorithm>
#include <string>

#include "app/colors.h"
#include "app/dialogs_service.h"
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/text_format.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"

namespace varokan::app {

namespace {

size_t lines_of(const Record& cart) { return cart.is_array() ? cart.size() : 0; }

// The first word of the customer's name, at most 8 letters; "" without a customer.
std::string customer_word(const Record& cust) {
    if (!cust.is_object()) return "";
    const std::string name = trim(text_of(member(cust, "name")));
    return cut_chars(name.substr(0, name.find_first_of(" \t\n")), 8);
}

// Lays the strip's buttons out in rows no wider than `limit` logical pixels, so that many
// held sales make the strip taller and never the cart column wider. The buttons are the
// strip's own children, packed into row frames made after them, so each is raised above
// its row.
void wrap_strip(ui::Frame* strip, const std::vector<ui::Button*>& buttons, int limit) {
    ui::Frame* row = nullptr;
    int used = 0;
    const int gap = strip->px(4);
    for (ui::Button* b : buttons) {
        const int w = b->req_width() + gap;
        if (!row || (used > 0 && used + w > strip->px(limit))) {
            row = strip->make<ui::Frame>(Record{{"fg_color", "transparent"}});
            row->pack(Record{{"anchor", "w"}});
            used = 0;
        }
        b->pack(Record{{"in", row->inner()}, {"side", "left"}, {"padx", Record::array({0, 4})},
                       {"pady", 3}});
        b->lift();
        used += w;
    }
}

// The room the strip has: the cart column less its side margins and the line count.
constexpr int STRIP_SPARE = 80;

}  // namespace

HeldSale SaleTill::_new_pos_tab() { return HeldSale{}; }

void SaleTill::_pos_tabs_make() {
    if (!_pos_tabs || _pos_tabs->empty()) {
        _pos_tabs = std::vector<HeldSale>{_new_pos_tab()};
        _pos_tab_idx = 0;
    }
    _pos_tab_idx = std::clamp(_pos_tab_idx, 0, static_cast<int>(_pos_tabs->size()) - 1);
}

void SaleTill::_pos_tabs_init() { _pos_tabs_make(); }

void SaleTill::_pos_store_tab() {
    _pos_tabs_make();
    HeldSale& t = (*_pos_tabs)[_pos_tab_idx];
    t.cart = cart();
    t.disc = cart_discount();
    t.cust = cart_customer;
    t.bonus = cart_bonus;
}

void SaleTill::_pos_load_tab(int i) {
    _pos_tabs_make();
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_tab_idx = i;
    const HeldSale& t = (*_pos_tabs)[i];
    cart() = t.cart;
    cart_discount() = t.disc;
    cart_customer = t.cust;
    cart_bonus = t.bonus;
}

void SaleTill::_pos_switch_tab(int i) {
    _pos_tabs_make();
    if (i == _pos_tab_idx || i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_store_tab();
    _pos_load_tab(i);
    _refresh_cart();
    _focus_search();
}

void SaleTill::_pos_new_tab() {
    _pos_tabs_make();
    if (static_cast<int>(_pos_tabs->size()) >= MAX_POS_TABS) {
        _flash("Ən çox " + std::to_string(MAX_POS_TABS) + " açıq satış ola bilər", COLOR_AMBER);
        return;
    }
    _pos_store_tab();
    _pos_tabs->push_back(_new_pos_tab());
    _pos_load_tab(static_cast<int>(_pos_tabs->size()) - 1);
    _refresh_cart();
    _focus_search();
}

void SaleTill::_pos_close_tab(std::optional<int> which) {
    _pos_tabs_make();
    const int i = which.value_or(_pos_tab_idx);
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_store_tab();
    if (const size_t n = lines_of((*_pos_tabs)[i].cart)) {
        const std::string number = std::to_string(i + 1);
        if (!ctx_.dialogs().ask_yes_no("Satışı bağla",
                                       "Satış " + number + "-dəki mallar silinəcək. Davam edilsin?"))
            return;
        if (!_cart_del_ok("Gözlədilən satış " + number + " bağlanır (" + std::to_string(n) + " mal)"))
            return;
    }
    _pos_drop_tab(i);
    _refresh_cart();
    _focus_search();
}

void SaleTill::_pos_drop_tab(int i) {
    _pos_tabs_make();
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_tabs->erase(_pos_tabs->begin() + i);
    if (_pos_tabs->empty()) _pos_tabs->push_back(_new_pos_tab());
    _pos_load_tab(std::max(0, std::min(i - 1, static_cast<int>(_pos_tabs->size()) - 1)));
}

std::string SaleTill::_pos_tab_text(int k) const {
    const bool current = k == _pos_tab_idx;
    const HeldSale& t = (*_pos_tabs)[k];
    const bool several = _pos_tabs->size() > 1;
    std::string text = several ? "Satış " + std::to_string(k + 1) : "🛒 Satış";
    if (const size_t n = lines_of(current ? host_.cart() : t.cart))
        text += " · " + fmt_qty(static_cast<double>(n));
    if (several) {
        const std::string word = customer_word(current ? cart_customer : t.cust);
        if (!word.empty()) text += " · " + word;
    }
    return text;
}

void SaleTill::_render_pos_tabs() {
    PosPage* p = live_page();
    if (!p || !p->pos_tabs_frame) return;
    _pos_tabs_make();
    ui::Frame* strip = p->pos_tabs_frame;
    while (!strip->children().empty()) strip->children().back()->destroy();

    Look& look = ctx_.look();
    const Record font = {{"size", 12}, {"weight", "bold"}};
    std::vector<ui::Button*> buttons;
    for (int k = 0; k < static_cast<int>(_pos_tabs->size()); ++k) {
        const bool current = k == _pos_tab_idx;
        buttons.push_back(strip->make<ui::Button>(
            Record{{"text", _pos_tab_text(k)},
                   {"height", 26},
                   {"width", 40},
                   {"corner_radius", 8},
                   {"font", font},
                   {"fg_color", current ? COLOR_EMERALD : look._bg()},
                   {"hover_color", current ? COLOR_EMERALD_HOVER : look._border()},
                   {"text_color", current ? std::string("#ffffff") : look._text()}},
            [this, k] { _pos_switch_tab(k); }));
    }
    buttons.push_back(strip->make<ui::Button>(
        Record{{"text", "✕"}, {"height", 26}, {"width", 28}, {"corner_radius", 8},
               {"font", font}, {"fg_color", "transparent"}, {"hover_color", look._bg()},
               {"text_color", look._muted()}},
        [this] { _pos_close_tab(); }));
    const bool full = static_cast<int>(_pos_tabs->size()) >= MAX_POS_TABS;
    buttons.push_back(strip->make<ui::Button>(
        Record{{"text", "＋ Gözlət F8"}, {"height", 26}, {"corner_radius", 8}, {"font", font},
               {"fg_color", "transparent"}, {"border_width", 1}, {"border_color", look._border()},
               {"hover_color", look._bg()}, {"text_color", look._accent()},
               {"state", full ? "disabled" : "normal"}},
        [this] { _pos_new_tab(); }));
    wrap_strip(strip, buttons, std::max(_cart_width - STRIP_SPARE, 120));
}

std::vector<size_t> SaleTill::sale_cart_lines(const Record& live) const {
    std::vector<size_t> counts{lines_of(live)};
    if (!_pos_tabs) return counts;
    for (int k = 0; k < static_cast<int>(_pos_tabs->size()); ++k)
        if (k != _pos_tab_idx) counts.push_back(lines_of((*_pos_tabs)[k].cart));
    return counts;
}

void SaleTill::drop_held_sales() {
    _pos_tabs.reset();
    cart_customer = nullptr;
    cart_bonus = 0.0;
}

}  // namespace varokan::app
