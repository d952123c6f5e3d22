// The product card's window: a new product's card, the fields each edition and setting
// brings, an existing product's values, the locks each user meets, the Enter walk,
// Escape and the cancel button, the window's hooks that the product screen and goods
// receiving open the card through, and a picture of the card.
#include "app/screens/product_card/product_card.h"

#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/products/products_screen.h"
#include "app/till_port.h"
#include "tests/app/screens/product_card/card_fixture.h"
#include "tests/app/widget_walk.h"
#include "ui/button.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {
namespace {

// Takes the base's default constructor, and with it the default edition; CardEditions below hands
// the same base a mode.
class ProductCardTest : public CardFixture {};

TEST_F(ProductCardTest, NewProductFromAScreen) {
    ProductCard& c = open();
    EXPECT_EQ(c.f.win->title(), "Yeni Məhsul");
    EXPECT_EQ(label(c.heading), "Yeni Məhsul Əlavə Et");
    EXPECT_EQ(label(c.stock_note), "Məhsul 0 stokla yaranır — stok Mal qəbulu ilə artır");
    EXPECT_EQ(label(c.save_btn), "✓  Əlavə Et");
    EXPECT_EQ(c.f.name_e->get(), "");
    EXPECT_EQ(c.f.cat_e->get(), "");
    // The placeholder is only drawn: get() still answers an empty string, so a price nobody typed
    // can be told from a typed zero. The minimum stock below is different, as its "0" is real
    // text.
    for (ui::Entry* e : {c.f.cost_e, c.f.price_e, c.f.ws_e}) {
        EXPECT_EQ(e->get(), "");
        EXPECT_EQ(e->placeholder(), "0.00");
        EXPECT_FALSE(disabled(e));
    }
    EXPECT_EQ(c.f.min_stock_e->get(), "0");
    EXPECT_EQ(c.f.unit_e->get(), "ədəd");
    // The next line dereferences the pointer, and a card whose unit is locked has null here, so
    // the test has to stop rather than go on.
    ASSERT_NE(c.unit_choice, nullptr);
    EXPECT_EQ(c.unit_choice->values(), (Texts{"ədəd", "kq", "litr", "metr"}));
    EXPECT_TRUE(c.f.vat_var->on());
    EXPECT_TRUE(c.f.bonus_var->on());
    EXPECT_FALSE(c.f.quick_var->on());
    EXPECT_FALSE(c.f.discount_var->on());
    EXPECT_FALSE(c.f.weighed_var->on());
    EXPECT_EQ(c.discount_box, nullptr);  // the administrator has no discount_edit entry
    EXPECT_NE(c.weighed_box, nullptr);
    // Neither pf_expiry nor pf_box is set in this test, and an entry whose setting is off is a
    // null pointer, not a hidden widget. The PLU row is asked for its visibility instead, since
    // ticking "weighed" can bring it at any moment.
    EXPECT_EQ(c.f.exp_e, nullptr);
    EXPECT_EQ(c.f.box_e, nullptr);
    EXPECT_FALSE(shown(c.f.plu_box));
    // An entry has two Tk paths: path() is the whole widget, used for geometry, and entry_path()
    // the inner field that takes the keyboard. Focus and key events need the second.
    EXPECT_EQ(focus_in_card(), c.f.name_e->entry_path());
}

// Ticking "weighed" brings the PLU row: the card grows with it (on a screen with room for
// it), so that the rows below stay in sight; unticking gives the height back.
TEST_F(ProductCardTest, TheCardGrowsWithThePluRowAndShrinksAgain) {
    ProductCard& c = open();
    ui::Tk& tk = ui::Tk::get();
    // Measured before the first toggle, because the last check wants exactly this height back, not
    // merely a smaller one.
    const int before = std::stoi(tk.call({"winfo", "height", c.f.win->path()}));
    c.weighed_box->toggle();
    // Tk works out new sizes when its event loop runs; read without this, winfo could still report
    // the old height.
    loop::settle();
    ASSERT_TRUE(shown(c.f.plu_box));
    const int with_plu = std::stoi(tk.call({"winfo", "height", c.f.win->path()}));
    EXPECT_GT(with_plu, before);
    // reqheight is what the contents ask for. As long as it does not exceed the window's height,
    // no row is cut off at the bottom.
    EXPECT_LE(std::stoi(tk.call({"winfo", "reqheight", c.f.card->path()})), with_plu);
    // The PLU entry stands beside its caption, not across the card.
    EXPECT_LT(std::stoi(tk.call({"winfo", "x", c.f.plu_e->path()})), 120);
    c.weighed_box->toggle();
    loop::settle();
    EXPECT_EQ(std::stoi(tk.call({"winfo", "height", c.f.win->path()})), before);
    c.close();
}

// A card taller than the screen allows (a weighed product with expiry, box and extra
// barcodes at a large scale) keeps its buttons in sight and scrolls its fields; a field the
// keyboard reaches comes into sight.
TEST_F(ProductCardTest, OnAScreenTooShortForAllItsFieldsTheFieldsScroll) {
    // Scale, settings and the product's own fields together make the form too tall, and all are in
    // place before open(), so the card is built under them.
    window->set_scaling(1.6);
    for (const char* key : {"pf_expiry", "pf_box", "pf_alt_barcodes"}) db().set_meta(key, "1");
    // Stored as weighed with a PLU, so the row is there as soon as the card opens, with no tick
    // needed.
    const std::string cheese = add("Pendir Motal", {{"unit", "kq"}, {"weighed", 1}, {"plu", "7"}});
    ProductCard& c = open(cheese);
    ui::Tk& tk = ui::Tk::get();
    // winfo answers in text; stoi makes it a number and throws if the answer does not begin with
    // one.
    const auto num = [&](const std::string& what, const std::string& path) {
        return std::stoi(tk.call({"winfo", what, path}));
    };
    ASSERT_TRUE(shown(c.f.plu_box));
    EXPECT_TRUE(c.form_view->scrollbar_shown());
    const int screen = num("screenheight", c.f.win->path());
    EXPECT_LE(num("height", c.f.win->path()), screen);
    // rooty counts from the top of the screen, whatever the widget's parent, so adding the height
    // gives a bottom edge that can be compared between the window, a button and a field.
    const int win_bottom = num("rooty", c.f.win->path()) + num("height", c.f.win->path());
    EXPECT_LE(num("rooty", c.save_btn->path()) + num("height", c.save_btn->path()), win_bottom);
    // Only the focus is moved here; nothing scrolls the view by hand. The positions are read after
    // the loop has settled, since the scrolling shifts them.
    ASSERT_TRUE(loop::give_focus(c.f.plu_e->entry_path()));
    loop::settle();
    const int view_top = num("rooty", c.form_view->outer());
    const int view_bottom = view_top + num("height", c.form_view->outer());
    EXPECT_GE(num("rooty", c.f.plu_e->path()), view_top);
    EXPECT_LE(num("rooty", c.f.plu_e->path()) + num("height", c.f.plu_e->path()), view_bottom);
    loop::screenshot("product_card_scrolled", c.f.win->path());
    c.close();
}

TEST_F(ProductCardTest, NewProductFromGoodsReceivingAndACopy) {
    // An empty id asks for a new product. The second argument is a barcode to begin with, the
    // third a record to copy from.
    ProductCard& c = open("", "4760001000011");
    EXPECT_EQ(c.f.barcode_e->get(), "4760001000011");
    c.close();
    // Only the name is carried over: the record also holds a price of 2.5, yet the price field
    // stays empty.
    ProductCard& copy = open("", "", Record{{"name", "Süd Atena 1L"}, {"price", 2.5}});
    EXPECT_EQ(copy.f.name_e->get(), "Süd Atena 1L");
    EXPECT_EQ(copy.f.cat_e->get(), "");
    EXPECT_EQ(copy.f.price_e->get(), "");
    EXPECT_EQ(copy.f.barcode_e->get(), "");
}

TEST_F(ProductCardTest, AnExistingProductsValues) {
    db().set_meta("pf_box", "1");
    // Several values are shown in another form than they are stored in: 12.0 becomes "12",
    // 2026-12-25 becomes "25.12.2026", and "111,222" gets a space after its comma.
    const std::string cheese = add("Pendir", {{"unit", "kq"}, {"category", "Süd"}, {"min_stock", 3},
                                              {"wholesale_price", 2.2}, {"expiry", "2026-12-25"},
                                              {"box_qty", 12.0}, {"box_price", 27}, {"box_barcode", "B12"},
                                              {"alt_barcodes", "111,222"}, {"quick", 1}, {"vat_eligible", 0}});
    // The stock is written straight into the table, past the product list, so the list is reloaded
    // before the card reads from it.
    db().conn().run("UPDATE products SET stock = 1.591 WHERE id = ?", {cheese});
    db().reload_products();
    const std::string box1 = add("Qutu bir", {{"box_qty", 1}, {"unit", "qutu"}});
    ProductCard& c = open(cheese);
    EXPECT_EQ(c.f.win->title(), "Məhsulu Redaktə Et");
    EXPECT_EQ(label(c.save_btn), "✓  Yadda Saxla");
    EXPECT_EQ(label(c.stock_note), "Stokda: 1.591 kq  •  stok yalnız Mal qəbulu ilə artır");
    EXPECT_EQ(c.f.name_e->get(), "Pendir");
    EXPECT_EQ(c.f.cat_e->get(), "Süd");
    // Neither the cost nor the selling price is given to add() above; 1.5 and 2.5 are the
    // fixture's own defaults.
    EXPECT_EQ(c.f.cost_e->get(), "1.5");
    EXPECT_EQ(c.f.price_e->get(), "2.5");
    EXPECT_EQ(c.f.ws_e->get(), "2.2");
    EXPECT_EQ(c.f.min_stock_e->get(), "3");
    EXPECT_EQ(c.f.unit_e->get(), "kq");
    ASSERT_NE(c.f.exp_e, nullptr);  // the product has a date although pf_expiry is off
    EXPECT_EQ(c.f.exp_e->get(), "25.12.2026");
    EXPECT_EQ(c.f.box_e->get(), "12");
    EXPECT_EQ(c.f.boxp_e->get(), "27");
    EXPECT_EQ(c.f.boxbc_e->get(), "B12");
    EXPECT_TRUE(c.f.has_alts);
    EXPECT_EQ(c.f.alt_e->get(), "111, 222");
    EXPECT_TRUE(c.f.quick_var->on());
    EXPECT_FALSE(c.f.vat_var->on());
    c.close();
    // A box of one is no box: the row shows only because pf_box is on, and it is empty; a
    // unit the edition does not offer is added to the choices.
    ProductCard& one = open(box1);
    ASSERT_NE(one.f.box_e, nullptr);
    EXPECT_EQ(one.f.box_e->get(), "");
    EXPECT_EQ(one.unit_choice->values(), (Texts{"ədəd", "kq", "litr", "metr", "qutu"}));
    EXPECT_EQ(one.f.unit_e->get(), "qutu");
    one.close();
    // An id the list does not hold: the edit title over a new product's fields.
    ProductCard& gone = open("yoxdur");
    EXPECT_EQ(gone.f.win->title(), "Məhsulu Redaktə Et");
    EXPECT_EQ(label(gone.save_btn), "✓  Yadda Saxla");
    EXPECT_EQ(label(gone.stock_note), ProductCard::NEW_STOCK_NOTE);
    EXPECT_EQ(gone.f.name_e->get(), "");
}

TEST_F(ProductCardTest, EachUserMeetsTheLocksOfHisRights) {
    const std::string milk = add("Süd", {{"wholesale_price", 2.2}});
    struct Case {
        const char* user;
        const char* role;
        Record perms;
        bool cost_locked, price_locked;
        const char* after_category;  // where Enter in the category field lands
    };
    // The administrator needs no listed right here. product_edit opens price, markup and wholesale
    // but not the cost. Enter passes over locked fields: the editor goes from category past the
    // cost to the markup, while the cashier passes cost, markup and price and lands in the minimum
    // stock.
    const Case cases[] = {
        {"admin1", "Admin", Record::array(), false, false, "cost"},
        {"editor", "Kassir", Record::array({"product_edit"}), true, false, "markup"},
        {"kassir1", "Kassir", Record::array(), true, true, "min_stock"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.user);
        // The user changes before the card opens, and each round builds a new card, so no lock is
        // left over from the previous user.
        sign_in(k.user, k.role, k.perms);
        ProductCard& c = open(milk);
        EXPECT_EQ(disabled(c.f.cost_e), k.cost_locked);
        EXPECT_EQ(disabled(c.f.price_e), k.price_locked);
        EXPECT_EQ(disabled(c.f.mk_e), k.price_locked);
        EXPECT_EQ(disabled(c.f.ws_e), k.price_locked);
        EXPECT_EQ(c.f.price_e->get(), "2.5");  // a locked field keeps its value
        // The unit goes with the price lock, not the cost lock: the editor, whose cost is locked,
        // may still change it.
        EXPECT_EQ(c.f.unit_lock, k.price_locked);
        EXPECT_EQ(label(c.unit_caption), k.price_locked ? "Vahid  (dəyişmir)" : "Vahid");
        // A locked unit gets no choice widget at all; the unit_locked label stands in its place.
        EXPECT_EQ(c.unit_choice == nullptr, k.price_locked);
        if (k.price_locked) {
            EXPECT_EQ(label(c.unit_locked), "🔒  ədəd");
            c.f.unit_e->insert("kq");  // the weighed-goods action cannot change it either
            EXPECT_EQ(c.f.unit_e->get(), "ədəd");
        }
        ASSERT_TRUE(loop::give_focus(c.f.cat_e->entry_path()));
        // A category no suggestion matches: Enter takes none and walks on.
        c.f.cat_e->erase("0", "end");
        c.f.cat_e->insert("0", "Təzə bölmə");
        // insert() raises no key event, so one is generated for whatever listens to typing to
        // notice the new text.
        ui::Tk::get().call({"event", "generate", c.f.cat_e->entry_path(), "<KeyRelease>", "-keysym", "a"});
        loop::settle();
        ui::Tk::get().call({"event", "generate", c.f.cat_e->entry_path(), "<KeyPress>", "-keysym", "Return"});
        loop::wait(30);
        // The table holds a name because the card, and so its entries, exists only inside the
        // loop. Any name other than "cost" and "markup" means the minimum stock.
        const std::string expected = std::string(k.after_category) == "cost"     ? c.f.cost_e->entry_path()
                                     : std::string(k.after_category) == "markup" ? c.f.mk_e->entry_path()
                                                                                 : c.f.min_stock_e->entry_path();
        EXPECT_EQ(focus_in_card(), expected);
        c.close();
    }
    // A new product has no locks, whoever opens it.
    ProductCard& fresh = open();
    // The last user signed in is the cashier without rights, for whom cost, price and unit were
    // locked a moment ago, so this is the strictest case.
    EXPECT_FALSE(disabled(fresh.f.cost_e));
    EXPECT_FALSE(disabled(fresh.f.price_e));
    EXPECT_NE(fresh.unit_choice, nullptr);
}

TEST_F(ProductCardTest, TheDiscountBoxNeedsTheRightItself) {
    const std::string milk = add("Süd", {{"discount_eligible", 1}});
    struct Case {
        const char* user;
        const char* role;
        Record perms;
        bool box;
    };
    // The role decides nothing here: an administrator without discount_edit gets no box, though
    // the same role alone opened cost and price above, and a cashier with it does. product_edit
    // does not stand in for it.
    const Case cases[] = {
        {"admin1", "Admin", Record::array(), false},
        {"admin1", "Admin", Record::array({"discount_edit"}), true},
        {"kassir1", "Kassir", Record::array({"discount_edit"}), true},
        {"kassir1", "Kassir", Record::array({"product_edit"}), false},
    };
    for (const Case& k : cases) {
        sign_in(k.user, k.role, k.perms);
        ProductCard& c = open(milk);
        // User names repeat in the table, so the message adds the rights to tell the rounds apart.
        EXPECT_EQ(c.discount_box != nullptr, k.box) << k.user << " " << k.perms.dump();
        EXPECT_TRUE(c.f.discount_var->on());  // hidden or not, the flag is the product's
        c.close();
    }
}

TEST_F(ProductCardTest, EnterWalksTheEntriesAndEscapeCloses) {
    // With pf_expiry on and pf_box off, the expiry date is the last stop of the walk.
    db().set_meta("pf_expiry", "1");
    ProductCard& c = open();
    const std::vector<ui::Entry*> order = {c.f.name_e, c.f.cat_e, c.f.cost_e, c.f.mk_e, c.f.price_e,
                                           c.f.min_stock_e, c.f.ws_e, c.f.barcode_e, c.f.exp_e};
    // Nine entries make eight steps; Enter in the last one is not pressed. Focus is set anew in
    // every round, so one wrong step is reported with its index and does not upset those after it.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_TRUE(loop::give_focus(order[i]->entry_path()));
        ui::Tk::get().call({"event", "generate", order[i]->entry_path(), "<KeyPress>", "-keysym", "Return"});
        loop::wait(30);
        EXPECT_EQ(focus_in_card(), order[i + 1]->entry_path()) << i;
    }
    ui::Tk::get().call({"event", "generate", c.f.name_e->entry_path(), "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    // The card object outlives its window: it can still be read, and its window pointer is null by
    // now.
    EXPECT_EQ(c.f.win, nullptr);
    ProductCard& again = open();
    again.cancel_btn->invoke();
    loop::settle();
    EXPECT_EQ(again.f.win, nullptr);
    // Neither way out may save: no callback was recorded and the product list is still empty.
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(db().products()->size(), 0u);
}

// The product screen and goods receiving reach the window's card through their hooks.
TEST_F(ProductCardTest, TheWindowsHooksOpenTheCard) {
    ASSERT_TRUE(static_cast<bool>(product_windows().product_form));
    ASSERT_TRUE(static_cast<bool>(window->memory().recv.product_form));
    const std::string milk = add("Süd");
    std::string got;
    // The test gets no card from the hook, so it finds the window through the keyboard: focused
    // widget, its toplevel, then the title. The wait gives the card time to open and take the
    // focus.
    product_windows().product_form(milk, [&got](const std::string& id) { got = id; });
    loop::wait(260);
    const std::string top = ui::Tk::get().call({"focus"});
    ASSERT_FALSE(top.empty());
    const std::string win = ui::Tk::get().call({"winfo", "toplevel", top});
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", win}), "Məhsulu Redaktə Et");
    // The first card has to be gone before the second opens, or the focus could lead back to it.
    ui::Tk::get().call({"event", "generate", top, "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    ProductFormRequest request;
    request.barcode = "4760001000028";
    window->memory().recv.product_form(request, [&got](const std::string& id) { got = id; });
    loop::wait(260);
    const std::string field = ui::Tk::get().call({"focus"});
    const std::string new_win = ui::Tk::get().call({"winfo", "toplevel", field});
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", new_win}), "Yeni Məhsul");
    ui::Tk::get().call({"event", "generate", field, "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    // Both cards were left by Escape, so neither callback may have run.
    EXPECT_EQ(got, "");
}

// A scanner's burst typed into any field lands in the barcode field, except one typed into
// the box barcode, which stays there.
TEST_F(ProductCardTest, AScannedCodeGoesToTheBarcodeField) {
    // Without this setting the box barcode entry would be null, and the second scan needs it.
    db().set_meta("pf_box", "1");
    ProductCard& c = open();
    // The keys follow each other without a wait, as from a scanner, and Return ends the code. A
    // failed ASSERT leaves only this lambda, not the test.
    const auto scan = [](ui::Entry* e, const std::string& code) {
        ASSERT_TRUE(loop::give_focus(e->entry_path()));
        for (char ch : code)
            ui::Tk::get().call({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", std::string(1, ch)});
        ui::Tk::get().call({"event", "generate", e->entry_path(), "<KeyPress>", "-keysym", "Return"});
        loop::settle();
    };
    // A value typed beforehand shows that the burst leaves no digits behind: the cost must read
    // "1.5" again, not "1.5" with the code attached.
    put(c.f.cost_e, "1.5");
    scan(c.f.cost_e, "4760001000015");
    EXPECT_EQ(c.f.barcode_e->get(), "4760001000015");
    EXPECT_EQ(c.f.cost_e->get(), "1.5");
    scan(c.f.boxbc_e, "4760001000022");
    EXPECT_EQ(c.f.boxbc_e->get(), "4760001000022");
    EXPECT_EQ(c.f.barcode_e->get(), "4760001000015");
}

// The product screen's "new product" button opens the window's own card; its save makes
// the product, and the screen built again lists it.
TEST_F(ProductCardTest, TheProductScreenCreatesThroughTheCard) {
    window->_navigate("products");
    loop::settle();
    ui::Button* add_btn = nullptr;
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(window.get()))
        if (label(b) == "＋  Yeni mal  (Ins)") add_btn = b;
    ASSERT_NE(add_btn, nullptr);
    add_btn->invoke();
    loop::wait(260);
    const auto tops = varokan::testing::widgets_under<ui::Toplevel>(window.get());
    ASSERT_FALSE(tops.empty());
    // The last toplevel found is taken for the new card; the title check on the next line guards
    // that choice.
    ui::Toplevel* top = tops.back();
    ASSERT_EQ(top->title(), "Yeni Məhsul");
    const auto entries = varokan::testing::widgets_under<ui::Entry>(top);
    // Entries are picked by position, in the order of the Enter walk: 0 is the name, 4 the price,
    // after category, cost and markup. An entry added before the price shifts these numbers.
    put(entries.at(0), "Ayran Atena");
    put(entries.at(4), "1.20");
    ui::Button* save = nullptr;
    for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(top))
        if (label(b) == "✓  Əlavə Et") save = b;
    ASSERT_NE(save, nullptr);
    // From here on top, entries and save point at destroyed widgets and must not be used.
    save->invoke();  // the card and its buttons end here
    loop::settle();
    std::string id;
    for (const Record& p : *db().products())
        if (text_of(p["name"]) == "Ayran Atena") id = text_of(p["id"]);
    ASSERT_FALSE(id.empty());
    // The screen is fetched afresh because saving rebuilds it. The cast to a reference throws if
    // another screen is showing. The tree's row ids are the product ids, which is why the new id
    // can be searched for directly.
    auto& again = dynamic_cast<ProductsScreen&>(*window->current_screen());
    const Texts rows = again.pr_tree->items("");
    EXPECT_NE(std::find(rows.begin(), rows.end(), id), rows.end());
}

// What one edition offers. Expiry and box share a flag because they come and go together.
struct EditionCase {
    const char* mode;
    Texts units;
    bool wholesale, vat, expiry_and_box;
};

class CardEditions : public CardFixture, public ::testing::WithParamInterface<EditionCase> {
  protected:
    // The base needs the mode while it is being constructed. GetParam() is static and gtest sets
    // the parameter before building the fixture, so it can be called this early.
    CardEditions() : CardFixture(GetParam().mode) {}
};

TEST_P(CardEditions, FieldsAndUnitsOfTheEdition) {
    const EditionCase& k = GetParam();
    // Both settings are on in every edition, so a missing field is the edition's doing and not the
    // setting's.
    db().set_meta("pf_expiry", "1");
    db().set_meta("pf_box", "1");
    ProductCard& c = open();
    EXPECT_EQ(c.unit_choice->values(), k.units);
    // The default is not simply the first choice: aptek lists "qutu" first and still starts with
    // "ədəd".
    EXPECT_EQ(c.f.unit_e->get(), "ədəd");
    EXPECT_EQ(c.f.ws_e != nullptr, k.wholesale);
    EXPECT_EQ(c.vat_box != nullptr, k.vat);
    EXPECT_EQ(c.f.exp_e != nullptr, k.expiry_and_box);
    EXPECT_EQ(c.f.box_e != nullptr, k.expiry_and_box);
    if (k.vat) EXPECT_EQ(label(c.vat_box), "ƏDV 18% (vergi kassası)");
}

// The mode becomes the end of each test's name, so it must be unique and hold only letters, digits
// or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Modes, CardEditions,
                         ::testing::Values(EditionCase{"market", {"ədəd", "kq", "litr", "metr"}, true, true, true},
                                           EditionCase{"aptek", {"qutu", "ədəd", "blister", "flakon", "metr"}, true,
                                                       true, false},
                                           EditionCase{"telefon", {"ədəd", "kq", "litr", "metr"}, true, true, false},
                                           EditionCase{"geyim", {"ədəd", "kq", "metr"}, false, false, false}),
                         [](const ::testing::TestParamInfo<EditionCase>& i) { return std::string(i.param.mode); });

// Kept apart from the checks above: this suite states no expectations of its own and only takes
// pictures to look at.
class ProductCardPictures : public CardFixture {};

TEST_F(ProductCardPictures, NewAndLockedCards) {
    db().set_meta("pf_expiry", "1");
    db().set_meta("pf_box", "1");
    ProductCard& c = open();
    put(c.f.name_e, "Süd Atena 1L");
    put(c.f.cat_e, "Süd məhsulları");
    loop::wait(200);
    loop::screenshot("product_card_new", c.f.win->path());
    c.close();
    // A weighed product, so that the locked picture includes the PLU row as well.
    const std::string cheese = add("Pendir Motal", {{"unit", "kq"}, {"weighed", 1}, {"plu", "7"}});
    sign_in("kassir1", "Kassir");
    ProductCard& locked = open(cheese);
    loop::wait(200);
    loop::screenshot("product_card_locked", locked.f.win->path());
}

}  // namespace
}  // namespace varokan::app
