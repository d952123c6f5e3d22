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
#include "tests/filial/relay_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using varokan::testing::Shop;

class TransfersScreen : public varokan::testing::ShellFixture<varokan::testing::ViewsWindow> {
  protected:
    TransfersScreen() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        relay = std::make_unique<varokan::testing::RelayProcess>();
        centre = std::make_unique<Shop>("Mərkəz");
        branch = std::make_unique<Shop>("Nərimanov");
        varokan::testing::link_shops(*centre, *branch);
        tea = centre->add("Çay", 3, 50, "111");
        sync_of(*centre);
        sync_of(*branch);
        sync_of(*centre);
        const std::string to = field(filial::cfg(*branch->store), "bid");
        for (double q : {4.0, 6.0})
            filial::transfer_send(*centre->store, to, "Nərimanov",
                                  Record::array({Record{{"product_id", tea}, {"quantity", q}}}), "", "Aysel");
        const Record r = sync_of(*branch);
        lists["incoming"] = r["incoming"];
        lists["transfers"] = r["transfers"];
        ASSERT_EQ(lists["incoming"].size(), 2u);
    }
    void TearDown() override {
        if (auto w = BranchesWindow::current()) w->close();
        loop::settle();
        centre.reset();
        branch.reset();
        relay.reset();
        filial::set_relay_settings(std::nullopt);
        ShellFixture::TearDown();
    }
    Record sync_of(Shop& s) {
        const Record r = filial::sync(*s.store, "Admin");
        EXPECT_EQ(r["ok"], true) << r.dump();
        return r;
    }
    std::shared_ptr<BranchesWindow> open_tab() {
        BranchesContext c;
        c.store = branch->store.get();
        c.look = &window->look();
        c.dialogs = dialogs;
        c.tables = &window->tables();
        c.root = window.get();
        c.admin = true;
        c.sync = [](std::function<void(const Record&)> done) {
            if (done) done(Record());
        };
        c.user = [] { return Record{{"username", "kassa1"}, {"full_name", "Orxan"}}; };
        c.transfer_list = [this](const std::string& which) { return lists[which]; };
        c.settle_transfer = [this](const std::string& ref, const std::string& status) {
            Record left = Record::array();
            for (const Record& t : lists["incoming"])
                if (field(t, "ref") != ref) left.push_back(t);
            lists["incoming"] = left;
            for (Record& t : lists["transfers"])
                if (field(t, "ref") == ref) t["status"] = status;
        };
        auto w = BranchesWindow::open(c, BR_TAB_TRANSFERS);
        tk({"wm", "geometry", w->win->path(), "1240x780"});
        loop::settle();
        return w;
    }
    std::vector<ui::Button*> buttons(BranchesWindow& w, const std::string& text) {
        std::vector<ui::Button*> out;
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(w.body))
            if (b->cget("text").get<std::string>() == text) out.push_back(b);
        return out;
    }
    ListTable* table(BranchesWindow& w) { return varokan::testing::widgets_under<ListTable>(w.body).front(); }
    double stock(Shop& s) {
        for (const Record& p : *s.store->products())
            if (field(p, "name") == "Çay") return number_of(p["stock"]);
        return -1;
    }
    std::string ref_of(int i) { return field(lists["incoming"][i], "ref"); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::unique_ptr<varokan::testing::RelayProcess> relay;
    std::unique_ptr<Shop> centre, branch;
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
