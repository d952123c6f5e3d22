// The floor fixture with the hands of a person at the till: keys pressed in the main window
// (where the PIN pad listens), taps on a table tile, a category chip or a menu tile, buttons
// of the layer pressed by their text, and a line of the bill selected as a tap selects it.
#pragma once

#include <string>

#include "restaurant/front_office/order_menu.h"
#include "restaurant/front_office/order_screen.h"
#include "tests/restaurant/front_office/floor_fixture.h"
#include "ui/button.h"
#include "tests/app/event_loop.h"

namespace varokan::restaurant {

class RoadTest : public FloorTest {
  protected:
    fo::OrderScreen& screen() { return fo().order_screen(); }

    // A key pressed in the main window, where the PIN pad listens.
    void key(const std::string& keysym) {
        const std::string target = fo().layer()->path();
        app::loop::give_focus(target);
        tk({"event", "generate", target, "<KeyPress>", "-keysym", keysym});
        app::loop::settle();
    }
    // The PIN typed on the keyboard, digit by digit.
    void type_pin(const std::string& pin) {
        for (char digit : pin) key(std::string(1, digit));
    }
    ui::Widget* tile_of(const std::string& table) {
        for (ui::Widget* t : tiles())
            if (!texts_of(t).empty() && texts_of(t).front() == table) return t;
        return nullptr;
    }
    // A tap on the menu tile of `dish`.
    void dish_tap(const std::string& dish) {
        for (const auto& child : screen().menu().tile_frame()->children())
            if (child->kind() == "Button" &&
                text_of(child->cget("text")).rfind(dish + "\n", 0) == 0) {
                dynamic_cast<ui::Button*>(child.get())->invoke();
                app::loop::settle();
                return;
            }
        FAIL() << "no menu tile " << dish;
    }
    // A tap on the category chip `category`.
    void chip_tap(const std::string& category) {
        auto* chip =
            dynamic_cast<ui::Button*>(find(*screen().menu().chip_frame(), "Button", category));
        ASSERT_NE(chip, nullptr) << category;
        chip->invoke();
        app::loop::settle();
    }
    void press_button(const std::string& text) {
        auto* b = dynamic_cast<ui::Button*>(find(*fo().layer(), "Button", text));
        ASSERT_NE(b, nullptr) << text;
        b->invoke();
        app::loop::settle();
    }
    // The line of `name` (not void) of the bill on screen selected in the list, as a tap
    // selects it.
    void select_line(const std::string& name) {
        const Record id = scalar(
            "SELECT uid FROM rs_order_items WHERE order_id = ? AND name = ? AND void = 0 "
            "ORDER BY id LIMIT 1",
            {fo()._fo_oid, name});
        ASSERT_FALSE(id.is_null()) << name;
        screen().select_line(text_of(id));
        app::loop::settle();
    }
};

}  // namespace varokan::restaurant
