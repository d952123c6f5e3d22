/*
 * Fills three cards from the store's current rules and registers one saver for them. The entries'
 * text goes back to the store unparsed, so the checks and their wording stay in one place. build()
 * must run before save(), which reads the widgets and the variable made there.
 */
#include "restaurant/screens/settings/rs_rules_page.h"

#include "app/kits/settings_kit.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/store/percents.h"
#include "store/errors.h"
#include "ui/entry.h"
#include "ui/scrollable_frame.h"

namespace varokan::restaurant {

namespace {
constexpr int PERCENT_WIDTH = 90;
}

void RsRulesPage::build(ui::ScrollableFrame* body) {
    RestoranInterface& rs = rs_store_of(ctx());
    const Record rules = rs.rs_settings();
    app::SettingsPageKit& k = kit();

    app::SettingsCard* bill = k._s_card(body, 0, 0, "🧾  Hesab", "Front office-də stolun hesabı");
    service = k._s_entry(k._s_row(bill, "Xidmət haqqı, %", "hesaba əlavə olunur (0 — yoxdur)"),
                         PERCENT_WIDTH, short_form(number_of(rules["service_pct"])), "", "",
                         "right");

    app::SettingsCard* costing =
        k._s_card(body, 0, 1, "🧮  Kalkulyasiya",
                  "Tövsiyə olunan satış qiyməti hədəf food cost-a görə hesablanır");
    target = k._s_entry(k._s_row(costing, "Hədəf food cost, %"), PERCENT_WIDTH,
                        short_form(rs.rs_target_fc()), "", "", "right");

    app::SettingsCard* stock = k._s_card(
        body, 1, 0, "📦  Stok",
        "Restoranda mal qəbulu çox vaxt gec yazılır — mənfi qalıq mal qəbulu ilə düzəlir.", 2);
    // Made before the switch, which takes its name; save() reads the choice from this variable and
    // not from the switch.
    negative_var_ = std::make_unique<ui::Variable>(truth_of(rules["allow_negative"]) ? "1" : "0");
    negative = k._s_switch(
        k._s_row(stock, "Xammal stokda qalmasa da satış olsun", "stok mənfiyə düşür"),
        negative_var_->name());

    // The saver holds `this`, so it may be called only while the page exists.
    k._set_savers.push_back([this] { return save(); });
}

std::string RsRulesPage::save() {
    try {
        rs_store_of(ctx()).rs_save_settings(service->get(), negative_var_->on(), target->get());
    } catch (const ValidationError& e) {
        // A ValidationError alone becomes text for the window; other exceptions pass on to the
        // caller.
        return e.what();
    }
    return "";
}

}  // namespace varokan::restaurant
