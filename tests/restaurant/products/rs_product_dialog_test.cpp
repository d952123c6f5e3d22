// The restaurant's product dialog on its window: the kinds offered, the fields' first
// values, the record stored (checked in the database), a barcode and a copy handed in by
// goods receiving, refusals, the ways out, the delayed grab, the category suggestions, the
// Enter chain, and the shared screens reaching it in the restaurant window.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/receiving/receiving_products.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "restaurant/screens/products/rs_product_dialog.h"
#include "restaurant/screens/products/rs_product_dialog_window.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// Checks the record built for the store without opening a window. A new product takes station and
// menu flag from the chosen kind: goods go to the bar and on the menu, raw and semi-finished
// products to the kitchen and off it. An edit looks at the product instead.
TEST(RsProductDialogRecord, TheStationAndMenuFlagFollowTheProductOrTheNewKind) {
    struct Case {
        const char* what;
        Record p;  // null: a new product
        std::string kind, unit, barcode;
        Record want;  // the keys checked
    };
    const Record goods{{"id", "1"}, {"rs_kind", "goods"}, {"rs_station", "bar"}, {"rs_menu", 0}};
    // Neither key is present here, which is a different case from an empty station: the record
    // then falls back to the kitchen and to a menu flag of 1, even though the kind is raw.
    const Record bare{{"id", "2"}, {"rs_kind", "raw"}};
    const Record blank_station{{"id", "3"}, {"rs_kind", "dish"}, {"rs_station", ""}, {"rs_menu", 1}};
    // Unit and barcode are trimmed, so " kq " becomes "kq", and an empty unit becomes "ədəd". Each
    // `want` names just the keys that matter to its case.
    const Case cases[] = {
        {"new goods", nullptr, "goods", "", "", Record{{"rs_station", "bar"}, {"rs_menu", 1}, {"unit", "ədəd"}}},
        {"new raw", nullptr, "raw", " kq ", "", Record{{"rs_station", "kitchen"}, {"rs_menu", 0}, {"unit", "kq"}}},
        {"new semi", nullptr, "semi", "", "", Record{{"rs_station", "kitchen"}, {"rs_menu", 0}, {"unit", "ədəd"}}},
        {"new with a code", nullptr, "goods", "l", " 4760001 ", Record{{"barcode", "4760001"}, {"unit", "l"}}},
        // An edit sends the product's own station and flag, whatever kind is chosen.
        {"goods made raw", goods, "raw", "şüşə", "", Record{{"rs_station", "bar"}, {"rs_menu", 0}}},
        {"no station, no flag", bare, "raw", "kq", "", Record{{"rs_station", "kitchen"}, {"rs_menu", 1}}},
        {"empty station", blank_station, "dish", "", "", Record{{"rs_station", "kitchen"}, {"rs_menu", 1}}},
    };
    for (const Case& c : cases) {
        // The name and the category are passed with blanks around them and must come out
        // untouched, unlike the unit and the barcode.
        const Record data = rs_dialog_record(c.p, {" Ad ", " Kat ", c.unit}, c.kind, c.barcode);
        EXPECT_EQ(data["name"], " Ad ") << c.what;
        EXPECT_EQ(data["category"], " Kat ") << c.what;
        EXPECT_EQ(data["rs_kind"], c.kind) << c.what;
        for (auto it = c.want.begin(); it != c.want.end(); ++it)
            EXPECT_EQ(data[it.key()], it.value()) << c.what << " " << it.key();
        // A barcode goes with a new product only, and only one that is there.
        EXPECT_EQ(data.contains("barcode"), c.want.contains("barcode")) << c.what;
    }
    // The barcode here is a usable one, so its absence can come only from the product being an
    // existing one.
    EXPECT_FALSE(rs_dialog_record(goods, {"Kola", "", ""}, "goods", "4760001").contains("barcode"));
}

class RsProductDialogTest : public RsWindowTest {
  protected:
    // The window must exist before anyone can sign in, so the base set-up runs first. Each test
    // then starts on the home page as an administrator.
    void SetUp() override {
        RsWindowTest::SetUp();
        sign_in("Admin", "home");
    }
    // The cast to a reference throws if the window holds some other store, so a wrong set-up shows
    // at once and not as a puzzling failure later.
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    std::string add(const std::string& name, const std::string& kind, Record more = Record::object()) {
        more["name"] = name;
        more["rs_kind"] = kind;
        return rs().rs_save_product(more);
    }
    // Writes past the store's own rules, for states that a save might refuse or correct. The
    // reload is needed because the store keeps a product list, which would otherwise still show
    // the old row.
    void sql(const std::string& statement, const Params& params) {
        auto& db = rs().conn();
        db.transaction([&] { db.run(statement, params); });
        rs().reload_products();
    }
    // The stored restaurant columns of a product.
    Record stored(const std::string& id) {
        // Price is not among these columns; tests that care about it ask the store for the
        // product.
        return rs().conn().query_one(
            "SELECT name, rs_kind, category, unit, rs_station, rs_menu, barcode FROM products WHERE id = ?", {id});
    }
    int64_t product_count() { return rs().conn().query_one("SELECT COUNT(*) AS n FROM products")["n"].get<int64_t>(); }

    // Opens the dialog; `saved` collects what on_saved got.
    std::shared_ptr<RsProductDialog> open(const std::string& pid = "", const std::string& barcode = "",
                                          const Record& preset = nullptr) {
        // Gathers the three inputs into the request that the shared screens use too. Empty strings
        // and a null preset mean that nothing was handed in.
        app::ProductFormRequest request;
        request.pid = pid;
        request.barcode = barcode;
        request.preset = preset;
        // The returned pointer keeps the dialog object alive after its window is closed, so tests
        // can still ask is_open() or read the error.
        auto d = RsProductDialog::open(*window, request, [this](const std::string& id) {
            // Called after the window is gone.
            open_when_saved = product_dialogs().size();
            saved.push_back(id);
        });
        // Lets pending window events run, but the delayed grab and focus are still to come; tests
        // that depend on those wait longer.
        app::loop::settle();
        return d;
    }
    // The dialog windows open over the restaurant window.
    std::vector<ui::Toplevel*> product_dialogs() {
        // Finds the dialogs by their title among the window's children. The exists() check keeps
        // out a child whose Tk window is already destroyed, so an empty result means that all of
        // them are closed.
        std::vector<ui::Toplevel*> out;
        for (const auto& child : window->children())
            if (auto* t = dynamic_cast<ui::Toplevel*>(child.get()); t && t->exists() && t->title() == "Məhsul")
                out.push_back(t);
        return out;
    }
    // Replaces the whole text. Setting it this way sends no key events, so a test that needs the
    // suggestion list to follow must call _suggest_update itself.
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
    static std::string err_of(const RsProductDialog& d) { return text_of(d.err->cget("text")); }
    // `target` is a Tk path. For an entry or a combo box it has to be the inner entry's path,
    // since that is where the keyboard focus sits.
    static void key(const std::string& target, const char* press) {
        ui::Tk::get().call({"event", "generate", target, press});
        app::loop::settle();
    }
    Texts saved;
    // Starts at a number that no test expects, so a callback that never ran cannot pass for one
    // that found no window open.
    size_t open_when_saved = 99;
};

// The dish title is offered only to a product that is a dish already, or whose kind is empty or
// unknown and is therefore shown as one. A new product cannot be made a dish here.
TEST_F(RsProductDialogTest, TheKindsOfferedFollowTheProductsKind) {
    struct Case {
        const char* what;
        Record rs_kind;  // "none": no product at all
        Texts offered;
        std::string chosen;
    };
    const Texts all = {"Menyu", "Hazır mal", "Xammal", "Yarımfabrikat"};
    const Texts no_dish = {"Hazır mal", "Xammal", "Yarımfabrikat"};
    const Case cases[] = {
        {"new", "none", no_dish, "Xammal"},
        {"dish", "dish", all, "Menyu"},
        {"goods", "goods", no_dish, "Hazır mal"},
        {"raw", "raw", no_dish, "Xammal"},
        {"semi", "semi", no_dish, "Yarımfabrikat"},
        {"no kind", "", all, "Menyu"},
        {"foreign kind", "pizza", all, "Menyu"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string pid;
        // Each product is saved as a dish and its kind is then overwritten in the database, so
        // that "" and "pizza" get there without being judged by the store.
        if (c.rs_kind != "none") {
            // The counter gives every product its own name, since the store refuses a second one
            // with the same name. The heading check below reads the same number.
            pid = add("Məhsul " + std::to_string(++n), "dish");
            sql("UPDATE products SET rs_kind = ? WHERE id = ?", {c.rs_kind, pid});
        }
        auto d = open(pid);
        EXPECT_EQ(d->kind_var->values(), c.offered) << c.what;
        EXPECT_EQ(d->kind_var->get(), c.chosen) << c.what;
        EXPECT_EQ(text_of(d->heading->cget("text")), pid.empty() ? "Yeni məhsul" : "Məhsul " + std::to_string(n))
            << c.what;
        // Four titles take a wider window, so that none is cut.
        EXPECT_EQ(d->win->geometry().substr(0, 4), c.offered.size() > 3 ? "520x" : "420x") << c.what;
        // Closed on every round, so the count after the loop would reveal a window left behind.
        d->close();
    }
    EXPECT_TRUE(product_dialogs().empty());
}

TEST_F(RsProductDialogTest, ANewProductStartsAsARawMaterialInKilograms) {
    // A product with a category is there already, and the category field must still start empty.
    add("Plov", "dish", Record{{"category", "İsti"}});
    auto d = open();
    EXPECT_EQ(d->win->title(), "Məhsul");
    EXPECT_FALSE(d->editing());
    EXPECT_EQ(d->name_e->get(), "");
    EXPECT_EQ(d->cat_e->get(), "");
    EXPECT_EQ(d->unit_cb->get(), "kq");
    EXPECT_EQ(d->unit_cb->values(), (Texts{"ədəd", "kq", "l", "paket"}));
    EXPECT_EQ(text_of(d->unit_cb->cget("state")), "normal");
    EXPECT_EQ(d->barcode_note, nullptr);
    EXPECT_EQ(button_texts(*d->win), (Texts{"Yadda saxla", "Ləğv et"}));
    // Tk answers with one flag for the width and one for the height; both are off.
    EXPECT_EQ(ui::Tk::get().call({"wm", "resizable", d->win->path()}), "0 0");
    // Only the name is filled in, so what is stored below are the dialog's starting values, and
    // the empty category becomes "Digər".
    type(d->name_e, "Un");
    d->save();
    ASSERT_EQ(saved.size(), 1u);
    const Record row = stored(saved[0]);
    EXPECT_EQ(row["rs_kind"], "raw");
    EXPECT_EQ(row["unit"], "kq");
    EXPECT_EQ(row["category"], "Digər");
}

TEST_F(RsProductDialogTest, ANewProductIsStoredWithItsKindsStationAndMenuFlag) {
    struct Case {
        const char* kind_title;
        std::string category, unit;
        // What the database holds.
        std::string kind, stored_category, stored_unit, station;
        int64_t menu;
    };
    // The first case empties the unit and gets "ədəd", not the "kq" the dialog starts with: the
    // starting value is just a suggestion, and the fallback applies to whatever is left in the
    // field on saving.
    const Case cases[] = {
        {"Hazır mal", "", "", "goods", "Digər", "ədəd", "bar", 1},
        {"Xammal", "  Baqqal ", "kq", "raw", "Baqqal", "kq", "kitchen", 0},
        {"Yarımfabrikat", "Sous", "  porsiya ", "semi", "Sous", "porsiya", "kitchen", 0},
        // A typed unit outside the list is kept as typed.
        {"Xammal", "", "dəstə", "raw", "Digər", "dəstə", "kitchen", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        auto d = open();
        type(d->name_e, "Mal " + std::to_string(++n));
        d->kind_var->set(c.kind_title);
        type(d->cat_e, c.category);
        d->unit_cb->set(c.unit);
        d->save();
        // The count grows by one per case. If a save is refused, the dialog's own error text is
        // printed and the test stops before reading a row that was not written.
        ASSERT_EQ(saved.size(), static_cast<size_t>(n)) << c.kind_title << ": " << err_of(*d);
        const Record row = stored(saved.back());
        EXPECT_EQ(row["name"], "Mal " + std::to_string(n));
        EXPECT_EQ(row["rs_kind"], c.kind) << c.kind_title;
        EXPECT_EQ(row["category"], c.stored_category) << c.kind_title;
        EXPECT_EQ(row["unit"], c.stored_unit) << c.kind_title;
        EXPECT_EQ(row["rs_station"], c.station) << c.kind_title;
        EXPECT_EQ(row["rs_menu"].get<int64_t>(), c.menu) << c.kind_title;
        // The object is still held by `d`, so it can report that its window is gone.
        EXPECT_FALSE(d->is_open());
    }
}

// Changing the name and category of an existing product must leave all its other columns alone,
// including those the dialog has no field for, such as the price and the barcode.
TEST_F(RsProductDialogTest, AnEditKeepsTheIdTheStationTheMenuFlagAndTheUnit) {
    const std::string cola = add("Kola", "goods", Record{{"category", "İçki"}, {"unit", "şüşə"}, {"rs_station", "bar"},
                                                       {"rs_menu", 0}, {"price", 1.5}, {"barcode", "4760001"}});
    const std::string plov = add("Plov", "dish", Record{{"category", "İsti"}, {"price", 8.0}});
    // Emptied directly in the database, so that the second half starts from a dish with no
    // station.
    sql("UPDATE products SET rs_station = '' WHERE id = ?", {plov});

    auto d = open(cola);
    EXPECT_TRUE(d->editing());
    EXPECT_EQ(d->name_e->get(), "Kola");
    EXPECT_EQ(d->cat_e->get(), "İçki");
    // The store keeps the unit of an existing product: shown fixed.
    EXPECT_EQ(d->unit_cb->get(), "şüşə");
    EXPECT_EQ(text_of(d->unit_cb->cget("state")), "disabled");
    type(d->name_e, "Coca-Cola");
    type(d->cat_e, "Sərin içki");
    d->save();
    // The callback gets the id the dialog was opened with, which shows that the product was
    // updated and not stored a second time.
    ASSERT_EQ(saved, (Texts{cola}));
    Record row = stored(cola);
    EXPECT_EQ(row["name"], "Coca-Cola");
    EXPECT_EQ(row["category"], "Sərin içki");
    EXPECT_EQ(row["rs_kind"], "goods");
    EXPECT_EQ(row["rs_station"], "bar");
    EXPECT_EQ(row["rs_menu"].get<int64_t>(), 0);
    EXPECT_EQ(row["unit"], "şüşə");
    EXPECT_EQ(row["barcode"], "4760001");
    EXPECT_DOUBLE_EQ(number_of((*rs().product_by_id(cola))["price"]), 1.5);

    // A dish may stay a dish; one with an empty station gets the kitchen.
    d = open(plov);
    EXPECT_EQ(d->kind_var->get(), "Menyu");
    // Saved without touching a field: even then the empty station is replaced by the kitchen,
    // while kind and price stay.
    d->save();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1], plov);
    row = stored(plov);
    EXPECT_EQ(row["rs_kind"], "dish");
    EXPECT_EQ(row["rs_station"], "kitchen");
    EXPECT_DOUBLE_EQ(number_of((*rs().product_by_id(plov))["price"]), 8.0);
    // Two products were added and two edits saved, so a third row would mean that an edit had made
    // a copy.
    EXPECT_EQ(product_count(), 2);
}

// The dialog sends the product's own menu flag, here 1, also when the kind changes. That the row
// ends with flag 0 and price 0 is therefore the store's doing, and the dialog must not be relied
// on for it.
TEST_F(RsProductDialogTest, AGoodsProductMadeARawMaterialFollowsTheStoresRules) {
    const std::string cola = add("Kola", "goods", Record{{"rs_station", "bar"}, {"rs_menu", 1}, {"price", 1.5}});
    auto d = open(cola);
    EXPECT_EQ(d->kind_var->values(), (Texts{"Hazır mal", "Xammal", "Yarımfabrikat"}));
    d->kind_var->set("Xammal");
    d->save();
    const Record row = stored(cola);
    EXPECT_EQ(row["rs_kind"], "raw");
    EXPECT_EQ(row["rs_menu"].get<int64_t>(), 0);
    EXPECT_DOUBLE_EQ(number_of((*rs().product_by_id(cola))["price"]), 0.0);
}

TEST_F(RsProductDialogTest, AHandedInBarcodeIsStoredOnTheNewProductAndADuplicateRefused) {
    add("Ayran", "goods", Record{{"barcode", "4760002000017"}});
    // The blanks around the code are dropped both in the note shown to the user and in the stored
    // value.
    auto d = open("", " 4760001000010 ");
    ASSERT_NE(d->barcode_note, nullptr);
    EXPECT_EQ(text_of(d->barcode_note->cget("text")), "Barkod: 4760001000010");
    type(d->name_e, "Kompot");
    d->kind_var->set("Hazır mal");
    d->save();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(stored(saved[0])["barcode"], "4760001000010");

    // This code belongs to Ayran already. The refusal names that product, the window stays open,
    // on_saved is not called, and the count stays at Ayran and Kompot.
    d = open("", "4760002000017");
    type(d->name_e, "Şirə");
    d->save();
    EXPECT_EQ(err_of(*d), "Bu barkod artıq \"Ayran\" məhsuluna aiddir");
    EXPECT_TRUE(d->is_open());
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_EQ(product_count(), 2);
    d->close();
}

TEST_F(RsProductDialogTest, APresetFillsANewProductOnly) {
    struct Case {
        Record preset;
        RsDialogFields want;
    };
    // The preset may be partial. A missing unit and one made of blanks both fall back to "kq", a
    // missing name or category stays empty, and the price has no field to go to.
    const Case cases[] = {
        {Record{{"name", "Pendir"}, {"category", "Süd"}, {"unit", "paket"}, {"price", 3}}, {"Pendir", "Süd", "paket"}},
        {Record{{"name", "Pendir"}}, {"Pendir", "", "kq"}},
        {Record{{"unit", " "}}, {"", "", "kq"}},
        {nullptr, {"", "", "kq"}},
    };
    for (const Case& c : cases) {
        auto d = open("", "", c.preset);
        const RsDialogFields got = d->typed();
        EXPECT_EQ(got.name, c.want.name) << c.preset.dump();
        EXPECT_EQ(got.category, c.want.category) << c.preset.dump();
        EXPECT_EQ(got.unit, c.want.unit) << c.preset.dump();
        d->close();
    }
    // A copy is saved as a new product under the name the user gives it.
    auto d = open("", "", Record{{"name", "Pendir"}, {"category", "Süd"}, {"unit", "paket"}});
    type(d->name_e, "Pendir 2");
    d->save();
    ASSERT_EQ(saved.size(), 1u);
    const Record row = stored(saved[0]);
    EXPECT_EQ(row["category"], "Süd");
    EXPECT_EQ(row["unit"], "paket");
    // An edit shows the product, whatever is handed in with it.
    app::ProductFormRequest request;
    // The edit is opened directly and not through open(), because barcode and preset are given
    // together with an id and no callback is wanted.
    request.pid = saved[0];
    request.barcode = "4760009";
    request.preset = Record{{"name", "Başqa"}};
    auto edit = RsProductDialog::open(*window, request);
    EXPECT_EQ(edit->name_e->get(), "Pendir 2");
    EXPECT_EQ(edit->barcode_note, nullptr);
    edit->save();
    // The handed-in code was neither shown nor stored: the product had no barcode before the edit
    // and has none after it.
    EXPECT_EQ(stored(saved[0])["barcode"], "");
}

TEST_F(RsProductDialogTest, ARefusalKeepsTheDialogOpenUntilASaveSucceeds) {
    add("Plov", "dish");
    auto d = open();
    // A name made of blanks counts as no name.
    type(d->name_e, "   ");
    d->save();
    EXPECT_EQ(err_of(*d), "Məhsulun adını yazın");
    EXPECT_TRUE(d->is_open());
    // The comparison ignores the blanks and the letter case, so this clashes with "Plov". The
    // message quotes the stored spelling and not the typed one.
    type(d->name_e, "  PLOV ");
    type(d->cat_e, "İsti");
    d->save();
    EXPECT_EQ(err_of(*d), "\"Plov\" adlı məhsul artıq var");
    // Everything stays as typed.
    EXPECT_EQ(d->name_e->get(), "  PLOV ");
    EXPECT_EQ(d->cat_e->get(), "İsti");
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(product_count(), 1);
    // The same dialog is used again after two refusals, so a refusal must leave it able to save.
    type(d->name_e, "Dolma");
    d->save();
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_FALSE(d->is_open());
    EXPECT_EQ(open_when_saved, 0u) << "on_saved runs after the window is gone";
    EXPECT_TRUE(product_dialogs().empty());
}

// The dialog finds no product for the id and shows empty fields under the heading for a new one.
// It still keeps the id for the save, so the store answers that there is no such product instead
// of quietly adding another.
TEST_F(RsProductDialogTest, AnIdNoLongerListedOpensAsNewAndIsRefusedOnSave) {
    const std::string gone = add("Köhnə", "raw");
    sql("UPDATE products SET archived = 1 WHERE id = ?", {gone});
    auto d = open(gone);
    EXPECT_FALSE(d->editing());
    EXPECT_EQ(text_of(d->heading->cget("text")), "Yeni məhsul");
    EXPECT_EQ(d->name_e->get(), "");
    type(d->name_e, "Təzə");
    d->save();
    EXPECT_EQ(err_of(*d), "Məhsul tapılmadı");
    EXPECT_TRUE(saved.empty());
    d->close();
}

TEST_F(RsProductDialogTest, EscapeCancelAndTheCloseBoxNeverSave) {
    for (int way = 0; way < 3; ++way) {
        auto d = open();
        type(d->name_e, "Un " + std::to_string(way));
        // Copied while the window is there, because it is needed after closing to ask Tk whether
        // the path still exists.
        const std::string path = d->win->path();
        if (way == 0) key(d->name_e->entry_path(), "<Escape>");
        if (way == 1) d->cancel_btn->invoke();
        // Called without a command, "wm protocol" returns the script registered for the close box.
        // Running that script does what a click on the box would do, with no window manager
        // involved.
        if (way == 2) ui::Tk::get().eval_script(ui::Tk::get().call({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
        app::loop::settle();
        EXPECT_FALSE(d->is_open()) << way;
        EXPECT_FALSE(ui::window_exists(path)) << way;
    }
    // Longer than the 120 ms after which the dialog takes the grab and the focus, so work left
    // over from a closed window has its chance to show up before the checks.
    app::loop::wait(200);
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(product_count(), 0);
}

TEST_F(RsProductDialogTest, TheGrabAndTheFocusCome120MsLaterAndNotAfterEscape) {
    auto d = open();
    // Right after opening, nothing holds the grab yet. This relies on open() coming back before
    // the 120 ms are over, and so does the second half with its quick Escape.
    EXPECT_EQ(ui::grab_current(), "");
    app::loop::wait(250);
    EXPECT_EQ(ui::grab_current(), d->win->path());
    EXPECT_EQ(ui::Tk::get().call({"focus"}), d->name_e->entry_path());
    d->close();
    // Closing must give the grab back; if it stayed, the main window would take no input.
    EXPECT_EQ(ui::grab_current(), "");

    d = open();
    // Escape comes before the delayed step is due. That step must then do nothing, even though its
    // time passes during the wait.
    key(d->win->path(), "<Escape>");
    app::loop::wait(250);
    EXPECT_EQ(ui::grab_current(), "");
}

TEST_F(RsProductDialogTest, TheCategorySuggestionsListMatchesAndAPickReplacesTheText) {
    add("Kola", "goods", Record{{"category", "Bar"}});
    add("Çoban", "dish", Record{{"category", "Salatlar"}});
    add("Paxlava", "dish", Record{{"category", "Şirniyyat"}});
    add("Süd", "raw", Record{{"category", "Süd məhsulları"}});
    auto d = open();
    app::SuggestKit& kit = window->kits().suggest();
    // Reads the suggestions from the kit's own state for this field and not from the screen. No
    // state at all counts as an empty list.
    auto labels = [&] {
        Texts out;
        if (const app::SuggestState* st = kit._suggest_state(d->cat_e))
            for (const Record& it : st->items) out.push_back(text_of(it["label"]));
        return out;
    };
    // Focus alone opens the list, and with nothing typed it holds every category. They come sorted
    // and not in the order added: Şirniyyat was stored before Süd məhsulları but is shown after
    // it.
    ASSERT_TRUE(app::loop::give_focus(d->cat_e->entry_path()));
    app::loop::settle();
    EXPECT_EQ(labels(), (Texts{"Bar", "Salatlar", "Süd məhsulları", "Şirniyyat"}));
    std::cout << app::loop::screenshot("rs_product_dialog_categories", d->win->path()) << "\n";
    struct Case {
        const char* typed;
        Texts want;
    };
    // Letter case does not matter, also for Ü, and a match may lie anywhere in the word: "at" is
    // found in the middle of Salatlar and at the end of Şirniyyat.
    const Case cases[] = {{"sal", {"Salatlar"}}, {"SÜ", {"Süd məhsulları"}}, {"at", {"Salatlar", "Şirniyyat"}}, {"zz", {}}};
    for (const Case& c : cases) {
        type(d->cat_e, c.typed);
        kit._suggest_update(d->cat_e);
        EXPECT_EQ(labels(), c.want) << c.typed;
    }
    type(d->cat_e, "sal");
    kit._suggest_update(d->cat_e);
    ASSERT_EQ(labels(), (Texts{"Salatlar"}));
    // Taken as a copy, so the item stays valid even if the pick clears the list it came from.
    const Record first = kit._suggest_state(d->cat_e)->items.at(0);
    kit._suggest_pick(d->cat_e, first);
    EXPECT_EQ(d->cat_e->get(), "Salatlar");
    d->close();
}

TEST_F(RsProductDialogTest, EnterWalksNameCategoryUnitAndSaves) {
    add("Çoban", "dish", Record{{"category", "Salatlar"}});
    auto d = open();
    // Waits until the delayed focus has been set; coming later, it would pull the cursor back to
    // the name in the middle of the walk.
    app::loop::wait(200);
    type(d->name_e, "Kahı");
    ASSERT_TRUE(app::loop::give_focus(d->name_e->entry_path()));
    key(d->name_e->entry_path(), "<Return>");
    EXPECT_EQ(ui::Tk::get().call({"focus"}), d->cat_e->entry_path());
    // The list shows the typed text's match; Enter takes it, then moves on.
    type(d->cat_e, "sal");
    window->kits().suggest()._suggest_update(d->cat_e);
    // The Enter key of the number pad has to act like Return. One press does two things here: it
    // takes the suggestion and moves on to the unit.
    key(d->cat_e->entry_path(), "<KP_Enter>");
    EXPECT_EQ(d->cat_e->get(), "Salatlar");
    EXPECT_EQ(ui::Tk::get().call({"focus"}), d->unit_cb->entry_path());
    // The first two presses only moved the focus; the save belongs to the last field.
    EXPECT_TRUE(saved.empty());
    key(d->unit_cb->entry_path(), "<Return>");
    ASSERT_EQ(saved.size(), 1u);
    const Record row = stored(saved[0]);
    EXPECT_EQ(row["name"], "Kahı");
    EXPECT_EQ(row["category"], "Salatlar");
    EXPECT_EQ(row["unit"], "kq");
    EXPECT_FALSE(d->is_open());
}

TEST_F(RsProductDialogTest, EnterInANewCategoryWithNoMatchMovesOnAndAnEditSavesFromTheCategory) {
    const std::string un = add("Un", "raw", Record{{"unit", "kq"}});
    auto d = open();
    app::loop::wait(200);
    type(d->name_e, "Duz");
    ASSERT_TRUE(app::loop::give_focus(d->cat_e->entry_path()));
    type(d->cat_e, "Ədviyyat");
    // The list is refreshed to show no match, so Enter has nothing to take; the new category must
    // stay as typed and the focus still move on.
    window->kits().suggest()._suggest_update(d->cat_e);
    key(d->cat_e->entry_path(), "<Return>");
    EXPECT_EQ(d->cat_e->get(), "Ədviyyat");
    EXPECT_EQ(ui::Tk::get().call({"focus"}), d->unit_cb->entry_path());
    d->close();

    // The fixed unit of an existing product is no stop: Enter in the category saves.
    d = open(un);
    app::loop::wait(200);
    type(d->name_e, "Un (əla)");
    ASSERT_TRUE(app::loop::give_focus(d->cat_e->entry_path()));
    // The list is hidden first. With suggestions showing, Enter could take one of them, and the
    // category of the product would change with the save.
    window->kits().suggest()._suggest_hide(d->cat_e);
    key(d->cat_e->entry_path(), "<Return>");
    EXPECT_EQ(saved, (Texts{un}));
    EXPECT_EQ(stored(un)["name"], "Un (əla)");
}

// Takes two pictures for a person to look at and checks nothing itself: a refused save with a
// barcode note, then the edit of a dish, which has four kinds and a fixed unit.
TEST_F(RsProductDialogTest, ScreenshotOfTheDialog) {
    add("Çoban", "dish", Record{{"category", "Salatlar"}});
    auto d = open("", "4760001000010");
    app::loop::wait(200);
    // An empty name makes the save fail on purpose, so that the error line is in the picture.
    type(d->name_e, "");
    d->save();
    app::loop::wait(100);
    std::cout << app::loop::screenshot("rs_product_dialog_refusal", d->win->path()) << "\n";
    d->close();
    const std::string plov = add("Plov", "dish", Record{{"category", "İsti"}, {"unit", "porsiya"}});
    d = open(plov);
    app::loop::wait(200);
    std::cout << app::loop::screenshot("rs_product_dialog_edit", d->win->path()) << "\n";
    d->close();
}

// ----- the shared screens reach the dialog in the restaurant window -----

class RsProductDialogHooksTest : public RsProductDialogTest {
  protected:
    // Signs in anew on the receiving page and starts a new receipt, as the tests below expect
    // lines to be added to one. A null result means that another screen is showing; callers check
    // it before use.
    app::ReceivingScreen* receiving() {
        sign_in("Admin", "receiving");
        auto* s = dynamic_cast<app::ReceivingScreen*>(window->current_screen());
        if (!s) return nullptr;
        s->_recv_start_new();
        app::loop::settle();
        return s;
    }
    // Fills the one open dialog's name and saves it through its button.
    void save_open_dialog(const std::string& name) {
        // Exactly one dialog must be open, or it would be unclear which one gets the name. The
        // assertions here end just this helper, so callers go on and check the stored result
        // themselves.
        const std::vector<ui::Toplevel*> open = product_dialogs();
        ASSERT_EQ(open.size(), 1u);
        ui::Entry* e = nullptr;
        // A std::function, because a lambda held by `auto` could not call itself by name. The walk
        // goes on through the whole tree, but `e` is set once, so the first entry in tree order
        // wins; the name field has to stay first.
        std::function<void(ui::Widget&)> first_entry = [&](ui::Widget& w) {
            for (const auto& child : w.children()) {
                if (!e) e = dynamic_cast<ui::Entry*>(child.get());
                first_entry(*child);
            }
        };
        first_entry(*open[0]);
        ASSERT_NE(e, nullptr);
        type(e, name);
        // Saves through the visible button, so the button's own wiring is tested along with the
        // store.
        press(*open[0], "Yadda saxla");
    }
};

TEST_F(RsProductDialogHooksTest, ReceivingsNewProductOpensTheDialogAndTakesTheSavedProduct) {
    app::ReceivingScreen* s = receiving();
    ASSERT_NE(s, nullptr);
    press(*window, "＋ Yeni mal");
    EXPECT_EQ(product_dialogs().size(), 1u) << "the restaurant dialog, not the retail card";
    // Checks every window that is open, so a second one with a different title would be noticed as
    // well.
    for (const auto& child : window->children())
        if (auto* t = dynamic_cast<ui::Toplevel*>(child.get()); t && t->exists())
            EXPECT_EQ(t->title(), "Məhsul");
    app::loop::wait(200);
    std::cout << app::loop::screenshot("rs_product_dialog_receiving", "") << "\n";
    save_open_dialog("Kərə yağı");
    // The receipt's lines live in the window's memory and not in the screen. Saving the dialog
    // must have added one line that holds the new product.
    const app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text_of(member(lines[0].product, "name")), "Kərə yağı");
    const Record row = stored(text_of(member(lines[0].product, "id")));
    EXPECT_EQ(row["rs_kind"], "raw");
    EXPECT_EQ(row["unit"], "kq");
}

TEST_F(RsProductDialogHooksTest, AnUnknownScannedCodeBecomesTheNewProductsBarcode) {
    app::ReceivingScreen* s = receiving();
    ASSERT_NE(s, nullptr);
    // Hands the code straight to the handler for a new product, so no scanner input has to be
    // imitated. The dialog then carries the code until the save.
    s->products()._recv_new_product("4760005000019");
    app::loop::settle();
    save_open_dialog("Qatıq");
    const app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(stored(text_of(member(lines[0].product, "id")))["barcode"], "4760005000019");
}

TEST_F(RsProductDialogHooksTest, TheProductListsHookOpensTheDialog) {
    const std::string un = add("Un", "raw");
    // The shared product list reaches the dialog through this hook. An assertion is used because
    // calling an unset hook on the next step would end the test with an exception.
    ASSERT_TRUE(app::product_windows().product_form);
    Texts got;
    // The callback holds `got` by reference and runs only when the dialog is saved, so the list
    // has to outlive the dialog.
    app::product_windows().product_form(un, [&got](const std::string& id) { got.push_back(id); });
    app::loop::settle();
    save_open_dialog("Un (əla)");
    EXPECT_EQ(got, (Texts{un}));
    EXPECT_EQ(stored(un)["name"], "Un (əla)");
}

}  // namespace
}  // namespace varokan::restaurant
