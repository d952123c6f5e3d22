/*
 * Builds one card with labels, buttons and an entry, and saves it as three pictures: light, dark,
 * and dark at 150% scaling. The widgets are made once and changed in place, so the later pictures
 * also show how existing widgets take a new mode and scale. The suite has its own alias, so a
 * gtest filter can pick it or leave it out by name.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::ui::testing {

using ThemedBasics = UiTest;

// Picture-only: nothing is checked, the pictures are for a person to look at.
using ThemedBasicsPictures = ThemedBasics;

TEST_F(ThemedBasicsPictures, InLightAndDark) {
    auto* card = root->make<Frame>(Record{{"corner_radius", 14}, {"border_width", 1}});
    card->pack(Record{{"padx", 20}, {"pady", 20}, {"fill", "both"}, {"expand", true}});
    auto* title = card->make<Label>(
        Record{{"text", "Satış ₼ 12.50 — Çay, şəkər, ğ ı ö ü ç ə 📴 🎁 🤖"},
               {"font", Record{{"size", 16}, {"weight", "bold"}}}});
    title->pack(Record{{"pady", 10}});
    // A radius of 12 is half the height of 24, so the ends are full half circles.
    auto* pill = card->make<Label>(Record{{"text", "Aktiv"},
                                          {"fg_color", "#2563eb"},
                                          {"text_color", "#ffffff"},
                                          {"corner_radius", 12},
                                          {"height", 24},
                                          {"padx", 8}});
    pill->pack(Record{{"pady", 4}});
    // From slightly rounded to fully round: 20 is half of the 40-pixel height.
    for (int r : {6, 12, 20}) {
        auto* b = card->make<Button>(
            Record{{"text", "Ödə " + std::to_string(r)}, {"corner_radius", r}, {"height", 40}});
        b->pack(Record{{"pady", 4}});
    }
    // The text colour is a pair, the first for light mode and the second for dark.
    auto* ghost = card->make<Button>(Record{{"text", "Ləğv et"},
                                            {"fg_color", "transparent"},
                                            {"border_width", 2},
                                            {"text_color", Record::array({"#1f2328", "#e3e5e8"})},
                                            {"corner_radius", 10}});
    ghost->pack(Record{{"pady", 4}});
    auto* entry = card->make<Entry>(Record{{"placeholder_text", "🔍 Məhsul axtar"},
                                           {"width", 260},
                                           {"height", 36},
                                           {"corner_radius", 18}});
    entry->pack(Record{{"pady", 8}});
    screenshot("basics_light");
    set_appearance_mode("dark");
    screenshot("basics_dark");
    // The mode stays dark from above, so this picture differs from the last only in scale.
    root->set_scaling(1.5);
    screenshot("basics_dark_150");
}

}  // namespace varokan::ui::testing
