/*
 * Keeps a period as text in two day entries, so presets, the calendar and typing share one place.
 * A preset goes through pick, which fills the entries, stores the key in the kit's memory and
 * calls the owner; typed or calendar days go through custom, which changes only the mode and the
 * button marks before that call. The call carries no dates: the owner fetches them with get_range,
 * which parses the entries afresh.
 */
#include "app/periods/period_bar.h"

#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/periods/calendar_kit.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const char* const BAD_DAY = "tarix: gg.aa.iiii";

const std::vector<std::pair<std::string, std::string>>& PRESETS() {
    static const std::vector<std::pair<std::string, std::string>> presets = {
        {"today", "Bu gün"}, {"month", "Bu ay"}, {"all", "Hamısı"}};
    return presets;
}

// Sifts the remembered key at start-up: "month" passes, while "custom" or an unknown word does
// not.
bool is_preset(const std::string& key) {
    for (const auto& [k, label] : PRESETS())
        if (k == key) return true;
    return false;
}

}  // namespace

PeriodBar::PeriodBar(ui::Widget* parent, CalendarKit& kit, std::function<void()> on_change,
                     std::string default_mode, std::string key)
    : ui::Frame(parent, Record{{"fg_color", "transparent"}, {"corner_radius", 0}}),
      kit_(kit),
      on_change_(std::move(on_change)),
      default_(std::move(default_mode)),
      key_(std::move(key)) {
    const Record entry{{"width", 104},
                       {"height", 32},
                       {"corner_radius", 8},
                       {"placeholder_text", "gg.aa.iiii"},
                       {"fg_color", kit.look()._bg()},
                       {"border_color", kit.look()._border()},
                       {"text_color", kit.look()._text()}};
    e1 = make<ui::Entry>(entry);
    e2 = make<ui::Entry>(entry);
    err = make<ui::Label>(Record{{"text", ""}, {"font", 11}, {"text_color", COLOR_RED}});
    _clear_error_on_edit({e1, e2}, err);
    for (const auto& [k, label] : PRESETS()) {
        // The handler holds its own copy of the key, since it runs long after this loop's names
        // are gone.
        auto* b = make<ui::Button>(Record{{"text", label},
                                          {"width", 70},
                                          {"height", 32},
                                          {"corner_radius", 8},
                                          {"fg_color", kit.look()._card()},
                                          {"hover_color", kit.look()._border()},
                                          {"text_color", kit.look()._text()}},
                                   [this, k = k] { pick(k); });
        presets.emplace_back(k, b);
    }
    calendar = kit._cal_button(
        this, e1, e2, [this] { custom(); }, 32);
    auto* dash = make<ui::Label>(Record{{"text", "—"}, {"text_color", kit.look()._muted()}});
    show = make<ui::Button>(Record{{"text", "Göstər"},
                                   {"width", 70},
                                   {"height", 32},
                                   {"corner_radius", 8},
                                   {"fg_color", COLOR_BLUE}},
                            [this] { custom(); });

    // Packing to the left lines widgets up in call order, so these lines, not the creation order
    // above, set the row.
    for (const auto& [k, b] : presets)
        b->pack(Record{{"side", "left"}, {"padx", Record::array({0, 4})}});
    calendar->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
    e1->pack(Record{{"side", "left"}, {"padx", 4}});
    dash->pack(Record{{"side", "left"}});
    e2->pack(Record{{"side", "left"}, {"padx", 4}});
    show->pack(Record{{"side", "left"}, {"padx", Record::array({2, 0})}});
    err->pack(Record{{"side", "left"}, {"padx", 6}});

    for (ui::Entry* e : {e1, e2})
        e->bind(
            "<Return>",
            [this](const ui::Event&) {
                custom();
                return ui::Flow::Break;
            },
            true);

    std::string start = default_;
    // An empty key turns remembering off, here and in pick. With "month" remembered and "today" as
    // default, the bar opens on "month".
    if (!key_.empty()) {
        auto it = kit_._drb_mem.find(key_);
        if (it != kit_._drb_mem.end() && !it->second.empty()) start = it->second;
    }
    // fill, not pick: building must neither write the memory nor call the owner.
    fill(is_preset(start) ? start : default_);
}

void PeriodBar::fill(const std::string& preset) {
    mode = preset;
    // Today is read at each call, so "today" pressed after midnight gives the new day.
    const DaySpan days = bar_preset_days(preset, local_today());
    for (auto [e, day] : {std::pair{e1, days.first}, std::pair{e2, days.second}}) {
        // Erased before the check, so a side without a day ends up empty and does not keep its old
        // text.
        e->erase("0", "end");
        if (day) e->insert("0", day_text(*day));
    }
    mark(preset);
}

void PeriodBar::mark(const std::string& preset) {
    // The palette is read afresh: an override may have changed since the bar was built.
    for (const auto& [k, b] : presets) {
        const bool on = k == preset;
        b->configure(Record{{"fg_color", on ? COLOR_EMERALD : kit_.look()._card()},
                            {"text_color", on ? std::string("white") : kit_.look()._text()}});
    }
}

void PeriodBar::pick(const std::string& preset) {
    fill(preset);
    // Stored before the owner is told, because a bar rebuilt during that call reads this memory in
    // its constructor.
    if (!key_.empty()) kit_._drb_mem[key_] = preset;
    std::function<void()> tell = on_change_;  // the owner may rebuild the screen and this bar
    tell();
}

// The days are not checked here; a bad one shows up when get_range is called. The memory stays as
// it was, so a rebuilt bar opens on the last preset.
void PeriodBar::custom() {
    mode = "custom";
    mark(mode);
    // Copied as in pick: the bar may be destroyed during the call, so no member is used after it.
    std::function<void()> tell = on_change_;
    tell();
}

std::optional<DayRange> PeriodBar::get_range() {
    std::optional<DayRange> period = read_period(e1->get(), e2->get());
    err->configure(Record{{"text", period ? "" : BAD_DAY}});
    return period;
}

}  // namespace varokan::app
