// The product screen in the retail window on a small shop (categories, weighed goods with
// PLU numbers, suppliers, archived goods, goods with and without movements): the search,
// the four views, folders opened, a scanned barcode written in capitals, the row menus of
// an administrator and a cashier, the product actions, deleting goods without movements
// (with the database and the audit log checked), and pictures.
#include "app/screens/products/products_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/kits/search_menu.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/products/product_windows.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/screens/products/noted_product_windows.h"
#include "tests/app/screens/products/product_menu_clicks.h"
#include "tests/app/screens/products/zip_entries.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;
using varokan::testing::FakeTableDialogs;

// The retail window with the views the test allows.
class ProductsWindow : public MainWindow {
  public:
    explicit ProductsWindow(const std::string& mode) : MainWindow(mode) {}
    // Two views are enough here: the product screen under test, and the dashboard, which the tests
    // go to when they need to leave that screen and come back to it.
    std::vector<std::string> _allowed_views() const override { return {"dashboard", "products"}; }
};

// A test calls open() for the screen, acts on its widgets or methods, then compares the table, the
// database, the recorded dialogs or `opened`. The product windows are replaced by recorders, so
// starting one only adds a text to that list.
class ProductsScreenTest : public varokan::testing::ScriptedShellFixture<ProductsWindow> {
  protected:
    ProductsScreenTest() : ScriptedShellFixture("1366x768") {}
    // The base set-up comes first because db() reaches the store through `window`. The goods are
    // in place before a test opens the screen, so its first table already shows them.
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        fake_windows();
        add_shop();
        loop::settle();
    }
    // product_windows() hands out one shared object, and the recorders put into it capture this
    // fixture. Resetting it here keeps later tests from calling into a fixture that has been
    // destroyed.
    void TearDown() override {
        product_windows() = ProductWindows{};
        ScriptedShellFixture::TearDown();
    }
    // The window gives its store through a more general type, while the tests need the SQL
    // connection and the product calls of DataStore. A store of another type would throw
    // std::bad_cast here.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // Every window the screen may start, noted by name.
    void fake_windows() {
        // This call is given both `opened` and `on_saved`. The card and label windows then appear
        // in the tests as "form:<id>" and "label:<id>x1", and a test calls on_saved itself to act
        // out a save.
        varokan::testing::note_product_windows(opened, on_saved);
        ProductWindows& w = product_windows();
        // The inner lambda copies `what`, since it runs long after note() has returned and a
        // reference to the argument would dangle.
        const auto note = [this](const std::string& what) { return [this, what] { opened.push_back(what); }; };
        w.a4_list = [this](const std::string& c) { opened.push_back("a4:" + c); };
        w.new_category = note("new_category");
        w.archive_dialog = note("archive");
        w.set_category = note("set_category");
        w.set_supplier = note("set_supplier");
        w.archive_selected = note("archive_selected");
        w.rename_category = [this](const std::string& c) { opened.push_back("rename:" + c); };
        w.category_rule = [this](const std::string& c) { opened.push_back("rule:" + c); };
        // One entry is added per product, so a test can check which goods were passed and in what
        // order. The callback in the second argument is ignored, so nothing that depends on it
        // runs.
        w.seller_bonus = [this](const Records& ps, std::function<void()>) {
            for (const Record& p : ps) opened.push_back("bonus:" + text_of(p["name"]));
        };
        // Reservations are reported as switched on, and the menu tests expect both reservation
        // rows in the menu of a single product.
        w.reservations_on = [] { return true; };
        w.reserve_new = [this](const Record& p) { opened.push_back("reserve:" + text_of(p["name"])); };
        w.reserve_panel = note("reservations");
    }
    // Fields in `more` are written over the defaults: the chocolate passes cost 3.0 and gets it
    // instead of 1.5, while its price stays 2.5. Returns the new product's id.
    std::string add(const std::string& name, Record more = Record::object()) {
        Record p{{"name", name}, {"price", 2.5}, {"cost", 1.5}};
        for (const auto& [k, v] : more.items()) p[k] = v;
        return db().add_product(p);
    }
    // The order of these calls matters to the tests: milk, cheese, apple, chocolate, bread is the
    // store's order, which the numbered view reverses and the bonus window receives. The category,
    // PLU and barcode values are matched by the searches and views below.
    void add_shop() {
        milk = add("Süd Atena 1L", {{"category", "Süd məhsulları"}, {"barcode", "4760001000011"}});
        cheese = add("Pendir Motal", {{"category", "Süd məhsulları"}, {"weighed", 1}, {"plu", "7"},
                                      {"unit", "kq"}});
        apple = add("Alma Qızıl", {{"category", "Meyvə"}, {"weighed", 1}, {"plu", "2"}, {"unit", "kq"}});
        choco = add("Şokolad Alpen", {{"category", "Şirniyyat"}, {"barcode", "AB12CD"}, {"cost", 3.0}});
        bread = add("Çörək", {{"category", "Çörək"}});
        // Stock comes with documents; here it is written straight, the bread sold below zero.
        db().conn().run("UPDATE products SET stock = 10");
        // This must follow the update that gives every product 10, or the bread would end at 10 as
        // well. Its -2 is what earns the row the "red" tag.
        db().conn().run("UPDATE products SET stock = -2 WHERE id = ?", {bread});
        // The two updates went to the database directly, past the store's own calls, so the store
        // has to read the products again before the screen asks it for them.
        db().reload_products();
        // Added and then archived, this product is the one behind "Arxiv (1)". It is missing from
        // the lists, and since nothing else is in "Çay", the folder view has no such folder.
        old = add("Köhnə çay", {{"category", "Çay"}});
        db().archive_products(Record::array({old}));
        const Record sup = db().add_supplier("Atena MMC");
        // Only the milk and the cheese get a supplier; the apple, bread and chocolate stay without
        // one and are what the "Firmasız" filter must return.
        db().set_products_supplier(Record::array({milk, cheese}), text_of(sup[0]));
        // The cheese was sold once: it has a movement.
        db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES ('s1', "
                        "'2026-05-19T10:00:00', 1, 'completed')");
        // This line ties the sale to the cheese and to no other product, so a delete of several
        // goods has exactly one that it must refuse.
        db().conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES "
                        "('s1', ?, 'Pendir Motal', 1, 1)",
                        {cheese});
    }
    // The reference belongs to the screen shown at that moment. After navigating, saving a new
    // product or changing the theme, the tests fetch the current screen again instead of using the
    // old reference.
    ProductsScreen& open() {
        window->_navigate("products");
        loop::settle();
        return dynamic_cast<ProductsScreen&>(*window->current_screen());
    }
    // Only the user changes here. The menu test then goes to the dashboard and opens the products
    // again, so that the toolbar it checks is built for the cashier.
    void sign_in_cashier() {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"}, {"full_name", "Leyla"}});
    }
    static Texts rows(ProductsScreen& s, const std::string& parent = "") { return s.pr_tree->items(parent); }
    static std::string cell(ProductsScreen& s, const std::string& iid, size_t col) {
        return s.pr_tree->values(iid).at(col);
    }
    static std::string info(ProductsScreen& s) { return text_of(s.pr_info->cget("text")); }
    // Asks Tk for the command bound to the heading and runs it, so the real handler is exercised
    // without finding the heading's position on the screen.
    static void click_heading(ProductsScreen& s, const std::string& col) {
        ui::Tk::get().call({s.pr_tree->call("heading", {col, "-command"})});
        loop::settle();
    }
    // Inserting text from code sends no key event, so a KeyRelease is generated to start the
    // search. The table follows after a delay, which is why callers wait with run_until before
    // they compare rows. A failed focus assertion leaves only this helper, not the test.
    void type(ProductsScreen& s, const std::string& text) {
        ASSERT_TRUE(loop::give_focus(s.pr_q->entry_path()));
        s.pr_q->erase("0");
        s.pr_q->insert("0", text);
        ui::Tk::get().call({"event", "generate", s.pr_q->entry_path(), "<KeyRelease>", "-keysym", "a"});
    }
    // The right click on row `iid` through Tk; the menu's labels.
    Texts right_click(ProductsScreen& s, const std::string& iid) { return varokan::testing::right_click(s, iid); }
    static void choose(ProductsScreen& s, const std::string& label) { varokan::testing::choose(s, label); }
    // Asks the database rather than the table, so 0 means the product was really deleted and not
    // just filtered out of view.
    static size_t product_rows_in_db(DataStore& d, const std::string& id) {
        return d.conn().query("SELECT id FROM products WHERE id = ?", {id}).size();
    }

    std::string milk, cheese, apple, choco, bread, old;
    std::vector<std::string> opened;
    // Filled when a product card is opened through the recorder; calling it with an id stands for
    // the user saving that card.
    std::function<void(const std::string&)> on_saved;
};

TEST_F(ProductsScreenTest, OpensOnTheNameListOfActiveGoods) {
    ProductsScreen& s = open();
    EXPECT_EQ(rows(s), (Texts{apple, bread, cheese, milk, choco}));  // Ç after C, Ş after S
    // The first column is the place in the shown list, not the order of adding: the milk was added
    // first but comes fourth by name, after apple, bread and cheese.
    EXPECT_EQ(cell(s, milk, 0), "4");
    EXPECT_EQ(cell(s, milk, 3), "4760001000011");
    EXPECT_EQ(cell(s, cheese, 9), "7");
    EXPECT_EQ(cell(s, cheese, 10), "Atena MMC");
    EXPECT_EQ(cell(s, apple, 10), "—");
    EXPECT_EQ(cell(s, milk, 7), "18%");
    // Tk returns the tags as one list in text form, so it is split before looking for "red"; other
    // tags may stand beside it.
    const Texts bread_tags = ui::split_list(s.pr_tree->call("item", {bread, "-tags"}));
    EXPECT_NE(std::find(bread_tags.begin(), bread_tags.end(), "red"), bread_tags.end());
    EXPECT_EQ(info(s), "5 mal  •  Ctrl+A — hamısını seç  •  sağ klik — əməliyyatlar");
    EXPECT_EQ(s.pr_cat->get(), "Bütün kateqoriyalar");
    EXPECT_EQ(s.pr_sup->get(), "Bütün firmalar");
    EXPECT_EQ(s.pr_sup_menu->_sm_values, (Texts{"Bütün firmalar", "Firmasız", "Atena MMC"}));
    // The administrator's toolbar counts the archived product.
    const auto has = [&](const std::string& label) {
        return std::any_of(s.buttons.begin(), s.buttons.end(),
                           [&](const auto& b) { return b.first == label; });
    };
    EXPECT_TRUE(has("🗄  Arxiv (1)"));
    EXPECT_TRUE(has("＋  Yeni mal  (Ins)"));
    EXPECT_TRUE(has("⚖  Tərəziyə yüklə"));  // the scale upload window is offered
}

TEST_F(ProductsScreenTest, TheScaleButtonFollowsTheShopSwitch) {
    // Only "1" hides the button; "0" and an empty setting both leave it on the toolbar.
    for (const char* hidden : {"1", "0", ""}) {
        SCOPED_TRACE(hidden);
        window->_set_meta("hide_scale_btn", hidden);
        // Going to the dashboard first means that open() arrives from another view in each round,
        // so the toolbar is built after the setting has changed.
        window->_navigate("dashboard");
        ProductsScreen& s = open();
        const bool shown = std::any_of(s.buttons.begin(), s.buttons.end(),
                                       [](const auto& b) { return b.first == "⚖  Tərəziyə yüklə"; });
        EXPECT_EQ(shown, std::string(hidden) != "1");
    }
}

TEST_F(ProductsScreenTest, SearchFiltersAndVatRateFollowTheShop) {
    // The rate is set before the screen opens, and the VAT column then shows "20%" where the test
    // above sees "18%".
    db().set_meta("fiscal_vat", "20");
    ProductsScreen& s = open();
    // Typed with a plain lower-case s, the search must still find "Şokolad", so letters are
    // compared without their marks and case.
    type(s, "sokolad");
    ASSERT_TRUE(run_until([&] { return rows(s) == Texts{choco}; }));
    EXPECT_EQ(cell(s, choco, 7), "20%");
    type(s, "7");  // PLU 7 and the milk's barcode
    ASSERT_TRUE(run_until([&] { return rows(s) == (Texts{cheese, milk}); }));
    s.pr_clear();
    EXPECT_EQ(rows(s).size(), 5u);
    // Setting a filter from code changes only its value; the refresh that follows applies it to
    // the table.
    s.pr_sup->set("Firmasız");
    s._products_refresh();
    EXPECT_EQ(rows(s), (Texts{apple, bread, choco}));
    s.pr_sup->set("Bütün firmalar");
    s.pr_cat->set("Süd məhsulları");
    s._products_refresh();
    EXPECT_EQ(rows(s), (Texts{cheese, milk}));
}

TEST_F(ProductsScreenTest, TheFourViewsAndFolders) {
    ProductsScreen& s = open();
    click_heading(s, "n");
    EXPECT_EQ(s._pr_view, "desc");
    // The reverse of the order of adding, not of the names: the bread was added last, so it leads
    // and carries number 5.
    EXPECT_EQ(rows(s), (Texts{bread, choco, apple, cheese, milk}));
    EXPECT_EQ(cell(s, bread, 0), "5");
    EXPECT_EQ(s.pr_tree->call("heading", {"n", "-text"}), "№ ▼");

    click_heading(s, "plu");
    // This view lists only goods that have a PLU, by number: the apple with 2, then the cheese
    // with 7.
    EXPECT_EQ(rows(s), (Texts{apple, cheese}));
    EXPECT_NE(info(s).find("ən böyük PLU 7"), std::string::npos);
    // Between 1 and the largest PLU, 7, only 2 and 7 are taken. That leaves 1, 3, 4, 5 and 6, so
    // five are free and the smallest is 1.
    EXPECT_NE(info(s).find("boş nömrə: 5 (yeni mala ən kiçiyi verilir: 1)"), std::string::npos);

    click_heading(s, "cat");
    EXPECT_EQ(s._pr_view, "cats");
    EXPECT_EQ(rows(s), (Texts{"cat::Çörək", "cat::Meyvə", "cat::Süd məhsulları", "cat::Şirniyyat"}));
    EXPECT_EQ(s.pr_tree->call("heading", {"cat", "-text"}), "📁 Kateqoriya ✕");
    const std::string cats_line = info(s);
    EXPECT_EQ(cats_line.rfind("4 kateqoriya  •  5 mal", 0), 0u);
    // A double click on the folder opens it.
    s.pr_tree->call("see", {"cat::Süd məhsulları"});
    loop::settle();
    // Tk gives a box only for a row that is visible, so the folder is scrolled into view and the
    // loop settled first. The second number is the row's top edge, and 4 pixels more puts the
    // click inside the row.
    const Texts box = ui::split_list(s.pr_tree->call("bbox", {"cat::Süd məhsulları"}));
    const int y = std::stoi(box.at(1)) + 4;
    // Two press and release pairs at the same point make Tk see a double click.
    for (int i = 0; i < 2; ++i) {
        ui::Tk::get().call({"event", "generate", s.pr_tree->path(), "<ButtonPress-1>", "-x", 60, "-y", y});
        ui::Tk::get().call({"event", "generate", s.pr_tree->path(), "<ButtonRelease-1>", "-x", 60, "-y", y});
    }
    loop::settle();
    EXPECT_EQ(rows(s, "cat::Süd məhsulları"), (Texts{cheese, milk}));
    // Inside a folder the number has two parts: "Süd məhsulları" is the third folder and the milk
    // is its second product after the cheese, hence 3.2.
    EXPECT_EQ(cell(s, milk, 0), "3.2");
    EXPECT_EQ(cell(s, "cat::Süd məhsulları", 1).rfind("📂 Süd məhsulları   (2 mal)", 0), 0u);
    // Ctrl+A takes the goods of the open folder only.
    s.select_visible();
    EXPECT_EQ(s.pr_tree->selection(), (Texts{cheese, milk}));
    EXPECT_EQ(info(s), "2 mal  •  seçilib: 2");
    // Enter on a selected folder row closes it; nothing is edited.
    s.pr_tree->select_only("cat::Süd məhsulları");
    s._products_edit_selected();
    EXPECT_TRUE(rows(s, "cat::Süd məhsulları").empty());
    EXPECT_TRUE(opened.empty());

    click_heading(s, "cat");
    // Leaving the folders leads to the plain name list, not to the PLU view that was shown before
    // them, and the set of open folders is emptied.
    EXPECT_EQ(s._pr_view, "list");
    EXPECT_TRUE(s._pr_open.empty());
}

TEST_F(ProductsScreenTest, ScannedCodesSelectTheirRow) {
    ProductsScreen& s = open();
    struct Case {
        std::string code;
        Texts shown, selected;
        std::string notice;
    };
    // Any spelling filters the table, but a row is selected only when the code matches the stored
    // barcode exactly, as the two forms of AB12CD show. An unknown code gives a notice; an empty
    // one restores the full list without a notice.
    const std::vector<Case> cases{
        {"AB12CD", {choco}, {choco}, ""},               // stored and scanned in capitals
        {"ab12cd", {choco}, {}, ""},                    // the filter still finds it
        {"4760001000011", {milk}, {milk}, ""},
        {"9999999", {}, {}, "Barkod tapılmadı: 9999999"},
        {"", {apple, bread, cheese, milk, choco}, {}, ""},
    };
    for (const Case& c : cases) {
        // Selection and notice are cleared for each case, so a result left by the case before
        // cannot pass for a new one.
        s.pr_tree->call("selection", {"set", Texts{}});
        s.pr_notice->configure(Record{{"text", ""}});
        ASSERT_TRUE(loop::give_focus(s.pr_q->entry_path()));
        s.pr_q->erase("0");
        s.pr_q->insert("0", c.code);
        // Return applies the code at once, so settling the loop is enough here, with no waiting
        // for the search delay as after typing.
        ui::Tk::get().call({"event", "generate", s.pr_q->entry_path(), "<Return>"});
        loop::settle();
        EXPECT_EQ(rows(s), c.shown) << c.code;
        EXPECT_EQ(s.pr_tree->selection(), c.selected) << c.code;
        EXPECT_EQ(text_of(s.pr_notice->cget("text")), c.notice) << c.code;
    }
    // In the folder view a closed folder holds no rows: nothing to select, no notice.
    click_heading(s, "cat");
    const auto scan = [&](const std::string& code) {
        ASSERT_TRUE(loop::give_focus(s.pr_q->entry_path()));
        s.pr_q->erase("0");
        s.pr_q->insert("0", code);
        ui::Tk::get().call({"event", "generate", s.pr_q->entry_path(), "<Return>"});
        loop::settle();
    };
    scan("AB12CD");
    EXPECT_EQ(rows(s), Texts{"cat::Şirniyyat"});
    EXPECT_TRUE(s.pr_tree->selection().empty());
    EXPECT_EQ(text_of(s.pr_notice->cget("text")), "");
    // The set holds plain category names, without the "cat::" prefix of the row ids. Changing it
    // does not redraw anything by itself; the next scan fills the table with the folder open.
    s._pr_open.insert("Şirniyyat");
    scan("AB12CD");
    EXPECT_EQ(s.pr_tree->selection(), Texts{choco});
    EXPECT_EQ(s.pr_tree->focus_item(), choco);
}

TEST_F(ProductsScreenTest, MenusOfAnAdministratorAndACashier) {
    {
        ProductsScreen& s = open();
        EXPECT_EQ(right_click(s, milk),
                  (Texts{"🏷  Etiket çap et    Ctrl+P", "📂  Kateqoriyaya köçür…", "🏢  Firmaya aid et…",
                         "🗄  Arxivə köçür", "🗑  Sil (hərəkəti olmayan)", "🧑\u200d💼  Satıcı bonusu…",
                         "✎  Düzəlt    Enter", "📌  Bron et…", "📌  Bronlar", "",
                         "☑  Hamısını seç    Ctrl+A"}));
        // A right click on a row outside the selection selects that row alone. A click inside a
        // selection, as on the apple below, keeps all three goods and puts their number in the
        // labels.
        EXPECT_EQ(s.pr_tree->selection(), Texts{milk});
        EXPECT_EQ(table_dialogs->popups.size(), 1u);
        s.pr_tree->call("selection", {"set", Texts{milk, apple, choco}});
        const Texts three = right_click(s, apple);
        EXPECT_EQ(three.at(0), "🏷  Etiket çap et (3 mal)    Ctrl+P");
        EXPECT_EQ(three.at(4), "🗑  Sil (hərəkəti olmayan) (3 mal)");
        // The reservation rows are offered for a single product only, so they vanish when three
        // are selected.
        EXPECT_EQ(std::count(three.begin(), three.end(), "📌  Bronlar"), 0);
        choose(s, "🧑\u200d💼  Satıcı bonusu… (3 mal)");
        // In the order of the store's list, not of the table.
        EXPECT_EQ(opened, (std::vector<std::string>{"bonus:Süd Atena 1L", "bonus:Alma Qızıl",
                                                    "bonus:Şokolad Alpen"}));
        click_heading(s, "cat");
        EXPECT_EQ(right_click(s, "cat::Meyvə"), (Texts{"📂  Aç", "✎  Adını dəyiş…    F2", "％  Endirim və bonus…"}));
        choose(s, "📂  Aç");
        EXPECT_EQ(rows(s, "cat::Meyvə"), Texts{apple});
        EXPECT_EQ(right_click(s, "cat::Meyvə").at(0), "📂  Bağla");
    }
    sign_in_cashier();
    window->_navigate("dashboard");
    ProductsScreen& s = open();
    EXPECT_EQ(right_click(s, milk),
              (Texts{"🏷  Etiket çap et    Ctrl+P", "📂  Kateqoriyaya köçür…", "🏢  Firmaya aid et…",
                     "✎  Düzəlt    Enter", "📌  Bron et…", "📌  Bronlar", "", "☑  Hamısını seç    Ctrl+A"}));
    // Compared by its beginning, because the label continues with the number of archived goods.
    EXPECT_FALSE(std::any_of(s.buttons.begin(), s.buttons.end(),
                             [](const auto& b) { return b.first.rfind("🗄  Arxiv", 0) == 0; }));
    // The cashier's delete does nothing, whatever reaches it.
    s.pr_tree->select_only(apple);
    // The apple has no movements, so an administrator could delete it. For the cashier the method
    // must return before it even asks, which the empty list of questions shows.
    s._products_delete_unused();
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(product_rows_in_db(db(), apple), 1u);
    click_heading(s, "cat");
    EXPECT_EQ(right_click(s, "cat::Meyvə"), (Texts{"📂  Aç", "✎  Adını dəyiş…    F2"}));
}

TEST_F(ProductsScreenTest, DeletingGoodsWithoutMovements) {
    ProductsScreen& s = open();
    s.pr_tree->call("selection", {"set", Texts{apple, cheese, bread}});
    right_click(s, cheese);
    choose(s, "🗑  Sil (hərəkəti olmayan) (3 mal)");
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0].rfind("Malı sil|3 mal seçilib.\n\n", 0), 0u);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|Malı sil|Silindi: 2 mal.\n\nSilinmədi (1) — hərəkəti var:\n• Pendir Motal\n\n"
              "Bunları sağ klik → «Arxivə köçür» ilə gizlədə bilərsiniz.");
    EXPECT_EQ(product_rows_in_db(db(), apple), 0u);
    EXPECT_EQ(product_rows_in_db(db(), bread), 0u);
    EXPECT_EQ(product_rows_in_db(db(), cheese), 1u);
    const Records audit =
        db().conn().query("SELECT details FROM audit_log WHERE action = 'Mal silindi' ORDER BY id");
    // One audit row for each product really deleted, in the order they were deleted; the refused
    // cheese leaves none.
    ASSERT_EQ(audit.size(), 2u);
    EXPECT_EQ(text_of(audit[0]["details"]).rfind("Alma Qızıl • ", 0), 0u) << audit[0]["details"];
    EXPECT_EQ(text_of(audit[1]["details"]).rfind("Çörək • ", 0), 0u) << audit[1]["details"];
    EXPECT_EQ(rows(s), (Texts{cheese, milk, choco}));
    // After the delete the refused product is still selected, so the next call below has something
    // to ask about.
    EXPECT_EQ(s.pr_tree->selection(), Texts{cheese});
    // A "no" leaves everything.
    dialogs->answer = false;
    s._products_delete_unused();
    // The count is still 1 from the first delete: answering "no" brings no result message.
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(product_rows_in_db(db(), cheese), 1u);
}

TEST_F(ProductsScreenTest, NewEditAndLabels) {
    ProductsScreen& s = open();
    s.pr_tree->call("selection", {"set", Texts{choco, milk}});
    s._products_edit_selected();
    EXPECT_EQ(opened, (std::vector<std::string>{"form:" + milk}));  // the first in table order
    s.pr_cat->set("Meyvə");
    s._products_refresh();
    on_saved(milk);
    EXPECT_EQ(s.pr_cat->get(), "Meyvə");  // an edit keeps the filter
    s.pr_tree->call("selection", {"set", Texts{apple}});
    EXPECT_EQ(s._products_label_selected(), ui::Flow::Break);
    EXPECT_EQ(opened.back(), "label:" + apple + "x1");
    s.pr_tree->call("selection", {"set", Texts{}});
    s._products_label_selected();
    EXPECT_EQ(dialogs->messages.back(), "info|Etiket|Cədvəldə malı seçin.");
    s._products_edit_selected();
    EXPECT_EQ(dialogs->messages.back(), "info|Məhsul|Cədvəldə malı seçin (və ya iki dəfə basın).");
    // Insert opens the empty card; saving it builds the screen afresh.
    ui::Event none;
    // The key goes straight to the screen's handler with an empty event. Break tells the caller
    // that the key has been dealt with.
    EXPECT_EQ(s.on_key(ScreenKey{"insert", "Insert", none}), KeyAnswer(ui::Flow::Break));
    EXPECT_EQ(opened.back(), "form:");
    // By now on_saved belongs to the empty card, so this counts as a new product. Nothing was
    // stored under "new-id", so the rebuilt list still has five goods, and the "Meyvə" filter is
    // gone.
    on_saved("new-id");
    loop::settle();
    auto& rebuilt = dynamic_cast<ProductsScreen&>(*window->current_screen());
    EXPECT_EQ(rebuilt.pr_cat->get(), "Bütün kateqoriyalar");
    EXPECT_EQ(rows(rebuilt).size(), 5u);
}

TEST_F(ProductsScreenTest, TableKeysAndTheToolbarFit) {
    ProductsScreen& s = open();
    // The state is Tk's modifier mask, in which 4 stands for Control. Key events go to the focused
    // widget, so the table needs the focus before this is called.
    const auto key = [&](const std::string& keysym, const std::string& state = "0") {
        ui::Tk::get().call({"event", "generate", s.pr_tree->path(), "<KeyPress>", "-keysym", keysym,
                            "-state", state});
        loop::settle();
    };
    ASSERT_TRUE(loop::give_focus(s.pr_tree->path()));
    key("a", "4");  // Ctrl+A: every product row, nothing typed into the search
    EXPECT_EQ(s.pr_tree->selection().size(), 5u);
    EXPECT_EQ(s.pr_q->get(), "");
    EXPECT_EQ(info(s), "5 mal  •  seçilib: 5");
    s.pr_tree->call("focus", {milk});
    // Nothing is checked right here; the comparison after the second F2 finds a single entry,
    // which proves that this one opened no window.
    key("F2");  // a product row: nothing to rename
    click_heading(s, "cat");
    s.pr_tree->select_only("cat::Meyvə");
    ASSERT_TRUE(loop::give_focus(s.pr_tree->path()));
    key("F2");
    EXPECT_EQ(opened, (std::vector<std::string>{"rename:Meyvə"}));
    // A letter typed on the table starts a search.
    key("p");
    EXPECT_EQ(s.pr_q->get(), "p");

    struct Case {
        int width;
        std::string new_label;
        int entry;
    };
    // Each pair sits on both sides of a limit. From 1250 the button keeps its "(Ins)" hint, and
    // from 1050 the search field is 320 wide; one pixel less gives the short label or the 220
    // field.
    for (const Case& c : std::vector<Case>{{1250, "＋  Yeni mal  (Ins)", 320}, {1249, "＋  Yeni mal", 320},
                                           {1050, "＋  Yeni mal", 320}, {1049, "＋  Yeni mal", 220}}) {
        s.fit(c.width);
        // The button is looked up by its full label, which stays the same while the text it shows
        // is shortened.
        const auto b = std::find_if(s.hbtns.begin(), s.hbtns.end(),
                                    [](const auto& h) { return h.full == "＋  Yeni mal  (Ins)"; });
        ASSERT_NE(b, s.hbtns.end());
        EXPECT_EQ(text_of(b->button->cget("text")), c.new_label) << c.width;
        EXPECT_EQ(number_of(s.pr_q->cget("width")), c.entry) << c.width;
    }
    s.fit(40);  // too narrow to mean anything: left as it was
    EXPECT_EQ(number_of(s.pr_q->cget("width")), 220);
}

TEST_F(ProductsScreenTest, AScreenLeftIgnoresItsLateCalls) {
    ProductsScreen& s = open();
    // Typing starts the search delay, and the screen is left before it has run out, so the delayed
    // call finds its screen gone.
    type(s, "alma");
    window->_navigate("dashboard");
    loop::wait(400);  // the search's timer comes due after the screen went
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

TEST_F(ProductsScreenTest, ExportWritesTheWholeCatalogue) {
    ProductsScreen& s = open();
    // The codes use both separators, stray spaces and a repeat: '111; 222 ,111' must come out as
    // "111, 222". The zero VAT flag must give "ƏDV-siz".
    db().conn().run("UPDATE products SET alt_barcodes = '111; 222 ,111', wholesale_price = 0.5, vat_eligible = 0 WHERE id = ?", {milk});
    db().reload_products();
    s.pr_cat->set("Meyvə");  // a filtered screen still exports every active product
    s._products_refresh();
    const std::string path = (dir.path() / "mallar.xlsx").string();
    table_dialogs->save_answer = path;
    s._products_export();
    // The export reports its result later through a message box, so the test keeps the loop
    // running until a message appears or 5000 ms pass.
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 5000));
    EXPECT_EQ(dialogs->messages[0], "info|Excel|5 mal ixrac olundu:\n" + path);
    // A workbook keeps its cell texts in this shared part, so one search covers the titles and the
    // values of every row.
    const auto strings = varokan::testing::zip_entry(path, "xl/sharedStrings.xml");
    ASSERT_TRUE(strings.has_value());
    for (const char* text : {"Barkod", "Əlavə barkodlar", "Süd Atena 1L", "111, 222", "ƏDV-siz",
                                    "AB12CD", "bəli"})
        EXPECT_NE(strings->find(text), std::string::npos) << text;
    EXPECT_EQ(strings->find("Köhnə çay"), std::string::npos);  // archived
    const auto book = varokan::testing::zip_entry(path, "xl/workbook.xml");
    ASSERT_TRUE(book.has_value());
    // The names stand in sheet order in this part, so the earlier position shows that the goods
    // come before the notes.
    EXPECT_LT(book->find("\"Mallar\""), book->find("\"Qeyd\""));

    // A file this user may not write: the permission box, and the file as it was.
    dialogs->messages.clear();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    const auto before = std::filesystem::file_size(path);
    s._products_export();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 5000));
    if (geteuid() != 0) {  // root writes anyway
        EXPECT_EQ(dialogs->messages[0],
                  "error|Xəta|Fayla yazmaq mümkün olmadı. Fayl Excel-də açıqdırsa, bağlayın.");
        EXPECT_EQ(std::filesystem::file_size(path), before);
    }
    // A folder that is not there: the error's own text.
    dialogs->messages.clear();
    table_dialogs->save_answer = (dir.path() / "yox" / "mallar.xlsx").string();
    s._products_export();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 5000));
    EXPECT_EQ(dialogs->messages[0].rfind("error|Excel|Alınmadı: ", 0), 0u);
    // Cancelling the dialog writes and says nothing.
    dialogs->messages.clear();
    table_dialogs->save_answer = "";
    s._products_export();
    // There is no message to wait for here, so the loop runs for a fixed time that would let a
    // wrongly started export report itself.
    loop::wait(200);
    EXPECT_TRUE(dialogs->messages.empty());
}

// A suite name of its own lets a test filter run or leave out the pictures separately from the
// checks above.
class ProductsPictures : public ProductsScreenTest {};

TEST_F(ProductsPictures, ListAndFolders) {
    ProductsScreen& s = open();
    s.pr_tree->call("selection", {"set", Texts{milk, cheese}});
    loop::wait(300);
    loop::screenshot("products_list");
    click_heading(s, "cat");
    // Takes the plain category name, unlike the table's row ids, which begin with "cat::".
    s.toggle_folder("Süd məhsulları");
    loop::wait(200);
    loop::screenshot("products_folders");
    window->_toggle_theme();
    loop::settle();
    // Changing the theme builds the screen again, so the dark one is fetched here and `s` is not
    // used after this point.
    auto& dark = dynamic_cast<ProductsScreen&>(*window->current_screen());
    click_heading(dark, "plu");
    dark.pr_tree->select_only(cheese);
    loop::wait(300);
    loop::screenshot("products_plu_dark");
}

}  // namespace
}  // namespace varokan::app
