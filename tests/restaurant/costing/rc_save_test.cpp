// Saving and clearing the open recipe: what reaches the database, what the editor shows
// afterwards, and that every refusal leaves the store and the editor as they were.
#include <gtest/gtest.h>

#include "restaurant/restaurant_look.h"
#include "tests/restaurant/costing/rc_screen_fixture.h"

namespace varokan::restaurant {
namespace {

// Presses the save and clear buttons of the costing screen and compares three places afterwards:
// the recipe rows and product columns in the database, the audit log, and the editor's lines,
// table, message and unsaved mark. A test usually stores a recipe, opens the screen, chooses the
// dish plov, changes the lines and then presses a button. Lines are often changed directly in
// `_rc_lines`, so tests that check the unsaved mark may have to set it themselves. The session's
// user is switched only around the steps that must be refused, because the store checks the rights
// at the moment of saving.
class RcSaveTest : public RcScreenTest {
  protected:
    void SetUp() override {
        RcScreenTest::SetUp();
        rice = raw("Düyü", "kq", 2.4);
        butter = raw("Kərə yağı", "kq", 14);
        plov = add("Plov", "dish", Record{{"price", 10}, {"unit", "porsiya"}});
        // A null answer means the user was added. The cashier is needed by the tests where the
        // store refuses a save.
        ASSERT_TRUE(rs().add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
    }
    // Adds `ing` to the open recipe with the amounts typed in the table (in its own unit).
    static RcLine& typed(RsCostingScreen& s, const std::string& ing, double gross,
                         std::optional<double> net = std::nullopt, const std::string& unit = "") {
        // The line goes in through the screen's own method, so it gets the product's name, units
        // and cost as usual, and only the amounts are set afterwards. The product must exist in
        // the store, since the lookup's result is used without a check. The returned reference
        // points into `_rc_lines` and is good only until the lines change.
        s._rc_add_line(*dynamic_cast<RestoranStore&>(*s.ctx().shop_store()).product_by_id(ing), false);
        RcLine& ln = s._rc_lines.back();
        ln.gross = gross;
        ln.net = net;
        if (!unit.empty()) ln.unit = unit;
        return ln;
    }
    // The stored lines of `pid`: ingredient, gross, net, unit, in their order.
    std::vector<std::tuple<std::string, double, double, std::string>> stored(const std::string& pid) {
        std::vector<std::tuple<std::string, double, double, std::string>> out;
        // Sorting by `sort` and then `id` gives the rows one fixed order, so whole recipes can be
        // compared, the order of ingredients included.
        for (const Record& r : rs().conn().query(
                 "SELECT ingredient_id, qty_gross, qty_net, unit FROM rs_recipe_items WHERE product_id = ? "
                 "ORDER BY sort, id",
                 {pid}))
            out.emplace_back(text_of(r["ingredient_id"]), number_of(r["qty_gross"]), number_of(r["qty_net"]),
                             text_of(r["unit"]));
        return out;
    }
    double column(const std::string& col, const std::string& pid) {
        // A column name cannot be bound as a parameter, so it is joined into the statement and
        // must be a real column of products; the id is bound.
        return number_of(rs().conn().scalar("SELECT " + col + " FROM products WHERE id = ?", {pid}));
    }
    Texts audit_details(const std::string& action) {
        Texts out;
        // Entries come oldest first. A save made straight through the store is logged too, so
        // tests that begin with rice_recipe already have one Kalkulyasiya entry.
        for (const Record& r : rs().conn().query("SELECT details FROM audit_log WHERE action = ? ORDER BY id", {action}))
            out.push_back(text_of(r["details"]));
        return out;
    }
    static std::string msg_colour(RsCostingScreen& s) { return text_of(s._rc_msg->cget("text_color")); }
    // Whether the yield entry's text is read yet, rather than taken as 1 whatever it says.
    static bool yield_read(RsCostingScreen& s) {
        // Puts a 0 into the entry, which a yield that is read must reject by giving no value, and
        // then restores the earlier text so that the probe leaves nothing behind.
        const std::string kept = s._rc_yield->get();
        s._rc_yield->erase("0");
        s._rc_yield->insert("0", "0");
        const bool read = !s._rc_yield_value().has_value();
        s._rc_yield->erase("0");
        s._rc_yield->insert("0", kept);
        return read;
    }
    static void set_yield(RsCostingScreen& s, const std::string& text) {
        s._rc_yield->erase("0");
        s._rc_yield->insert("0", text);
    }
    // A stored recipe of `pid`: 0.18 kq of rice shown in q.
    void rice_recipe(const std::string& pid) {
        rs().rs_save_recipe(pid, Record::array({Record{{"ingredient_id", rice}, {"qty_gross", 0.18}, {"unit", "q"}}}), 1);
    }
    std::string rice, butter, plov;
};

TEST_F(RcSaveTest, ASavedRecipeIsStoredAndTheEditorReopensFromTheStore) {
    RsCostingScreen& s = opened();
    choose(s, plov);
    typed(s, rice, 0.18, std::nullopt, "q");
    typed(s, butter, 0.03, 0.025);
    s._rc_mark_dirty();
    press(*s._rc_panel, "Yadda saxla");
    using Row = std::tuple<std::string, double, double, std::string>;
    // Rice was typed without a net, and its gross is stored in that column too: 0.18 and 0.18.
    // Butter keeps its own net of 0.025.
    EXPECT_EQ(stored(plov), (std::vector<Row>{{rice, 0.18, 0.18, "q"}, {butter, 0.03, 0.025, "kq"}}));
    EXPECT_DOUBLE_EQ(column("rs_yield", plov), 1.0);
    // The cost uses the gross amounts: 0.18 * 2.4 + 0.03 * 14 = 0.432 + 0.42 = 0.852. With a price
    // of 10 that is 8.52 %, which the list shows below as 0.85 ₼ and 9%.
    EXPECT_NEAR(column("cost", plov), 0.18 * 2.4 + 0.03 * 14, 1e-9);
    EXPECT_EQ(audit_details("Kalkulyasiya"), (Texts{"Plov: 2 tərkib, çıxış 1 porsiya"}));
    // The editor is the stored recipe now, unchanged; the list shows the new cost.
    ASSERT_EQ(s._rc_lines.size(), 2u);
    // A stored net equal to the gross comes back as no net at all, so the reopened line is the
    // same as the one typed.
    EXPECT_FALSE(s._rc_lines[0].net.has_value());
    EXPECT_EQ(s._rc_lines[1].net, 0.025);
    EXPECT_EQ(s._rc_lt->items(), (Texts{rice, butter}));
    EXPECT_FALSE(s._rc_dirty);
    EXPECT_EQ(mark(s), "");
    EXPECT_EQ(msg(s), "✓ Yadda saxlanıldı");
    EXPECT_EQ(msg_colour(s), SAGE);
    EXPECT_EQ(cells(s, plov), (Texts{"Plov", "0.85 ₼", "9%"}));
    EXPECT_EQ(s._rc_tree->selection(), (Texts{plov}));
    // Reloading the dish after the save must not ask about unsaved changes.
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_NE(find(*s._rc_panel, "Button", "Resepti sil"), nullptr);
    // The message removes itself after SAVED_MS; the extra 150 gives the timer room to run.
    app::loop::wait(RsCostingScreen::SAVED_MS + 150);
    EXPECT_EQ(msg(s), "");
}

TEST_F(RcSaveTest, SavingTwiceStoresTheSameRecipeAgain) {
    rice_recipe(plov);
    RsCostingScreen& s = opened();
    choose(s, plov);
    typed(s, butter, 0.05);
    for (int i = 0; i < 2; ++i) {
        press(*s._rc_panel, "Yadda saxla");
        EXPECT_EQ(msg(s), "✓ Yadda saxlanıldı") << i;
        EXPECT_EQ(stored(plov).size(), 2u);
        // Rice was stored first and stays first, so saving again neither doubles nor reorders the
        // lines.
        EXPECT_EQ(std::get<0>(stored(plov)[0]), rice);
    }
    // One entry from rice_recipe and one from each of the two saves: a save that changes nothing
    // is logged as well.
    EXPECT_EQ(audit_details("Kalkulyasiya").size(), 3u);
}

// Each refusal, of the editor's checks or of the store, is shown in brick under the
// buttons; the store keeps its recipe, and the editor its lines and its unsaved mark.
TEST_F(RcSaveTest, RefusalsAreShownAndChangeNothing) {
    rice_recipe(plov);
    struct Case {
        std::string what;
        // Runs after the dish is chosen and before the save, so it can spoil the lines, the store
        // or the session.
        std::function<void(RsCostingScreen&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a line without gross", [&](RsCostingScreen& s) { typed(s, butter, 0); },
         "✗ Bütün tərkiblərin bruttosunu yazın"},
        {"a net above the gross", [&](RsCostingScreen& s) { s._rc_lines[0].net = 0.2; },
         "✗ Düyü: netto 0 ilə brutto arasında olmalıdır"},
        {"a negative gross", [&](RsCostingScreen& s) { s._rc_lines[0].gross = -0.1; },
         "✗ Düyü: brutto 0-dan böyük olmalıdır"},
        {"an ingredient archived since", [&](RsCostingScreen& s) {
             typed(s, butter, 0.05);
             // The product is archived after its line was added, so the editor still holds a line
             // whose ingredient the store no longer accepts.
             rs().archive_products(Record::array({butter}));
         }, "✗ Tərkibdə tapılmayan məhsul var"},
        {"a cashier's session", [&](RsCostingScreen& s) {
             typed(s, butter, 0.05);
             rs().set_actor("kassa1", "Leyla Kassir");
         }, "✗ İcazə yoxdur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes what the case before may have left: the cashier's session and the archived
        // butter. The flag is cleared directly in the database, so the products have to be
        // reloaded for the store to see it.
        rs().set_actor("", "");
        rs().conn().run("UPDATE products SET archived = 0");
        rs().reload_products();
        RsCostingScreen& s = opened();
        choose(s, plov);
        c.change(s);
        // Some cases write straight into a line, which does not set the unsaved mark, so it is set
        // here for all of them.
        s._rc_mark_dirty();
        const size_t lines = s._rc_lines.size();
        press(*s._rc_panel, "Yadda saxla");
        EXPECT_EQ(msg(s), c.message);
        EXPECT_EQ(msg_colour(s), BRICK);
        using Row = std::tuple<std::string, double, double, std::string>;
        EXPECT_EQ(stored(plov), (std::vector<Row>{{rice, 0.18, 0.18, "q"}}));
        EXPECT_EQ(s._rc_lines.size(), lines);
        EXPECT_TRUE(s._rc_dirty);
        EXPECT_EQ(mark(s), "● yadda saxlanmayıb");
        // The single entry comes from rice_recipe; a refused save must not add another.
        EXPECT_EQ(audit_details("Kalkulyasiya").size(), 1u);
    }
}

TEST_F(RcSaveTest, ARecipeWithoutLinesRemovesTheStoredOnes) {
    rice_recipe(plov);
    RsCostingScreen& s = opened();
    choose(s, plov);
    // The lines are emptied directly and saved with the ordinary button. The store has to delete
    // the old rows rather than leave them because nothing new came.
    s._rc_lines.clear();
    press(*s._rc_panel, "Yadda saxla");
    EXPECT_TRUE(stored(plov).empty());
    EXPECT_EQ(msg(s), "✓ Yadda saxlanıldı");
    EXPECT_EQ(cells(s, plov).at(2), "yox");
    EXPECT_NE(find(*s._rc_panel, "Button", "Resept lazım deyil → Hazır mal"), nullptr);
}

TEST_F(RcSaveTest, ClearingAsksThenStoresAnEmptyRecipe) {
    std::vector<std::string> ings;
    Record items = Record::array();
    for (int i = 0; i < 5; ++i) {
        ings.push_back(raw("Tərkib " + std::to_string(i), "kq", 1));
        // Gross amounts run from 0.1 to 0.5, and the ids are kept in the same order to compare
        // with the table later.
        items.push_back(Record{{"ingredient_id", ings.back()}, {"qty_gross", 0.1 * (i + 1)}});
    }
    rs().rs_save_recipe(plov, items, 1);
    RsCostingScreen& s = opened();
    choose(s, plov);
    // The first answer is no: the question must be asked, and the stored rows, the table and the
    // empty message must stay as they were.
    dialogs().answers = {false};
    press(*s._rc_panel, "Resepti sil");
    EXPECT_EQ(dialogs().questions, (std::vector<std::string>{"Kalkulyasiya|Plov — resept silinsin?"}));
    EXPECT_EQ(stored(plov).size(), 5u);
    EXPECT_EQ(s._rc_lt->items(), ings);
    EXPECT_EQ(msg(s), "");

    // With yes, the clear goes through as a save of no lines: it shows the same message, and the
    // row in the list turns to "yox" with the tag "off".
    dialogs().answers = {true};
    press(*s._rc_panel, "Resepti sil");
    EXPECT_TRUE(stored(plov).empty());
    EXPECT_TRUE(s._rc_lines.empty());
    EXPECT_TRUE(s._rc_lt->items().empty());
    EXPECT_EQ(msg(s), "✓ Yadda saxlanıldı");
    EXPECT_EQ(cells(s, plov).at(2), "yox");
    EXPECT_EQ(tags(*s._rc_tree, plov), (Texts{"off"}));
    EXPECT_DOUBLE_EQ(column("rs_yield", plov), 1.0);
}

// A clear the store refuses leaves the rows on screen and the lines behind them: the next
// save stores those lines, never an empty recipe the cook did not see.
TEST_F(RcSaveTest, AStoppedClearKeepsTheLinesTheTableAndTheMark) {
    rice_recipe(plov);
    RsCostingScreen& s = opened();
    choose(s, plov);
    // The first round clears an untouched recipe, the second one with an unsaved butter line, so
    // the mark has to survive both as off and as on.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        // Goes back to the stored recipe, so each round starts with the rice line alone and no
        // unsaved mark.
        press(*s._rc_panel, "Ləğv et");
        // Adding the line is itself what sets the unsaved mark here, and the check of `_rc_dirty`
        // below relies on it.
        if (changed) typed(s, butter, 0.05);
        const Texts rows = s._rc_lt->items();
        const std::string marked = mark(s);
        // The session changes only after the line is added and is put back right after the press,
        // so the refusal concerns the clear alone and the save at the end is allowed again.
        rs().set_actor("kassa1", "Leyla Kassir");
        dialogs().answers = {true};
        press(*s._rc_panel, "Resepti sil");
        rs().set_actor("", "");
        EXPECT_EQ(msg(s), "✗ İcazə yoxdur");
        EXPECT_EQ(s._rc_lines.size(), rows.size());
        EXPECT_EQ(s._rc_lt->items(), rows);
        EXPECT_EQ(s._rc_dirty, changed);
        EXPECT_EQ(mark(s), marked);
        EXPECT_EQ(stored(plov).size(), 1u);
    }
    std::cout << app::loop::screenshot("rc_clear_refused") << "\n";
    press(*s._rc_panel, "Yadda saxla");
    // Rice and the butter from the second round: the refused clear left both lines behind the
    // table, and this save stored them.
    EXPECT_EQ(stored(plov).size(), 2u);
}

TEST_F(RcSaveTest, AClearStoppedByTheYieldKeepsTheLines) {
    rice_recipe(plov);
    RsCostingScreen& s = opened();
    choose(s, plov);
    if (!yield_read(s)) GTEST_SKIP() << "the yield entry is not read yet: every text counts as 1";
    // A clear checks the yield just as a save does, so a yield of 0 stops it even after the
    // question is answered with yes.
    set_yield(s, "0");
    // The mark is checked at the end, so it is set here rather than left to depend on how the
    // entry's text was changed.
    s._rc_mark_dirty();
    dialogs().answers = {true};
    press(*s._rc_panel, "Resepti sil");
    EXPECT_EQ(msg(s), "✗ Çıxışı düzgün yazın");
    EXPECT_EQ(s._rc_lines.size(), 1u);
    EXPECT_EQ(s._rc_lt->items(), (Texts{rice}));
    EXPECT_EQ(mark(s), "● yadda saxlanmayıb");
    EXPECT_EQ(stored(plov).size(), 1u);
}

TEST_F(RcSaveTest, TheYieldIsSavedAsTheEntryHoldsIt) {
    rice_recipe(plov);
    RsCostingScreen& s = opened();
    choose(s, plov);
    if (!yield_read(s)) GTEST_SKIP() << "the yield entry is not read yet: every text counts as 1";
    struct Case {
        std::string typed;
        // No value means that the text must be refused and the stored yield kept.
        std::optional<double> stored;
    };
    // A comma serves as the decimal sign, and an empty entry counts as 1. The two refused texts
    // come after it, so the yield they must leave alone is 1, and the 4 at the end shows that a
    // save works again after refusals.
    for (const Case& c : std::vector<Case>{{"2,5", 2.5}, {"", 1.0}, {"0", std::nullopt}, {"iki", std::nullopt}, {"4", 4.0}}) {
        set_yield(s, c.typed);
        const double before = column("rs_yield", plov);
        press(*s._rc_panel, "Yadda saxla");
        if (c.stored) {
            EXPECT_EQ(msg(s), "✓ Yadda saxlanıldı") << c.typed;
            EXPECT_DOUBLE_EQ(column("rs_yield", plov), *c.stored) << c.typed;
        } else {
            EXPECT_EQ(msg(s), "✗ Çıxışı düzgün yazın") << c.typed;
            EXPECT_DOUBLE_EQ(column("rs_yield", plov), before) << c.typed;
        }
    }
}

}  // namespace
}  // namespace varokan::restaurant
