// The window of the customers screen tests: the retail main window with its own store in a
// temporary data folder, a user signed in (the store acting for them), the fake dialogs
// and helpers that make customers, credit sales and shifts in the store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "app/screens/customers/customers_screen.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/table_tree.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "ui/window.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/tcl.h"

namespace varokan::app::customers_test {

using CustomersWindow = varokan::testing::ViewsWindow;

class CustomersTest : public varokan::testing::ShellFixture<CustomersWindow> {
  protected:
    CustomersTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        // The store's own first user is the administrator "admin1".
        ASSERT_TRUE(store().add_user("oper1", "pass11", "Operator", "Rauf Əliyev").is_null());
        sign_in("admin1", "Admin", "Aysel Quliyeva");
        window->_build_layout();
        loop::settle();
    }
    void sign_in(const std::string& username, const std::string& role, const std::string& full_name) {
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"role_name", role},
                                         {"full_name", full_name}});
        window->allowed = role_default_views(ROLE_VIEWS(), role);
        if (std::find(window->allowed.begin(), window->allowed.end(), "customers") == window->allowed.end())
            window->allowed.push_back("customers");
        db().set_actor(username, full_name);
    }
    // Waits, with the event loop running, until a message box was asked for (at most 10 s).
    void wait_for_message() {
        for (int i = 0; i < 400 && dialogs->messages.empty(); ++i) loop::wait(25);
    }
    // Whether a borderless busy window stands over the main window.
    bool busy_window_up() {
        for (const auto& child : window->children())
            if (auto* top = dynamic_cast<ui::Toplevel*>(child.get());
                top && ui::Tk::get().call({"wm", "overrideredirect", top->path()}) == "1")
                return true;
        return false;
    }
    StoreInterface& store() { return *window->shop_store(); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // A customer written as the store keeps one; `debt` through a completed credit sale.
    std::string customer(const std::string& id, const std::string& name, const Record& more = Record::object(),
                         double debt = 0) {
        Record row{{"id", id}, {"name", name}, {"created_at", "2025-01-15T09:30:00"}, {"active", 1}};
        row.update(more);
        varokan::testing::insert_row(db(), "customers", row);
        if (debt > 0)
            varokan::testing::insert_row(db(), "sales", {{"id", "s" + id}, {"created_at", "2025-02-01T10:00:00"},
                                                         {"total", debt}, {"customer_id", id},
                                                         {"credit_part", debt}, {"status", "completed"},
                                                         {"cashier", "Leyla"}});
        return id;
    }
    void open_customers() {
        window->_navigate("customers");
        loop::settle();
    }
    CustomersScreen* screen() { return CustomersScreen::live(*window); }
    // The rows on screen: item id and cells.
    std::vector<std::pair<std::string, Texts>> rows() {
        std::vector<std::pair<std::string, Texts>> out;
        for (const std::string& iid : screen()->cust_tree->items()) out.emplace_back(iid, screen()->cust_tree->values(iid));
        return out;
    }
    std::string info() { return text_of(screen()->cust_info->cget("text")); }
    // Buttons under `w` by their text.
    static ui::Button* button(ui::Widget* w, const std::string& text) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(w))
            if (text_of(b->cget("text")) == text) return b;
        return nullptr;
    }
    // The option `n` of the choice dialog, clicked as soon as it opens.
    static void choose_soon(DialogKit& kit, size_t n) {
        ui::Tk::get().after(150, [&kit, n] {
            DialogKit::ChoiceDialog& c = kit._choice_dlg;
            if (c.win && n < c.options.size()) c.options[n]->invoke();
        });
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
};

}  // namespace varokan::app::customers_test
