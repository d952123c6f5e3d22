// The costing screen with a dish's recipe open on the real window, and the keys, clicks and
// looks the ingredient table's tests drive it with.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/costing/rs_costing_screen.h"
#include "tests/restaurant/costing/costing_fixture.h"
#include "tests/restaurant/costing/rc_table_lines.h"
#include "ui/entry.h"
#include "ui/window_exists.h"

namespace varokan::restaurant {

class RcTableTest : public RsCostingTest {
  protected:
    void SetUp() override {
        RsCostingTest::SetUp();
        window->geometry("1366x768+0+0");  // the whole table and strip in view
        flour = raw("Un", "kq", 1.2);
        meat = raw("Ət", "kq", 12);
        eggs = raw("Yumurta", "ədəd", 0.25);
        milk = raw("Süd", "l", 2);
        qutab = add("Qutab", "dish", Record{{"price", 6}, {"unit", "porsiya"}});
    }
    // Qutab's recipe stored: 150 q of flour, 0.1 kq of meat, 1 egg (1.80 + 0.25 in all).
    RsCostingScreen& open_stored() {
        rs().rs_save_recipe(qutab,
                            Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.15}, {"unit", "q"}},
                                           Record{{"ingredient_id", meat}, {"qty_gross", 0.1}, {"unit", "kq"}},
                                           Record{{"ingredient_id", eggs}, {"qty_gross", 1}, {"unit", "ədəd"}}}),
                            1);
        return open_recipe(qutab);
    }
    // Qutab open with three new lines (no amounts yet): flour in q, meat in kq, eggs.
    RsCostingScreen& open_new_lines() {
        RsCostingScreen& s = open_recipe(qutab);
        s._rc_lines = {fresh(flour, "Un", "kq", "q", 1.2), fresh(meat, "Ət", "kq", "kq", 12),
                       fresh(eggs, "Yumurta", "ədəd", "ədəd", 0.25)};
        s._rc_redraw();
        app::loop::settle();
        return s;
    }
    // A line without amounts yet.
    static RcLine fresh(const std::string& id, const std::string& name, const std::string& ing_unit,
                        const std::string& unit, double cost) {
        return test_line(name, ing_unit, unit, cost, 0, std::nullopt, false, id);
    }

    RsCostingScreen& s() { return *RsCostingScreen::live(*window); }
    app::ListTable& table() { return *s()._rc_lt; }
    ui::Widget* editor() { return table().live_editor(); }
    std::string editor_text() { return editor() ? editor()->call("get") : "<no editor>"; }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    std::string focus() { return tk({"focus"}); }
    Texts row(const std::string& iid) { return table().values(iid); }
    Texts tags(const std::string& iid) { return ui::split_list(table().call("item", {iid, "-tags"})); }

    // Keys pressed and released one after another: on the open cell editor, else on
    // whatever has the keyboard focus (the table when nothing has), made sure of first.
    void keys(const Texts& keysyms) {
        for (const std::string& k : keysyms) {
            std::string target = editor() ? editor()->path() : focus();
            if (target.empty()) target = table().path();
            ASSERT_TRUE(app::loop::give_focus(target)) << target;
            tk({"event", "generate", target, "<KeyPress>", "-keysym", k});
            app::loop::settle();
            if (ui::window_exists(target)) tk({"event", "generate", target, "<KeyRelease>", "-keysym", k});
            app::loop::settle();
        }
    }
    // The characters of `text` typed (digits, "," and "." and letters).
    void type(const std::string& text) {
        Texts syms;
        for (char c : text) syms.push_back(c == ',' ? "comma" : c == '.' ? "period" : c == '-' ? "minus" : std::string(1, c));
        keys(syms);
    }
    void focus_table() { ASSERT_TRUE(app::loop::give_focus(table().path())); }
    // The centre of a cell in table coordinates.
    std::pair<int, int> cell(const std::string& iid, const std::string& col) {
        const Texts box = ui::split_list(table().call("bbox", {iid, col}));
        EXPECT_EQ(box.size(), 4u) << iid << " " << col;
        if (box.size() != 4) return {0, 0};
        return {std::stoi(box[0]) + std::stoi(box[2]) / 2, std::stoi(box[1]) + std::stoi(box[3]) / 2};
    }
    // The column whose cell the open editor lies over ("" without an editor).
    std::string editor_column(const std::string& iid) {
        if (!editor()) return "";
        const Texts place = ui::split_list(tk({"place", "info", editor()->path()}));
        int x = -1;
        for (size_t i = 0; i + 1 < place.size(); ++i)
            if (place[i] == "-x") x = std::stoi(place[i + 1]);
        for (const std::string& col : table().displayed()) {
            const Texts box = ui::split_list(table().call("bbox", {iid, col}));
            if (box.size() == 4 && std::stoi(box[0]) == x) return col;
        }
        return "?";
    }
    void release_at(int x, int y) {
        tk({"event", "generate", table().path(), "<ButtonRelease-1>", "-x", x, "-y", y});
        app::loop::settle();
    }
    static ui::Event at(std::pair<int, int> xy) {
        ui::Event e;
        e.x = xy.first;
        e.y = xy.second;
        return e;
    }
    static ui::Event typed(const std::string& text) {
        ui::Event e;
        e.text = text;
        return e;
    }

    std::string flour, meat, eggs, milk, qutab;
};

}  // namespace varokan::restaurant
