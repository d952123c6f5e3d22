// Clickable surfaces of the screens: cards made clickable after they were built, tiles
// that are clickable from the start, and the secondary button.
#include "app/kits/cards.h"

#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/button.h"

namespace varokan::app {

void _make_clickable(Look& look, ui::Widget* card, const std::vector<ui::Widget*>& widgets,
                     const ui::Callback& command) {
    for (ui::Widget* w : widgets) {
        try {
            w->configure(Record{{"cursor", "hand2"}});
        } catch (const std::exception&) {
            // A widget without a cursor still takes the click.
        }
        w->bind(
            "<Button-1>",
            [command](const ui::Event&) {
                // The command may rebuild what holds this widget, which ends this binding.
                const ui::Callback run = command;
                if (run) run();
                return ui::Flow::Go;
            },
            true);
    }
    try {
        card->configure(Record{{"border_width", 1}, {"border_color", look._card()}});
        card->bind(
            "<Enter>",
            [card](const ui::Event&) {
                card->configure(Record{{"border_color", COLOR_EMERALD}});
                return ui::Flow::Go;
            },
            true);
        card->bind(
            "<Leave>",
            [&look, card](const ui::Event& e) {
                // Moving onto one of the card's own labels leaves the card's window but not
                // the card: the border stays lit.
                const std::string under =
                    ui::Tk::get().call({"winfo", "containing", e.x_root, e.y_root});
                if (under.rfind(card->path() + ".", 0) == 0) return ui::Flow::Go;
                card->configure(
                    Record{{"border_color", look._card()}});  // the card colour of this moment
                return ui::Flow::Go;
            },
            true);
    } catch (const std::exception&) {
        // No hover look; the clicks work.
    }
}

ClickTile::ClickTile(ui::Widget* parent, const Record& options, ui::Callback fn, std::string fg,
                     std::string hover)
    : ui::Frame(parent, options),
      fn_(std::move(fn)),
      fg_(std::move(fg)),
      hover_(std::move(hover)) {}

void ClickTile::_vr_bind(ui::Widget* w) {
    w->bind(
        "<Button-1>",
        [this](const ui::Event&) {
            ui::Callback run = fn_;  // the function may end the tile
            if (run) run();
            return ui::Flow::Go;
        },
        true);
    w->bind(
        "<Enter>",
        [this](const ui::Event&) {
            configure(Record{{"fg_color", hover_}});
            return ui::Flow::Go;
        },
        true);
    w->bind(
        "<Leave>",
        [this](const ui::Event&) {
            configure(Record{{"fg_color", fg_}});
            return ui::Flow::Go;
        },
        true);
}

ClickTile* _click_tile(ui::Widget* parent, ui::Callback fn, const std::string& fg,
                       const std::string& hover, const std::optional<std::string>& border,
                       int radius, const Record& options) {
    Record look{{"fg_color", fg},
                {"corner_radius", radius},
                {"border_width", border ? 1 : 0},
                {"border_color", border ? *border : fg},
                {"cursor", "hand2"}};
    if (options.is_object())
        for (auto it = options.begin(); it != options.end(); ++it) look[it.key()] = it.value();
    auto* tile = parent->make<ClickTile>(look, std::move(fn), fg, hover);
    tile->_vr_bind(tile);
    return tile;
}

ui::Button* _btn2(Look& look, ui::Widget* parent, const std::string& text, ui::Callback command,
                  int height, int width, const std::optional<std::string>& color, bool bold) {
    return parent->make<ui::Button>(
        Record{{"text", text},
               {"height", height},
               {"width", width},
               {"corner_radius", 12},
               {"font", Record{{"size", 13}, {"weight", bold ? "bold" : "normal"}}},
               {"fg_color", look._card()},
               {"hover_color", look._bg()},
               {"text_color", color ? *color : look._text()},
               {"border_width", 1},
               {"border_color", look._border()}},
        std::move(command));
}

}  // namespace varokan::app
