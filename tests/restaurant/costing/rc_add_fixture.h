// The costing screen with what adding ingredients hands on caught: the product dialog's
// opening (request and saved-callback kept, nothing opens) and the gross cells opened
// after an add, and the keys, clicks and close box of the window's tables and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rc_add_ingredient.h"
#include "restaurant/screens/costing/rc_ingredient_picker.h"
#include "tests/restaurant/costing/costing_fixture.h"

namespace varokan::restaurant {

class RcAddTest : public RsCostingTest {
  protected:
    void SetUp() override {
        RsCostingTest::SetUp();
        saved_opener = rc_product_opener();
        saved_editor = rc_cell_editor();
        rc_product_opener() = [this](app::AppContext&, const app::ProductFormRequest& request,
                                     app::ProductSaved on_saved) {
            dialogs.push_back({request, std::move(on_saved)});
            picker_open_at_dialog.push_back(RcIngredientPicker::current(*window) != nullptr);
        };
        rc_cell_editor() = [this](RsCostingScreen&, const std::string& iid,
                                  const std::string& col) { edited.emplace_back(iid, col); };
    }
    void TearDown() override {
        rc_product_opener() = saved_opener;
        rc_cell_editor() = saved_editor;
        RsCostingTest::TearDown();
    }

    // The product dialog openings, and whether a picker was still open at each.
    struct Opened {
        app::ProductFormRequest request;
        app::ProductSaved on_saved;
    };
    std::vector<Opened> dialogs;
    std::vector<bool> picker_open_at_dialog;
    // The cells opened for typing: (row id, column).
    std::vector<std::pair<std::string, std::string>> edited;

    // The product names of suggestion items, in their order.
    static Texts names_of(const std::vector<Record>& items) {
        Texts out;
        for (const Record& it : items)
            out.push_back(text_of(member(member(it, "product"), "name")));
        return out;
    }
    // A ready dish to write a recipe for, open in the editor.
    RsCostingScreen& open_dish(const std::string& name = "Qutab") {
        dish = add(name, "dish", Record{{"price", 5}});
        return open_recipe(dish);
    }
    Record product(const std::string& id) { return rc_find_product(*window, id); }

    // A key pressed and released in the Tk window `path`, the focus given to it first.
    void key(const std::string path, const std::string& keysym) {
        app::loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        app::loop::settle();
        if (tk({"winfo", "exists", path}) == "1")
            tk({"event", "generate", path, "<KeyRelease>", "-keysym", keysym});
        app::loop::settle();
    }
    // The close box of the top-level window `path`, as the window manager presses it.
    void close_box(const std::string& path) {
        ui::Tk::get().eval_script(tk({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
        app::loop::settle();
    }
    // A double click on row `iid` of `t`, where the row stands.
    void double_click(app::ListTable& t, const std::string& iid) {
        t.call("see", {iid});
        app::loop::settle();
        int x = 0, y = 0, w = 0, h = 0;
        std::sscanf(t.call("bbox", {iid}).c_str(), "%d %d %d %d", &x, &y, &w, &h);
        double_click_at(t, x + 30, y + h / 2);
    }
    // A double click at (x, y) of `t`.
    void double_click_at(app::ListTable& t, int x, int y) {
        for (int i = 0; i < 2; ++i) {
            tk({"event", "generate", t.path(), "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
            tk({"event", "generate", t.path(), "<ButtonRelease-1>", "-x", x, "-y", y, "-button",
                1});
        }
        app::loop::settle();
    }

    std::string dish;

  private:
    RcProductOpener saved_opener;
    RcCellEditor saved_editor;
};

}  // namespace varokan::restaurant
