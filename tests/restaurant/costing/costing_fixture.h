// The costing screen on the restaurant window of a temporary data folder, signed in as an
// administrator, with makers of the products a recipe is written from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "restaurant/screens/costing/rs_costing_screen.h"
#include "restaurant/store/restoran_store.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {

class RsCostingTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    // A product of `kind` named `name`; `more` adds fields (unit, price, cost, category...).
    std::string add(const std::string& name, const std::string& kind, Record more = Record::object()) {
        more["name"] = name;
        more["rs_kind"] = kind;
        return rs().rs_save_product(more);
    }
    // A raw material kept in `unit` whose unit cost is `cost` manat.
    std::string raw(const std::string& name, const std::string& unit, double cost) {
        return add(name, "raw", Record{{"unit", unit}, {"cost", cost}});
    }
    // The costing screen, built by the navigation as a user reaches it.
    RsCostingScreen& open() {
        sign_in("Admin", "recipes");
        RsCostingScreen* s = RsCostingScreen::live(*window);
        for (const auto& [title, text] : warnings()) ADD_FAILURE() << title << ": " << text;
        EXPECT_NE(s, nullptr) << window->current_view;
        return *s;
    }
    // The costing screen with the recipe of `pid` open.
    RsCostingScreen& open_recipe(const std::string& pid) {
        RsCostingScreen& s = open();
        s._rc_open(pid);
        app::loop::settle();
        EXPECT_EQ(s._rc_sel, pid);
        return s;
    }
};

}  // namespace varokan::restaurant
