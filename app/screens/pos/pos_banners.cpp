// The end of a fresh build: the sales-race line, the old-shift and promotion notices, the
// first drawing of tiles and cart, the focus and the start of the product-version sync.
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/pos_notice_texts.h"
#include "app/screens/pos/sale_till.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// An amber notice packed at the right end of the strip, left of those packed before it.
ui::Label* strip_notice(ui::Frame* strip, const std::string& text) {
    auto* label = strip->make<ui::Label>(Record{{"text", text},
                                                {"font", Record{{"size", 12}, {"weight", "bold"}}},
                                                {"text_color", COLOR_AMBER}});
    label->pack(Record{{"side", "right"}, {"padx", Record::array({12, 12})}});
    return label;
}

}  // namespace

void SaleTill::_pos_build_banners(ui::Frame*, const PosGrid&) {
    PosPage& p = *page_;
    ui::Frame* strip = p.pos_keys_frame;
    _pos_race_button(strip);
    _pos_shift_age_notice(strip);
    _promo_pct = store().promo_pct();
    try {
        _cat_rules = store().cat_rules();
    } catch (const std::exception&) {
        _cat_rules = Record::object();  // no category discount or bonus applies
    }
    if (_promo_pct != 0 && strip) p._pos_promo_lbl = strip_notice(strip, promo_text(_promo_pct));

    grid_._refresh_product_grid();
    _refresh_cart();
    host_.schedule("_refocus_pos", 100, [this] { _refocus_pos(); });
    _pos_start_sync();
}

void SaleTill::_pos_race_button(ui::Frame* strip) {
    PosPage& p = *page_;
    p.pos_race_lbl = nullptr;
    if (!strip || !_race_pos_text()) return;
    const Look& look = ctx_.look();
    auto* race = strip->make<ui::Button>(
        Record{{"text", ""},
               {"height", 28},
               {"width", 10},
               {"corner_radius", 8},
               {"font", Record{{"size", 12}, {"weight", "bold"}}},
               {"fg_color", look._tint(COLOR_AMBER, 0.12)},
               {"hover_color", look._tint(COLOR_AMBER, 0.24)},
               {"text_color", look._text()},
               {"compound", "left"}},
        [this] { _race_popup(); });
    if (const ui::ThemedImage trophy = host_.ico("trophy", COLOR_AMBER, 16))
        race->configure(Record{{"image", trophy.option_for(*race)}});
    race->pack(Record{{"side", "right"}, {"padx", Record::array({8, 4})}});
    p.pos_race_lbl = race;
    _race_pos_refresh();
}

void SaleTill::_pos_shift_age_notice(ui::Frame* strip) {
    if (!strip) return;
    const Record shift = host_.my_shift();
    const std::string opened = text_of(member(shift, "opened_at"));
    if (opened.empty()) return;
    if (const std::optional<int> days = shift_open_days(opened, now()))
        page_->_pos_shift_age_lbl = strip_notice(strip, shift_age_text(*days));
}

void SaleTill::_pos_start_sync() {
    StoreInterface* st = ctx_.shop_store();
    _pos_seen_pver = st ? st->products_ver() : 0;
    if (_pos_sync_on) return;  // the running chain carries on
    _pos_sync_on = true;
    host_.schedule("_pos_sync", SYNC_FIRST_MS, [this] { _pos_sync(); });
}

}  // namespace varokan::app
