// The costing screen's tests: dishes and semi-finished products whose recipes cost what
// the test says, and readers of the list's rows, the panel's texts and the questions asked.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/list_tables/table_tree.h"
#include "restaurant/background/recipe_cost_job.h"
#include "tests/app/fake_dialogs.h"
#include "tests/restaurant/costing/costing_fixture.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {

class RcScreenTest : public RsCostingTest {
  protected:
    void SetUp() override {
        RsCostingTest::SetUp();
        flour = raw("Un", "ədəd", 1.0);
        water = raw("Su", "ədəd", 0.0);
    }
    testing::FakeDialogs& dialogs() { return dynamic_cast<testing::FakeDialogs&>(window->dialogs()); }

    // A product of `kind` with `more` fields; with `cost` above 0 its recipe is `cost` of a
    // raw material at 1 ₼, so its stored cost is `cost`; with 0 a recipe that costs nothing.
    std::string owner(const std::string& name, double cost, Record more = Record::object(),
                      const std::string& kind = "dish") {
        const std::string pid = add(name, kind, more);
        if (cost >= 0) recipe(pid, cost > 0 ? flour : water, cost > 0 ? cost : 1.0);
        return pid;
    }
    void recipe(const std::string& pid, const std::string& ing, double gross, double yield = 1) {
        rs().rs_save_recipe(pid, Record::array({Record{{"ingredient_id", ing}, {"qty_gross", gross}}}), yield);
    }
    // The screen once the costs recalculated on its opening are written.
    RsCostingScreen& opened() {
        RsCostingScreen& s = open();
        EXPECT_TRUE(run_until([&] { return !window->recipe_costs().running(); }, 10000));
        app::loop::settle();
        return s;
    }

    static Texts cells(RsCostingScreen& s, const std::string& iid) { return s._rc_tree->values(iid); }
    // The row's tags but the stripe.
    static Texts tags(app::ListTable& t, const std::string& iid) {
        std::istringstream words(t.call("item", {iid, "-tags"}));
        Texts out;
        for (std::string w; words >> w;)
            if (w != "odd") out.push_back(w);
        return out;
    }
    static Texts names(RsCostingScreen& s) {
        Texts out;
        for (const std::string& iid : s._rc_tree->items()) out.push_back(s._rc_tree->values(iid).at(0));
        return out;
    }
    static std::string info(RsCostingScreen& s) { return text_of(s._rc_info->cget("text")); }

    // Types `text` into the search field, as a key released after it would.
    static void search(RsCostingScreen& s, const std::string& text) {
        s._rc_q->erase("0");
        s._rc_q->insert("0", text);
        // Tk hands key events to the window that has the keyboard focus.
        ASSERT_TRUE(app::loop::give_focus(s._rc_q->entry_path()));
        ui::Tk::get().call({"event", "generate", s._rc_q->entry_path(), "<KeyRelease>", "-keysym", "a"});
        app::loop::settle();
    }
    static ui::Widget* find_kind(ui::Widget& w, const std::string& kind) {
        for (const auto& child : w.children()) {
            if (child->kind() == kind) return child.get();
            if (ui::Widget* hit = find_kind(*child, kind)) return hit;
        }
        return nullptr;
    }
    // Clicks the segment `value` of the screen's filter.
    void click_filter(const std::string& value) {
        auto* seg = dynamic_cast<ui::SegmentedButton*>(find_kind(*window->content_parent(), "SegmentedButton"));
        ASSERT_NE(seg, nullptr);
        const auto& values = seg->values();
        const int i = static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
        ASSERT_LT(i, static_cast<int>(values.size())) << value;
        const int x = seg->segment_span(i).first + 6;
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", seg->path(), ev, "-x", x, "-y", 8});
        app::loop::settle();
    }
    std::string filter_shown() {
        auto* seg = dynamic_cast<ui::SegmentedButton*>(find_kind(*window->content_parent(), "SegmentedButton"));
        return seg ? seg->get() : "";
    }
    // Chooses the row `iid` of the dish list as a click would.
    static void choose(RsCostingScreen& s, const std::string& iid) {
        s._rc_tree->call("selection", {"set", Texts{iid}});
        app::loop::settle();
    }
    static std::string msg(RsCostingScreen& s) { return text_of(s._rc_msg->cget("text")); }
    static std::string mark(RsCostingScreen& s) { return text_of(s._rc_dirty_lbl->cget("text")); }

    std::string flour, water;
};

}  // namespace varokan::restaurant
