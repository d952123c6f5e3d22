// The retail window on a small shop for the two group moves (to a category, to a supplier),
// with the product screen open and the window's own move dialogs behind its row menu.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kits/search_menu.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/product_groups/category_move_layout.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/screens/products/product_menu_clicks.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {

// Gives the tests of the two group moves a retail window that allows the dashboard and product
// views, over a store filled with the same small shop each time. SetUp fills the store before a
// test calls open(), so the product screen is built with the goods already there. A test then
// selects rows, runs a row menu entry, works the dialog through type() and press_return(), and
// reads the outcome from the widgets or directly from the database.
class MovesWindow : public varokan::testing::ViewsWindow {
  public:
    explicit MovesWindow(const std::string& mode) : ViewsWindow(mode) { allowed = {"dashboard", "products"}; }
};

class MovesTest : public varokan::testing::ScriptedShellFixture<MovesWindow> {
  protected:
    MovesTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        add_shop();
        loop::settle();
    }
    // The cast is to a reference, so a store of another type throws std::bad_cast instead of
    // giving null.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    std::string add(const std::string& name, const std::string& category) {
        return db().add_product(Record{{"name", name}, {"price", 2.5}, {"cost", 1.5}, {"category", category}});
    }
    // Two goods share a category and the other three have one each, so a selection can lie within
    // one category or span several. Tests rely on these names and counts, such as the 2 shown
    // beside "Süd məhsulları".
    void add_shop() {
        milk = add("Süd Atena 1L", "Süd məhsulları");
        kefir = add("Kefir Atena", "Süd məhsulları");
        apple = add("Alma Qızıl", "Meyvə");
        choco = add("Şokolad Alpen", "Şirniyyat");
        bread = add("Çörək", "Çörək");
        atena = text_of(db().add_supplier("Atena MMC")[0]);
        baki = text_of(db().add_supplier("Bakı Ticarət")[0]);
        const std::string old = text_of(db().add_supplier("Köhnə Firma")[0]);
        db().update_supplier(old, "Köhnə Firma", "", "", "", false);
        // Only these two goods are given a supplier here.
        db().set_products_supplier(Record::array({milk, kefir}), atena);
    }
    ProductsScreen& open() {
        window->_navigate("products");
        loop::settle();
        return dynamic_cast<ProductsScreen&>(*window->current_screen());
    }
    static void select(ProductsScreen& s, const Texts& ids) {
        s.pr_tree->call("selection", {"set", ids});
        loop::settle();
    }
    // The row menu of a right click on `iid` (already selected), and the entry `label` run.
    static void menu(ProductsScreen& s, const std::string& iid, const std::string& label) {
        varokan::testing::right_click(s, iid);
        varokan::testing::choose(s, label);
    }
    // Types `text` into the dialog's entry as keys would, the key release included.
    static void type(PickDialog& v, const std::string& text) {
        ASSERT_TRUE(loop::give_focus(v.entry->entry_path()));
        v.entry->erase("0");
        v.entry->insert("0", text);
        // Inserting text into the entry raises no key event, so a release is generated for
        // bindings that react to typing. The keysym is the same whatever the text.
        ui::Tk::get().call({"event", "generate", v.entry->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::settle();
    }
    static void press_return(PickDialog& v) {
        ASSERT_TRUE(loop::give_focus(v.entry->entry_path()));
        ui::Tk::get().call({"event", "generate", v.entry->entry_path(), "<Return>"});
        loop::settle();
    }
    static std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    static bool gridded(ui::Widget* w) {
        // Tk returns an empty string from "grid info" for a widget the grid does not manage, which
        // is how a hidden button is told from a shown one.
        return !ui::Tk::get().call({"grid", "info", w->outer()}).empty();
    }
    static std::string cell_of(ui::Widget* w) {
        const Texts info = ui::split_list(ui::Tk::get().call({"grid", "info", w->outer()}));
        std::string row, column;
        // The list alternates option and value, so it is read in steps of two. "-row 5 -column 0"
        // gives "5,0"; a widget outside the grid gives just ",".
        for (size_t i = 0; i + 1 < info.size(); i += 2) {
            if (info[i] == "-row") row = info[i + 1];
            if (info[i] == "-column") column = info[i + 1];
        }
        return row + "," + column;
    }
    std::string product_field(const std::string& id, const std::string& field) {
        // A column name cannot be a bound parameter, so it is joined into the SQL while the id is
        // bound. at(0) throws if the product no longer exists.
        return text_of(db().conn().query("SELECT " + field + " FROM products WHERE id = ?", {id}).at(0)[field]);
    }
    std::string last_audit() {
        const Records rows =
            db().conn().query("SELECT action, details FROM audit_log ORDER BY rowid DESC LIMIT 1");
        return rows.empty() ? "" : text_of(rows[0]["action"]) + "|" + text_of(rows[0]["details"]);
    }
    static std::string info(ProductsScreen& s) { return text_of(s.pr_info->cget("text")); }
    static std::string info_color(ProductsScreen& s) { return text_of(s.pr_info->cget("text_color")); }
    // The information line back to the selection line (the 4 s timer), waited for.
    bool restored(ProductsScreen& s) {
        // The wait ends when the line no longer starts with the check mark, so it succeeds at once
        // if no success line is showing. Assert that line before calling this.
        return run_until([&] { return info(s).rfind("✅", 0) != 0; }, 6000, 5);
    }

    std::string milk, kefir, apple, choco, bread, atena, baki;
};

}  // namespace varokan::app
