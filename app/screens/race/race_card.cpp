/*
 * Fills the settings card with its controls and saves each change through RaceData. _race_settings
 * has to run before the handlers, because it loads the variables and creates the period switch and
 * the prize field they work with. Each handler passes just its own key, and _race_set merges that
 * into the stored settings. Turning a race on or off and confirming a prize also rebuild the
 * section through reopen_.
 */
#include "app/screens/race/race_card.h"

#include "app/fixed_tables/tables.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"

namespace varokan::app {

RaceCard::RaceCard(RaceData data, std::function<void()> reopen)
    : data_(std::move(data)), reopen_(std::move(reopen)) {}

// Any key but the first three ends at admins_var, so a new switch needs a branch of its own here.
ui::Variable& RaceCard::var_of(const std::string& key) {
    if (key == "cashiers") return cashiers_var;
    if (key == "sellers") return sellers_var;
    if (key == "pos") return pos_var;
    return admins_var;
}

void RaceCard::_race_settings(SettingsPageKit& kit, Look& look, SettingsCard* card) {
    const RaceSettings s = data_._race_cfg();
    // The variables hold "1" or "0" as text, the form switched() compares against. They are set
    // before the switches are bound to them by name.
    cashiers_var.set(s.cashiers ? "1" : "0");
    sellers_var.set(s.sellers ? "1" : "0");
    pos_var.set(s.pos ? "1" : "0");
    admins_var.set(s.admins ? "1" : "0");
    const struct {
        const char* key;
        std::string title, sub;
    } switches[] = {
        {"cashiers", "🏆  Kassirlərin yarışı", "kassaya kim girib satıbsa — o sayılır"},
        {"sellers", "\U0001F9D1\u200D\U0001F4BC  Satıcıların yarışı",
         "kassada \"Satıcı\" seçilən çeklər sayılır (satıcılar: Parametrlər → Bonus)"},
        {"pos", "Kassada canlı sıralama", "kassir öz yerini və liderə nə qədər qaldığını görür"},
        {"admins", "Admin satışları da sayılsın", "standart — yalnız kassirlər yarışır"},
    };
    for (const auto& sw : switches) {
        // The callback runs long after this loop, so it takes its own copy of the key. It also
        // holds `this`, so the card object must outlive its widgets.
        const std::string key = sw.key;
        kit._s_switch(kit._s_row(card, sw.title, sw.sub), var_of(key).name(),
                      [this, key] { switched(key); });
    }
    std::vector<std::string> labels;
    for (const auto& [k, label] : RACE_PERIODS()) labels.push_back(label);
    period = kit._s_row(card, "Kassada göstərilən dövr")
                 ->make<ui::SegmentedButton>(Record{{"values", labels}, {"height", 32}},
                                             [this](const std::string& v) { period_chosen(v); });
    // race_settings_of yields a key of RACE_PERIODS, so the lookup can be dereferenced.
    period->set(*lookup(RACE_PERIODS(), s.period));
    period->pack(Record{{"side", "right"}, {"padx", 18}});
    SettingsRow* row = kit._s_row(card, "Ayın qalibinə mükafat",
                                  "məs. \"50 ₼ bonus\" — kassada və idarə panelində görünür");
    // Packed to the right before the entry, which puts the button at the edge and the entry to its
    // left.
    row->make<ui::Button>(Record{{"text", "✓"},
                                 {"width", 40},
                                 {"height", 34},
                                 {"corner_radius", 10},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { prize_confirmed(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({6, 18})}});
    prize = row->make<ui::Entry>(Record{{"width", 170},
                                        {"height", 34},
                                        {"corner_radius", 10},
                                        {"placeholder_text", "50 ₼ bonus"},
                                        {"fg_color", look._bg()},
                                        {"text_color", look._text()}});
    if (!s.prize.empty()) prize->insert("0", s.prize);
    prize->pack(Record{{"side", "right"}});
}

// Reads the new state from the bound variable, so the variable must already have changed when this
// runs.
void RaceCard::switched(const std::string& key) {
    data_._race_set({{key, var_of(key).get() == "1"}});
    // Comes after the save, so that the rebuilt section reads the new value.
    if ((key == "cashiers" || key == "sellers") && reopen_) reopen_();
}

// The switch reports the label on show, while the settings store the period's key.
void RaceCard::period_chosen(const std::string& label) {
    data_._race_set({{"period", race_key_of_label(label)}});
}

void RaceCard::prize_confirmed() {
    // Trimmed before it is cut, so that outer spaces do not use up the 60 characters. An emptied
    // field saves "" and so removes the prize.
    data_._race_set({{"prize", cut_chars(trim(prize->get()), RACE_PRIZE_CHARS)}});
    if (reopen_) reopen_();
}

}  // namespace varokan::app
