// The transfers tab at a branch, against the test relay with the centre that sent goods:
// accepting books them here at once and tells the relay off the window thread, rejecting
// waits for the relay's yes (its buttons disabled meanwhile) and gives the goods back to the
// centre at its next sync, and a refused rejection leaves the card.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/sync_cycle.h"
#include "net/filial/transfers.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/branch_screens/branch_screen_fixture.h"
#include "tests/filial/relay_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using varokan::testing::Shop;

class TransfersScreen : public varokan::testing::BranchScreenFixture {
  protected:
    void SetUp() override {
        BranchScreenFixture::SetUp();
        tea = centre->add("Çay", 3, 50, "111");
        sync_all();
        const std::string to = field(filial::cfg(*branch->store), "bid");
        for (double q : {4.0, 6.0})
            filial::transfer_send(*centre->store, to, "Nərimanov",
                                  Record::array({Record{{"product_id", tea}, {"quantity", q}}}), "", "Aysel");
        const Record r = sync_of(*branch);
        lists["incoming"] = r["incoming"];
        lists["transfers"] = r["transfers"];
        ASSERT_EQ(lists["incoming"].size(), 2u);
    }
    std::shared_ptr<BranchesWindow> open_tab() {
        BranchesContext c = context(*branch);
        c.transfer_list = [this](const std::string& which) { return lists[which]; };
        c.settle_transfer = [this](const std::string& ref, const std::string& status) {
            Record left = Record::array();
            for (const Record& t : lists["incoming"])
                if (field(t, "ref") != ref) left.push_back(t);
            lists["incoming"] = left;
            for (Record& t : lists["transfers"])
                if (field(t, "ref") == ref) t["status"] = status;
        };
        return open_on(c, BR_TAB_TRANSFERS);
    }
    std::vector<ui::Button*> buttons(BranchesWindow& w, const std::string& text) { return buttons_under(w.body, text); }
    ListTable* table(BranchesWindow& w) { return varokan::testing::widgets_under<ListTable>(w.body).front(); }
    double stock(Shop& s) { return BranchScreenFixture::stock(s, "Çay"); }
    std::string ref_of(int i) { return field(lists["incoming"][i], "ref"); }

    std::string tea;
    Record lists = Record::object();
};

TEST_F(TransfersScreen, AcceptAndReject) {
    auto w = open_tab();
    ASSERT_EQ(buttons(*w, "✓ Qəbul et").size(), 2u);
    EXPECT_EQ(table(*w)->items().size(), 2u);
    loop::screenshot("branches_transfers_light", w->win->path());
    const std::string first = ref_of(0), second = ref_of(1);
    const double q_first = number_of(lists["incoming"][0]["lines"][0]["quantity"]);

    buttons(*w, "✓ Qəbul et")[0]->invoke();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Köçürmə|Mərkəz-dən gələn 1 mal qəbul edilsin?\nBu filialda stok artacaq.");
    EXPECT_DOUBLE_EQ(stock(*branch), q_first);  // booked at once
    EXPECT_EQ(buttons(*w, "✓ Qəbul et").size(), 1u);
    EXPECT_EQ(buttons(*w, "✓ Qəbul et")[0]->cget("state").get<std::string>(), "disabled");
    EXPECT_EQ(table(*w)->values(first).back(), "✓ qəbul edilib");
    ASSERT_TRUE(run_until([&] { return buttons(*w, "✓ Qəbul et")[0]->cget("state").get<std::string>() == "normal"; },
                          20000));

    dialogs->values = {std::string("Yararsızdır")};
    buttons(*w, "✗ Rədd et")[0]->invoke();
    EXPECT_EQ(buttons(*w, "✗ Rədd et")[0]->cget("state").get<std::string>(), "disabled");
    EXPECT_EQ(buttons(*w, "✓ Qəbul et").size(), 1u);  // the lists wait for the relay's yes
    ASSERT_TRUE(run_until([&] { return buttons(*w, "✓ Qəbul et").empty(); }, 20000));
    EXPECT_EQ(table(*w)->values(second).back(), "✗ rədd edilib");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_DOUBLE_EQ(stock(*branch), q_first);
    // The centre: 10 left at once; the rejected part comes back with its next sync.
    EXPECT_DOUBLE_EQ(stock(*centre), 40);
    sync_of(*centre);
    EXPECT_DOUBLE_EQ(stock(*centre), 50 - q_first);
}

TEST_F(TransfersScreen, RejectionTheRelayDidNotTakeLeavesTheCard) {
    auto w = open_tab();
    relay->stop();
    dialogs->values = {std::string("")};
    buttons(*w, "✗ Rədd et")[0]->invoke();
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 120000));
    EXPECT_EQ(dialogs->messages[0].rfind("error|Köçürmə|", 0), 0u);
    EXPECT_EQ(buttons(*w, "✓ Qəbul et").size(), 2u);
    EXPECT_EQ(buttons(*w, "✓ Qəbul et")[0]->cget("state").get<std::string>(), "normal");
    // Cancelling the reason asks nothing of the relay.
    buttons(*w, "✗ Rədd et")[0]->invoke();
    EXPECT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(buttons(*w, "✗ Rədd et")[0]->cget("state").get<std::string>(), "normal");
}

}  // namespace
}  // namespace varokan::app
