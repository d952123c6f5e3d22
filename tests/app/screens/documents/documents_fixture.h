// The window of the documents journal, stock document viewer and warehouse move tests: the
// retail main window with its own store in a temporary data folder, warehouse mode on, an
// administrator signed in (the store acting for them), the fake dialogs, and helpers that
// write documents the way the program's own windows do.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/fixed_tables/tables.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/listed_product.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/tcl.h"

namespace varokan::app::documents_test {

class DocumentsWindow : public MainWindow {
  public:
    explicit DocumentsWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override { return allowed; }
    Texts allowed;
};

class DocumentsTest : public varokan::testing::ShellFixture<DocumentsWindow> {
  protected:
    DocumentsTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        varokan::testing::install_fake_net(*window);
        open_own_store();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        store().set_meta("business_name", "Bərəkət Market");
        store().set_meta("warehouse_on", "1");
        sign_in("admin1", "Admin", "Aysel Quliyeva");
        window->_build_layout();
        loop::settle();
        milk = product("Süd Atena 1L", "4760001000011", 1.25, 1.9);
        db().conn().run("UPDATE products SET stock = 50, wh_stock = 30 WHERE id = ?", {milk["id"]});
        db().reload_products();
        sid = text_of(store().add_supplier("Azərsu MMC", "", "", "")[0]);
    }
    void sign_in(const std::string& username, const std::string& role, const std::string& full_name) {
        window->current_user = Record{{"username", username}, {"role", role}, {"role_name", role},
                                      {"full_name", full_name}, {"service", false}};
        window->allowed = role_default_views(ROLE_VIEWS(), role);
        for (const char* view : {"documents", "whmove", "expenses"})
            if (role == "Admin") window->allowed.push_back(view);
        db().set_actor(username, full_name);
    }
    StoreInterface& store() { return *window->store; }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->store); }
    Record product(const std::string& name, const std::string& barcode, double cost, double price) {
        return varokan::testing::listed_product(store(), name, barcode, cost, price);
    }
    double stock(const char* column) {
        return number_of(db().conn().query_one("SELECT " + std::string(column) +
                                                   " AS v FROM products WHERE id = ?",
                                               {milk["id"]})["v"]);
    }
    // A completed goods receipt of `qty` milk at `cost`; its id.
    std::string receipt(double qty, double cost, const std::string& invoice_no) {
        const Record items = Record::array(
            {Record{{"product_id", text_of(milk["id"])}, {"quantity", qty}, {"cost", cost}}});
        const Record made = store().add_receipt(items, "Azərsu MMC", invoice_no, "", "Aysel Quliyeva",
                                                "admin1", sid, 0);
        return text_of(member(made, "id").is_null() ? made : made["id"]);
    }
    // A write-off of `qty` milk; its id.
    std::string writeoff(double qty) {
        return store().add_stock_doc(
            "writeoff", Record::array({Record{{"product_id", milk["id"]}, {"quantity", qty}}}), nullptr,
            "", "xarab olub");
    }
    // A sale of one milk, written straight into the tables; its id.
    std::string sale(const std::string& id) {
        varokan::testing::insert_row(db(), "sales",
                                     {{"id", id}, {"created_at", iso_micro(now())}, {"total", 1.9},
                                      {"cashier", "Aysel Quliyeva"}, {"payment_method", "Nəğd"},
                                      {"status", "completed"}});
        varokan::testing::insert_row(db(), "sale_items",
                                     {{"sale_id", id}, {"product_id", milk["id"]}, {"name", "Süd Atena 1L"},
                                      {"price", 1.9}, {"quantity", 1}});
        return id;
    }
    // The path of an open toplevel window titled `title`, or "".
    static std::string toplevel_titled(const std::string& title) {
        ui::Tk& tk = ui::Tk::get();
        tk.call({"set", "::varokan_wanted_title", title});
        return tk.eval_script(
            "foreach w [winfo children .] {if {[winfo class $w] eq \"Toplevel\" && "
            "[wm title $w] eq $::varokan_wanted_title} {return $w}}; return {}");
    }
    // Closes the toplevel `path` as its title bar's close button would.
    static void close_window(const std::string& path) {
        ui::Tk& tk = ui::Tk::get();
        tk.eval_script(tk.call({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
        loop::settle();
    }
    static int toplevel_count() {
        return std::stoi(ui::Tk::get().eval_script(
            "set n 0; foreach w [winfo children .] {if {[winfo class $w] eq \"Toplevel\"} {incr n}}; set n"));
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    Record milk;
    std::string sid;
};

}  // namespace varokan::app::documents_test
