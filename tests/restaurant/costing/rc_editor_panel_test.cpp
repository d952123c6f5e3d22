// The recipe editor panel: the stored recipe loaded into lines, the panel's texts and its
// one optional button, the unsaved mark, the add entry's Enter, and a dish made goods.
#include <gtest/gtest.h>

#include "restaurant/screens/costing/rc_line.h"
#include "tests/app/cut_texts.h"
#include "tests/restaurant/costing/rc_screen_fixture.h"

namespace varokan::restaurant {
namespace {

using RcEditorTest = RcScreenTest;

Record stored(const Record& gross, const Record& net, const Record& unit, const std::string& ing_unit = "kq") {
    Record r{{"ingredient_id", "i1"}, {"name", "Un"}, {"ing_unit", ing_unit}, {"unit_cost", 1.5},
             {"qty_gross", gross}, {"archived", false}};
    if (!net.is_null()) r["qty_net"] = net;
    if (!unit.is_null()) r["unit"] = unit;
    return r;
}

TEST(RcLineLoad, StoredRowsBecomeLines) {
    struct Case {
        Record row;
        double gross;
        std::optional<double> net;
        std::string unit;
    };
    const std::vector<Case> cases = {
        {stored(2, 2.0000000005, "q"), 2, std::nullopt, "q"},   // within 1e-9: the gross
        {stored(2, 1.999, "kq"), 2, 1.999, "kq"},
        {stored(0.2, 0, "q"), 0.2, 0.0, "q"},                   // a net of 0 is kept
        {stored(0.5, nullptr, "q"), 0.5, std::nullopt, "q"},    // no net stored
        {stored(1, 1, "ml"), 1, std::nullopt, "kq"},            // not a unit of kq: the first
        {stored(1, 1, nullptr, "l"), 1, std::nullopt, "l"},
        {stored(3, 3, "kq", "ədəd"), 3, std::nullopt, "ədəd"},  // the ingredient's unit changed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.dump());
        const RcLines lines = rc_lines_from_rows({c.row});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].ingredient_id, "i1");
        EXPECT_EQ(lines[0].name, "Un");
        EXPECT_DOUBLE_EQ(lines[0].unit_cost, 1.5);
        EXPECT_DOUBLE_EQ(lines[0].gross, c.gross);
        EXPECT_EQ(lines[0].net, c.net);
        EXPECT_EQ(lines[0].unit, c.unit);
    }
}

TEST_F(RcEditorTest, TheYieldEntryStartsWithTheStoredYield) {
    const std::string dish = add("Plov", "dish", Record{{"unit", "porsiya"}});
    struct Case {
        Record yield;
        std::string shown;
    };
    for (const Case& c : std::vector<Case>{{"", "1"}, {0, "1"}, {-2, "1"}, {0.5, "0.5"}, {2.5, "2.5"},
                                           {12, "12"}, {1.2345678, "1.2345678"}, {1000000, "1000000"}}) {
        rs().conn().run("UPDATE products SET rs_yield = ? WHERE id = ?", {c.yield, dish});
        rs().reload_products();
        RsCostingScreen& s = open_recipe(dish);
        EXPECT_EQ(s._rc_yield->get(), c.shown) << c.yield.dump();
    }
}

TEST_F(RcEditorTest, TheHeaderAndSubtitleSayWhatIsOpen) {
    const std::string plov = add("Plov", "dish", Record{{"unit", "porsiya"}, {"category", "Ana yemək"}, {"price", 6.5}});
    const std::string dough = add("Xəmir", "semi", Record{{"unit", "kq"}, {"category", "Xəmirlər"}, {"price", 3}});
    const std::string bare = add("Kompot", "dish", Record{{"price", 1}});
    const std::string bare_semi = add("Sous", "semi");
    rs().conn().run("UPDATE products SET category = '' WHERE id IN (?, ?)", {bare, bare_semi});
    rs().reload_products();
    struct Case {
        std::string pid;
        Texts labels;
    };
    for (const Case& c : std::vector<Case>{
             {plov, {"Plov", "", "Resept verir  ", "  porsiya", "Menyu yeməyi  ·  Ana yemək  ·  satış qiyməti 6.50 ₼"}},
             {dough, {"Xəmir", "", "Resept verir  ", "  kq", "Yarımfabrikat  ·  Xəmirlər"}},
             {bare, {"Kompot", "", "Resept verir  ", "  ədəd", "Menyu yeməyi  ·    ·  satış qiyməti 1.00 ₼"}},
             {bare_semi, {"Sous", "", "Resept verir  ", "  ədəd", "Yarımfabrikat  ·  "}}}) {
        RsCostingScreen& s = open_recipe(c.pid);
        Texts labels = label_texts(*s._rc_panel);
        labels.resize(std::min(labels.size(), c.labels.size()));
        EXPECT_EQ(labels, c.labels) << c.pid;
    }
}

// One optional button, chosen as the panel is built: "Resepti sil" for a recipe with lines,
// the way to ready goods for a dish without, none for a semi-finished product without.
TEST_F(RcEditorTest, TheBottomBarOffersOneOptionalButton) {
    const std::string with = owner("Plov", 2);
    const std::string without = add("Kola", "dish");
    const std::string semi = add("Sous", "semi");
    const std::string semi_with = owner("Xəmir", 1, Record::object(), "semi");
    const std::string clear = "Resepti sil", goods = "Resept lazım deyil → Hazır mal";
    struct Case {
        std::string pid;
        bool clear, goods;
    };
    for (const Case& c : std::vector<Case>{{with, true, false}, {without, false, true}, {semi, false, false},
                                           {semi_with, true, false}}) {
        RsCostingScreen& s = open_recipe(c.pid);
        const Texts buttons = button_texts(*s._rc_panel);
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), clear), c.clear ? 1 : 0) << c.pid;
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), goods), c.goods ? 1 : 0) << c.pid;
        for (const std::string& always : {"Yadda saxla", "Texnoloji kart (A4)", "Ləğv et", "☰  Siyahıdan seç", "+ Yeni xammal"})
            EXPECT_EQ(std::count(buttons.begin(), buttons.end(), always), 1) << always;
    }
    // Removing every line later leaves the choice as it was.
    RsCostingScreen& s = open_recipe(with);
    s._rc_lines.clear();
    s._rc_redraw();
    EXPECT_NE(find(*s._rc_panel, "Button", clear), nullptr);
}

// At the restaurant window's own size (1200×750) every text of the editor is shown whole:
// the hint under the lines wraps to the table's width, and the bottom bar's optional
// button holds its text, beside the other three and the message.
TEST_F(RcEditorTest, EveryTextOfTheEditorIsShownWholeAtTheWindowsOwnSize) {
    const std::string with = owner("Plov", 2);
    const std::string without = add("Kola", "dish");
    for (const std::string& pid : {with, without}) {
        RsCostingScreen& s = open_recipe(pid);
        app::loop::wait(300);
        EXPECT_EQ(varokan::testing::cut_texts(s._rc_panel), Texts{}) << pid;
        app::loop::screenshot(pid == with ? "rc_editor_1200" : "rc_editor_no_recipe_1200", window->path());
    }
}

TEST_F(RcEditorTest, AnEmptyRecipePutsTheKeyboardInTheAddEntry) {
    const std::string kola = add("Kola", "dish");
    const std::string plov = owner("Plov", 2);
    RsCostingScreen& s = open_recipe(plov);
    ASSERT_TRUE(app::loop::give_focus(s._rc_yield->entry_path()));
    s._rc_open(kola);
    app::loop::wait(RsCostingScreen::ADD_FOCUS_MS + 120);
    EXPECT_EQ(ui::Tk::get().call({"focus"}), s._rc_add->entry_path());
    // With lines nothing is focused for the cook; and a timer outliving its panel focuses
    // the add entry of the panel standing when it fires.
    s._rc_open(kola);
    s._rc_open(plov);
    ASSERT_TRUE(app::loop::give_focus(s._rc_yield->entry_path()));
    app::loop::wait(RsCostingScreen::ADD_FOCUS_MS + 120);
    EXPECT_EQ(ui::Tk::get().call({"focus"}), s._rc_add->entry_path());
    s._rc_open(plov);
    ASSERT_TRUE(app::loop::give_focus(s._rc_yield->entry_path()));
    app::loop::wait(RsCostingScreen::ADD_FOCUS_MS + 120);
    EXPECT_EQ(ui::Tk::get().call({"focus"}), s._rc_yield->entry_path());
}

// A window opened over the editor before the timer fires (the picker, the product dialog)
// keeps the keyboard: a late timer on a loaded machine does not take it back.
TEST_F(RcEditorTest, TheAddEntrysTimerLeavesTheKeyboardToAWindowOpenedOverTheEditor) {
    const std::string kola = add("Kola", "dish");
    RsCostingScreen& s = open();
    s._rc_open(kola);
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", ".over"});
    tk.call({"entry", ".over.e"});
    tk.call({"pack", ".over.e"});
    ASSERT_TRUE(app::loop::give_focus(".over.e"));
    app::loop::wait(RsCostingScreen::ADD_FOCUS_MS + 120);
    EXPECT_EQ(tk.call({"focus"}), ".over.e");
    tk.call({"destroy", ".over"});
}

TEST_F(RcEditorTest, AnyKeyInTheYieldMarksTheRecipeChangedAndCancelDropsTheChanges) {
    const std::string plov = owner("Plov", 2);
    RsCostingScreen& s = open_recipe(plov);
    EXPECT_EQ(mark(s), "");
    ASSERT_TRUE(app::loop::give_focus(s._rc_yield->entry_path()));
    ui::Tk::get().call({"event", "generate", s._rc_yield->entry_path(), "<KeyRelease>", "-keysym", "Shift_L"});
    app::loop::settle();
    EXPECT_TRUE(s._rc_dirty);
    EXPECT_EQ(mark(s), "● yadda saxlanmayıb");
    s._rc_lines.clear();
    s._rc_yield->insert("end", "5");
    press(*s._rc_panel, "Ləğv et");
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_FALSE(s._rc_dirty);
    EXPECT_EQ(mark(s), "");
    EXPECT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_yield->get(), "1");
    // The flag alone once its marker is gone.
    s._rc_empty();
    s._rc_mark_dirty();
    EXPECT_TRUE(s._rc_dirty);
}

TEST_F(RcEditorTest, AnIdNotInTheProductListChangesNothing) {
    const std::string plov = owner("Plov", 2);
    const std::string gone = add("Dolma", "dish");
    rs().archive_products(Record::array({gone}));
    RsCostingScreen& s = open_recipe(plov);
    s._rc_mark_dirty();
    const std::string table = s._rc_lt->path();
    for (const std::string& pid : {gone, std::string("yoxdur"), std::string("")}) {
        s._rc_open(pid);
        EXPECT_EQ(s._rc_sel, plov);
        EXPECT_TRUE(s._rc_dirty);
        EXPECT_EQ(s._rc_lt->path(), table);
        EXPECT_EQ(s._rc_lines.size(), 1u);
        EXPECT_EQ(text_of(s._rc_prod["id"]), plov);
    }
}

TEST_F(RcEditorTest, EnterInTheAddEntryWithNoSuggestionAddsNothing) {
    const std::string kola = add("Kola", "dish");
    RsCostingScreen& s = open_recipe(kola);
    s._rc_add->insert("0", "tapılmayan");
    ASSERT_TRUE(app::loop::give_focus(s._rc_add->entry_path()));
    ui::Tk::get().call({"event", "generate", s._rc_add->entry_path(), "<Return>"});
    app::loop::settle();
    EXPECT_TRUE(s._rc_lines.empty());
    EXPECT_FALSE(s._rc_dirty);
}

TEST_F(RcEditorTest, ADishWithoutARecipeBecomesReadyGoodsWhenTheAnswerIsYes) {
    const std::string kola = add("Kola", "dish", Record{{"price", 1.2}});
    const std::string plov = owner("Plov", 2);
    RsCostingScreen& s = open_recipe(kola);
    s._rc_mark_dirty();
    const std::string question =
        "Hazır mal|\"Kola\" resept tələb etmir, birbaşa satılır?\n\nHazır mala çevrilsin — mal qəbulu və stok ona yazılacaq.";
    const std::string goods = "Resept lazım deyil → Hazır mal";

    dialogs().answers = {false};
    press(*s._rc_panel, goods);
    EXPECT_EQ(dialogs().questions, (std::vector<std::string>{question}));
    EXPECT_EQ(rs().conn().scalar("SELECT rs_kind FROM products WHERE id = ?", {kola}), "dish");
    EXPECT_EQ(s._rc_sel, kola);
    EXPECT_EQ(mark(s), "● yadda saxlanmayıb");

    dialogs().answers = {true};
    press(*s._rc_panel, goods);
    EXPECT_EQ(rs().conn().scalar("SELECT rs_kind FROM products WHERE id = ?", {kola}), "goods");
    EXPECT_FALSE(s._rc_sel.has_value());
    EXPECT_FALSE(s._rc_dirty) << "no recipe is open, so nothing is left unsaved";
    EXPECT_EQ(s._rc_tree->items(), (Texts{plov}));
    EXPECT_EQ(label_texts(*s._rc_panel).at(0), "Yemək seçin");
    // The next choice opens at once.
    choose(s, plov);
    EXPECT_EQ(dialogs().questions.size(), 2u);
    EXPECT_EQ(s._rc_sel, plov);
}

}  // namespace
}  // namespace varokan::restaurant
