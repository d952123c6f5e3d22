// Adding ingredients to the open recipe: the add entry's suggestions, the new line, and a
// new raw material made from the recipe.
#include <gtest/gtest.h>

#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "restaurant/screens/products/rs_product_dialog_window.h"
#include "restaurant/store/product_kinds.h"
#include "tests/restaurant/costing/rc_add_fixture.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {
namespace {

TEST_F(RcAddTest,
       SuggestionsPutNamesStartingWithTheTextFirstThenRawSemiGoodsAndLeaveOutWhatCannotJoin) {
    raw("Qarğıdalı unu", "kq", 1.2);
    const std::string flour = raw("Un", "kq", 0.85);
    const std::string salt = raw("Duz", "kq", 0.3);
    const std::string oil = raw("Yağ", "l", 4);
    add("Un qarışığı", "semi");
    add("Un əla", "goods");
    add("Un paketi", "goods");
    add("Unlu plov", "dish");
    add("Un kökə", "");  // no kind: a dish
    const std::string dough = add("Un xəmiri", "semi");
    rs().rs_save_recipe(dough,
                        Record::array({Record{{"ingredient_id", salt}, {"qty_gross", 0.01}}}), 1);
    RsCostingScreen& s = open_recipe(dough);
    ASSERT_TRUE(s._rc_add_line(product(oil), false));  // added a moment ago, not saved

    const struct {
        std::string q;
        Texts names;
    } cases[] = {
        {"un", {"Un", "Un qarışığı", "Un paketi", "Un əla", "Qarğıdalı unu"}},
        // The search key finds a Cyrillic spelling, which begins no name: kind, then name.
        {"ун", {"Qarğıdalı unu", "Un", "Un qarışığı", "Un paketi", "Un əla"}},
        {"un x", {}},  // the recipe's own product
        {"duz", {}},   // a stored line
        {"yağ", {}},   // an unsaved line
        {"plov", {}},  // a dish
        {"kökə", {}},  // no kind counts as a dish
        {"", {"Qarğıdalı unu", "Un", "Un qarışığı", "Un paketi", "Un əla"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names_of(s._rc_suggest(c.q)), c.names) << c.q;

    const std::vector<Record> items = s._rc_suggest("un");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]["label"], "Un   ·   xammal   ·   0.85 ₼ / kq");
    EXPECT_EQ(items[1]["label"], "Un qarışığı   ·   yarımfabrikat   ·   0.00 ₼ / ədəd");
    EXPECT_EQ(items[2]["label"], "Un paketi   ·   hazır mal   ·   0.00 ₼ / ədəd");
    EXPECT_EQ(items[0]["product"], product(flour)) << "the store's record, unchanged";
    EXPECT_EQ(items[0].size(), 2u);
}

TEST_F(RcAddTest, AnEmptyTextSuggestsTheFirstTwelveByKindAndName) {
    for (const char* name : {"Zəfəran", "Alma", "Kələm", "Badam", "Çiyələk", "Düyü", "Ət", "Fındıq",
                             "Qoz", "Heyva", "İstiot", "Limon", "Mərci", "Noxud"})
        raw(name, "kq", 1);
    add("Bulyon", "semi");
    add("Ayran", "goods");
    RsCostingScreen& s = open_dish();
    const Texts names = names_of(s._rc_suggest(""));
    EXPECT_EQ(names, (Texts{"Alma", "Badam", "Düyü", "Fındıq", "Heyva", "İstiot", "Kələm", "Limon",
                            "Mərci", "Noxud", "Qoz", "Zəfəran"}))
        << "raw materials only, by their lower-case names in code-point order";
}

TEST_F(RcAddTest, AnAddedLineStartsEmptyAtTheBottomWithTheStoresUnitCostAndOpensItsGross) {
    const std::string flour = raw("Un", "kq", 0.85);
    const std::string salt = raw("Duz", "kq", 0.3);
    const std::string dough = add("Xəmir", "semi", Record{{"unit", "kq"}, {"cost", 9}});
    rs().rs_save_recipe(dough,
                        Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.5}}}), 2);
    const std::string cheese = add("Pendir", "goods");
    RsCostingScreen& s = open_dish();
    ASSERT_TRUE(s._rc_add_line(product(salt), false));
    s._rc_dirty = false;
    s._rc_add->insert("0", "xəm");

    EXPECT_TRUE(s._rc_add_line(product(dough)));
    ASSERT_EQ(s._rc_lines.size(), 2u);
    const RcLine& ln = s._rc_lines.back();
    EXPECT_EQ(ln.ingredient_id, dough);
    EXPECT_EQ(ln.name, "Xəmir");
    EXPECT_EQ(ln.ing_unit, "kq");
    EXPECT_EQ(ln.unit, "kq");
    EXPECT_DOUBLE_EQ(ln.unit_cost, 0.5 * 0.85 / 2) << "one kq of it by its recipe";
    EXPECT_EQ(ln.gross, 0.0);
    EXPECT_FALSE(ln.net.has_value());
    EXPECT_FALSE(ln.archived);
    EXPECT_TRUE(s._rc_dirty);
    EXPECT_EQ(s._rc_add->get(), "");
    EXPECT_EQ(s._rc_lt->items(), (Texts{salt, dough})) << "the table refilled";
    EXPECT_EQ(s._rc_lt->selection(), Texts{dough});
    EXPECT_EQ(s._rc_lt->focus_item(), dough);
    EXPECT_TRUE(edited.empty()) << "the gross cell opens a moment later";
    app::loop::wait(80);
    EXPECT_EQ(edited, (std::vector<std::pair<std::string, std::string>>{{dough, "g"}}));

    EXPECT_TRUE(s._rc_add_line(product(cheese)));
    EXPECT_EQ(s._rc_lines.back().unit_cost, 0.0) << "no cost known";
}

TEST_F(RcAddTest, AnIngredientAlreadyInTheRecipeIsNotAddedAgain) {
    const std::string flour = raw("Un", "kq", 0.85);
    RsCostingScreen& s = open_dish();
    ASSERT_TRUE(s._rc_add_line(product(flour), false));
    s._rc_dirty = false;
    s._rc_add->insert("0", "un");
    s._rc_lt->call("selection", {"set", Texts{}});
    app::loop::settle();

    EXPECT_FALSE(s._rc_add_line(product(flour)));
    EXPECT_FALSE(s._rc_add_line(product(flour), false));
    EXPECT_EQ(s._rc_lines.size(), 1u);
    EXPECT_FALSE(s._rc_dirty);
    EXPECT_EQ(s._rc_add->get(), "un");
    EXPECT_TRUE(s._rc_lt->selection().empty());
    app::loop::wait(80);
    EXPECT_TRUE(edited.empty());
}

TEST_F(RcAddTest, AddingWithoutEditingLeavesTheTablesSelectionAndFocusAlone) {
    const std::string flour = raw("Un", "kq", 0.85);
    const std::string salt = raw("Duz", "kq", 0.3);
    RsCostingScreen& s = open_dish();
    ASSERT_TRUE(s._rc_add_line(product(flour), false));
    s._rc_lt->select_only(flour);
    ASSERT_TRUE(s._rc_add_line(product(salt), false));
    EXPECT_EQ(s._rc_lt->items(), (Texts{flour, salt}));
    EXPECT_EQ(s._rc_lt->selection(), Texts{flour});
    EXPECT_EQ(s._rc_lt->focus_item(), flour);
    app::loop::wait(80);
    EXPECT_TRUE(edited.empty());
}

TEST_F(RcAddTest, ANewLineTakesTheUnitLastChosenForItsIngredientUnitWhenAllowed) {
    const std::string flour = raw("Un", "kq", 0.85);
    const std::string milk = raw("Süd", "l", 1.5);
    const std::string egg = raw("Yumurta", "ədəd", 0.2);
    const struct {
        std::map<std::string, std::string> last;
        std::string flour, milk, egg;
    } cases[] = {
        {{}, "kq", "l", "ədəd"},
        {{{"kq", "q"}}, "q", "l", "ədəd"},
        {{{"kq", "q"}, {"l", "ml"}, {"ədəd", "q"}}, "q", "ml", "ədəd"},
        {{{"kq", "ml"}, {"l", "L"}}, "kq", "l", "ədəd"},  // not a unit of theirs
    };
    for (const auto& c : cases) {
        RsCostingScreen& s = open_dish("Yemək " + std::to_string(&c - cases));
        rs_costing_memory(*window).last_unit = c.last;
        for (const std::string& id : {flour, milk, egg})
            ASSERT_TRUE(s._rc_add_line(product(id), false));
        EXPECT_EQ(s._rc_lines[0].unit, c.flour);
        EXPECT_EQ(s._rc_lines[1].unit, c.milk);
        EXPECT_EQ(s._rc_lines[2].unit, c.egg);
        EXPECT_EQ(rs_costing_memory(*window).last_unit, c.last) << "read, never written";
    }
}

TEST_F(RcAddTest, EnterInTheAddEntryTakesTheBestMatchOrNothing) {
    raw("Qarğıdalı unu", "kq", 1.2);
    const std::string flour = raw("Un", "kq", 0.85);
    RsCostingScreen& s = open_dish();
    app::SuggestKit& kit = window->kits().suggest();

    s._rc_add->insert("0", "zzz");
    EXPECT_FALSE(kit._suggest_enter(s._rc_add));
    key(s._rc_add->entry_path(), "Return");
    EXPECT_TRUE(s._rc_lines.empty());
    EXPECT_EQ(s._rc_add->get(), "zzz");

    s._rc_add->erase("0", "end");
    s._rc_add->insert("0", "un");
    tk({"event", "generate", s._rc_add->entry_path(), "<KeyRelease>", "-keysym", "n"});
    EXPECT_TRUE(kit._suggest_enter(s._rc_add)) << "Enter before the list caught up with the typing";
    ASSERT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lines[0].ingredient_id, flour);
    EXPECT_EQ(s._rc_add->get(), "");
}

TEST_F(RcAddTest, ANewRawMaterialOpensTheDialogForANewProductAndJoinsTheRecipeOnceSaved) {
    RsCostingScreen& s = open_dish();
    s._rc_new_raw();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].request.pid, "");
    EXPECT_EQ(dialogs[0].request.barcode, "");
    EXPECT_TRUE(dialogs[0].request.preset.is_null()) << "no kind or unit is passed";
    EXPECT_TRUE(s._rc_lines.empty()) << "nothing before the dialog saves";

    const std::string butter = add("Kərə yağı", "raw", Record{{"unit", "kq"}, {"cost", 12}});
    dialogs[0].on_saved(butter);
    ASSERT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lines[0].ingredient_id, butter);
    EXPECT_DOUBLE_EQ(s._rc_lines[0].unit_cost, 12);
    EXPECT_EQ(s._rc_lt->selection(), Texts{butter});
    app::loop::wait(80);
    EXPECT_EQ(edited, (std::vector<std::pair<std::string, std::string>>{{butter, "g"}}));
}

TEST_F(RcAddTest, TheSavedProductJoinsOnlyAnOpenRecipeAndOnlyWhenItIsNoDish) {
    const struct {
        std::string kind;
        bool joins;
    } kinds[] = {{"raw", true}, {"semi", true}, {"goods", true}, {"dish", false}};
    for (const auto& k : kinds) {
        RsCostingScreen& s = open_dish("Yemək " + k.kind);
        const std::string id = add("Yeni " + k.kind, k.kind);
        rc_new_raw_saved (*window)(id);
        EXPECT_EQ(s._rc_lines.size(), k.joins ? 1u : 0u) << k.kind;
    }

    RsCostingScreen& s = open_dish();
    const std::string semi = add("Sous", "semi");
    rc_new_raw_saved (*window)("no-such-id");
    EXPECT_TRUE(s._rc_lines.empty()) << "a product not in the list";
    s._rc_empty();
    s._rc_sel.reset();
    rc_new_raw_saved (*window)(semi);
    EXPECT_TRUE(s._rc_lines.empty()) << "no recipe open";

    sign_in("Admin", "home");
    ASSERT_EQ(RsCostingScreen::live(*window), nullptr);
    rc_new_raw_saved (*window)(semi);  // the screen left meanwhile: nothing to join, no fault
}

TEST_F(RcAddTest, TheProductDialogsSaveDropsTheNewProductIntoTheRecipeAndACancelDropsNothing) {
    std::shared_ptr<RsProductDialog> d;
    rc_product_opener() = [&d](app::AppContext& ctx, const app::ProductFormRequest& request,
                               app::ProductSaved on_saved) {
        d = RsProductDialog::open(ctx, request, std::move(on_saved));
    };
    RsCostingScreen& s = open_dish();

    s._rc_new_raw();
    ASSERT_TRUE(d && d->is_open());
    EXPECT_FALSE(d->editing());
    d->close();
    app::loop::settle();
    EXPECT_TRUE(s._rc_lines.empty());

    s._rc_new_raw();
    ASSERT_TRUE(d && d->is_open());
    d->name_e->insert("0", "Pomidor sousu");
    d->kind_var->set("Yarımfabrikat");
    d->unit_cb->set("l");
    d->save();
    app::loop::settle();
    EXPECT_FALSE(d->is_open());
    ASSERT_EQ(s._rc_lines.size(), 1u);
    const RcLine& ln = s._rc_lines[0];
    EXPECT_EQ(ln.name, "Pomidor sousu");
    EXPECT_EQ(ln.ing_unit, "l");
    EXPECT_EQ(rs_kind_of(product(ln.ingredient_id)), "semi") << "the stored product";
    EXPECT_EQ(s._rc_lt->selection(), Texts{ln.ingredient_id});
    app::loop::wait(80);
    EXPECT_EQ(edited, (std::vector<std::pair<std::string, std::string>>{{ln.ingredient_id, "g"}}));
}

}  // namespace
}  // namespace varokan::restaurant
