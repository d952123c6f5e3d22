// The window of the seller bonus tests: the retail main window with its own store in a
// temporary data folder, an administrator signed in (the store acting for them), the fake
// dialogs, three goods, and helpers that open the rule dialog and type into it.
#pragma once

#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/screens/products/product_windows.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::sellers_test {

class SellerRuleTest : public varokan::testing::ShellFixture<varokan::testing::ViewsWindow> {
  protected:
    SellerRuleTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
        db().set_actor("admin1", "Aysel Quliyeva");
        window->_build_layout();
        loop::settle();
        for (const char* name : {"Çörək", "Süd", "Çay"})
            products.push_back(Record{{"id", varokan::testing::add_product_with(db(), Record{{"name", name}, {"price", 1.0}},
                                                                                Record{{"stock", 5}})},
                                      {"name", name}});
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Opens the dialog through the products' menu hook; `done` counts the saves.
    ui::Toplevel* open(const Records& chosen) {
        product_windows().seller_bonus(chosen, [this] { ++done; });
        return newest_window();
    }
    // The window opened last over the main window.
    ui::Toplevel* newest_window() {
        loop::wait(150);
        const auto wins = varokan::testing::widgets_under<ui::Toplevel>(window.get());
        return wins.empty() ? nullptr : wins.back();
    }
    static ui::Entry* entry(ui::Widget* win) { return varokan::testing::widgets_under<ui::Entry>(win).at(0); }
    static ui::SegmentedButton* kind(ui::Widget* win) {
        return varokan::testing::widgets_under<ui::SegmentedButton>(win).at(0);
    }
    void type_and_save(ui::Toplevel* win, const std::string& typed, const std::string& kind_text = "") {
        if (!kind_text.empty()) kind(win)->set(kind_text);
        entry(win)->erase("0");
        entry(win)->insert("0", typed);
        ui::Tk::get().call({"event", "generate", entry(win)->entry_path(), "<Return>"});
        loop::settle();
    }
    Texts audits() {
        return Record(db().conn().column("SELECT details FROM audit_log WHERE action = 'Satıcı bonusu (mal)' ORDER BY id"))
            .get<Texts>();
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    Records products;
    int done = 0;
};

}  // namespace varokan::app::sellers_test
