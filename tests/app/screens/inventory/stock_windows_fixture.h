// The retail window on a small shop for the stock screen's windows: goods with stock,
// minimums and expiry dates, a stand-in product card that notes what it opens, a fake
// spooler and browser, and helpers for days from today, keys, clicks and pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/products/product_windows.h"
#include "platform/platform.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_platform.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/platform/fake_spooler.h"
#include "ui/tcl.h"

namespace varokan::app::stock_test {

// A main window runs over a real data store, with the spooler, the browser and the product form
// replaced by ones a test can inspect. SetUp puts them in once the base has its window, and
// TearDown removes the form hook before the base takes the window down. Tests seed goods with
// add(), send events through the key and click helpers, then read `opened`, the audit log or the
// store. Those helpers settle the loop before returning, so a handler's effects can be checked at
// once.
class StockWindow : public MainWindow {
  public:
    explicit StockWindow(const std::string& mode) : MainWindow(mode) {}
    // The member is read at each call, so a test can change `views` on a living window. While the
    // MainWindow constructor runs, this override is not yet in force.
    std::vector<std::string> _allowed_views() const override { return views; }
    std::vector<std::string> views = {"dashboard", "inventory"};
};

class StockWindowsTest : public varokan::testing::ScriptedShellFixture<StockWindow> {
  protected:
    StockWindowsTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        // The rest of the system platform is kept. Both pointers refer to members of this fixture,
        // which keeps ownership.
        platform::Platform os = platform::system_platform();
        os.spooler = &spooler;
        os.browser = &browser;
        window->set_os(os);
        // No form opens: the id is noted and the callback kept, so a test can play the save by
        // calling on_saved itself.
        product_windows().product_form = [this](const std::string& pid,
                                                std::function<void(const std::string&)> saved) {
            opened.push_back(pid);
            on_saved = std::move(saved);
        };
        loop::settle();
    }
    void TearDown() override {
        // The hook lives outside the fixture and captures `this`, so leaving it set would let a
        // later test call into a destroyed object.
        product_windows() = ProductWindows{};
        ScriptedShellFixture::TearDown();
    }
    // The cast to a reference throws std::bad_cast if the window's store is of another kind.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    std::string add(const std::string& name, double stock, double min_stock, Record more = Record::object()) {
        Record p{{"name", name}, {"price", 2.5}, {"cost", 1.5}, {"min_stock", min_stock}};
        for (const auto& [k, v] : more.items()) p[k] = v;
        const std::string id = db().add_product(p);
        // Stock is written by SQL past the store, so the products must be reloaded before the
        // window can see it. The `stock` argument wins over a stock given in `more`.
        db().conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        db().reload_products();
        return id;
    }
    static std::string days_from_today(int days) {
        // The date is turned into a day number and back, which carries over month and year ends:
        // 2024-12-31 plus 1 gives 2025-01-01. Negative days give past dates.
        const std::string today = iso_micro(now()).substr(0, 10);
        int py = 0, pm = 0, pd = 0;
        civil_from_days(days_from_civil(std::stoi(today.substr(0, 4)), std::stoi(today.substr(5, 2)),
                                        std::stoi(today.substr(8, 2))) +
                            days,
                        py, pm, pd);
        char out[16];
        std::snprintf(out, sizeof out, "%04d-%02d-%02d", py, pm, pd);
        return out;
    }
    // Keys go where the keyboard is, as the user's do.
    static void key_on(const std::string& path, const std::string& keysym) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(loop::give_focus(path));
        ui::Tk::get().call({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        loop::settle();
    }
    // A double click in the middle of cell `col` of row `iid`.
    static void double_click(ListTable& tree, const std::string& iid, const std::string& col) {
        // bbox gives x, y, width and height, and nothing for a row scrolled out of view, hence the
        // size check. A box of 10 20 80 24 is clicked at 50, 32.
        const Texts box = ui::split_list(tree.call("bbox", {iid, col}));
        ASSERT_EQ(box.size(), 4u) << iid;
        const int x = std::stoi(box[0]) + std::stoi(box[2]) / 2, y = std::stoi(box[1]) + std::stoi(box[3]) / 2;
        // Two quick presses are a double click to Tk.
        for (int i = 0; i < 2; ++i)
            for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
                ui::Tk::get().call({"event", "generate", tree.path(), ev, "-x", x, "-y", y, "-button", 1});
        loop::settle();
    }
    static void click(ListTable& tree, const std::string& iid, const std::string& col) {
        const Texts box = ui::split_list(tree.call("bbox", {iid, col}));
        ASSERT_EQ(box.size(), 4u) << iid;
        const int x = std::stoi(box[0]) + std::stoi(box[2]) / 2, y = std::stoi(box[1]) + std::stoi(box[3]) / 2;
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call({"event", "generate", tree.path(), ev, "-x", x, "-y", y, "-button", 1});
        loop::settle();
    }
    // Details come oldest first, so a test can compare the whole sequence.
    Texts audit(const std::string& action) {
        Texts out;
        for (const Record& d : db().conn().column("SELECT details FROM audit_log WHERE action = ? ORDER BY id", {action}))
            out.push_back(text_of(d));
        return out;
    }
    static void picture(const std::string& path, const std::string& name) {
        loop::wait(350);
        loop::screenshot(name, path);
    }

    varokan::testing::FakeSpooler spooler;
    varokan::testing::FakeBrowser browser;
    std::vector<std::string> opened;
    // Empty until the product form is first asked for; calling it before that throws
    // std::bad_function_call.
    std::function<void(const std::string&)> on_saved;
};

}  // namespace varokan::app::stock_test
