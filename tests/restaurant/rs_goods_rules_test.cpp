// What the restaurant lets into goods receiving and stock documents: the type-ahead leaves
// dishes out (on the receiving screen a dish without a recipe is offered as ready goods),
// a dish with a recipe is refused on the form's message line however it comes (scan, name,
// pick), and a dish without a recipe joins only once the user has made it ready goods.
#include <gtest/gtest.h>

#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/receipt_search.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/receiving/rs_goods_rules.h"
#include "restaurant/screens/receiving/rs_receiving_screen.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::restaurant {
namespace {

// Checks the goods rules at two levels. The first tests pass hand-made suggestion records to the
// filter and text functions, with no window or store. The fixture tests then create products in a
// real store, sign in to the receiving or stock document page, and add goods by scan, by single
// pick or by several at once. Each outcome is read from the lines kept in the window's memory, the
// form's message label, the recorded dialog questions and the store, so a refusal must show its
// text and also leave the lines unchanged.
Record item(const std::string& id, const std::string& name, const Record& kind) {
    Record p{{"id", id}, {"name", name}};
    if (!kind.is_null()) p["rs_kind"] = kind;
    return Record{{"product", p}, {"label", name + "   ·   5   ·   1.00 ₼"}, {"extra", 7}};
}

// Reduces suggestions to their labels in order, so one comparison checks which items passed, their
// sequence and whether the ready goods suffix was added.
Texts labels(const std::vector<Record>& items) {
    Texts out;
    for (const Record& i : items) out.push_back(text_of(i["label"]));
    return out;
}

TEST(RsGoodsSuggestions, DishesAreDroppedExceptThoseWithoutARecipeOnTheReceivingScreen) {
    // One item for each case of the kind: raw, dish with and without a recipe, no kind at all,
    // semi, goods and an unknown word. A null kind leaves the rs_kind key out of the product
    // instead of storing null.
    const std::vector<Record> items = {item("1", "Un", "raw"),          item("2", "Dolma", "dish"),
                                       item("3", "Kola", "dish"),       item("4", "Ayran", nullptr),
                                       item("5", "Sous", "semi"),       item("6", "Su", "goods"),
                                       item("7", "Çay", "something")};
    // Dolma has a recipe; Kola, the product without a kind (Ayran) and the foreign kind do not.
    auto has_recipe = [](const std::string& pid) { return pid == "2"; };
    const std::string as_goods = RS_DISH_AS_GOODS;
    EXPECT_EQ(labels(rs_goods_suggestions(items, true, has_recipe)),
              (Texts{"Un   ·   5   ·   1.00 ₼", "Kola" + as_goods, "Ayran" + as_goods, "Sous   ·   5   ·   1.00 ₼",
                     "Su   ·   5   ·   1.00 ₼", "Çay" + as_goods}));
    // With the flag off, dishes go whether or not they have a recipe, and a missing or unknown
    // kind is treated as a dish, so Kola, Ayran and Çay disappear together with Dolma.
    EXPECT_EQ(labels(rs_goods_suggestions(items, false, has_recipe)),
              (Texts{"Un   ·   5   ·   1.00 ₼", "Sous   ·   5   ·   1.00 ₼", "Su   ·   5   ·   1.00 ₼"}));
    // Whatever passes keeps its other fields.
    const std::vector<Record> kept = rs_goods_suggestions(items, true, has_recipe);
    // The 7 is a marker that the filter has no use for; finding it on each kept item shows that a
    // relabelled item still carries its unrelated fields.
    for (const Record& i : kept) EXPECT_EQ(i["extra"], 7) << i.dump();
    // Dolma, id 2, was dropped from between Un and Kola, so index 1 now holds id 3.
    EXPECT_EQ(kept[1]["product"]["id"], "3");
}

TEST(RsGoodsSuggestions, TheTextsNameTheDish) {
    const Record p{{"name", "Kola 0.5"}};
    EXPECT_EQ(rs_recipe_refusal(p), "✗ Kola 0.5 reseptlə hazırlanır — xammalını qəbul edin");
    EXPECT_EQ(rs_as_goods_question(p),
              "\"Kola 0.5\" menyu yeməyi kimi yazılıb (resepti yoxdur).\n\nBirbaşa satılan maldırsa (içki, su, "
              "konserv ...), \"Hazır mal\" olmalıdır — onda mal qəbulu və stok ona yazılır, menyuda da qalır.\n\n"
              "Hazır mala çevrilsin?");
}

// Gives the tests direct access to the restaurant store behind the window and to the receiving
// page's lines. Products and recipes are set up below the screens, so only the step under test
// goes through the user interface.
class RsGoodsRulesTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    // Runs the statement inside a transaction of its own, so each setup step is complete before
    // the next one reads the database.
    void sql(const std::string& statement, const Params& params = {}) {
        auto& db = rs().conn();
        db.transaction([&] { db.run(statement, params); });
    }
    // Adds a product and returns its id. The kind is set by SQL after the insert, which goes past
    // the store, so the products are reloaded before a test reads them through product_by_id.
    std::string make(const std::string& name, const std::string& kind, const std::string& barcode) {
        const std::string id = rs().add_product(Record{{"name", name}, {"barcode", barcode}, {"cost", 1.0}});
        sql("UPDATE products SET rs_kind = ? WHERE id = ?", {kind, id});
        rs().reload_products();
        return id;
    }
    // One ingredient row is enough to make a dish count as having a recipe; the quantity of 0.1 is
    // not checked by these tests.
    void recipe(const std::string& dish, const std::string& ingredient) {
        sql("INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) VALUES (?, ?, 0.1, 0.1, 0)",
            {dish, ingredient});
    }
    // Reads the product anew on each call, so a check after a conversion sees the new kind. The id
    // must exist, since the result is dereferenced unchecked.
    Record product(const std::string& pid) { return *rs().product_by_id(pid); }
    // The cast to a reference throws if another page is open, so call this only after signing in
    // to the receiving page.
    app::ReceivingScreen& receiving() { return dynamic_cast<app::ReceivingScreen&>(*window->current_screen()); }
    app::ReceivingLines& lines() { return window->memory().recv.recv_lines; }
    // Types `text` into the search box and presses Enter, as a scanner does.
    void scan(ui::Entry* box, const std::string& text) {
        // The placeholder is taken away first so its text cannot mix with the typed one, and the
        // old content is erased so that repeated scans do not join up.
        box->remove_placeholder();
        box->erase("0", "end");
        box->insert("0", text);
        // The box needs the focus before the key event is generated, and the loop is settled on
        // both sides so that the focus and then the Enter handler have taken effect when this
        // returns.
        box->focus_force();
        app::loop::settle();
        ui::Tk::get().call({"event", "generate", box->entry_path(), "<Return>"});
        app::loop::settle();
    }
    int64_t audits(const std::string& action) {
        return rs().conn().query_one("SELECT COUNT(*) AS n FROM audit_log WHERE action = ?", {action})["n"];
    }
};

TEST_F(RsGoodsRulesTest, ADishWithARecipeIsRefusedOnTheMessageLineAndAddsNoLine) {
    const std::string flour = make("Un", "raw", "4760001");
    const std::string qutab = make("Qutab", "dish", "4760002");
    recipe(qutab, flour);
    sign_in("Admin", "receiving");
    receiving()._recv_start_new();
    app::loop::settle();
    ui::Entry* box = receiving().recv_search();
    ASSERT_NE(box, nullptr);

    // The same dish is entered by barcode and then by name; both ways must end in the same refusal
    // and no line.
    for (const char* typed : {"4760002", "Qutab"}) {
        SCOPED_TRACE(typed);
        scan(box, typed);
        EXPECT_TRUE(lines().empty());
        ui::Label* msg = receiving().message();
        ASSERT_NE(msg, nullptr);
        EXPECT_EQ(text_of(msg->cget("text")), "✗ Qutab reseptlə hazırlanır — xammalını qəbul edin");
        EXPECT_EQ(text_of(msg->cget("text_color")), BRICK);
    }
    app::loop::screenshot("rs_receiving_dish_refused", window->path());
    // A pick from a list is refused the same way; the raw material joins.
    EXPECT_FALSE(receiving()._recv_add_product(product(qutab)));
    EXPECT_TRUE(receiving()._recv_add_product(product(flour)));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(app::line_pid(lines()[0]), flour);
}

TEST_F(RsGoodsRulesTest, ADishWithoutARecipeJoinsAsReadyGoodsOnlyAfterAYes) {
    auto& fake = varokan::testing::install_fake_dialogs(*window);
    const std::string kola = make("Kola", "dish", "4760003");
    const Record on_menu = rs().conn().query_one("SELECT rs_menu FROM products WHERE id = ?", {kola})["rs_menu"];
    sign_in("Admin", "receiving");
    receiving()._recv_start_new();
    app::loop::settle();

    // The fake dialog answers no: the product must stay a dish, no line may appear, and the
    // question must still have been asked once, recorded as title, bar and text.
    fake.answers = {false};
    EXPECT_FALSE(receiving()._recv_add_product(product(kola)));
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(rs_kind_of(product(kola)), "dish");
    ASSERT_EQ(fake.questions.size(), 1u);
    EXPECT_EQ(fake.questions[0], "Hazır mal|" + rs_as_goods_question(product(kola)));

    fake.answers = {true};
    EXPECT_TRUE(receiving()._recv_add_product(product(kola)));
    EXPECT_EQ(rs_kind_of(product(kola)), "goods");
    // The conversion leaves exactly one journal entry; the refused attempt before it wrote none.
    EXPECT_EQ(audits("Məhsul növü"), 1);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(rs_kind_of(lines()[0].product), "goods") << "the line carries the new kind";
    // Ready goods now: no second question, one line of two.
    EXPECT_TRUE(receiving()._recv_add_product(product(kola)));
    // Two questions in total, one answered no and one yes. The third call adds nothing to the
    // count and raises the existing line from 1 to 2.
    EXPECT_EQ(fake.questions.size(), 2u);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].qty, "2");
    // Still on the menu.
    EXPECT_EQ(rs().conn().query_one("SELECT rs_menu FROM products WHERE id = ?", {kola})["rs_menu"], on_menu);
}

TEST_F(RsGoodsRulesTest, TheReceivingTypeAheadOffersOnlyADishWithoutARecipe) {
    const std::string flour = make("Qarğıdalı unu", "raw", "");
    const std::string dolma = make("Qarğıdalı dolması", "dish", "");
    const std::string popcorn = make("Qarğıdalı çərəzi", "dish", "");
    recipe(dolma, flour);
    sign_in("Admin", "receiving");
    StoreInterface& store = *window->shop_store();
    // The shared search matches all three names; the restaurant's hook then edits the same vector
    // in place, which is why the count is checked before it runs.
    std::vector<Record> items = app::product_suggestions(*store.products(), "qarğıdalı");
    ASSERT_EQ(items.size(), 3u);
    receiving()._recv_suggestions_edition(items);
    Texts names;
    for (const Record& i : items) names.push_back(text_of(i["product"]["name"]));
    EXPECT_EQ(names, (Texts{"Qarğıdalı unu", "Qarğıdalı çərəzi"}));
    // With the dolma removed, the dish without a recipe moves to index 1, and its label is the
    // bare name plus the suffix.
    EXPECT_EQ(text_of(items[1]["label"]), std::string("Qarğıdalı çərəzi") + RS_DISH_AS_GOODS);
}

TEST_F(RsGoodsRulesTest, StockDocumentsOfferNoDishAndRefuseAScannedDishWithARecipe) {
    const std::string flour = make("Un", "raw", "4760011");
    const std::string qutab = make("Qutab", "dish", "4760012");
    make("Kola", "dish", "4760013");
    recipe(qutab, flour);
    sign_in("Admin", "stockdocs");
    auto& sd = dynamic_cast<app::StockDocsScreen&>(*window->current_screen());
    // Unlike receiving, stock documents leave out both dishes, the one with a recipe and the one
    // without; only the raw material is still found.
    EXPECT_TRUE(sd._sd_suggestions("qutab").empty());
    EXPECT_TRUE(sd._sd_suggestions("kola").empty());
    ASSERT_EQ(sd._sd_suggestions("un").size(), 1u);

    ui::Entry* box = sd.form().search;
    ASSERT_NE(box, nullptr);
    scan(box, "4760012");
    EXPECT_TRUE(window->memory().sd.sd_lines.empty());
    EXPECT_EQ(text_of(sd.form().msg->cget("text")), "✗ Qutab reseptlə hazırlanır — xammalını qəbul edin");
    app::loop::screenshot("rs_stockdocs_dish_refused", window->path());
    // Its name finds nothing to add either.
    scan(box, "Qutab");
    EXPECT_TRUE(window->memory().sd.sd_lines.empty());
    // The raw material's barcode is the control: it goes through the same box and does add a line,
    // so the empty results above come from the dish rule and not from a scan that never arrived.
    scan(box, "4760011");
    ASSERT_EQ(window->memory().sd.sd_lines.size(), 1u);
}

TEST_F(RsGoodsRulesTest, AmongSeveralPickedAtOnceNoDishJoinsAndTheLineSaysHowManyStayedOut) {
    auto& fake = varokan::testing::install_fake_dialogs(*window);
    const std::string flour = make("Un", "raw", "");
    const std::string oil = make("Yağ", "goods", "");
    const std::string qutab = make("Qutab", "dish", "");
    const std::string kola = make("Kola", "dish", "");
    recipe(qutab, flour);
    sign_in("Admin", "receiving");
    receiving()._recv_start_new();
    app::loop::settle();
    // Of the four picks, flour and oil join in the order given. Qutab has a recipe and Kola would
    // need a question, so both stay out and the message counts 2.
    receiving()._recv_add_many({product(flour), product(qutab), product(kola), product(oil)});
    Texts pids;
    for (const app::ReceivingLine& ln : lines()) pids.push_back(app::line_pid(ln));
    EXPECT_EQ(pids, (Texts{flour, oil}));
    EXPECT_TRUE(fake.questions.empty()) << "nobody is asked in the middle of a pick of several";
    EXPECT_EQ(text_of(receiving().message()->cget("text")), "✗ 2 mal əlavə olunmadı — onları bir-bir əlavə edin");
    EXPECT_EQ(rs_kind_of(product(kola)), "dish");
}

}  // namespace
}  // namespace varokan::restaurant
