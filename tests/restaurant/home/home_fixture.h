// The restaurant window on the home page, with makers of products and recipe lines
// written through the store, and the way to the dialog of dishes without a recipe.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "restaurant/screens/home/rs_home_screen.h"
#include "restaurant/screens/products/rs_no_recipe_dialog.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/check_box.h"

namespace varokan::restaurant {

class RsHomeTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    testing::FakeDialogs& fake() { return dynamic_cast<testing::FakeDialogs&>(window->dialogs()); }
    // A product of `kind` named `name`; `more` adds fields (unit, price, cost, category...).
    std::string add(const std::string& name, const std::string& kind,
                    Record more = Record::object()) {
        more["name"] = name;
        more["rs_kind"] = kind;
        return rs().rs_save_product(more);
    }
    // Sets columns of product `pid` straight in the database, then reloads the list.
    void set(const std::string& pid, const std::string& assignments, Params params = {}) {
        params.push_back(pid);
        rs().conn().run("UPDATE products SET " + assignments + " WHERE id = ?", params);
        rs().reload_products();
    }
    // One recipe line of `owner` using `ingredient`.
    void give_recipe(const std::string& owner, const std::string& ingredient) {
        rs().conn().run(
            "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net) "
            "VALUES (?, ?, 0.1, 0.1)",
            {owner, ingredient});
    }
    std::string kind_in_db(const std::string& pid) {
        return text_of(rs().conn().scalar("SELECT rs_kind FROM products WHERE id = ?", {pid}));
    }
    // The home page, built by the navigation as a user of `role` reaches it.
    RsHomeScreen& home(const std::string& role = "Admin") {
        sign_in(role, "home");
        RsHomeScreen* s = RsHomeScreen::live(*window);
        EXPECT_NE(s, nullptr) << window->current_view;
        return *s;
    }
    // A left click on the widget `w`, as the user makes it.
    static void click(ui::Widget& w) {
        ui::Tk::get().call({"event", "generate", w.path(), "<Button-1>", "-x", "4", "-y", "4"});
        app::loop::settle();
    }
    // The dialog open now; fails the test when none is.
    RsNoRecipeDialog& dialog() {
        RsNoRecipeDialog* d = RsNoRecipeDialog::open_now(*window);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // The rows' ticks in row order.
    std::vector<bool> ticks(RsNoRecipeDialog& d) {
        std::vector<bool> out;
        for (const auto& [id, box] : d.vars_) out.push_back(box->get());
        return out;
    }
};

}  // namespace varokan::restaurant
