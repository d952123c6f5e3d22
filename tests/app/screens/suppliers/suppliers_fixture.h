// The window of the suppliers screen tests: the retail main window with its own store in a
// temporary data folder, an administrator signed in (the store acting for them), the fake
// dialogs and network services, and helpers that make suppliers, goods receipts and
// payments in the store the way the program's own windows do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/listed_product.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/tcl.h"

namespace varokan::app::suppliers_test {

using SuppliersWindow = varokan::testing::ViewsWindow;

class SuppliersTest : public varokan::testing::ShellFixture<SuppliersWindow> {
  protected:
    SuppliersTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        store().set_meta("business_name", "Bərəkət Market");
        sign_in("admin1", "Admin", "Aysel Quliyeva");
        window->_build_layout();
        loop::settle();
        milk = product("Süd Atena 1L", "4760001000011", 1.25, 1.9);
    }
    // Signs `username` in with the base role `role`; the store acts for them.
    void sign_in(const std::string& username, const std::string& role, const std::string& full_name,
                 bool service = false) {
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"role_name", role},
                                         {"full_name", full_name}, {"service", service}});
        window->allowed = role_default_views(ROLE_VIEWS(), role);
        if (service || role == "Admin") window->allowed.push_back("suppliers");
        db().set_actor(username, full_name);
    }
    StoreInterface& store() { return *window->shop_store(); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // A product in the catalogue; its record as the store lists it.
    Record product(const std::string& name, const std::string& barcode, double cost, double price) {
        return varokan::testing::listed_product(store(), name, barcode, cost, price);
    }
    // A new supplier's id.
    std::string supplier(const std::string& name, const std::string& phone = "",
                         const std::string& address = "") {
        const Record made = store().add_supplier(name, phone, address, "");
        EXPECT_TRUE(made[1].is_null()) << text_of(made[1]);
        return text_of(made[0]);
    }
    // A completed goods receipt of `qty` milk at `cost` from the supplier, `paid` paid with
    // it; its id.
    std::string receipt(const std::string& sid, double qty, double cost, double paid = 0,
                        const std::string& invoice_no = "") {
        const Record items = Record::array(
            {Record{{"product_id", text_of(milk["id"])}, {"quantity", qty}, {"cost", cost}}});
        const Record sup = store().get_supplier(sid);
        const Record made = store().add_receipt(items, sup["name"], invoice_no, "", "Aysel Quliyeva",
                                                "admin1", sid, paid);
        return text_of(member(made, "id").is_null() ? made : made["id"]);
    }
    // A separate payment to the supplier; its id.
    std::string payment(const std::string& sid, double amount, const std::string& method = "Nəğd",
                        bool from_safe = false, const std::string& note = "") {
        return text_of(store().add_supplier_payment(sid, amount, method, note, "Aysel Quliyeva",
                                                    "admin1", nullptr, nullptr, from_safe));
    }
    // Opens the suppliers screen through navigation.
    void open_suppliers() {
        window->_navigate("suppliers");
        loop::settle();
    }
    // The path of an open toplevel window titled `title`, or "".
    static std::string toplevel_titled(const std::string& title) {
        ui::Tk& tk = ui::Tk::get();
        tk.call({"set", "::varokan_wanted_title", title});
        return tk.eval_script(
            "foreach w [winfo children .] {if {[winfo class $w] eq \"Toplevel\" && "
            "[wm title $w] eq $::varokan_wanted_title} {return $w}}; return {}");
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    Record milk;
};

}  // namespace varokan::app::suppliers_test
