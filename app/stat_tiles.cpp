// Statistic tiles: the strip of small figures above a list screen (sales of the day, open
// debts...), one tile per grid column, clickable where the screen gives a command.
#include <stdexcept>

#include "app/app.h"
#include "app/colors.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int TILE_GAP = 10;  // between two tiles; none before the first
constexpr int SIDE = 16;

// Every one of `widgets` shows the hand cursor and runs `command` on a left click; the
// tile's border turns green while the pointer is over it.
void clickable(App& app, ui::Widget* tile, const std::vector<ui::Widget*>& widgets, const ui::Callback& command) {
    for (ui::Widget* w : widgets) {
        try {
            w->configure(Record{{"cursor", "hand2"}});
        } catch (const std::exception&) {
            // A widget that takes no cursor still takes the click.
        }
        w->bind(
            "<Button-1>",
            [command](const ui::Event&) {
                // The command may refresh the strip, which ends this binding's widget.
                const ui::Callback run = command;
                run();
                return ui::Flow::Go;
            },
            true);
    }
    const std::string rest = app._card();
    tile->configure(Record{{"border_width", 1}, {"border_color", rest}});
    tile->bind("<Enter>", [tile](const ui::Event&) {
        tile->configure(Record{{"border_color", COLOR_EMERALD}});
        return ui::Flow::Go;
    }, true);
    // Moving onto one of the tile's labels leaves the tile's own window but not the tile.
    tile->bind("<Leave>", [tile, rest](const ui::Event& e) {
        const std::string under = ui::Tk::get().call({"winfo", "containing", e.x_root, e.y_root});
        if (under.rfind(tile->path() + ".", 0) != 0) tile->configure(Record{{"border_color", rest}});
        return ui::Flow::Go;
    }, true);
}

}  // namespace

void App::_mini_stat(ui::Widget* parent, int col, const std::string& title, const Record& value,
                     const std::string& color, ui::Callback command) {
    if (value.is_array() && value.size() != 2)
        throw std::invalid_argument("a tile value is a figure or a pair of figure and caption");
    const std::string figure = text_of(value.is_array() ? value[0] : value);
    const std::string caption = value.is_array() ? text_of(value[1]) : "";

    auto* tile = parent->make<ui::Frame>(Record{{"fg_color", _card()}, {"corner_radius", 12}, {"border_width", 0}});
    tile->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", Record::array({col == 0 ? 0 : TILE_GAP, 0})}});
    auto* head = tile->make<ui::Label>(Record{{"text", title}, {"font", Record{{"size", 12}}}, {"text_color", _muted()}});
    head->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({12, 2})}});
    auto* big = tile->make<ui::Label>(Record{{"text", figure},
                                             {"font", Record{{"size", 20}, {"weight", "bold"}}},
                                             {"text_color", color.empty() ? _text() : color}});
    big->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({0, caption.empty() ? 12 : 2})}});
    std::vector<ui::Widget*> parts = {tile, head, big};
    if (!caption.empty()) {
        auto* under = tile->make<ui::Label>(
            Record{{"text", caption}, {"font", Record{{"size", 12}}}, {"text_color", _muted()}, {"anchor", "w"}});
        under->pack(Record{{"anchor", "w"}, {"padx", SIDE}, {"pady", Record::array({0, 10})}});
        parts.push_back(under);
    }
    if (command) clickable(*this, tile, parts, command);
}

}  // namespace varokan::app
