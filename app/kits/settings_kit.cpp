// The small builders the settings pages are made of: titled cards in a two-column grid,
// rows with a title on the left and controls on the right, captions, entries, switches,
// status pills, and descriptions that re-wrap when their card is resized.
#include "app/kits/settings_kit.h"

#include <algorithm>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/entry.h"
#include "ui/switch.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr int CARD_GAP = 14;   // below a card, and between two cards side by side
constexpr int SIDE = 18;       // the card's inner side margin
constexpr int MIN_WRAP = 160;  // no re-wrap goes narrower

Record font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

// A transparent frame `height` px high (a spacer), or a line in `color`; 1 px wide, so
// that it widens nothing (a frame asks for 200 px unless told otherwise).
ui::Frame* filler_strip(ui::Widget* parent, int height, const std::string& color = "transparent") {
    return parent->make<ui::Frame>(
        Record{{"fg_color", color}, {"width", 1}, {"height", height}, {"corner_radius", 0}});
}

// What a field shows of `value`: nothing for null, false, 0 and the empty text.
bool shows_in_field(const Record& value) {
    if (value.is_null() || value.is_boolean()) return value.is_boolean() && value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    return !text_of(value).empty();
}

}  // namespace

ui::Widget* live_within(ui::Widget* root, const ui::Widget* widget, const std::string& path) {
    if (!root || !widget) return nullptr;
    ui::Widget* found = ui::find_widget(*root, path);
    return found == widget && found->exists() ? found : nullptr;
}

SettingsCard* SettingsPageKit::_s_card(ui::Widget* body, int row, int col, const std::string& title,
                                       const std::string& desc, int span, int rowspan) {
    auto* card = body->make<SettingsCard>(Record{{"fg_color", look_._card()},
                                                 {"corner_radius", 16},
                                                 {"border_width", 1},
                                                 {"border_color", look_._border()}});
    card->grid(
        Record{{"row", row},
               {"column", col},
               {"columnspan", span},
               {"rowspan", rowspan},
               {"sticky", "nsew"},
               {"pady", pad(0, CARD_GAP)},
               {"padx", pad(col == 0 ? 0 : CARD_GAP / 2, col + span >= 2 ? 0 : CARD_GAP / 2)}});
    card->_vr_rows = 0;
    // The card's foot: 10 px in all, the last of them left free for the card's border line.
    filler_strip(card, 9)->pack(Record{{"side", "bottom"}, {"pady", pad(0, 1)}});
    card->make<ui::Label>(Record{{"text", title},
                                 {"font", font(15, true)},
                                 {"text_color", look_._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", pad(16, 0)}});
    if (desc.empty()) {
        filler_strip(card, 4)->pack();
        return card;
    }
    auto* about = card->make<ui::Label>(Record{{"text", desc},
                                               {"font", font(12)},
                                               {"text_color", look_._muted()},
                                               {"justify", "left"},
                                               {"anchor", "w"},
                                               {"wraplength", 320 * span}});
    about->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", pad(3, 4)}});
    _s_wrap(card, {about});
    return card;
}

SettingsRow* SettingsPageKit::_s_row(SettingsCard* card, const std::string& label,
                                     const std::string& sub) {
    if (card->_vr_rows != 0)
        filler_strip(card, 1, look_._border())->pack(Record{{"fill", "x"}, {"padx", SIDE}});
    card->_vr_rows += 1;
    auto* row = card->make<SettingsRow>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"padx", SIDE}, {"pady", 7}});
    auto* left = row->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    left->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    auto line = [&](const std::string& text, int size, const std::string& color) {
        auto* l = left->make<ui::Label>(Record{{"text", text},
                                               {"font", font(size)},
                                               {"text_color", color},
                                               {"anchor", "w"},
                                               {"justify", "left"},
                                               {"wraplength", 250}});
        l->pack(Record{{"anchor", "w"}});
        return l;
    };
    line(label, 13, look_._text());
    row->_vr_sub = sub.empty() ? nullptr : line(sub, 11, look_._muted());
    return row;
}

void SettingsPageKit::_s_label(ui::Widget* parent, const std::string& text, int padx, int top) {
    parent
        ->make<ui::Label>(Record{{"text", text},
                                 {"font", font(12, true)},
                                 {"text_color", look_._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", padx}, {"pady", pad(top, 3)}});
}

ui::Entry* SettingsPageKit::_s_field(ui::Widget* parent, const std::string& label,
                                     const Record& value, int padx) {
    _s_label(parent, label, padx, 8);
    auto* entry = parent->make<ui::Entry>(Record{{"height", 38},
                                                 {"corner_radius", 10},
                                                 {"fg_color", look_._bg()},
                                                 {"border_color", look_._border()},
                                                 {"text_color", look_._text()},
                                                 {"font", font(13)}});
    entry->pack(Record{{"fill", "x"}, {"padx", padx}});
    if (shows_in_field(value)) entry->insert("0", text_of(value));
    return entry;
}

ui::Entry* SettingsPageKit::_s_entry(ui::Widget* parent, int width, const Record& value,
                                     const std::string& show, const std::string& ph,
                                     const std::string& justify, bool pack) {
    Record options{{"width", width},
                   {"height", 36},
                   {"corner_radius", 10},
                   {"fg_color", look_._bg()},
                   {"border_color", look_._border()},
                   {"text_color", look_._text()},
                   {"justify", justify}};
    if (!show.empty()) options["show"] = show;
    if (!ph.empty()) options["placeholder_text"] = ph;
    auto* entry = parent->make<ui::Entry>(options);
    if (!value.is_null() && !text_of(value).empty()) entry->insert("0", text_of(value));
    if (pack) entry->pack(Record{{"side", "right"}});
    return entry;
}

ui::Switch* SettingsPageKit::_s_switch(ui::Widget* row, const std::string& var,
                                       ui::Callback command, const std::string& state) {
    auto* sw = row->make<ui::Switch>(Record{{"text", ""},
                                            {"variable", var},
                                            {"width", 46},
                                            {"switch_width", 42},
                                            {"switch_height", 22},
                                            {"progress_color", COLOR_EMERALD},
                                            {"button_color", "#ffffff"},
                                            {"button_hover_color", "#e8efe9"},
                                            {"fg_color", look_._is_dark() ? "#2b3730" : "#cbd5d0"},
                                            {"state", state}},
                                     std::move(command));
    sw->pack(Record{{"side", "right"}});
    return sw;
}

SettingsPill SettingsPageKit::_s_pill(ui::Widget* parent, const std::string& ok_text,
                                      const std::string& no_text) {
    auto* pill = parent->make<ui::Label>(
        Record{{"text", ""}, {"height", 24}, {"corner_radius", 12}, {"font", font(11, true)}});
    pill->pack(Record{{"side", "right"}, {"padx", pad(8, 0)}});
    // A paint that comes after the pill's page was closed does nothing; it holds only what
    // lives as long as the window.
    auto paint = [&look = look_, &owner = owner_, pill, path = pill->path(), ok_text,
                  no_text](bool on) {
        if (!live_within(&owner, pill, path)) return;
        const bool dark = look._is_dark();
        if (on)
            pill->configure(Record{{"text", "  " + ok_text + "  "},
                                   {"fg_color", dark ? "#173726" : "#dcfce7"},
                                   {"text_color", look._accent()}});
        else
            pill->configure(Record{{"text", "  " + no_text + "  "},
                                   {"fg_color", look._bg()},
                                   {"text_color", look._muted()}});
    };
    return SettingsPill{pill, paint};
}

void SettingsPageKit::_s_wrap(ui::Widget* card, const std::vector<ui::Label*>& labels, int pad) {
    std::vector<std::pair<ui::Label*, std::string>> held;
    for (ui::Label* l : labels)
        if (l) held.emplace_back(l, l->path());
    card->bind(
        "<Configure>",
        [card, held, pad](const ui::Event& e) {
            try {
                const int wrap =
                    std::max(MIN_WRAP, static_cast<int>(e.width / card->scaling()) - pad);
                for (const auto& [label, path] : held)
                    if (ui::Widget* live = live_within(card, label, path))
                        live->configure(Record{{"wraplength", wrap}});
            } catch (const std::exception&) {
                // A card torn down mid-resize: nothing to re-wrap.
            }
            return ui::Flow::Go;
        },
        true);
}

}  // namespace varokan::app
