// A manager's forced take-over of a bill another terminal holds, when the store answers that
// the bill is still busy (as a terminal without its server does: it may only look at a bill
// another terminal holds), and the size of the move dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// The restaurant store with the busy answer to a forced lock that a terminal gives while
// its server cannot be reached.
class LookOnlyStore : public RestoranStore {
  public:
    using RestoranStore::RestoranStore;
    Record rs_lock_order(const std::string& oid, const std::string& term, const Record& name,
                         bool force, const Record& staff) override {
        if (force && busy.is_object()) return busy;
        return RestoranStore::rs_lock_order(oid, term, name, force, staff);
    }
    Record busy;
};

class TakeOverTest : public OrderScreenTest {
  protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        const std::string path = rs().db_path();
        auto store = std::make_unique<LookOnlyStore>("restoran", path);
        look_only = store.get();
        window->replace_store(std::move(store));
        login(MANAGER_PIN);
        oid = bill_with(tables[0], {{{"name", "Plov"}}});
        lock_elsewhere(oid, "term-b", "Leyla · bar");
    }
    LookOnlyStore* look_only = nullptr;
    std::string oid;
};

TEST_F(TakeOverTest, ABusyAnswerToTheTakeOverKeepsTheBillShut) {
    look_only->busy = Record{{"name", "Leyla · bar (oflayn — yalnız baxış)"}, {"seconds", 0}};
    dialogs().answers = {true};
    open(oid);
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(dialogs().messages,
              (Texts{"info|Stol məşğuldur|Masa 1 hazırda başqa terminalda açıqdır:\nLeyla · bar "
                     "(oflayn — yalnız baxış) (0 saniyə əvvəl).\n\nOrada bağlanandan sonra "
                     "açın."}));
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_TRUE(fo()._fo_oid.empty());
    EXPECT_EQ(order_row(oid)["lock_term"], "term-b");
}

TEST_F(TakeOverTest, AnAcceptedTakeOverOpensTheBill) {
    dialogs().answers = {true};
    open(oid);
    EXPECT_TRUE(dialogs().messages.empty());
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, oid);
    EXPECT_EQ(order_row(oid)["lock_term"], "term-a");
}

TEST_F(OrderScreenTest, TheMoveDialogHasItsOwnSizeHoweverManyTables) {
    for (int i = 0; i < 14; ++i) add_table(hall, "Yeni " + std::to_string(i), 10 + i);
    open(bill_with(tables[0], {{{"name", "Plov"}}}));
    press(*fo().layer(), "Köçür");
    ui::Toplevel* dlg = screen().move_dialog();
    ASSERT_NE(dlg, nullptr);
    app::loop::wait(150);
    const double scale = window->scaling_factor();
    EXPECT_NEAR(dlg->width(), 640 * scale, 2);
    EXPECT_NEAR(dlg->height(), 560 * scale, 2);
    app::loop::screenshot("fo_move_dialog", dlg->path());
    dlg->destroy();
}

}  // namespace
}  // namespace varokan::restaurant
