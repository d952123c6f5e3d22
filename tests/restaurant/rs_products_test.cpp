// The restaurant's product catalogue: the list's rows, order and count line, the kind
// rail, the delayed search, the editor panel (placeholder, new product preset from the
// rail, a row opening its product once), the confirmation label and the Enter chain.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/products/rs_product_columns.h"
#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/products/rs_product_form_fixture.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {
namespace {

// Turns the cells into plain text, so that a row can be compared with a list of strings.
Texts row_values(const app::TableRow& row) {
    Texts out;
    for (const Record& v : row.values) out.push_back(text_of(v));
    return out;
}

// A row has six cells: name, kind, category, price, cost and stock. The cases look at the last
// three, where a dash means that the value does not apply to the kind or is not set.
TEST(RsProductRows, TheCellsAndTagsFollowTheKind) {
    struct Case {
        Record p;
        Texts cells;  // price, cost, stock
        Texts tags;
    };
    // The red tag comes when stock is at or below the minimum: 5 against 5 is red, 5.001 against 5
    // is not. A missing minimum acts as zero, so 0.5 stays plain and -1 is red. A raw material
    // ignores its price of 9, and being off the menu does not mute it, because only kinds that are
    // sold carry the "off" tag here.
    const Case cases[] = {
        {Record{{"rs_kind", "dish"}, {"price", 8.5}, {"cost", 0}, {"stock", 3}, {"unit", "ədəd"}},
         {"8.50 ₼", "—", "—"}, {}},
        // A foreign kind is a dish: its price shows, never its stock, never red.
        {Record{{"rs_kind", "pizza"}, {"price", 5}, {"cost", 2}, {"stock", -4}, {"unit", "ədəd"}},
         {"5.00 ₼", "2.00 ₼", "—"}, {}},
        {Record{{"rs_kind", "raw"}, {"price", 9}, {"cost", 1.25}, {"stock", 5}, {"min_stock", 5}, {"unit", "kq"}},
         {"—", "1.25 ₼", "5 kq"}, {"red"}},
        {Record{{"rs_kind", "raw"}, {"stock", 5.001}, {"min_stock", 5}, {"unit", "kq"}}, {"—", "—", "5.001 kq"}, {}},
        {Record{{"rs_kind", "semi"}, {"stock", 0}, {"min_stock", 0}, {"unit", "l"}}, {"—", "—", "0 l"}, {"red"}},
        {Record{{"rs_kind", "semi"}, {"stock", 0.5}, {"unit", "l"}}, {"—", "—", "0.5 l"}, {}},
        // Low ready goods hidden from the menu: red wins over muted.
        {Record{{"rs_kind", "goods"}, {"price", 1}, {"stock", -1}, {"rs_menu", 0}, {"unit", "şüşə"}},
         {"1.00 ₼", "—", "-1 şüşə"}, {"red"}},
        {Record{{"rs_kind", "dish"}, {"price", 1}, {"rs_menu", 0}}, {"1.00 ₼", "—", "—"}, {"off"}},
        {Record{{"rs_kind", "raw"}, {"stock", 3}, {"rs_menu", 0}, {"unit", "kq"}}, {"—", "—", "3 kq"}, {}},
    };
    for (const Case& c : cases) {
        const app::TableRow row = rsp_row(c.p);
        const Texts v = row_values(row);
        ASSERT_EQ(v.size(), 6u);
        EXPECT_EQ((Texts{v[3], v[4], v[5]}), c.cells) << c.p.dump();
        EXPECT_EQ(row.tags, c.tags) << c.p.dump();
    }
}

// The expected order puts dishes first, then ready goods, then raw materials, with names in order
// inside a kind: Kola comes after plov, which names alone would not give. Product 2 has an empty
// kind and must be sorted and filtered as a dish.
TEST(RsProductRows, OrderFilterAndSearch) {
    const Records list = {
        Record{{"id", "1"}, {"name", "Un"}, {"rs_kind", "raw"}, {"category", "Baqqal"}},
        Record{{"id", "2"}, {"name", "plov"}, {"rs_kind", ""}, {"category", "isti"}},
        Record{{"id", "3"}, {"name", "Kola"}, {"rs_kind", "goods"}, {"category", "İçki"}, {"barcode", "111"},
               {"alt_barcodes", "4760099"}},
        Record{{"id", "4"}, {"name", "Dolma"}, {"rs_kind", "dish"}, {"category", "Isti"}},
        Record{{"id", "5"}, {"name", "Ayran"}, {"rs_kind", "dish"}, {"category", "isti"}},
    };
    auto ids = [](const Records& rows) {
        Texts out;
        for (const Record& p : rows) out.push_back(text_of(p["id"]));
        return out;
    };
    struct Case {
        std::string q;
        std::optional<std::string> cat;
        Texts want;
    };
    // An absent category means no filter. The exact filter "isti" leaves out product 4, whose
    // category is "Isti", while the search text "ist" finds it too.
    const Case cases[] = {
        {"", std::nullopt, {"5", "4", "2", "3", "1"}},
        {"", std::string("isti"), {"5", "2"}},  // the category filter is exact
        {"ist", std::nullopt, {"5", "4", "2"}},  // the search ignores case in categories
        {"0099", std::nullopt, {"3"}},           // an additional barcode
        {"yoxdur", std::nullopt, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(rsp_rows(list, std::nullopt, c.q, c.cat)), c.want) << c.q;
    EXPECT_EQ(ids(rsp_rows(list, std::string("dish"), "", std::nullopt)), (Texts{"5", "4", "2"}));
}

// The hidden count takes in only what could be on the menu: the dish with rs_menu 0 counts, the
// raw material with the same value does not, and goods without the field count as shown. That
// gives 1 of 3.
TEST(RsProductRows, CountLineKindKeysAndPreset) {
    EXPECT_EQ(rsp_count_line({}), "0 məhsul");
    const Records rows = {Record{{"rs_kind", "dish"}, {"rs_menu", 0}}, Record{{"rs_kind", "raw"}, {"rs_menu", 0}},
                          Record{{"rs_kind", "goods"}}};
    EXPECT_EQ(rsp_count_line(rows), "3 məhsul  ·  1-i menyuda gizlidir");
    // The lookup goes from a title on the screen to a stored key. Text that is no title, even the
    // key "goods" itself, falls back to "dish".
    const std::pair<const char*, const char*> keys[] = {
        {"Menyu", "dish"}, {"Menyu yeməyi", "dish"}, {"Hazır mal", "goods"}, {"Xammal", "raw"},
        {"Yarımfabrikat", "semi"}, {"goods", "dish"}, {"", "dish"}};
    for (const auto& [title, key] : keys) EXPECT_EQ(kind_key(title), key) << title;
    EXPECT_EQ(rsp_preset(std::nullopt, std::nullopt),
              (Record{{"rs_kind", "dish"}, {"category", ""}, {"unit", "ədəd"}, {"rs_menu", 1}, {"rs_station", "kitchen"}}));
    // The station follows the kind: ready goods go to the bar, while dishes and raw materials
    // start with the kitchen.
    EXPECT_EQ(rsp_preset(std::string("goods"), std::nullopt)["rs_station"], "bar");
    const Record raw = rsp_preset(std::string("raw"), std::string("Ət"));
    EXPECT_EQ(raw["rs_kind"], "raw");
    EXPECT_EQ(raw["category"], "Ət");
    EXPECT_EQ(raw["rs_station"], "kitchen");
}

// The map holds the pixels each column needs for its texts, and the idle list names the columns
// that may be given up. Being idle is not enough to be dropped: at 900 and 700 the kind is still
// shown because there is room.
TEST(RsProductColumns, ANarrowTableDropsTheKindAndDashesBeforeItCutsANumber) {
    const std::map<std::string, int> need{{"kind", 121}, {"cat", 103}, {"price", 72}, {"cost", 72}, {"stock", 65}};
    struct Case {
        int table;
        Texts idle;
        Texts shown;
        int name, cat;
    };
    // At 470 the kind goes, and with the number columns at their needs the widths are 154 + 103 +
    // 72 + 72 + 65 = 466, 4 less than the table. At 400 the idle stock goes as well: 150 + 102 +
    // 72 + 72 = 396. At 330 dropping both idle columns is not enough, so name and category shrink
    // to 110 and 80.
    const Case cases[] = {
        {900, {"kind"}, {"name", "kind", "cat", "price", "cost", "stock"}, 260, 140},  // own widths
        {700, {"kind"}, {"name", "kind", "cat", "price", "cost", "stock"}, 264, 103},  // kind ≤ 120
        {470, {"kind"}, {"name", "cat", "price", "cost", "stock"}, 154, 103},
        {400, {"kind", "stock"}, {"name", "cat", "price", "cost"}, 150, 102},
        {330, {"kind", "price"}, {"name", "cat", "cost", "stock"}, 110, 80},  // squeezed at last
    };
    for (const Case& c : cases) {
        const RspColumnPlan plan = rsp_fit_columns(need, c.idle, c.table);
        EXPECT_EQ(plan.shown, c.shown) << c.table;
        EXPECT_EQ(plan.width.at("name"), c.name) << c.table;
        EXPECT_EQ(plan.width.at("cat"), c.cat) << c.table;
        // A dropped price may have no width, and at() would throw on it, so its presence is asked
        // first. The widest table is left out because its columns take their own widths, not the
        // measured need.
        if (c.table < 900 && plan.width.count("price")) EXPECT_EQ(plan.width.at("price"), 72) << c.table;
    }
    auto row = [](Texts cells) {
        app::TableRow r;
        for (const std::string& t : cells) r.values.push_back(t);
        return r;
    };
    // The kind is idle even for an empty list. The price joins it because every row has a dash
    // there; one real cost is enough to keep the cost column, and "0 kq" is a value, not a dash.
    EXPECT_EQ(rsp_idle_columns({}), Texts{"kind"});
    EXPECT_EQ(rsp_idle_columns({row({"Un", "Xammal", "Baqqal", "—", "1.10 ₼", "0 kq"}),
                                row({"Duz", "Xammal", "Baqqal", "—", "—", "2 kq"})}),
              (Texts{"kind", "price"}));
    // The heading comes first among the texts to be measured, since a column must fit its title as
    // well as its cells.
    const auto widest = rsp_widest_texts({row({"Un", "Xammal", "Baqqal", "—", "1.10 ₼", "0 kq"}),
                                          row({"Kartof", "Xammal", "Tərəvəz", "—", "14.50 ₼", "0 kq"})});
    EXPECT_EQ(widest.at("cost"), (Texts{"Maya", "1.10 ₼", "14.50 ₼"}));
    EXPECT_EQ(widest.at("cat"), (Texts{"Kateqoriya", "Baqqal", "Tərəvəz"}));
}

// The editor's numbers must survive a round trip: full_number() keeps all four decimals of
// 123.4567 and read_number() returns the same value. An empty field reads as zero, a comma works
// as the decimal point, and "12a" gives no value, so a typing error can be told apart from zero.
TEST(RsProductForm, NumbersStartInFullAndReadBack) {
    EXPECT_EQ(full_number(Record(123.4567)), "123.4567");
    EXPECT_EQ(full_number(Record(2)), "2");
    EXPECT_EQ(full_number(Record(0.1)), "0.1");
    EXPECT_EQ(full_number(Record(nullptr)), "");
    EXPECT_EQ(read_number("2,5"), 2.5);
    EXPECT_EQ(read_number(""), 0.0);
    EXPECT_EQ(read_number("123.4567"), 123.4567);
    EXPECT_FALSE(read_number("12a").has_value());
    // An empty answer means that there is no next field: either the key is the last in the chain
    // or it is not in the chain at all.
    EXPECT_EQ(enter_next({"a", "b", "c"}, "a"), "b");
    EXPECT_EQ(enter_next({"a", "b", "c"}, "c"), "");
    EXPECT_EQ(enter_next({"a", "c"}, "b"), "");
}

// Five zeros are expected because each of the five rail buttons has its count, "Hamısı" included.
TEST_F(RsProductsTest, AnEmptyCatalogueShowsEveryKindAtZeroAndThePlaceholder) {
    RsProductsScreen& s = open();
    EXPECT_EQ(rail_buttons(s), (Texts{"Hamısı", "Menyu", "Hazır mal", "Xammal", "Yarımfabrikat"}));
    const Texts labels = label_texts(*s._rsp_rail);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "0"), 5);
    EXPECT_TRUE(s._rsp_tree->items().empty());
    EXPECT_EQ(text_of(s._rsp_info->cget("text")), "0 məhsul");
    EXPECT_NE(find(*s._rsp_editor, "Label", "Məhsul seçin"), nullptr);
}

// Dolma is stored without a kind, so this also checks that the rail and the list treat it as a
// dish: two rows are expected under "dish".
TEST_F(RsProductsTest, TheRailCountsKindsAndListsTheKindsCategories) {
    add("Plov", "dish", "İsti");
    add("Dolma", "", "isti");
    add("Kola", "goods", "İçki");
    add("Un", "raw", "Baqqal");
    RsProductsScreen& s = open();
    const Texts labels = label_texts(*s._rsp_rail);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "4"), labels.end());  // Hamısı
    // A goods category is chosen first so that the change of kind has something to clear. Kept, it
    // would leave the dish list empty.
    s._rsp_set_cat(std::string("İçki"));
    s._rsp_set_kind(std::string("dish"));
    EXPECT_FALSE(s._rsp_cat.has_value());  // a kind starts with all its categories
    const Texts buttons = rail_buttons(s);
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "isti"), buttons.end());
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "İçki"), buttons.end());
    EXPECT_EQ(s._rsp_tree->items().size(), 2u);
    // The kind stays for the next visit, the category does not.
    s._rsp_set_cat(std::string("isti"));
    window->_navigate("home");
    RsProductsScreen& again = open();
    // The kind is held in the window's memory for this screen and so outlasts the screen, while
    // the category belongs to the screen object and starts empty on the next visit.
    EXPECT_EQ(rs_products_memory(*window).kind, std::optional<std::string>("dish"));
    EXPECT_FALSE(again._rsp_cat.has_value());
    EXPECT_EQ(again._rsp_tree->items().size(), 2u);
}

TEST_F(RsProductsTest, TypingRefreshesOnceAfterThePause) {
    add("Plov", "dish");
    add("Kola", "goods");
    RsProductsScreen& s = open();
    // Inserting text from code raises no key event, so the key handler is called by hand below,
    // six times in quick succession as fast typing would.
    s._rsp_q->insert("0", "kol");
    for (int i = 0; i < 6; ++i) s._rsp_search_key();
    EXPECT_EQ(s._rsp_tree->items().size(), 2u);  // not yet
    // The extra 150 ms give the delayed refresh time to run after its pause. Afterwards the
    // remembered job must be empty, or a later key or visit would find a timer that has already
    // fired.
    wait_ms(RsProductsScreen::SEARCH_DELAY_MS + 150);
    EXPECT_EQ(s._rsp_tree->items().size(), 1u);
    EXPECT_TRUE(rs_products_memory(*window).job.empty());
}

// The rail holds the key "goods", but the form's variable holds the title "Hazır mal"; the preset
// has to be translated on the way. Nothing is selected because the product has no id until it is
// saved.
TEST_F(RsProductsTest, ANewProductStartsFromTheRail) {
    RsProductsScreen& s = open();
    s._rsp_set_kind(std::string("goods"));
    s._rsp_new();
    ASSERT_NE(s.form_, nullptr);
    EXPECT_FALSE(s._rsp_sel.has_value());
    EXPECT_EQ(s.form_->kind_var->get(), "Hazır mal");
    EXPECT_NE(find(*s._rsp_editor, "Label", "Yeni məhsul"), nullptr);
    EXPECT_NE(find(*s._rsp_editor, "Button", "Ləğv et"), nullptr);
    press(*s._rsp_editor, "Ləğv et");
    EXPECT_NE(find(*s._rsp_editor, "Label", "Məhsul seçin"), nullptr);
}

// The request made on the home page must be used up by the first opening. If it stayed, the later
// visit would show the new product form again instead of the placeholder.
TEST_F(RsProductsTest, TheHomeRequestOpensANewProductOnce) {
    sign_in("Admin", "home");
    rs_new_product_from_home(*window);
    app::loop::settle();
    // The request opens the screen itself, so the test looks up the live one rather than calling
    // open(), and stops if there is none.
    RsProductsScreen* s = RsProductsScreen::live(*window);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(find(*s->_rsp_editor, "Label", "Yeni məhsul"), nullptr);
    window->_navigate("home");
    RsProductsScreen& again = open();
    EXPECT_NE(find(*again._rsp_editor, "Label", "Məhsul seçin"), nullptr);
}

TEST_F(RsProductsTest, SelectingTheOpenRowKeepsTheTypingAndARefreshDoesNotRebuild) {
    const std::string plov = add("Plov", "dish", "", Record{{"price", 8}});
    const std::string kola = add("Kola", "goods", "", Record{{"price", 1.2}});
    RsProductsScreen& s = open();
    s._rsp_tree->select_only(plov);
    app::loop::settle();
    ASSERT_EQ(s._rsp_sel, std::optional<std::string>(plov));
    auto* name = dynamic_cast<ui::Entry*>(s.form_->f.at("name"));
    // The addition is never saved. If selecting the same row or refreshing the list loaded the
    // product again, the field would go back to "Plov" and the typing would be lost.
    name->insert("end", " şah");
    s._rsp_tree->select_only(plov);
    app::loop::settle();
    s._rsp_refresh();
    app::loop::settle();
    EXPECT_EQ(dynamic_cast<ui::Entry*>(s.form_->f.at("name"))->get(), "Plov şah");
    EXPECT_EQ(s._rsp_tree->selection(), Texts{plov});
    s._rsp_tree->select_only(kola);
    app::loop::settle();
    EXPECT_EQ(dynamic_cast<ui::Entry*>(s.form_->f.at("name"))->get(), "Kola");
    // A product filtered out of the list stays open.
    s._rsp_set_kind(std::string("raw"));
    // Neither product is raw, so the list has no row to select. The empty selection must not be
    // taken as a wish to close the editor: the open product's id and form stay.
    EXPECT_TRUE(s._rsp_tree->selection().empty());
    EXPECT_EQ(s._rsp_sel, std::optional<std::string>(kola));
    EXPECT_EQ(dynamic_cast<ui::Entry*>(s.form_->f.at("name"))->get(), "Kola");
}

// The form writes back the text of its fields, so a cost shown as 123.46 would be stored rounded
// by a save that changed nothing. The value is read straight from the table to rule out rounding
// for display.
TEST_F(RsProductsTest, AStoredCostStartsInFullAndAnUntouchedSaveKeepsIt) {
    const std::string un = add("Un", "raw", "Baqqal", Record{{"cost", 123.4567}, {"min_stock", 2.5}});
    RsProductsScreen& s = open();
    s._rsp_edit(un);
    EXPECT_EQ(dynamic_cast<ui::Entry*>(s.form_->f.at("cost"))->get(), "123.4567");
    s.form_->save();
    EXPECT_EQ(text_of(s.form_->err->cget("text")), "");
    EXPECT_DOUBLE_EQ(number_of(rs().conn().query_one("SELECT cost FROM products WHERE id = ?", {un})["cost"]),
                     123.4567);
}

TEST_F(RsProductsTest, EnterWalksTheShownFieldsAndSavesFromTheLast) {
    RsProductsScreen& s = open();
    s._rsp_new();
    // A dish shows no stock section: Enter goes name, category, unit, price, cost.
    EXPECT_EQ(s.form_->chain(), (Texts{"name", "category", "unit", "price", "cost"}));
    auto* name = dynamic_cast<ui::Entry*>(s.form_->f.at("name"));
    name->insert("0", "Qutab");
    auto* price = dynamic_cast<ui::Entry*>(s.form_->f.at("price"));
    price->insert("0", "2,5");
    auto* cost = dynamic_cast<ui::Entry*>(s.form_->f.at("cost"));
    // Keyboard events go to the widget with the focus, so it is forced there first. The event is
    // sent to the inner Tk entry, not the surrounding widget, and the second settle lets the
    // handlers finish before anything is checked.
    auto enter = [](ui::Entry* e, const char* key) {
        e->focus_force();
        app::loop::settle();
        ui::Tk::get().call({"event", "generate", e->entry_path(), key});
        app::loop::settle();
    };
    enter(name, "<Return>");
    EXPECT_EQ(ui::Tk::get().call({"focus"}), dynamic_cast<ui::Entry*>(s.form_->f.at("category"))->entry_path());
    enter(price, "<Return>");
    EXPECT_EQ(ui::Tk::get().call({"focus"}), cost->entry_path());
    // The keypad's Enter is used for the last field, so both keys are covered. Cost ends a dish's
    // chain, and with no field left the form saves.
    enter(cost, "<KP_Enter>");
    // The category was left empty and the price typed with a comma; the product is stored all the
    // same, with 2.5 as its price.
    const Records saved = rs().rs_products(Record("dish"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["name"], "Qutab");
    EXPECT_DOUBLE_EQ(number_of(saved[0]["price"]), 2.5);
    // A new product saved opens the next one.
    EXPECT_FALSE(s._rsp_sel.has_value());
    EXPECT_EQ(text_of(s._rsp_flash_lbl->cget("text")), "✓ Qutab yadda saxlanıldı — növbəti məhsul");
}

// The first refusal shows that names are compared without regard to case: "plov" collides with
// "Plov". Adding " şah" makes the name free, so the second save gets as far as the price, where
// "iki" is refused. The final count of one shows that neither attempt stored anything.
TEST_F(RsProductsTest, ARefusalStaysInTheErrorLine) {
    add("Plov", "dish");
    RsProductsScreen& s = open();
    s._rsp_new();
    dynamic_cast<ui::Entry*>(s.form_->f.at("name"))->insert("0", "plov");
    s.form_->save();
    EXPECT_NE(text_of(s.form_->err->cget("text")).find("artıq var"), std::string::npos);
    dynamic_cast<ui::Entry*>(s.form_->f.at("name"))->insert("end", " şah");
    dynamic_cast<ui::Entry*>(s.form_->f.at("price"))->insert("0", "iki");
    s.form_->save();
    EXPECT_EQ(text_of(s.form_->err->cget("text")), "Satış qiyməti rəqəm olmalıdır");
    EXPECT_EQ(rs().rs_products(nullptr).size(), 1u);
}

TEST_F(RsProductsTest, TheConfirmationClearsItselfAndAGoneLabelIsNoFault) {
    const std::string plov = add("Plov", "dish");
    RsProductsScreen& s = open();
    s._rsp_edit(plov);
    s._rsp_flash("Yadda saxlanıldı");
    EXPECT_EQ(text_of(s._rsp_flash_lbl->cget("text")), "✓ Yadda saxlanıldı");
    wait_ms(RsProductsScreen::FLASH_MS + 200);
    EXPECT_EQ(text_of(s._rsp_flash_lbl->cget("text")), "");
    // The label is removed while the clearing of "bir" is still due. The wait below outlasts that
    // delay, so a timer touching the missing label would show up here.
    s._rsp_flash("bir");
    s._rsp_editor_empty();
    s._rsp_flash("iki");  // no label: nothing
    wait_ms(RsProductsScreen::FLASH_MS + 200);
    EXPECT_NE(find(*s._rsp_editor, "Label", "Məhsul seçin"), nullptr);
}

// At a window 1200 px wide no listed text is cut: the columns fit their texts.
TEST_F(RsProductsTest, AtTwelveHundredPixelsNoColumnCutsItsText) {
    add("Plov", "dish", "İsti yeməklər", Record{{"price", 8.5}, {"cost", 3.2}});
    add("Kola 0.5", "goods", "İçkilər", Record{{"price", 1.5}, {"cost", 0.8}});
    add("Mal əti", "raw", "Ət", Record{{"unit", "kq"}, {"cost", 14.5}});
    add("Xəmir", "semi", "Xəmir", Record{{"unit", "kq"}});
    RsProductsScreen& s = open();
    // The full list and the raw one are both measured, because the plan depends on the rows: with
    // raw materials alone every price is a dash and the column may be given up.
    for (const std::optional<std::string>& kind : {std::optional<std::string>(), std::optional<std::string>("raw")}) {
        s._rsp_set_kind(kind);
        app::loop::settle();
        ui::Tk& tk = ui::Tk::get();
        // The font is taken from the table's own style, so the measured width is that of the text
        // as drawn.
        const std::string font = tk.call({"ttk::style", "lookup", s._rsp_tree->call("cget", {"-style"}), "-font"});
        const app::ColumnDefs cols = rsp_columns();
        for (const std::string& id : s._rsp_tree->displayed()) {
            // The displayed columns can be fewer than the defined ones, while a row's values
            // follow the full definition. The position must therefore be looked up by id, not
            // taken from the displayed order.
            const size_t at = std::find_if(cols.begin(), cols.end(), [&](const auto& c) { return c.id == id; }) -
                              cols.begin();
            for (const std::string& item : s._rsp_tree->items()) {
                const std::string text = s._rsp_tree->values(item)[at];
                // Eight pixels are added to the measured text as room for the cell's padding.
                EXPECT_LE(std::stoi(tk.call({"font", "measure", font, text})) + 8, s._rsp_tree->column_width(id))
                    << id << ": " << text;
            }
        }
    }
}

// Checks nothing by itself: it makes two pictures, one with a product open and one with an empty
// form, and prints what screenshot() returns for each. The goods cover all four kinds and a dish
// hidden from the menu.
TEST_F(RsProductsTest, Picture) {
    add("Plov", "dish", "İsti yeməklər", Record{{"price", 8.5}, {"cost", 3.2}});
    add("Dolma", "dish", "İsti yeməklər", Record{{"price", 7}, {"rs_menu", 0}});
    add("Kola 0.5", "goods", "İçkilər", Record{{"price", 1.5}, {"cost", 0.8}, {"min_stock", 5}});
    add("Ayran", "goods", "İçkilər", Record{{"price", 1}, {"cost", 0.4}});
    add("Un", "raw", "Baqqal", Record{{"unit", "kq"}, {"cost", 1.1}});
    add("Mal əti", "raw", "Ət", Record{{"unit", "kq"}, {"cost", 14.5}});
    add("Xəmir", "semi", "Xəmir", Record{{"unit", "kq"}});
    RsProductsScreen& s = open();
    s._rsp_tree->select_only(s._rsp_tree->items().front());
    // The product is opened directly as well as selected, so the editor is filled without waiting
    // for the selection event to be handled.
    s._rsp_edit(s._rsp_tree->items().front());
    std::cout << app::loop::screenshot("rs_products") << "\n";
    s._rsp_new();
    std::cout << app::loop::screenshot("rs_products_new") << "\n";
}

}  // namespace
}  // namespace varokan::restaurant
