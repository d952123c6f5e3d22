/*
 * Builds a chip as a bordered frame packed from left to right: an optional icon label, then one
 * label per text part. The frame and its labels are gathered as they are made, so that one press
 * handler can be bound to each of them, and the handlers share a single stored command.
 */
#include "app/screens/home/home_chip.h"

#include <memory>
#include <utility>

#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int ICON_PX = 24;

std::string given_or(const std::optional<std::string>& color, const std::string& fallback) {
    return color && !color->empty() ? *color : fallback;
}

}  // namespace

ui::Frame* _home_chip(Look& look, ui::Widget* parent, const std::vector<ChipPart>& parts,
                      std::function<void()> command, const ui::ThemedImage& image,
                      const std::optional<std::string>& border,
                      const std::optional<std::string>& fill) {
    auto* chip = parent->make<ui::Frame>(Record{{"corner_radius", 12},
                                                {"border_width", 1},
                                                {"fg_color", given_or(fill, look._card())},
                                                {"border_color", given_or(border, look._border())},
                                                {"cursor", "hand2"}});
    chip->pack(Record{{"side", "left"}, {"padx", 5}});
    // Tk delivers a press to the widget under the pointer and not to the frame behind it, so the
    // labels need the binding as well as the frame.
    std::vector<ui::Widget*> clickable{chip};
    if (image) {
        auto* icon = chip->make<ui::Label>(Record{{"text", ""},
                                                  {"image", image.option_for(*chip)},
                                                  {"width", ICON_PX},
                                                  {"cursor", "hand2"}});
        icon->pack(Record{{"side", "left"}, {"padx", Record::array({10, 6})}, {"pady", 4}});
        clickable.push_back(icon);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const ChipPart& part = parts[i];
        Record options{{"text", part.text},
                       {"font", part.bold ? font_spec(15, true) : font_spec(13)},
                       {"cursor", "hand2"}};
        if (part.color) options["text_color"] = *part.color;
        auto* label = chip->make<ui::Label>(options);
        // The outer edges get 12 px and the gaps between texts 6 px. Two texts without an icon are
        // padded (12, 6) and (0, 12); with an icon the first text starts at 0, because the icon
        // brings its own 6 px on the right.
        const int left = i == 0 && !image ? 12 : 0;
        const int right = i + 1 == parts.size() ? 12 : 6;
        label->pack(Record{{"side", "left"}, {"padx", Record::array({left, right})}, {"pady", 7}});
        clickable.push_back(label);
    }
    auto run = std::make_shared<std::function<void()>>(std::move(command));
    for (ui::Widget* w : clickable)
        w->bind("<ButtonPress-1>", [run](const ui::Event&) {
            // A copy: the command may repaint the row and end this chip.
            std::function<void()> fn = *run;
            // An empty command is allowed: the press then runs nothing, and Break is returned all
            // the same.
            if (fn) fn();
            return ui::Flow::Break;
        });
    return chip;
}

}  // namespace varokan::app
