/*
 * Draws a row of small mock windows, one per design, and switches the program to the one clicked.
 * Each tile is painted in its own design's colours for the current light or dark mode, so it shows
 * what a click would bring. A click stores the key first, then applies the design, writes the
 * audit row and leaves the rebuild of the window to an idle callback. That callback holds only the
 * host pointer, because the rebuild ends the chooser itself.
 */
#include "app/screens/settings/look/design_chooser.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/look/look_host.h"
#include "app/screens/settings/look/tile_rows.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr const char* DESIGN_KEY = "ui_design";
constexpr const char* DESIGN_AUDIT = "Dizayn dəyişdi";
constexpr int DESIGN_TILE_W = 118;

// The classic value of the colour constant `name` (e.g. "COLOR_BG" + "_DARK").
std::string classic_color(const std::string& name) {
    // The base colours come first; the current constant is used only when there is no base or it
    // lacks the name. An unknown name gives an empty text.
    const auto& base = DESIGN_BASE();
    if (base && base->colors.contains(name)) return base->colors[name].get<std::string>();
    const std::string* now = color_constant(name);
    return now ? *now : std::string();
}

std::string stored_design(AppContext& ctx) { return text_of(ctx._get_meta(DESIGN_KEY, "")); }

}  // namespace

// Both branches return the same keys, which tile() reads without checking: bg, card, side, text,
// muted, border and acc.
Record design_tile_colors(const std::string& key, bool dark) {
    const Record& designs = DESIGNS();
    // A design without a "light" part, or an unknown key, is drawn in the classic colours. One
    // that has it must also hold "dark", "acc" and "acc_d", which are read unchecked.
    if (designs.contains(key) && designs[key].contains("light")) {
        const Record& d = designs[key];
        // A copy, so adding the accent leaves the shared design table untouched.
        Record c = d[dark ? "dark" : "light"];
        c["acc"] = d[dark ? "acc_d" : "acc"];
        return c;
    }
    const std::string mode = dark ? "_DARK" : "_LIGHT";
    return Record{{"bg", classic_color("COLOR_BG" + mode)},
                  {"card", classic_color("COLOR_CARD" + mode)},
                  {"side", classic_color("COLOR_SIDEBAR" + mode)},
                  {"text", classic_color("COLOR_TEXT" + mode)},
                  {"muted", classic_color("COLOR_TEXT_MUTED" + mode)},
                  {"border", classic_color("COLOR_BORDER" + mode)},
                  {"acc", classic_color(dark ? "COLOR_BRAND_LIGHT" : "COLOR_BRAND")}};
}

void DesignChooser::_design_tiles(ui::Widget* parent) {
    const Look& look = ctx_.look();
    parent->make<ui::Label>(Record{{"text", "Dizayn"}, {"font", font_spec(13, true)},
                                   {"text_color", look._text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(10, 4)}});
    auto* row = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", pad(0, 6)}});
    const std::string current = stored_design(ctx_);
    // The mode is read once, so a later change between light and dark needs the tiles built again.
    const bool dark = look._is_dark();
    std::vector<ui::Widget*> tiles;
    for (const auto& [key, design] : DESIGNS().items())
        tiles.push_back(tile(row, key, design, key == current, dark));
    grid_tile_row(row, tiles, DESIGN_TILE_W, 4);
    parent->make<ui::Label>(Record{{"text", "Bütün proqramın rəngi: menyu, kartlar, düymələr, kassa. "
                                            "Tünd / açıq ilə birlikdə işləyir."},
                                   {"font", font_spec(11)},
                                   {"text_color", look._muted()},
                                   {"anchor", "w"},
                                   {"justify", "left"},
                                   {"wraplength", 520}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(0, 4)}});
}

// Returns the frame unplaced; _design_tiles lays out the whole row once all the tiles exist. The
// chooser must outlive the tile, whose click handlers hold `this`.
ui::Widget* DesignChooser::tile(ui::Widget* row, const std::string& key, const Record& design,
                                bool selected, bool dark) {
    const Record c = design_tile_colors(key, dark);
    auto col = [&](const char* k) { return c[k].get<std::string>(); };
    auto* t = row->make<ui::Frame>(Record{{"fg_color", col("bg")},
                                          {"corner_radius", 12},
                                          {"border_width", selected ? 3 : 1},
                                          {"border_color", selected ? col("acc") : col("border")},
                                          {"width", DESIGN_TILE_W},
                                          {"height", 96},
                                          {"cursor", "hand2"}});
    // Keeps the tile at 118 × 96; otherwise a frame may shrink or grow to fit its children.
    t->grid_propagate(false);
    t->pack_propagate(false);
    std::vector<ui::Widget*> clickable{t};
    auto* strip = t->make<ui::Frame>(
        Record{{"fg_color", col("side")}, {"corner_radius", 0}, {"width", 22}});
    // 0.62 of the tile's 96 is about 60, so the strip ends near y 63, above the name at y 70.
    strip->place(Record{{"x", 3}, {"y", 3}, {"relheight", 0.62}});
    clickable.push_back(strip);
    for (int b = 0; b < 3; ++b) {
        auto* bar = strip->make<ui::Frame>(Record{{"fg_color", b == 0 ? col("acc") : col("border")},
                                                  {"corner_radius", 2},
                                                  {"width", 12},
                                                  {"height", 5}});
        // The bars sit at y 8, 20 and 32; the first, in the accent colour, stands for the selected
        // menu entry.
        bar->place(Record{{"x", 5}, {"y", 8 + 12 * b}});
        clickable.push_back(bar);
    }
    auto* card = t->make<ui::Frame>(
        Record{{"fg_color", col("card")}, {"corner_radius", 6}, {"width", 78}, {"height", 38}});
    // The strip ends at x 25, so the card starts clear of it and reaches x 108.
    card->place(Record{{"x", 30}, {"y", 8}});
    clickable.push_back(card);
    auto* price = card->make<ui::Label>(Record{{"text", "12.40"},
                                               {"font", font_spec(12, true)},
                                               {"text_color", col("acc")},
                                               {"fg_color", col("card")},
                                               {"height", 16}});
    price->place(Record{{"x", 6}, {"y", 3}});
    clickable.push_back(price);
    auto* line = card->make<ui::Frame>(
        Record{{"fg_color", col("muted")}, {"corner_radius", 2}, {"width", 44}, {"height", 4}});
    line->place(Record{{"x", 6}, {"y", 26}});
    clickable.push_back(line);
    auto* button = t->make<ui::Frame>(
        Record{{"fg_color", col("acc")}, {"corner_radius", 5}, {"width", 46}, {"height", 10}});
    // 62 + 46 = 108 lines the button's right edge up with the card's, and y 50 puts it 4 below the
    // card's bottom at 46.
    button->place(Record{{"x", 62}, {"y", 50}});
    clickable.push_back(button);
    // A design without a title shows its key.
    const std::string title = text_of(design.value("title", Record(key)));
    auto* name = t->make<ui::Label>(Record{{"text", selected ? "✓ " + title : title},
                                           {"font", font_spec(12, true)},
                                           {"text_color", col("text")},
                                           {"fg_color", col("bg")},
                                           {"height", 18}});
    name->place(Record{{"x", 8}, {"y", 70}});
    clickable.push_back(name);
    // A click goes to the widget under the pointer and not to the frame around it, so each part
    // needs the handler; a part left out of `clickable` would be a dead spot. The key is captured
    // by value because the handler runs long after this call.
    for (ui::Widget* w : clickable)
        w->bind("<Button-1>", [this, key](const ui::Event&) {
            _set_design(key);
            return ui::Flow::Break;
        });
    return t;
}

void DesignChooser::_set_design(const std::string& key) {
    // Clicking the design already stored does nothing: no write, no audit row and no rebuild.
    if (stored_design(ctx_) == key) return;
    try {
        // Stored before it is applied, so when the write fails the user is told and the look on
        // screen still matches the store.
        ctx_._set_meta(DESIGN_KEY, key);
    } catch (const std::exception& e) {
        ctx_.dialogs().error("Dizayn", std::string("Dizayn yadda saxlanmadı: ") + e.what());
        return;
    }
    apply_design(key);
    const Record& designs = DESIGNS();
    // The audit row names the design by its title, or by its key when it has none.
    std::string title = key;
    if (designs.contains(key) && designs[key].contains("title"))
        title = text_of(designs[key]["title"]);
    // Without a shop store the design still changes; only the audit row is skipped.
    if (StoreInterface* store = ctx_.shop_store()) store->audit(DESIGN_AUDIT, title);
    // The rebuild ends this chooser's page and the tile clicked: it runs after the click.
    if (LookHost* host = host_) ui::Tk::get().after_idle([host] { host->rebuild_shell_and_view(); });
}

}  // namespace varokan::app
