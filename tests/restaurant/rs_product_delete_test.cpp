// Deleting or archiving a product from the catalogue's editor, on the restaurant window with
// its own store: the question, the store's decision as the database shows it, the screen's
// update through the caller, and the messages the fake dialogs record.
#include <gtest/gtest.h>

#include <memory>

#include "app/dialogs/widget_dialogs.h"
#include "restaurant/screens/products/rs_product_delete.h"
#include "restaurant/store/restoran_interface.h"
#include "store/data_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/message_box_watch.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {
namespace {

const std::string RULE =
    "\n\nSatışı və ya sənədi olan məhsul silinmir, arxivə köçürülür (tarixçədə adı qalır).";

class RsProductDeleteTest : public RsWindowTest {
  protected:
    void SetUp() override {
        RsWindowTest::SetUp();
        sign_in("Admin", "home");
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    RestoranInterface& rs() { return dynamic_cast<RestoranInterface&>(*window->shop_store()); }
    varokan::testing::FakeDialogs& fake() {
        return dynamic_cast<varokan::testing::FakeDialogs&>(window->dialogs());
    }

    std::string make(const std::string& name, const std::string& kind) {
        return rs().rs_save_product(Record{{"name", name}, {"rs_kind", kind}}, nullptr);
    }
    // Removes `pid` as the editor's "Sil" does, with `pid` selected; the screen's update is
    // counted, and noted among the messages so that their order shows.
    void remove(const std::string& pid) {
        selected = pid;
        _rsp_delete({*window->shop_store(), rs(), window->dialogs(), selected}, pid, [this] {
            ++updates;
            if (auto* f = dynamic_cast<varokan::testing::FakeDialogs*>(&window->dialogs()))
                f->messages.push_back("update");
        });
    }
    int64_t rows(const std::string& where, const Params& params = {}) {
        return db().conn().scalar("SELECT COUNT(*) FROM " + where, params).get<int64_t>();
    }
    int64_t dishes() { return rs().rs_kind_counts()["dish"].get<int64_t>(); }

    std::string selected;
    int updates = 0;
};

TEST_F(RsProductDeleteTest, NoAndAStaleIdChangeNothing) {
    const std::string tea = make("Çay", "dish");
    fake().answer = false;
    remove(tea);
    EXPECT_EQ(fake().questions, (Texts{"Məhsulu sil|\"Çay\" silinsin?" + RULE}));
    remove("yoxdur");  // gone meanwhile, say from another computer: not even asked
    EXPECT_EQ(fake().questions.size(), 1u);
    EXPECT_EQ(selected, "yoxdur");
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(fake().messages.empty());
    EXPECT_EQ(rows("products WHERE id = ? AND archived = 0", {tea}), 1);
}

TEST_F(RsProductDeleteTest, AProductWithoutHistoryGoesWithItsRecipe) {
    const std::string flour = make("Un", "raw");
    const std::string pastry = make("Qutab", "dish");
    rs().rs_save_recipe(pastry, Record::array({Record{{"ingredient_id", flour}, {"qty_gross", 0.2}}}), 1);
    ASSERT_EQ(rows("rs_recipe_items WHERE product_id = ?", {pastry}), 1);
    const int64_t before = dishes();
    remove(pastry);
    EXPECT_EQ(rows("products WHERE id = ?", {pastry}), 0);
    EXPECT_EQ(rows("rs_recipe_items WHERE product_id = ?", {pastry}), 0);
    EXPECT_EQ(dishes(), before - 1);
    EXPECT_EQ(selected, "");
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(fake().messages, (Texts{"update"}));  // a plain deletion tells nothing
    EXPECT_EQ(rows("products WHERE id = ?", {flour}), 1);
}

// A sale line, a goods-receipt line or a stock-document line each keep the product's name in
// the history: it is archived, off the menu, and the user is told after the screen is updated.
TEST_F(RsProductDeleteTest, AProductWithHistoryIsArchivedAndNamed) {
    db().conn().run("INSERT INTO receipts(id, created_at) VALUES ('r1', '2025-03-01T10:00:00')");
    db().conn().run(
        "INSERT INTO stock_docs(id, kind, created_at) VALUES ('d1', 'writeoff', "
        "'2025-03-01T10:00:00')");
    const char* const lines[] = {
        "INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES ('s1', ?, 'x', "
        "2, 1)",
        "INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES ('r1', ?, 'x', 1)",
        "INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) VALUES ('d1', ?, "
        "'x', 1, -1)",
    };
    int n = 0;
    for (const char* line : lines) {
        const std::string name = "Kola " + std::to_string(++n);
        const std::string pid = make(name, "goods");
        db().conn().run(line, {pid});
        fake().messages.clear();
        remove(pid);
        EXPECT_EQ(rows("products WHERE id = ? AND archived = 1 AND rs_menu = 0", {pid}), 1) << line;
        EXPECT_EQ(db().product_by_id(pid), nullptr) << line;
        EXPECT_EQ(fake().messages,
                  (Texts{"update", "info|Məhsul|\"" + name + "\" arxivə köçürüldü."}))
            << line;
        EXPECT_EQ(selected, "");
    }
    EXPECT_EQ(updates, 3);
}

// A refusal is the store's text in a warning, and the editor keeps its product: an ingredient
// of ten recipes (the first eight named), and a user who is no administrator.
TEST_F(RsProductDeleteTest, ARefusalIsWarnedAndLeavesTheScreen) {
    const std::string salt = make("Duz", "raw");
    for (const char* owner : {"Şorba", "Ayran", "Çorba", "Bozbaş", "Cız", "Dolma", "Ərişte",
                              "Fəsəli", "Gürzə", "Xəngəl"})
        rs().rs_save_recipe(make(owner, "dish"),
                            Record::array({Record{{"ingredient_id", salt}, {"qty_gross", 0.01}}}), 1);
    const std::string tea = make("Çay", "dish");
    struct Case {
        std::string pid, actor, warning;
    };
    const Case cases[] = {
        {salt, "",
         "Bu məhsul reseptlərdə tərkib kimi işlənir:\n• Ayran\n• Bozbaş\n• Cız\n• Çorba\n"
         "• Dolma\n• Ərişte\n• Fəsəli\n• Gürzə\n...\n\nƏvvəlcə reseptlərdən çıxarın."},
        {tea, "kassir1", "İcazə yoxdur"},
    };
    for (const Case& c : cases) {
        db().set_actor(c.actor, c.actor);
        fake().messages.clear();
        remove(c.pid);
        EXPECT_EQ(fake().messages, (Texts{"warning|Məhsul|" + c.warning})) << c.actor;
        EXPECT_EQ(selected, c.pid);
        EXPECT_NE(db().product_by_id(c.pid), nullptr);
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(rows("rs_recipe_items WHERE ingredient_id = ?", {salt}), 10);
}

// A failure of the store other than its refusal (here its file unreadable where the removal
// looks) is the window's general error handling's: it reaches the caller, and the selection,
// the screen and the messages stay as they were.
TEST_F(RsProductDeleteTest, AnotherFailureReachesTheCallerAndChangesNothing) {
    const std::string tea = make("Çay", "dish");
    db().conn().run("DROP TABLE rs_order_items");
    EXPECT_THROW(remove(tea), DbError);
    EXPECT_EQ(selected, tea);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(fake().messages.empty());
    EXPECT_NE(db().product_by_id(tea), nullptr);
}

// The question and the archive notice as the program shows them, with the window's own
// message boxes, each pictured once it is drawn and answered.
TEST_F(RsProductDeleteTest, PicturesOfTheQuestionAndTheArchiveNotice) {
    window->set_dialogs(std::make_unique<app::WidgetDialogs>(
        *window, [](const std::string&, const std::string&, const std::string&,
                    const std::string&) { return std::optional<std::string>(); }));
    const std::string pid = make("Limonad \"Təbii\"", "goods");
    db().conn().run(
        "INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES ('s1', ?, "
        "'Limonad', 2, 1)",
        {pid});
    auto watch = varokan::testing::MessageBoxWatch::start(
        {"rs_product_delete_question", "rs_product_archived_notice"}, {"yes", "ok"});
    remove(pid);
    const size_t boxes = watch->stop();
    EXPECT_EQ(boxes, 2u);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(rows("products WHERE id = ? AND archived = 1", {pid}), 1);
}

}  // namespace
}  // namespace varokan::restaurant
