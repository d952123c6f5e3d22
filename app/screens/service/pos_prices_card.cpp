/*
 * Shows a set of on/off price settings as check boxes and writes them back on request. The
 * constructor walks POS_PRICE_SWITCHES, reads each key from the store's meta values and creates
 * one Variable per box; save walks the same table and takes each state from the variable at the
 * same index. Ticking a box changes nothing in the store until save runs. Both need an open shop
 * store.
 */
#include "app/screens/service/pos_prices_card.h"

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/sale_rules/shop_hooks.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::app {

// Constructor and save pair this table with `vars` by index, so it must not change while a card
// exists. The keys are the stored names: renaming one would lose the shop's saved choice.
const std::vector<PosPriceSwitch> POS_PRICE_SWITCHES = {
    {"pos_show_cost", "Səbətdə malın alış qiyməti görünsün (kassir də görür)", false},
    {"pos_show_wholesale", "Səbətdə malın topdan qiyməti görünsün", false},
    {"ws_last_price",
     "Topdan müştəriyə mal axırıncı dəfə aldığı qiymətlə vurulsun (yoxdursa — malın topdan "
     "qiyməti, o da yoxdursa — satış qiyməti)",
     true},
    {"pos_price_edit",
     "Satışda qiyməti dəyişmək olsun — səbətdə \"× qiymət\" üzərinə klik (hər dəyişiklik "
     "Hərəkət jurnalına yazılır)",
     false},
};

PosPricesCard::PosPricesCard(AppContext& ctx, ui::Widget* container) : ctx_(ctx) {
    Look& look = ctx.look();
    container->make<ui::Label>(Record{{"text", "Kassa səbəti, qiymət və topdan satış"},
                                      {"font", font_spec(16, true)},
                                      {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(14, 4)}});
    auto* card = container->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    bool first = true;
    for (const PosPriceSwitch& s : POS_PRICE_SWITCHES) {
        const Record stored = ctx.shop_store()->get_meta(s.key);
        // A key never saved takes its default: ws_last_price starts ticked, the other three
        // unticked. Once stored, only "1" counts as on, so a saved "0" keeps ws_last_price off.
        const bool on = stored.is_null() ? s.missing_on : text_of(stored) == "1";
        // The box knows its variable by name only; `vars` owns it and keeps it for as long as the
        // card lives.
        vars.push_back(std::make_unique<ui::Variable>(on ? "1" : "0"));
        card->make<ui::CheckBox>(Record{{"text", s.text},
                                        {"font", font_spec(13)},
                                        {"text_color", look._text()},
                                        {"variable", vars.back()->name()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(first ? 12 : 4, 0)}});
        // The first box gets 12 above it, the following ones 4.
        first = false;
    }
    msg = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}});
    msg->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(6, 0)}});
    card->make<ui::Button>(Record{{"text", "💾  Yadda saxla"},
                                  {"height", 36},
                                  {"corner_radius", 10},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { save(); })
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(6, 14)}});
}

void PosPricesCard::save() {
    StoreInterface& store = *ctx_.shop_store();
    std::string ticked;
    for (size_t i = 0; i < POS_PRICE_SWITCHES.size(); ++i) {
        const bool on = vars[i]->on();
        // Each key is written even when unchanged, so after the first save the missing_on defaults
        // no longer matter for this shop.
        store.set_meta(POS_PRICE_SWITCHES[i].key, on ? "1" : "0");
        // With the first and last boxes ticked this builds "pos_show_cost, pos_price_edit" for the
        // audit row.
        if (on) ticked += (ticked.empty() ? "" : ", ") + std::string(POS_PRICE_SWITCHES[i].key);
    }
    store.audit("Kassa səbəti ayarları", ticked.empty() ? "hamısı söndürülüb" : ticked);
    // Comes after the writes, so that the sale screen reads the new values.
    shop_hooks(ctx_).till_switches_changed();
    msg->configure(Record{{"text", "✓ Yadda saxlanıldı"}, {"text_color", COLOR_EMERALD}});
}

}  // namespace varokan::app
