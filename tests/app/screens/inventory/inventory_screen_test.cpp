// The stock screen in the retail window on a small shop (goods low, out of stock, sold
// below zero, never received, with expiry dates): the figure cards, the filters and the
// card clicks, the search's delay, the warehouse columns, a preset left by another screen,
// the row menu, editing and labels through stand-in windows, the guarded delete with the
// database and the audit log checked, and what a cashier is not offered.
#include "app/screens/inventory/inventory_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/products/product_windows.h"
#include "app/till_port.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/screens/products/noted_product_windows.h"
#include "tests/app/screens/products/product_menu_clicks.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"

namespace varokan::app {
namespace {

class InventoryWindow : public varokan::testing::ViewsWindow {
  public:
    explicit InventoryWindow(const std::string& mode) : ViewsWindow(mode) { allowed = {"dashboard", "inventory"}; }
};

class InventoryScreenTest : public varokan::testing::ScriptedShellFixture<InventoryWindow> {
  protected:
    InventoryScreenTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        fake_windows();
        add_shop();
        loop::settle();
    }
    void TearDown() override {
        product_windows() = ProductWindows{};
        ScriptedShellFixture::TearDown();
    }
    // The cast is to a reference, so a store of another type throws std::bad_cast here instead of
    // giving a null pointer.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void fake_windows() {
        varokan::testing::note_product_windows(opened, on_saved);
    }
    // Fields in more override the defaults, as the bread's price of 3.0 replaces 2.5. Stock is
    // written by SQL after the product exists, which records no sale or receipt for it; the caller
    // must run reload_products() once its products are added.
    std::string add(const std::string& name, double stock, double min_stock, Record more = Record::object()) {
        Record p{{"name", name}, {"price", 2.5}, {"cost", 1.5}, {"min_stock", min_stock}};
        for (const auto& [k, v] : more.items()) p[k] = v;
        const std::string id = db().add_product(p);
        db().conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        return id;
    }
    // The order of the add calls is the row order the tests expect. The goods sit on the edges of
    // the filters: milk 20 over a minimum of 5, yogurt exactly at 5, bread below zero, tea and
    // salt both at zero and differing in that only the tea has a sale line.
    void add_shop() {
        milk = add("Süd Atena 1L", 20, 5, {{"category", "Süd"}, {"barcode", "4760001000011"}});
        yogurt = add("Qatıq", 5, 5, {{"category", "Süd"}, {"expiry", days_from_today(3)}});
        bread = add("Çörək", -2, 0, {{"category", "Çörək"}, {"price", 3.0}});
        tea = add("Çay Azərçay", 0, 0, {{"category", "Çay"}});
        salt = add("Duz", 0, 0, {{"category", "Digər"}});
        db().reload_products();
        // The bread and the tea were sold: they have movements, the salt never had any.
        db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES ('s1', "
                        "'2026-05-19T10:00:00', 1, 'completed')");
        for (const std::string& pid : {bread, tea})
            db().conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES "
                            "('s1', ?, 'x', 1, 1)",
                            {pid});
    }
    // Goes through a day number so that month and year ends carry over: 2026-01-30 plus 3 gives
    // 2026-02-02. Today comes from the store's clock, which keeps the yogurt's expiry three days
    // ahead whenever the test runs.
    static std::string days_from_today(int days) {
        const std::string today = iso_micro(now()).substr(0, 10);
        int y = std::stoi(today.substr(0, 4)), m = std::stoi(today.substr(5, 2)), d = std::stoi(today.substr(8, 2));
        int py = 0, pm = 0, pd = 0;
        civil_from_days(days_from_civil(y, m, d) + days, py, pm, pd);
        char out[16];
        std::snprintf(out, sizeof out, "%04d-%02d-%02d", py, pm, pd);
        return out;
    }
    InventoryScreen& open() {
        window->_navigate("inventory");
        loop::settle();
        return dynamic_cast<InventoryScreen&>(*window->current_screen());
    }
    void sign_in_cashier() {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Leyla"}});
    }
    static Texts rows(InventoryScreen& s) { return s.inv_tree->items(); }
    static std::string info(InventoryScreen& s) { return text_of(s.inv_info->cget("text")); }
    // Compares the whole label, so the icon and the double space after it must match exactly.
    static bool has(InventoryScreen& s, const std::string& label) {
        return std::any_of(s.buttons.begin(), s.buttons.end(), [&](const auto& b) { return b.first == label; });
    }
    // Keys go where the keyboard is, as the user's do.
    static void key_on(const std::string& path, const std::string& keysym) {
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its later
        // checks.
        ASSERT_TRUE(loop::give_focus(path));
        ui::Tk::get().call({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        loop::settle();
    }
    // Replaces the text from code, then sends one key release to wake the search. The key itself
    // is irrelevant because the text is already in place. It does not settle the loop, so a caller
    // can still look at the table before the delayed refill.
    static void type(InventoryScreen& s, const std::string& text) {
        ASSERT_TRUE(loop::give_focus(s.inv_search->entry_path()));
        s.inv_search->erase("0");
        s.inv_search->insert("0", text);
        ui::Tk::get().call({"event", "generate", s.inv_search->entry_path(), "<KeyRelease>", "-keysym", "a"});
    }

    std::string milk, yogurt, bread, tea, salt;
    // One note per window asked for, in order: "form:" plus the product id, or "label:" plus the
    // id and "x1".
    std::vector<std::string> opened;
    // Set when the form is asked for; a test calls it with a product id to play the form's save.
    std::function<void(const std::string&)> on_saved;
};

TEST_F(InventoryScreenTest, OpensWithTheFiguresAndEveryProduct) {
    InventoryScreen& s = open();
    EXPECT_EQ(s.figures.total, 5);
    EXPECT_EQ(s.figures.low, 1);  // the yogurt at its minimum; the milk is above it
    EXPECT_EQ(s.figures.out, 3);  // the bread below zero, the sold-out tea and the salt never received
    // Stock counts at the selling price, not the cost, and stock below zero is subtracted: 50 +
    // 12.5 - 6 = 56.5.
    EXPECT_DOUBLE_EQ(s.figures.value, 20 * 2.5 + 5 * 2.5 - 2 * 3.0);
    EXPECT_EQ(s.figures.soon, 1);
    EXPECT_EQ(s.figures.expired, 0);
    EXPECT_EQ(rows(s), (Texts{milk, yogurt, bread, tea, salt}));
    EXPECT_EQ(s.inv_tree->values(bread),
              (Texts{"3", "Çörək", "Çörək", "—", "3.00 ₼", "-2 ədəd", "Mənfi"}));
    EXPECT_EQ(s.inv_tree->values(yogurt).back(), "Azdır");
    EXPECT_EQ(info(s), "5 mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar");
    EXPECT_EQ(s.inv_stock_var->get(), "Bütün stoklar");
    EXPECT_EQ(s.inv_cat_var->get(), "Bütün kateqoriyalar");
    for (const char* b : {"+  Məhsul Əlavə Et", "🏷  Endirim siyahısı", "📥  İdxal", "📤  Excel", "🗑  Sil",
                          "✏️  Düzəlt", "🏷  Etiket", "📂  Kateqoriyaya köçür"})
        EXPECT_TRUE(has(s, b)) << b;
    EXPECT_FALSE(has(s, "📋  ƏDV"));  // fiscal sending is off
}

TEST_F(InventoryScreenTest, FiltersCardsAndTheDelayedSearch) {
    InventoryScreen& s = open();
    // Each card's filter lists what the card counts.
    s.set_stock("Tükənmiş");
    EXPECT_EQ(rows(s), (Texts{bread, tea, salt}));
    EXPECT_EQ(rows(s).size(), static_cast<size_t>(s.figures.out));
    s.set_stock("Heç qəbul olunmayıb");
    EXPECT_EQ(rows(s), Texts{salt});
    // The low filter lists the goods with some stock left, up to their minimum.
    s.set_stock("Aşağı stok");
    EXPECT_EQ(rows(s), (Texts{yogurt}));
    EXPECT_EQ(rows(s).size(), static_cast<size_t>(s.figures.low));
    // The low-stock filter is still on, so both filters apply together: the milk shares this
    // category but drops out with 20 against a minimum of 5.
    s.inv_cat_var->set("Süd");
    s._refresh_inventory_table();
    EXPECT_EQ(rows(s), Texts{yogurt});
    s.inv_cat_var->set("Yoxdur");
    s._refresh_inventory_table();
    EXPECT_TRUE(rows(s).empty());
    EXPECT_EQ(info(s), "Məhsul tapılmadı");

    // The category is put back before set_stock, whose refill then sees both filters cleared.
    s.inv_cat_var->set("Bütün kateqoriyalar");
    s.set_stock("Bütün stoklar");
    // Three quick keys refill once, a quarter of a second after the last.
    type(s, "ç");
    type(s, "ça");
    type(s, "çay");
    EXPECT_EQ(rows(s).size(), 5u);
    ASSERT_TRUE(s._inv_job.has_value());
    // The refill runs from the event loop, so the test keeps the loop going until the rows change.
    // An empty job afterwards shows that nothing is left waiting.
    ASSERT_TRUE(run_until([&] { return rows(s) == Texts{tea}; }));
    EXPECT_FALSE(s._inv_job.has_value());
    // Part of a barcode is enough: the milk's code only begins with these digits.
    type(s, "4760001");
    ASSERT_TRUE(run_until([&] { return rows(s) == Texts{milk}; }));
}

TEST_F(InventoryScreenTest, APresetStockFilterIsUsedOnceAndTheWarehouseAddsItsColumns) {
    window->memory().inv_preset = "Tükənmiş";
    db().set_meta("warehouse_on", "1");
    db().conn().run("UPDATE products SET wh_stock = 8 WHERE id = ?", {milk});
    db().reload_products();
    InventoryScreen& s = open();
    EXPECT_EQ(s.inv_stock_var->get(), "Tükənmiş");
    EXPECT_EQ(rows(s), (Texts{bread, tea, salt}));
    EXPECT_EQ(s.inv_tree->call("heading", {"stock", "-text"}), "Stok (cəmi)");
    s.set_stock("Bütün stoklar");
    const Texts cells = s.inv_tree->values(milk);
    // Skips the number, name, category, barcode and price. What remains is the total of 20, the
    // warehouse's 8 and the difference, 20 - 8 = 12.
    EXPECT_EQ(Texts(cells.begin() + 5, cells.end()), (Texts{"20 ədəd", "8", "12", "Normal"}));
    // Opening the screen used up the preset, so the second opening starts with all stock.
    EXPECT_FALSE(window->memory().inv_preset.has_value());
    InventoryScreen& again = open();
    EXPECT_EQ(again.inv_stock_var->get(), "Bütün stoklar");
}

TEST_F(InventoryScreenTest, RowMenuEditAndLabelsWorkOnTheChosenRows) {
    InventoryScreen& s = open();
    s.inv_tree->call("selection", {"set", Texts{milk, yogurt, bread}});
    loop::settle();
    EXPECT_EQ(info(s), "5 mal  •  seçilib: 3");
    // A right click on a chosen row keeps all three; on another row it takes that one alone.
    const Texts labels = varokan::testing::right_click(*s.inv_tree, s.menu_entries, yogurt);
    EXPECT_EQ(labels, (Texts{"📂  Kateqoriyaya köçür…  (3 mal)", "✏️  Düzəlt", "🏷  Etiket", "",
                             "☑  Hamısını seç (Ctrl+A)"}));
    varokan::testing::choose(s.menu_entries, "🏷  Etiket");
    EXPECT_EQ(opened, (Texts{"label:" + milk + "x1", "label:" + yogurt + "x1", "label:" + bread + "x1"}));
    opened.clear();
    varokan::testing::choose(s.menu_entries, "✏️  Düzəlt");
    EXPECT_EQ(opened, Texts{"form:" + milk});  // the topmost chosen product only
    ASSERT_TRUE(on_saved);
    // Plays a save in the form's order: the database first, then the store's list, then the
    // callback. The checks after it show that the refill brings the new name and keeps the three
    // rows selected.
    db().conn().run("UPDATE products SET name = 'Süd Atena' WHERE id = ?", {milk});
    db().reload_products();
    on_saved(milk);
    loop::settle();
    EXPECT_EQ(s.inv_tree->values(milk)[1], "Süd Atena");
    EXPECT_EQ(s.inv_tree->selection(), (Texts{milk, yogurt, bread}));

    // The tea was not among the chosen rows, so the selection shrinks to it and the menu label
    // loses its "(3 mal)" count.
    EXPECT_EQ(varokan::testing::right_click(*s.inv_tree, s.menu_entries, tea).front(), "📂  Kateqoriyaya köçür…");
    EXPECT_EQ(s.inv_tree->selection(), Texts{tea});
    varokan::testing::choose(s.menu_entries, "☑  Hamısını seç (Ctrl+A)");
    EXPECT_EQ(s.inv_tree->selection().size(), 5u);
    // Ctrl+A on the table, with Caps Lock too.
    for (const char* keysym : {"a", "A"}) {
        // Starting each round from one row proves that the key press selected all five. Keysym "A"
        // is what Caps Lock produces.
        s.inv_tree->select_only(tea);
        ASSERT_TRUE(loop::give_focus(s.inv_tree->path()));
        ui::Tk::get().call({"event", "generate", s.inv_tree->path(), "<Control-KeyPress>", "-keysym", keysym});
        loop::settle();
        EXPECT_EQ(s.inv_tree->selection().size(), 5u) << keysym;
        EXPECT_EQ(info(s), "5 mal  •  seçilib: 5");
    }

    s.inv_tree->call("selection", {"set", Texts{}});
    s._inv_edit_selected();
    s._inv_label_selected();
    EXPECT_EQ(dialogs->messages,
              (Texts{"info|Məhsul|Cədvəldə malı seçin (və ya iki dəfə basın).",
                     "info|Etiket|Cədvəldə malı seçin — Ctrl / Shift ilə bir neçəsini."}));
}

TEST_F(InventoryScreenTest, TheDeleteGuardRefusesMovedGoodsAndWarnsOfStockLeft) {
    // The flour has stock but no document lines, so it passes the movement check and reaches the
    // warning about stock left.
    const std::string flour = add("Un", 5, 0);
    db().reload_products();
    InventoryScreen& s = open();
    s.inv_tree->call("selection", {"set", Texts{flour, salt}});
    s._inv_delete_selected();
    s.inv_tree->select_only(tea);
    s._inv_delete_selected();
    EXPECT_EQ(dialogs->messages,
              (Texts{"info|Məhsul|Silmək üçün bir mal seçin.",
                     "info|Məhsul|\"Çay Azərçay\" malının hərəkəti var (satış / qəbul / sənəd) — silinmir.\n"
                     "Gizlətmək üçün Məhsullar → sağ klik → «Arxivə köçür»."}));
    // Both refusals, for two chosen rows and for moved goods, come before any question is asked.
    EXPECT_TRUE(dialogs->questions.empty());

    // No: nothing changes. Yes: the row goes and one audit row says so.
    dialogs->answers = {false, true};
    s.inv_tree->select_only(flour);
    s._inv_delete_selected();
    EXPECT_EQ(dialogs->questions.back(),
              "Təsdiq|\"Un\" stokunda hələ 5 ədəd var.\nSilinsə, bu qalıq anbar uçotundan itəcək.\n\n"
              "\"Un\" məhsulunu silmək istədiyinizə əminsiniz?");
    EXPECT_EQ(rows(s).size(), 6u);
    s.inv_tree->select_only(flour);
    key_on(s.inv_tree->path(), "Delete");
    EXPECT_EQ(rows(s).size(), 5u);
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM products WHERE id = ?", {flour}), 0);
    // A count of one also shows that the declined attempt left no such audit row.
    EXPECT_EQ(db().conn().scalar("SELECT COUNT(*) FROM audit_log WHERE action = 'Mal silindi'"), 1);
    // Without stock only the question is asked.
    s.inv_tree->select_only(salt);
    s._inv_delete_selected();
    EXPECT_EQ(dialogs->questions.back(), "Təsdiq|\"Duz\" məhsulunu silmək istədiyinizə əminsiniz?");
}

TEST_F(InventoryScreenTest, ACashierHasNoDeleteAndIsRefusedTheGuard) {
    sign_in_cashier();
    InventoryScreen& s = open();
    EXPECT_FALSE(has(s, "🗑  Sil"));
    EXPECT_FALSE(has(s, "🏷  Endirim siyahısı"));
    // The salt has no stock and no movements, so the cashier's role is the only ground left for a
    // refusal.
    s.inv_tree->select_only(salt);
    key_on(s.inv_tree->path(), "Delete");
    EXPECT_TRUE(dialogs->messages.empty());
    // Calls the guard directly, past the absent button and the silent Delete key, to show that it
    // checks the right itself.
    s._confirm_delete(salt);
    EXPECT_EQ(dialogs->messages, Texts{"info|Məhsul|Məhsulu silməyə hüququnuz yoxdur (Admin icazə verə bilər)."});
    EXPECT_EQ(rows(s).size(), 5u);
}

// A suite name of its own lets the picture test be picked or left out by a test filter while it
// reuses the same shop.
class InventoryPictures : public InventoryScreenTest {};

TEST_F(InventoryPictures, TheScreenWithTheWarehouseSplit) {
    db().set_meta("warehouse_on", "1");
    InventoryScreen& s = open();
    s.inv_tree->call("selection", {"set", Texts{milk, bread}});
    loop::wait(300);
    loop::screenshot("inventory_screen");
    window->_toggle_theme();
    loop::settle();
    // The screen is fetched again after the theme change instead of being reached through s, since
    // the window may hold a different screen object by then.
    auto& dark = dynamic_cast<InventoryScreen&>(*window->current_screen());
    dark.set_stock("Aşağı stok");
    loop::wait(300);
    loop::screenshot("inventory_screen_dark");
}

}  // namespace
}  // namespace varokan::app
