// The dashboard's content card and key-figure card.
#include "app/screens/dashboard/dash_card.h"


#include "app/kits/wrap_to_room.h"
#include "app/look/look.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int KPI_GAP = 14;  // between two key-figure cards; none before the first
// The limit at which shown_lines stops; it counts texts that are shown, not texts that are passed
// in.
constexpr std::size_t KPI_LINES = 2;
// The card's paddings beside the icon, the figure and the lines (14 + 10, 14 + 14), and the
// narrowest the lines are ever wrapped to.
constexpr int KPI_PADDING = 52;
constexpr int KPI_MIN_LINE_WIDTH = 60;

// The hand cursor and a left press running `command` on each widget; a widget that takes no
// cursor still takes the press.
void make_pressable(const std::vector<ui::Widget*>& widgets, const ui::Callback& command) {
    // Binds every widget on its own, because a press goes to the widget under the pointer and a
    // card is mostly covered by its labels and inner frames. Binding the card alone would leave
    // dead areas over the icon, the caption and the figure.
    for (ui::Widget* w : widgets) {
        // The try covers the cursor option alone. The bind stays outside it, so a failure there is
        // not swallowed.
        try {
            w->configure(Record{{"cursor", "hand2"}});
        } catch (const std::exception&) {
        }
        w->bind(
            "<Button-1>",
            [command](const ui::Event&) {
                // When the command destroys this widget, the binding and the lambda that holds
                // `command` may go with it. The local copy keeps the running function alive until
                // it returns.
                const ui::Callback run = command;  // the command may rebuild the page
                if (run) run();
                return ui::Flow::Go;
            },
            true);
    }
}

// Keeps the order and drops empty texts before they count towards the limit: {"", "a", "", "b",
// "c"} gives {"a", "b"}. With nothing to show the result is empty and the card's right side has no
// labels.
std::vector<std::string> shown_lines(const std::vector<std::string>& lines) {
    std::vector<std::string> shown;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        shown.push_back(line);
        if (shown.size() == KPI_LINES) break;
    }
    return shown;
}

Record small_font(int size, bool bold = false) {
    return Record{{"size", size}, {"weight", bold ? "bold" : "normal"}};
}

}  // namespace

// The title row is packed here, before the caller adds anything, so content packed into `card`
// later falls below it. The title sits at the left of `head`, which leaves the right side free for
// the caller's controls.
DashCard _dash_card(Look& look, ui::Widget* parent, const std::string& title) {
    auto* card = parent->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                {"corner_radius", 16},
                                                {"border_width", 1},
                                                {"border_color", look._border()}});
    auto* head = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({14, 10})}});
    head->make<ui::Label>(Record{{"text", title},
                                 {"font", small_font(15, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    return DashCard{card, head};
}

void _kpi_mini(Look& look, ui::Widget* parent, int col, const std::string& icon,
               const std::string& title, const std::string& value, const std::string& color,
               const std::vector<std::string>& lines, ui::Callback command) {
    auto* card = parent->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                {"corner_radius", 14},
                                                {"border_width", 1},
                                                {"border_color", look._border()}});
    // Only the left side carries a gap, so cards in columns 0, 1 and 2 get 0, 14 and 14 px and the
    // row has no outer margin. The sticky option stretches each card over its cell, which gives
    // neighbours the same height.
    card->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", Record::array({col == 0 ? 0 : KPI_GAP, 0})}});
    auto* square = card->make<ui::Label>(Record{{"text", icon},
                                                {"width", 34},
                                                {"height", 34},
                                                {"corner_radius", 9},
                                                {"fg_color", look._tint(color, 0.18)},
                                                {"font", small_font(16)}});
    // The 14 and 10 here and the 14 on either side of `right` add up to the 52 of KPI_PADDING.
    // Change them together, or the room worked out for the lines no longer matches the card.
    square->pack(Record{{"side", "left"}, {"padx", Record::array({14, 10})}, {"pady", 12}});
    auto* middle = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    middle->pack(Record{{"side", "left"}, {"pady", 8}});
    auto* caption = middle->make<ui::Label>(Record{{"text", title},
                                                   {"font", small_font(12)},
                                                   {"text_color", look._muted()},
                                                   {"height", 16},
                                                   {"anchor", "w"}});
    caption->pack(Record{{"anchor", "w"}});
    auto* figure = middle->make<ui::Label>(Record{{"text", value},
                                                  {"font", small_font(21, true)},
                                                  {"text_color", look._text()},
                                                  {"height", 26},
                                                  {"anchor", "w"}});
    figure->pack(Record{{"anchor", "w"}});
    auto* right = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    right->pack(Record{{"side", "right"}, {"padx", 14}, {"pady", 8}});
    // Collects the widgets that will take the press; the line labels join it below as they are
    // made.
    std::vector<ui::Widget*> parts = {card, square, middle, caption, figure, right};
    std::vector<ui::Widget*> line_labels;
    // Each label goes into two lists: `parts` for the press and `line_labels` for the wrapping.
    for (const std::string& line : shown_lines(lines)) {
        auto* label = right->make<ui::Label>(Record{{"text", line},
                                                    {"font", small_font(12)},
                                                    {"text_color", look._muted()},
                                                    {"height", 17},
                                                    {"anchor", "e"},
                                                    {"justify", "right"}});
        label->pack(Record{{"anchor", "e"}});
        parts.push_back(label);
        line_labels.push_back(label);
    }
    // The figure keeps its width: the lines wrap into what the icon and the figure leave.
    wrap_to_room(
        card, line_labels,
        [card, square, middle] { return square->req_width() + middle->req_width() + card->px(KPI_PADDING); },
        KPI_MIN_LINE_WIDTH);
    // Comes last because `parts` is complete only after the loop over the lines. Without a command
    // the card gets neither the hand cursor nor a binding.
    if (command) make_pressable(parts, command);
}

}  // namespace varokan::app
