// The catalogue's product form: what each kind shows and lets be typed, the food-cost line,
// the category suggestions, the Enter order, the record a save sends (checked in the
// database), refusals in the error line, "Sil", and the form that follows a save.
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

#include "app/list_tables/table_tree.h"
#include "restaurant/restaurant_look.h"
#include "store/editions.h"
#include "tests/app/fake_dialogs.h"
#include "tests/restaurant/products/rs_product_form_fixture.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"

namespace varokan::restaurant {
namespace {

// Splits on whitespace, so repeated blanks give no empty words and an empty string gives an empty
// list. It is used on Tcl lists of widget paths and does not undo Tcl quoting, so an element
// holding a blank would come apart.
Texts words(const std::string& list) {
    std::istringstream in(list);
    Texts out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// ----- Rules without a window -----

TEST(RspMargin, FoodCostLineAndItsColours) {
    struct Case {
        const char* kind;
        const char* price;
        const char* cost;
        const char* share;  // "" for an empty line
        const char* color;
    };
    // The share is cost divided by price: 3.5 of 10 is 35, between the bounds 32 and 40, and 4.2
    // of 10 is 42, above them. Decimal comma, decimal point and surrounding blanks are read alike,
    // and a cost above the price still gives a line, 7 of 5 being 140%. The empty rows cover a
    // price or cost that is blank, zero or no number, and the two kinds that have no selling
    // price.
    const Case cases[] = {
        {"dish", "10", "3,5", "35", OCHRE},  {"dish", "10", "4.2", "42", BRICK},
        {"dish", "10", "3.2", "32", SAGE},  // 32 exactly is still sage
        {"dish", "10", "4", "40", OCHRE},   // 40 exactly is still ochre
        {"dish", "8", "2.6", "32", OCHRE},  // 32.5 shows 32, the colour takes 32.5
        {"goods", " 5 ", "7", "140", BRICK}, {"dish", "", "3", "", ""},
        {"dish", "0", "3", "", ""},          {"dish", "on", "3", "", ""},
        {"dish", "10", "", "", ""},          {"dish", "10", "0", "", ""},
        {"dish", "10", "x", "", ""},         {"raw", "10", "3", "", ""},
        {"semi", "10", "3", "", ""},
    };
    for (const Case& c : cases) {
        const RspMargin m = rsp_margin(c.kind, c.price, c.cost);
        const std::string what = std::string(c.kind) + " " + c.price + " / " + c.cost;
        EXPECT_EQ(m.color, c.color) << what;
        // An empty share is recognised by its first character being the terminator. The row must
        // end here, because texts such as "on" or "x" give no number and the dereferences of
        // read_number() below would have nothing to read.
        if (!*c.share) {
            EXPECT_EQ(m.text, "") << what;
            continue;
        }
        const double price = *read_number(c.price), cost = *read_number(c.cost);
        EXPECT_EQ(m.text, std::string("Maya payı (food cost): ") + c.share + "%   ·   qazanc " +
                              fmt_money(price - cost))
            << what;
    }
    // The loop works out the expected profit with read_number(), so a misread comma could go
    // unnoticed there. Here 10 - 3.5 is written out as 6.5.
    EXPECT_EQ(rsp_margin("dish", "10", "3,5").text,
              "Maya payı (food cost): 35%   ·   qazanc " + fmt_money(6.5));
}

// For "su", "Sular" comes before "Meyvə suyu" although the given list has them the other way
// round: names that start with the text go ahead of names that hold it further in. An empty text
// gives the whole list unchanged, and a text found nowhere gives an empty list.
TEST(RspCatItems, StartsFirstThenInsideInTheStoresOrder) {
    const Texts cats = {"İçki", "Meyvə suyu", "Sular", "Şirələr"};
    auto labels = [&](const std::string& q) {
        Texts out;
        for (const Record& item : rsp_cat_items(cats, q)) {
            EXPECT_EQ(item["label"], item["cat"]);
            out.push_back(text_of(item["cat"]));
        }
        return out;
    };
    EXPECT_EQ(labels(""), cats);
    EXPECT_EQ(labels("su"), (Texts{"Sular", "Meyvə suyu"}));
    EXPECT_EQ(labels("i"), (Texts{"İçki", "Şirələr"}));  // "İ" folds to "i"
    EXPECT_EQ(labels("çay"), Texts{});
}

// The form's values are turned into a record without a window. Name, category and barcode keep
// their blanks here; trimming the name and category is left to the save, as the test of the next
// new product shows further down.
TEST(RspRecord, EachKindSendsItsKeysAndTheTextsAsTyped) {
    RspFormValues v;
    v.texts = {{"name", " Kola "}, {"category", " İçki"}, {"unit", "  "},     {"price", ""},
               {"cost", "1,5"},    {"min_stock", ""},     {"barcode", " 48 "}};
    v.station = "bar";
    struct Case {
        const char* kind;
        bool cost_enabled;
        Texts keys;
    };
    // These six keys go out with every kind, so a raw material sends its station and menu flag
    // too, although its form shows no menu section.
    const Texts always = {"name", "rs_kind", "category", "unit", "rs_station", "rs_menu"};
    auto with = [&](Texts more) {
        Texts keys = always;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    // The cost key depends on the kind and on whether the field takes input: a dish with the field
    // off sends the price alone, and a semi-finished product then sends neither. The stock limit
    // and barcode go with the three kinds other than a dish.
    const Case cases[] = {
        {"dish", true, with({"price", "cost"})},
        {"dish", false, with({"price"})},
        {"goods", true, with({"price", "cost", "min_stock", "barcode"})},
        {"raw", true, with({"cost", "min_stock", "barcode"})},
        {"semi", false, with({"min_stock", "barcode"})},
    };
    for (const Case& c : cases) {
        v.kind = c.kind;
        v.cost_enabled = c.cost_enabled;
        const Record r = rsp_record(v);
        Texts keys;
        for (auto it = r.begin(); it != r.end(); ++it) keys.push_back(it.key());
        // Compared as sets, so the order in which rsp_record() adds its keys does not matter,
        // while an extra or absent key fails.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
                  std::set<std::string>(c.keys.begin(), c.keys.end()))
            << c.kind;
        EXPECT_EQ(r["name"], " Kola ");
        EXPECT_EQ(r["category"], " İçki");
        EXPECT_EQ(r["unit"], "ədəd");  // blank: the kind's first
        // The presence of the key was settled by the set comparison, so only its value is looked
        // at here. A blank price goes out as the number 0, whereas a typed cost goes out as its
        // text, comma included.
        if (r.contains("price")) EXPECT_EQ(r["price"], 0);
        if (r.contains("cost")) EXPECT_EQ(r["cost"], "1,5");
        if (r.contains("barcode")) EXPECT_EQ(r["barcode"], " 48 ");
    }
    // The kind is still "semi" from the last round of the loop. Unlike the name, the unit loses
    // its surrounding blanks.
    v.texts["unit"] = " qram ";
    EXPECT_EQ(rsp_record(v)["unit"], "qram");  // a unit outside the list goes as typed
}

// Two stations share the name "Bar", and "grill" is expected because it was entered before "bar".
// This rests on the record keeping its entry order: sorted by key, "bar" would win the first check
// and would also be the fallback in the second.
TEST(RspStation, TheFirstStationOfTheNameElseTheFirst) {
    const Record smap{{"kitchen", "Mətbəx"}, {"grill", "Bar"}, {"bar", "Bar"}};
    EXPECT_EQ(rsp_station_id(smap, "Bar"), "grill");
    EXPECT_EQ(rsp_station_id(smap, "Yoxdur"), "kitchen");
}

// ----- The form on the window -----

class RsProductFormTest : public RsProductsTest {
  protected:
    // The section keys shown, in screen order, and whether the error line is last.
    static Texts shown_sections(RspForm& form) {
        // The sections share one parent, so the parent of the "name" section is the frame whose
        // packed children are listed below. "pack slaves" gives them in packing order and leaves
        // out a section that is not packed, which is how a hidden section drops out of the result.
        const std::string body =
            ui::Tk::get().call({"winfo", "parent", form.sections.at("name")->path()});
        Texts keys;
        for (const std::string& path : words(ui::Tk::get().call({"pack", "slaves", body}))) {
            // A packed widget that is neither a section nor the error line becomes "?", so a stray
            // widget makes the comparison fail instead of being passed over.
            std::string key = path == form.err->path() ? "err" : "?";
            for (const auto& [k, box] : form.sections)
                if (box->path() == path) key = k;
            keys.push_back(key);
        }
        return keys;
    }
    static std::string label_text(ui::Label* l) { return text_of(l->cget("text")); }
    // A key released in `e` (key events go to the focus).
    static void key_release(ui::Entry* e) {
        // The focus request must be worked off before the event is generated, hence the first
        // settle(). Tk's entry inserts text on the press of a key, so this release runs the form's
        // handler without changing the text.
        e->focus_force();
        app::loop::settle();
        ui::Tk::get().call({"event", "generate", e->entry_path(), "<KeyRelease>", "-keysym", "0"});
        app::loop::settle();
    }
    // on_kind() takes no title, so the variable has to be set before the call. The titles used in
    // these tests are "Menyu" for a dish, "Hazır mal" for goods, "Xammal" for a raw material and
    // "Yarımfabrikat" for a semi-finished product.
    static void switch_kind(RspForm& form, const std::string& title) {
        form.kind_var->set(title);
        form.on_kind();
    }
};

TEST_F(RsProductFormTest, EachKindShowsItsSectionsUnitsPricesAndCostNote) {
    const std::string pastry = add("Qutab", "dish", "", Record{{"cost", 1.25}});
    const std::string flour = add("Un", "raw", "", Record{{"unit", "kq"}, {"cost", 1.2}});
    const std::string tea = add("Çay", "dish");
    // The recipe row is what sets the pastry apart from the tea: with it the cost field takes no
    // input and the note speaks of the recipe, while a dish without a row lets its cost be typed.
    rs().conn().run(
        "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) "
        "VALUES (?, ?, 0.2, 0.2, 0)",
        {pastry, flour});
    const std::string NEW_NOTE = "Maya mal qəbulunda avtomatik hesablanacaq — boş qoya bilərsiniz.";
    const std::string STOCK_NOTE = "Maya mal qəbulunda orta çəkili hesablanır.";
    const std::string TYPED_NOTE = "Resept yazılana qədər mayanı əl ilə yaza bilərsiniz.";
    // A row fills either `kind` or `pid`. An empty `pid` means a new product, and the same test
    // later decides whether the unit is expected to take input.
    struct Case {
        const char* what;
        const char* role;
        std::string kind;  // a new product of this kind, else
        std::string pid;   // this product
        Texts sections;
        Texts units;
        bool price, cost;
        std::string note;
    };
    const Texts dish = {"name", "kind", "cat", "price", "menu", "err"};
    const Texts goods = {"name", "kind", "cat", "price", "stock", "menu", "err"};
    // Raw materials and semi-finished products keep the "price" section although their price field
    // takes no input, and lose "menu".
    const Texts stocked = {"name", "kind", "cat", "price", "stock", "err"};
    const Case cases[] = {
        {"new dish",
         "Admin",
         "dish",
         "",
         dish,
         {"ədəd", "porsiya", "stəkan", "fincan"},
         true,
         true,
         TYPED_NOTE},
        {"new goods",
         "Operator",
         "goods",
         "",
         goods,
         {"ədəd", "şüşə", "qutu", "paket", "kq", "l"},
         true,
         true,
         NEW_NOTE},
        {"new raw",
         "Operator",
         "raw",
         "",
         stocked,
         {"ədəd", "kq", "l", "paket"},
         false,
         true,
         NEW_NOTE},
        {"new semi",
         "Admin",
         "semi",
         "",
         stocked,
         {"ədəd", "kq", "l", "porsiya"},
         false,
         true,
         NEW_NOTE},
        {"dish with a recipe",
         "Admin",
         "",
         pastry,
         dish,
         {"ədəd", "porsiya", "stəkan", "fincan"},
         true,
         false,
         "Maya Kalkulyasiyadakı reseptdən hesablanır."},
        {"dish without one",
         "Operator",
         "",
         tea,
         dish,
         {"ədəd", "porsiya", "stəkan", "fincan"},
         true,
         true,
         TYPED_NOTE},
        {"raw, no admin",
         "Operator",
         "",
         flour,
         stocked,
         {"ədəd", "kq", "l", "paket"},
         false,
         false,
         STOCK_NOTE},
        {"raw, admin",
         "Admin",
         "",
         flour,
         stocked,
         {"ədəd", "kq", "l", "paket"},
         false,
         true,
         STOCK_NOTE},
    };
    for (const Case& c : cases) {
        // Only the window's role changes here; the store's acting user is left alone, which is
        // enough because these rounds look at the form and save nothing. The role matters for an
        // existing raw material: its cost is open to "Admin" and closed to "Operator", yet an
        // "Operator" may type the cost of a new one.
        RsProductsScreen& s = open_signed_in(c.role);
        if (c.pid.empty()) {
            // The kind is chosen on the screen before the form is made, since a new form starts
            // with the screen's current kind.
            s._rsp_set_kind(c.kind);
            s._rsp_new();
        } else {
            s._rsp_edit(c.pid);
        }
        RspForm& form = *s.form_;
        app::loop::settle();
        EXPECT_EQ(shown_sections(form), c.sections) << c.what;
        if (auto* unit = dynamic_cast<ui::ComboBox*>(form.f.at("unit")))
            EXPECT_EQ(unit->values(), c.units) << c.what;
        else  // an existing product's unit is shown, not offered for change
            EXPECT_EQ(text_of(form.f.at("unit")->cget("state")), "readonly") << c.what;
        EXPECT_EQ(form.enabled("price"), c.price) << c.what;
        EXPECT_EQ(form.enabled("cost"), c.cost) << c.what;
        EXPECT_EQ(label_text(form.cost_note), c.note) << c.what;
        EXPECT_EQ(form.enabled("unit"), c.pid.empty()) << c.what;
    }
}

TEST_F(RsProductFormTest, TheKindSwitchKeepsTypingAndOnlyANewProductTakesTheKindsUnit) {
    const std::string soup = add("Şorba", "dish", "İsti", Record{{"unit", "porsiya"}});
    RsProductsScreen& s = open();
    s._rsp_new();
    RspForm& fresh = *s.form_;
    type(fresh, "unit", "porsiya");
    type(fresh, "price", "10");
    type(fresh, "cost", "3,5");
    // type() writes into the field without a key event, so the line is brought up to date by hand.
    // With 3.5 of 10 it has text, which the switch to a raw material must then clear.
    fresh.update_margin();
    EXPECT_NE(label_text(fresh.margin), "");
    // "porsiya" is not among the units of a raw material, so the new product falls back to "ədəd",
    // the first of that kind.
    switch_kind(fresh, "Xammal");
    EXPECT_EQ(shown_sections(fresh), (Texts{"name", "kind", "cat", "price", "stock", "err"}));
    EXPECT_FALSE(fresh.enabled("price"));
    EXPECT_TRUE(fresh.enabled("cost"));
    EXPECT_EQ(label_text(fresh.margin), "");
    EXPECT_EQ(fresh.text("unit"), "ədəd");
    switch_kind(fresh, "Menyu");
    EXPECT_EQ(fresh.text("price"), "10");  // the typed price comes back with the section

    s._rsp_edit(soup);
    RspForm& old = *s.form_;
    // "porsiya" is not a unit of ready goods either, but this product is already stored, so its
    // unit stays and is still sent by record().
    switch_kind(old, "Hazır mal");
    EXPECT_EQ(old.text("unit"), "porsiya");
    EXPECT_EQ(dynamic_cast<ui::ComboBox*>(old.f.at("unit")), nullptr);  // nothing offered
    EXPECT_EQ(old.record()["unit"], "porsiya");
}

TEST_F(RsProductFormTest, TheMarginFollowsKeyReleasesInBothPrices) {
    RsProductsScreen& s = open();
    s._rsp_new();
    RspForm& form = *s.form_;
    type(form, "price", "10");
    type(form, "cost", "4,2");
    key_release(entry(form, "cost"));
    EXPECT_EQ(label_text(form.margin), "Maya payı (food cost): 42%   ·   qazanc " + fmt_money(5.8));
    EXPECT_EQ(text_of(form.margin->cget("text_color")), BRICK);
    // 4.2 of 20 is 21%, so the colour goes from brick to sage on a change of the price alone. This
    // shows that both fields are listened to.
    type(form, "price", "20");
    key_release(entry(form, "price"));
    EXPECT_EQ(text_of(form.margin->cget("text_color")), SAGE);
    type(form, "price", "iyirmi");
    key_release(entry(form, "price"));
    EXPECT_EQ(label_text(form.margin), "");
    EXPECT_EQ(label_text(form.err), "");  // no message while typing
}

TEST_F(RsProductFormTest, CategoriesOfTheKindElseOfAllAndAPickReplacesTheText) {
    add("Kola", "goods", "İçki");
    add("Portağal", "goods", "Meyvə suyu");
    add("Badamlı", "goods", "Sular");
    add("Plov", "dish", "İsti yeməklər");
    RsProductsScreen& s = open();
    s._rsp_set_kind(std::string("goods"));
    s._rsp_new();
    RspForm& form = *s.form_;
    Texts cats;
    for (const Record& item : form.cat_items("su")) cats.push_back(text_of(item["cat"]));
    EXPECT_EQ(cats, (Texts{"Sular", "Meyvə suyu"}));
    // No product is semi-finished, so the suggestions fall back to the categories of the whole
    // catalogue: the three of the goods and the one of the dish.
    switch_kind(form, "Yarımfabrikat");  // no categories of its own yet
    EXPECT_EQ(form.cat_items("").size(), 4u);
    // The typed text is no part of "Sular", so the check can pass only if the pick replaces the
    // text instead of completing it.
    type(form, "category", "Meyv");
    form.cat_pick(Record{{"label", "Sular"}, {"cat", "Sular"}});
    EXPECT_EQ(form.text("category"), "Sular");
}

TEST_F(RsProductFormTest, AnExistingProductOpensWithWhatTheStoreHolds) {
    const std::string cola =
        add("Kola", "goods", "", Record{{"price", 12.5}, {"unit", "şüşə"}, {"rs_menu", 0}});
    // The update goes past the store, so the products are reloaded before the screen reads them.
    // The zero cost matters: an existing product shows "0", while a new form leaves the field
    // empty.
    rs().conn().run("UPDATE products SET stock = 2.5, cost = 0, category = '' WHERE id = ?",
                    {cola});
    rs().reload_products();
    RsProductsScreen& s = open();
    s._rsp_edit(cola);
    RspForm& form = *s.form_;
    EXPECT_EQ(form.text("price"), "12.5");
    EXPECT_EQ(form.text("cost"), "0");
    EXPECT_EQ(form.text("min_stock"), "0");
    EXPECT_FALSE(form.menu_var->get());
    const Texts labels = label_texts(*s._rsp_editor);
    auto shows = [&](const std::string& text) {
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    };
    EXPECT_TRUE(shows("Hazır mal  ·  "));  // an empty category still ends with the separator
    EXPECT_TRUE(shows("Qalıq: 2.5 şüşə  ·  stok yalnız mal qəbulu və inventarizasiya ilə dəyişir"));
    EXPECT_FALSE(shows("Yeni məhsul"));

    // A new one: no subtitle, no stock line, empty numbers, the menu switch on.
    s._rsp_new();
    const Texts fresh = label_texts(*s._rsp_editor);
    EXPECT_NE(std::find(fresh.begin(), fresh.end(), "Yeni məhsul"), fresh.end());
    for (const std::string& l : fresh) {
        EXPECT_EQ(l.find("  ·  "), std::string::npos) << l;
        EXPECT_EQ(l.find("Qalıq: "), std::string::npos) << l;
    }
    // The three texts are joined, so the result is empty only if each field is.
    EXPECT_EQ(s.form_->text("price") + s.form_->text("cost") + s.form_->text("min_stock"), "");
    EXPECT_TRUE(s.form_->menu_var->get());
}

TEST_F(RsProductFormTest, EnterInTheCategoryTakesTheHighlightedSuggestionAndMovesOn) {
    add("Kola", "goods", "İçkilər");
    add("Su", "goods", "Sular");
    RsProductsScreen& s = open();
    s._rsp_set_kind(std::string("goods"));
    s._rsp_new();
    // Without this pause the form's own delayed move to the name would take the focus away from
    // the category in the middle of the test.
    wait_ms(150);  // the new form's focus has gone to the name
    ui::Entry* category = entry(*s.form_, "category");
    // "sul" is typed in lower case and matches only "Sular", so that suggestion is the one Enter
    // can take. The focus must then be in the inner entry of the unit, the next field in the
    // chain.
    category->insert("0", "sul");
    category->focus_force();
    wait_ms(300);  // the list opens on the focus
    ui::Tk::get().call({"event", "generate", category->entry_path(), "<Return>"});
    app::loop::settle();
    EXPECT_EQ(s.form_->text("category"), "Sular");
    EXPECT_EQ(ui::Tk::get().call({"focus"}),
              dynamic_cast<ui::ComboBox*>(s.form_->f.at("unit"))->entry_path());
}

TEST_F(RsProductFormTest, EnterWalksTheShownEnabledFields) {
    const std::string pastry = add("Qutab", "dish");
    const std::string flour = add("Un", "raw");
    rs().conn().run(
        "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) "
        "VALUES (?, ?, 0.2, 0.2, 0)",
        {pastry, flour});
    RsProductsScreen& s = open();
    s._rsp_set_kind(std::string("goods"));
    s._rsp_new();
    EXPECT_EQ(s.form_->chain(),
              (Texts{"name", "category", "unit", "price", "cost", "min_stock", "barcode"}));
    switch_kind(*s.form_, "Xammal");
    EXPECT_EQ(s.form_->chain(),
              (Texts{"name", "category", "unit", "cost", "min_stock", "barcode"}));
    // An existing product's unit and the cost of a dish with a recipe take no input, so Enter
    // passes over both and three fields are left.
    s._rsp_edit(pastry);
    EXPECT_EQ(s.form_->chain(), (Texts{"name", "category", "price"}));

    // Enter in the barcode of ready goods saves.
    s._rsp_set_kind(std::string("goods"));
    s._rsp_new();
    type(*s.form_, "name", "Kola");
    ui::Entry* barcode = entry(*s.form_, "barcode");
    barcode->focus_force();
    app::loop::settle();
    // The barcode is last in the chain, so Enter has no field to move to and saves instead. Only
    // the name was typed, which shows that blank numbers do not hold up a save.
    ui::Tk::get().call({"event", "generate", barcode->entry_path(), "<Return>"});
    app::loop::settle();
    EXPECT_EQ(rs().rs_products(Record("goods")).size(), 1u);
}

TEST_F(RsProductFormTest, ASaveSendsWhatTheKindHoldsAndTheDatabaseShowsIt) {
    RsProductsScreen& s = open();
    s._rsp_new();
    // A dish: the stock fields typed under another kind are not sent.
    type(*s.form_, "name", "Plov");
    type(*s.form_, "price", "12,5");
    type(*s.form_, "cost", "3");
    // The detour through ready goods fills the stock fields and then hides them again. The row for
    // "Plov" below expects a limit of 0 and an empty barcode, so neither 7 nor 999 may reach the
    // database.
    switch_kind(*s.form_, "Hazır mal");
    type(*s.form_, "min_stock", "7");
    type(*s.form_, "barcode", "999");
    switch_kind(*s.form_, "Menyu");
    // A successful save of a new product puts the next new form on the screen. That is why
    // `s.form_` is read afresh in each line here instead of being held in a reference.
    s.form_->save();
    // Ready goods: everything.
    switch_kind(*s.form_, "Hazır mal");
    type(*s.form_, "name", "Kola");
    type(*s.form_, "price", "1.5");
    type(*s.form_, "cost", "0,8");
    type(*s.form_, "min_stock", "5");
    type(*s.form_, "barcode", "4760001");
    s.form_->save();
    // A semi-finished product: a price typed while it was a dish is not sent.
    switch_kind(*s.form_, "Menyu");
    type(*s.form_, "name", "Sous");
    type(*s.form_, "price", "4");
    switch_kind(*s.form_, "Yarımfabrikat");
    s.form_->save();
    // This label belongs to the form on the screen after the third save. The database rows below
    // show that the earlier two went through as well.
    EXPECT_EQ(label_text(s.form_->err), "");

    struct Want {
        const char* name;
        const char* kind;
        double price, cost, min_stock;
        const char* barcode;
    };
    const Want wants[] = {
        {"Plov", "dish", 12.5, 3, 0, ""},
        {"Kola", "goods", 1.5, 0.8, 5, "4760001"},
        {"Sous", "semi", 0, 0, 0, ""},
    };
    for (const Want& w : wants) {
        const Record r = rs().conn().query_one(
            "SELECT rs_kind, price, cost, min_stock, barcode FROM products WHERE name = ?",
            {w.name});
        // A query without a match gives a null record, so the test stops here before its columns
        // are read as numbers.
        ASSERT_FALSE(r.is_null()) << w.name;
        EXPECT_EQ(r["rs_kind"], w.kind) << w.name;
        EXPECT_DOUBLE_EQ(number_of(r["price"]), w.price) << w.name;
        EXPECT_DOUBLE_EQ(number_of(r["cost"]), w.cost) << w.name;
        EXPECT_DOUBLE_EQ(number_of(r["min_stock"]), w.min_stock) << w.name;
        EXPECT_EQ(r["barcode"], w.barcode) << w.name;
    }
}

TEST_F(RsProductFormTest, ACostThatTakesNoInputIsNotSent) {
    const std::string flour = add("Un", "raw", "Baqqal", Record{{"unit", "kq"}, {"cost", 1.2346}});
    const std::string pastry = add("Qutab", "dish", "", Record{{"price", 2}});
    rs().conn().run(
        "INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) "
        "VALUES (?, ?, 0.1, 0.1, 0)",
        {pastry, flour});
    // A user who is no administrator saves the raw material: its cost stays out of the save.
    RsProductsScreen& s = open_as("Operator");
    s._rsp_edit(flour);
    EXPECT_FALSE(s.form_->record().contains("cost"));
    type(*s.form_, "min_stock", "3");
    s.form_->save();
    EXPECT_EQ(label_text(s.form_->err), "");
    EXPECT_DOUBLE_EQ(number_of(stored(flour, "cost")), 1.2346);
    EXPECT_DOUBLE_EQ(number_of(stored(flour, "min_stock")), 3);
    // Here the cost is left out for another reason than the role: the recipe row added above
    // closes the field.
    s._rsp_edit(pastry);
    EXPECT_FALSE(s.form_->record().contains("cost"));
}

TEST_F(RsProductFormTest, RefusalsStandInTheErrorLineWithTheTypingKept) {
    add("Plov", "dish");
    const std::string cola = add("Kola", "goods", "İçki", Record{{"price", 1.5}});
    RsProductsScreen& s = open_as("Operator");
    s._rsp_new();
    app::loop::settle();
    EXPECT_LT(dynamic_cast<ui::ScrollableFrame*>(s.form_->body)->view().second,
              1.0);  // longer than the panel
    struct Case {
        const char* name;
        const char* cost;
        const char* message;
    };
    // A refused save keeps the form, so the four rows run on the same one and type over each
    // other's text. The second row shows that names are compared without regard to case and that
    // the message quotes the stored spelling. The last two tell a text that is no number from a
    // number below zero.
    const Case cases[] = {
        {"  ", "", "Məhsulun adını yazın"},
        {"PLOV", "", "\"Plov\" adlı məhsul artıq var"},
        {"Dolma", "üç", "Maya rəqəm olmalıdır"},
        {"Dolma", "-2", "Mənfi dəyər ola bilməz"},
    };
    for (const Case& c : cases) {
        type(*s.form_, "name", c.name);
        type(*s.form_, "cost", c.cost);
        s.form_->save();
        EXPECT_EQ(label_text(s.form_->err), c.message) << c.name;
        EXPECT_EQ(s.form_->text("name"), c.name);
    }
    // The message is scrolled into sight under the long form.
    app::loop::settle();
    // The second value of view() is the lower edge of the visible part as a share of the whole. It
    // was below 1.0 at the start and is 1.0 now, so the form has been scrolled to its end, where
    // the error line stands.
    EXPECT_DOUBLE_EQ(dynamic_cast<ui::ScrollableFrame*>(s.form_->body)->view().second, 1.0);
    // The message stays under the last section through a kind switch.
    switch_kind(*s.form_, "Xammal");
    EXPECT_EQ(label_text(s.form_->err), "Mənfi dəyər ola bilməz");
    EXPECT_EQ(shown_sections(*s.form_).back(), "err");
    // The lack of a right, as the store tells it.
    s._rsp_edit(cola);
    type(*s.form_, "price", "2");
    s.form_->save();
    EXPECT_EQ(label_text(s.form_->err), "Qiyməti və ölçü vahidini dəyişmək üçün icazəniz yoxdur");
    EXPECT_DOUBLE_EQ(number_of(stored(cola, "price")), 1.5);
    EXPECT_EQ(rs().rs_products(nullptr).size(), 2u);
}

TEST_F(RsProductFormTest, OnlyAnAdministratorSeesSilAndItDeletes) {
    const std::string tea = add("Çay", "dish");
    RsProductsScreen& cashier = open_signed_in("Operator");
    cashier._rsp_edit(tea);
    EXPECT_EQ(find(*cashier._rsp_editor, "Button", "Sil"), nullptr);
    EXPECT_EQ(find(*cashier._rsp_editor, "Button", "Ləğv et"), nullptr);
    RsProductsScreen& s = open();
    s._rsp_new();
    EXPECT_EQ(find(*s._rsp_editor, "Button", "Sil"), nullptr);
    // Choosing the row opens the product in the editor once the pending events have run, so
    // settle() must come before the selection and the button are looked at.
    s._rsp_tree->select_only(tea);
    app::loop::settle();
    ASSERT_EQ(s._rsp_sel, std::optional<std::string>(tea));
    auto* sil = find(*s._rsp_editor, "Button", "Sil");
    ASSERT_NE(sil, nullptr);
    EXPECT_EQ(text_of(sil->cget("width")), "80");
    // The answer has to be in place before the press, because the deletion asks for confirmation
    // while the press is being handled.
    dynamic_cast<varokan::testing::FakeDialogs&>(window->dialogs()).answer = true;
    press(*s._rsp_editor, "Sil");
    EXPECT_TRUE(stored(tea, "id").is_null());
    EXPECT_FALSE(s._rsp_sel.has_value());
    EXPECT_TRUE(s._rsp_tree->items().empty());
    EXPECT_NE(find(*s._rsp_editor, "Label", "Məhsul seçin"), nullptr);
    const Texts rail = label_texts(*s._rsp_rail);
    // The only product is gone, so the five counts on the rail must read 0. A count left from
    // before the deletion would break this.
    EXPECT_EQ(std::count(rail.begin(), rail.end(), "0"), 5);
}

TEST_F(RsProductFormTest, ASavedNewProductOpensTheNextWithItsKindAndCategory) {
    // No station is picked in this test. Ready goods must therefore come out with "bar" by
    // themselves, although "kitchen" stands first in the list.
    rs().rs_save_stations(Record::array(
        {Record{{"id", "kitchen"}, {"name", "Mətbəx"}}, Record{{"id", "bar"}, {"name", "Bar"}}}));
    RsProductsScreen& s = open();
    s._rsp_set_kind(std::string("goods"));
    s._rsp_new();
    type(*s.form_, "name", "  Lavaş ");
    type(*s.form_, "category", " Çörək ");
    type(*s.form_, "unit", "paket");
    // Switched off so that the check on the next form means something: a new form starts with the
    // switch on, as an earlier test shows, so off can only have been carried over.
    s.form_->menu_var->deselect();
    s.form_->save();
    const Records saved = rs().rs_products(Record("goods"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["name"], "Lavaş");
    EXPECT_EQ(saved[0]["rs_station"], "bar");
    EXPECT_EQ(saved[0]["rs_menu"], 0);
    // The kind, category, unit, menu switch and station carry over to the next product, while the
    // name and price start empty. The category arrives trimmed, as "Çörək" and not as the typed "
    // Çörək ".
    RspForm& next = *s.form_;
    EXPECT_FALSE(next.pid.has_value());
    EXPECT_FALSE(s._rsp_sel.has_value());
    EXPECT_EQ(text_of(s._rsp_flash_lbl->cget("text")), "✓ Lavaş yadda saxlanıldı — növbəti məhsul");
    EXPECT_EQ(next.kind_var->get(), "Hazır mal");
    EXPECT_EQ(next.text("category"), "Çörək");
    EXPECT_EQ(next.text("unit"), "paket");
    EXPECT_EQ(next.text("name"), "");
    EXPECT_EQ(next.text("price"), "");
    EXPECT_FALSE(next.menu_var->get());
    EXPECT_EQ(dynamic_cast<ui::SegmentedButton*>(next.station_var)->get(), "Bar");
    EXPECT_EQ(s._rsp_tree->items().size(), 1u);
    wait_ms(150);
    EXPECT_EQ(ui::Tk::get().call({"focus"}), entry(next, "name")->entry_path());
}

TEST_F(RsProductFormTest, ASavedProductStaysSelectedAndOpensWithItsStoredValues) {
    const std::string kola = add("Kola", "goods", "İçki", Record{{"unit", "şüşə"}, {"price", 1.5}});
    add("Plov", "dish");
    RsProductsScreen& s = open();
    s._rsp_tree->select_only(kola);
    app::loop::settle();
    // The trailing blank and the decimal comma are there to be changed by the save. Reading "Kola
    // Zero" and "1.75" afterwards proves that the form was filled from the store and does not just
    // keep the typed text.
    type(*s.form_, "name", "Kola Zero ");
    type(*s.form_, "price", "1,75");
    s.form_->save();
    app::loop::settle();
    EXPECT_EQ(s._rsp_sel, std::optional<std::string>(kola));
    EXPECT_EQ(s._rsp_tree->selection(), Texts{kola});
    EXPECT_EQ(s.form_->text("name"), "Kola Zero");  // as the store keeps it
    EXPECT_EQ(s.form_->text("price"), "1.75");
    EXPECT_EQ(s.form_->text("unit"), "şüşə");
    EXPECT_EQ(text_of(s._rsp_flash_lbl->cget("text")), "✓ Yadda saxlanıldı");
    // Filtered out of the list: nothing selected, the editor still holds it.
    s._rsp_set_kind(std::string("dish"));
    s.form_->save();
    EXPECT_TRUE(s._rsp_tree->selection().empty());
    EXPECT_EQ(s.form_->pid, std::optional<std::string>(kola));
}

TEST_F(RsProductFormTest, FourStationsOnSegmentsFiveOnAMenu) {
    Records stations;
    for (const char* name : {"Mətbəx", "Bar", "Manqal", "Pizza"})
        stations.push_back(Record{{"name", name}});
    rs().rs_save_stations(Record(stations));
    const std::string tea = add("Çay", "dish", "", Record{{"rs_station", "bar"}});
    // A station gone from the list meanwhile: the form shows the first one and saves it.
    rs().conn().run("UPDATE products SET rs_station = 'gone' WHERE id = ?", {tea});
    rs().reload_products();
    RsProductsScreen& s = open();
    s._rsp_edit(tea);
    auto* segments = dynamic_cast<ui::SegmentedButton*>(s.form_->station_var);
    ASSERT_NE(segments, nullptr);
    EXPECT_EQ(segments->get(), "Mətbəx");
    s.form_->save();
    // The stations were saved without ids, so the expected one is taken from the form's own map,
    // whose first entry is the station shown.
    EXPECT_EQ(stored(tea, "rs_station"), s.form_->smap.begin().key());
    stations.push_back(Record{{"name", "Qənnadı"}});
    rs().rs_save_stations(Record(stations));
    s._rsp_new();
    auto* menu = dynamic_cast<ui::OptionMenu*>(s.form_->station_var);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->values().size(), 5u);
}

// The pictures are for the eye: the test prints what screenshot() returns and compares nothing in
// the images. A failure can come only from opening the screen or from an exception.
TEST_F(RsProductFormTest, Pictures) {
    rs().rs_save_stations(Record::array(
        {Record{{"id", "kitchen"}, {"name", "Mətbəx"}}, Record{{"id", "bar"}, {"name", "Bar"}}}));
    const std::string plov =
        add("Plov", "dish", "İsti yeməklər", Record{{"price", 8.5}, {"cost", 3.2}});
    add("Dolma", "dish", "İsti yeməklər", Record{{"price", 7}, {"rs_menu", 0}});
    const std::string cola =
        add("Kola 0.5", "goods", "İçkilər",
            Record{{"price", 1.5}, {"cost", 0.8}, {"min_stock", 5}, {"barcode", "4760001"}});
    add("Ayran", "goods", "İçkilər", Record{{"price", 1}, {"cost", 0.4}});
    const std::string flour =
        add("Un", "raw", "Baqqal", Record{{"unit", "kq"}, {"cost", 1.1}, {"min_stock", 10}});
    add("Mal əti", "raw", "Ət", Record{{"unit", "kq"}, {"cost", 14.5}});
    add("Xəmir", "semi", "Xəmir", Record{{"unit", "kq"}});
    RsProductsScreen& s = open();
    // The first element names std::pair so that the type of the list can be deduced; the braced
    // elements after it then take the same type.
    for (const auto& [pid, name] :
         {std::pair{plov, "rs_form_dish"}, {cola, "rs_form_goods"}, {flour, "rs_form_raw"}}) {
        s._rsp_tree->select_only(pid);
        app::loop::settle();
        std::cout << app::loop::screenshot(name) << "\n";
    }
    s._rsp_new();
    // "plov" differs from the stored "Plov" only in case, so the save is refused and the picture
    // shows the message. Changing just the name lets the same form save, and the last picture
    // shows the form for the next product.
    type(*s.form_, "name", "plov");
    type(*s.form_, "price", "10");
    type(*s.form_, "cost", "4,5");
    s.form_->update_margin();
    s.form_->save();
    std::cout << app::loop::screenshot("rs_form_refusal") << "\n";
    type(*s.form_, "name", "Lavaş");
    s.form_->save();
    std::cout << app::loop::screenshot("rs_form_next") << "\n";
}

}  // namespace
}  // namespace varokan::restaurant
