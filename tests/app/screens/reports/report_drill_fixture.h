// The retail window on a shop with a month of sales for the reports screen's own windows and
// actions: suppliers with goods received, a product below zero, sellers and customers with
// bonus, the period of March 2026, a fake browser, and double clicks and keys on tables.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/reports/report_range.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_platform.h"
#include "tests/app/pointer.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/store/report_shop.h"
#include "tests/store/store_rows.h"
#include "ui/frame.h"
#include "ui/tcl.h"

namespace varokan::app::report_drill {

using varokan::testing::ShopLine;

inline const ReportRange MARCH{"2026-03-01T00:00:00", "2026-04-01T00:00:00", "Mart 2026"};

class ReportDrillTest : public varokan::testing::ScriptedShellFixture<MainWindow> {
  protected:
    ReportDrillTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        platform::Platform os = platform::system_platform();
        os.browser = &browser;
        window->set_os(os);
        loop::settle();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    std::string add(const std::string& name, double stock, const std::string& category = "Ərzaq") {
        return varokan::testing::add_product_with(
            db(), Record{{"name", name}, {"price", 2.0}, {"category", category}},
            Record{{"stock", stock}});
    }
    std::string supplier(const std::string& name) {
        return text_of(db().add_supplier(name, "", "", "")[0]);
    }
    // One completed receipt of `pid` from the supplier `sid` named `name`.
    void receive(const std::string& pid, const std::string& name, const std::string& sid) {
        db().add_receipt(Record::array({Record{{"product_id", pid}, {"quantity", 1}, {"cost", 1}}}),
                         name, "", "", "Aysel Quliyeva", "admin1", sid, 0);
    }
    void sold(const std::string& id, const std::string& at, double total,
              const std::vector<ShopLine>& lines = {}, const Record& more = Record::object()) {
        varokan::testing::insert_sale(db(), id, at, total, lines, more);
    }
    // A double click in the middle of the first cell of row `iid`, as Tk sees two quick presses.
    static void double_click(ListTable& tree, const std::string& iid) { loop::double_click_row(tree, iid); }
    static void key_on(ListTable& tree, const std::string& keysym) {
        ASSERT_TRUE(loop::give_focus(tree.path()));
        ui::Tk::get().call({"event", "generate", tree.path(), "<KeyPress>", "-keysym", keysym});
        loop::settle();
    }
    // A table of the reports screen's kind: one column, the totals row and `count` rows.
    ListTable& report_table(size_t count) {
        auto* page = window->content_parent()->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
        auto [frame, tree] = window->tables()._fast_table(page, {{"a", "A", 200, "w", true}});
        frame->pack(Record{{"fill", "both"}, {"expand", true}});
        std::vector<TableRow> rows{{"total", Record::array({"CƏMİ"}), {"total"}}};
        for (size_t i = 0; i < count; ++i)
            rows.push_back({std::to_string(i), Record::array({"r" + std::to_string(i)}), {}});
        TableKit::_tree_fill(*tree, rows);
        loop::settle();
        return *tree;
    }

    varokan::testing::FakeBrowser browser;
};

}  // namespace varokan::app::report_drill
