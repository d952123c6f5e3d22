// The till's key list and the classic key strip of buttons under the page. The list is
// made anew with every build of the screen; the classic layout shows it as buttons, the
// other layouts hand it to their extras as action tiles.
//
// Ctrl+M (cash in) and Ctrl+Q (the wish list) are bound once by the window for every
// window of the program and reach the sale screen while it is shown (`_till_key`); off
// the sale screen they go on untouched.
#include <string>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

// Whether the till offers the customer key: always to the service login, otherwise while
// the technician keeps customer bonuses on.
bool customer_key_on(AppContext& ctx, StoreInterface& store) {
    return ctx._is_service() || store.feature("customer_bonus");
}

constexpr int BUTTON_H = 30;   // a strip button's height
constexpr int BUTTON_GAP = 5;  // after each button, and between two rows of them

int winfo(const std::string& what, const std::string& path) {
    return std::stoi(ui::Tk::get().call({"winfo", what, path}));
}

// Places the buttons in `holder` from the left, 5 px apart, in as many rows as its width
// needs, so that on a narrow screen none is cut off; sets the holder's height to the rows'.
void flow_buttons(ui::Frame* holder) {
    const double factor = holder->scaling();
    const int width = winfo("width", holder->outer());
    double x = 0;
    int row = 0;
    for (const auto& child : holder->children()) {
        const double w = winfo("reqwidth", child->outer()) / factor;
        if (x > 0 && (x + w) * factor > width) {
            ++row;
            x = 0;
        }
        child->place(Record{{"x", x}, {"y", row * (BUTTON_H + BUTTON_GAP)}});
        x += w + BUTTON_GAP;
    }
    const int height = (row + 1) * BUTTON_H + row * BUTTON_GAP;
    if (holder->cget("height") != height) holder->configure(Record{{"height", height}});
}

// The buttons in `holder` are laid out anew whenever its width or the size of one of
// them changes (the seller tile's text follows the chosen seller).
void keep_flowing(ui::Frame* holder) {
    const auto flow = [holder](const ui::Event&) {
        flow_buttons(holder);
        return ui::Flow::Go;
    };
    holder->bind("<Configure>", flow, true);
    for (const auto& child : holder->children()) child->bind("<Configure>", flow, true);
}

// The frame the strip's buttons go into, across the strip.
ui::Frame* button_holder(ui::Frame* strip) {
    auto* holder = strip->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"width", 10}, {"height", BUTTON_H}});
    holder->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    return holder;
}

}  // namespace

std::vector<PosKey> SaleTill::_pos_key_list(ui::Frame* keys) {
    std::vector<PosKey> kk = {
        {"F2", "axtarış", [this] { _focus_search(); }},
        {"F1", "mallar", [this] { _pos_products_dialog(); }},
        {"F3", "qiymət yoxla", [this] { _price_check(); }},
        {"*", "say", [this] { _pos_qty_last(); }},
        {"F6", "endirim", [this] { _open_cart_discount(); }},
    };
    if (customer_key_on(ctx_, store()))
        kk.push_back({"F7", "müştəri", [this] { _open_customer_dialog(); }});
    kk.push_back({"F8", "gözlət", [this] { _pos_new_tab(); }});
    kk.push_back({"F9", "qaytarma", [this] { _return_cart(); }});
    kk.push_back({"F10", "kassadan ödəniş", [this] { _pos_payout(); }});
    kk.push_back({"Ctrl+M", "kassaya mədaxil", [this] { _pos_cash_in(); }});
    if (_pos_credit()) kk.push_back({"F11", "borc ödənişi", [this] { _pos_debt_payment(); }});
    for (auto& extra : _pos_extra_keys(keys)) kk.push_back(std::move(extra));
    kk.push_back({"Ctrl+Q", "sorğu", [this] { _wish_add_dialog(); }});
    if (_res_on()) kk.push_back({"📌", "bron", [this] { _reserve_panel(); }});
    return kk;
}

ui::Button* SaleTill::_pos_strip_button(ui::Frame* strip, const std::string& text,
                                        const std::string& color, std::function<void()> action) {
    Look& look = ctx_.look();
    return strip->make<ui::Button>(Record{{"text", text},
                                          {"height", BUTTON_H},
                                          {"width", 10},
                                          {"corner_radius", 9},
                                          {"font", Record{{"size", 12}, {"weight", "bold"}}},
                                          {"fg_color", look._card()},
                                          {"hover_color", look._border()},
                                          {"border_width", 1},
                                          {"border_color", look._border()},
                                          {"text_color", color}},
                                   std::move(action));
}

void SaleTill::_pos_classic_strip(ui::Frame* keys) {
    ui::Frame* strip = button_holder(keys);
    const std::string text = ctx_.look()._text();
    for (const PosKey& k : _pos_keys) {
        if (k.key == "F2" || (k.key == "📌" && _pos_ctools)) continue;
        _pos_strip_button(strip, k.key + "  " + az_cap(k.title), text, k.action);
    }
    if (!_pos_ctools) _pos_strip_tail(strip);
    keep_flowing(strip);
}

void SaleTill::_pos_strip_tail(ui::Frame* strip) {
    const std::string text = ctx_.look()._text();
    if (!_pos_sellers.empty()) {
        ui::Button* tile = _pos_strip_button(strip, "🧑\u200d💼  Satıcı", text, {});
        tile->set_command([this, tile] { _pos_seller_pick(tile); });
        page_->_pos_seller_tile = tile;
        _pos_seller_sync();
    }
    _pos_strip_button(strip, "🗑  Təmizlə", COLOR_RED, [this] { _clear_cart(); });
}

void SaleTill::_pos_build_keys(ui::Frame* container, const PosGrid& grid) {
    PosPage& p = *page_;
    p.pos_keys_frame =
        container->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 36}});
    p.pos_keys_frame->grid(Record{{"row", grid.keys_row},
                                  {"column", grid.c0},
                                  {"columnspan", grid.ncol - grid.c0},
                                  {"sticky", "ew"},
                                  {"pady", Record::array({6, 4})}});
    _pos_keys = _pos_key_list(p.pos_keys_frame);
    if (!_pos_lay.empty())
        _pos_layout_extras(container, _pos_lay, _pos_keys, grid);
    else
        _pos_classic_strip(p.pos_keys_frame);
}

}  // namespace varokan::app
