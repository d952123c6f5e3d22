// The window of the documents journal, stock document viewer and warehouse move tests: the
// suppliers tests' window (its own store in a temporary data folder, an administrator
// signed in, the fake dialogs) with warehouse mode on, 50 milk in stock of which 30 in the
// warehouse, one supplier, and helpers that write the other kinds of document.
#pragma once

#include <string>

#include "store/clock.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app::documents_test {

class DocumentsTest : public suppliers_test::SuppliersTest {
  protected:
    void SetUp() override {
        SuppliersTest::SetUp();
        store().set_meta("warehouse_on", "1");
        db().conn().run("UPDATE products SET stock = 50, wh_stock = 30 WHERE id = ?", {milk["id"]});
        db().reload_products();
        sid = supplier("Azərsu MMC");
    }
    double stock(const char* column) {
        return number_of(db().conn().query_one(
            "SELECT " + std::string(column) + " AS v FROM products WHERE id = ?",
            {milk["id"]})["v"]);
    }
    // A write-off of `qty` milk; its id.
    std::string writeoff(double qty) {
        return store().add_stock_doc(
            "writeoff", Record::array({Record{{"product_id", milk["id"]}, {"quantity", qty}}}),
            nullptr, "", "xarab olub");
    }
    // A sale of one milk, written straight into the tables; its id.
    std::string sale(const std::string& id) {
        varokan::testing::insert_row(db(), "sales",
                                     {{"id", id},
                                      {"created_at", iso_micro(now())},
                                      {"total", 1.9},
                                      {"cashier", "Aysel Quliyeva"},
                                      {"payment_method", "Nəğd"},
                                      {"status", "completed"}});
        varokan::testing::insert_row(db(), "sale_items",
                                     {{"sale_id", id},
                                      {"product_id", milk["id"]},
                                      {"name", "Süd Atena 1L"},
                                      {"price", 1.9},
                                      {"quantity", 1}});
        return id;
    }
    // Closes the toplevel `path` as its title bar's close button would.
    static void close_window(const std::string& path) {
        ui::Tk& tk = ui::Tk::get();
        tk.eval_script(tk.call({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
        loop::settle();
    }
    static int toplevel_count() {
        return std::stoi(
            ui::Tk::get().eval_script("set n 0; foreach w [winfo children .] {if {[winfo class $w] "
                                      "eq \"Toplevel\"} {incr n}}; set n"));
    }

    std::string sid;
};

}  // namespace varokan::app::documents_test
