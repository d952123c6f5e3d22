// The receiving screen on the window: the tab it opens on, starting a new receipt without
// losing its lines, the target-store menu with its warning line, and the banner.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include "ui/option_menu.h"
#include "ui/window_exists.h"

namespace varokan::app::receiving_test {
namespace {

using ReceivingEntryTest = ReceivingTest;

// The tab is chosen when the screen opens, from the lines held in memory and the user's saved
// draft. A draft counts when it can be parsed and its line list is not empty; otherwise the screen
// falls back to the list.
TEST_F(ReceivingEntryTest, TheScreenOpensOnTheReceiptInProgressElseOnTheList) {
    struct Case {
        const char* what;
        bool line;
        // Null stands for no saved draft. The other values are the stored text itself, so the last
        // case can hold text that does not parse.
        Record draft;
        const char* tab;
    };
    // One line is enough for a draft to count as a receipt in progress.
    const Record two_lines = Record{{"lines", Record::array({Record{{"qty", "1"}}})}};
    const Case cases[] = {
        {"nothing", false, nullptr, "Qaimələr"},
        {"a line entered", true, nullptr, "Yeni qəbul"},
        {"a saved draft with lines", false, two_lines.dump(), "Yeni qəbul"},
        {"a saved draft without lines", false, Record{{"lines", Record::array()}}.dump(), "Qaimələr"},
        {"an unreadable saved draft", false, "{lines: [", "Qaimələr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The receiving state outlives the screen, so a line pushed by one case would otherwise
        // decide the tab of the next.
        recv() = ReceivingState{};
        // Written in every round, with "" for null, so that the draft of the previous case cannot
        // remain under the same key.
        store().set_meta("recv_saved_admin1", c.draft.is_null() ? Record("") : c.draft);
        if (c.line) recv().recv_lines.push_back(_recv_new_line(milk));
        // Leaves the screen first, so that opening it has to choose the tab again instead of
        // showing the one from the previous case.
        window->_navigate("dashboard");
        loop::settle();
        open_receiving();
        EXPECT_EQ(recv().recv_tab, c.tab);
        EXPECT_EQ(screen().recv_tab, c.tab);
        // The search box exists on the receipt tab alone, so its presence shows that the page
        // built agrees with the tab's name.
        EXPECT_EQ(screen().recv_search() != nullptr, std::string(c.tab) == "Yeni qəbul");
    }
}

// The meta key ends in the user's name. This draft has the same content as the one that opens the
// receipt tab for admin1, so the owner in the key is what makes the difference.
TEST_F(ReceivingEntryTest, ADraftOfAnotherUserDoesNotOpenTheNewTab) {
    store().set_meta("recv_saved_kassir1", Record{{"lines", Record::array({Record{{"qty", "1"}}})}}.dump());
    open_receiving();
    EXPECT_EQ(recv().recv_tab, "Qaimələr");
}

// The lines live in the receiving state and the table is only drawn from it. They must therefore
// survive a change of tab, the "new receipt" button and leaving the screen, each of which takes
// the table's widgets away or builds them again.
TEST_F(ReceivingEntryTest, StartingANewReceiptKeepsTheLinesAlreadyEntered) {
    open_receiving();
    EXPECT_TRUE(shows("Mal qəbulu"));
    EXPECT_FALSE(shows("stok və maya avtomatik yenilənir"));
    press("＋  Yeni mal qəbulu  (Ins)");
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    EXPECT_TRUE(shows("stok və maya avtomatik yenilənir"));
    // The button belongs to the list tab, so it goes once the receipt is open.
    EXPECT_EQ(button("＋  Yeni mal qəbulu  (Ins)"), nullptr);
    type_and_enter("4760001000011");
    type_and_enter("4760001000028");

    screen()._switch_recv_tab("Qaimələr");
    loop::settle();
    // The receipt table is gone on the list tab, so the rows counted below come from a new table
    // filled from the kept lines.
    EXPECT_EQ(screen().recv_tree(), nullptr);
    press("＋  Yeni mal qəbulu  (Ins)");
    ASSERT_EQ(table_rows().size(), 2u);
    // Column 1 is the product's name; the first code entered is still the first row after the
    // rebuild.
    EXPECT_EQ(table_rows()[0][1], "Süd Atena 1L");

    // Leaving the screen keeps the receipt, and coming back opens it.
    window->_navigate("dashboard");
    loop::settle();
    open_receiving();
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    EXPECT_EQ(table_rows().size(), 2u);
}

// on_key is called directly, without a Tk event. Break means that the screen has used the key,
// while nullopt leaves it to others.
TEST_F(ReceivingEntryTest, InsertOnTheListStartsANewReceiptAndOnTheReceiptKeepsIt) {
    open_receiving();
    const ui::Event event;
    EXPECT_EQ(screen().on_key(ScreenKey{"insert", "Insert", event}), ui::Flow::Break);
    loop::settle();
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    ASSERT_NE(screen().recv_search(), nullptr);
    // With a line present, a second Insert that began an empty receipt would show as a row count
    // of 0 instead of 1.
    type_and_enter("4760001000011");
    EXPECT_EQ(screen().on_key(ScreenKey{"insert", "Insert", event}), ui::Flow::Break);
    loop::settle();
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
    EXPECT_EQ(table_rows().size(), 1u);
    // Escape outside an edit is not the screen's.
    EXPECT_EQ(screen().on_key(ScreenKey{"escape", "Escape", event}), std::nullopt);
}

// Goes through real mouse events on the segmented button, unlike the tests that call
// _switch_recv_tab themselves. With nothing entered the screen opens on the list, so a click on
// the first segment has to change the tab.
TEST_F(ReceivingEntryTest, TheTabSwitchRebuildsTheScreenOnTheChosenTab) {
    open_receiving();
    auto switches = varokan::testing::widgets_under<ui::SegmentedButton>(screen().page());
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0]->values(), RECV_TABS());
    EXPECT_EQ(switches[0]->get(), "Qaimələr");
    // A click on the first segment.
    const auto [left, right] = switches[0]->segment_span(0);
    const int x = (left + right) / 2;
    // The press and the release fall on the same point, in the middle of the segment, which makes
    // them one click on it.
    ui::Tk::get().call({"event", "generate", switches[0]->path(), "<ButtonPress-1>", "-x", x, "-y", 10});
    ui::Tk::get().call({"event", "generate", switches[0]->path(), "<ButtonRelease-1>", "-x", x, "-y", 10});
    // Waits for the search box instead of checking at once, since the page may be rebuilt after
    // the event call returns.
    ASSERT_TRUE(run_until([&] { return screen().recv_search() != nullptr; }));
    EXPECT_EQ(recv().recv_tab, "Yeni qəbul");
}

// Follows one choice of store through its life: this store by default, another one chosen, ignored
// on the list tab, and dropped when the store leaves the network. A null peer means that the
// receipt stays in this store.
TEST_F(ReceivingEntryTest, AnAdministratorChoosesAnotherStoreOfTheNetworkForTheReceipt) {
    network_of({"Filial Gəncə", "Filial Sumqayıt"});
    open_receiving();
    start_new_receipt();
    ui::OptionMenu* menu = screen().target_menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->values(), (Texts{"Bərəkət Market (bu mağaza)", "Filial Gəncə", "Filial Sumqayıt"}));
    EXPECT_EQ(menu->get(), "Bərəkət Market (bu mağaza)");
    EXPECT_TRUE(shows("🏪 Hara:"));
    // The warning label is there from the start with an empty text; choosing a store fills it in.
    ASSERT_NE(screen().hint(), nullptr);
    EXPECT_EQ(screen().hint()->cget("text"), "");
    EXPECT_TRUE(screen()._recv_target_peer().is_null());

    // The menu's shown value and the receipt's target are set in two separate steps here; the
    // second is what changes the peer and the warning.
    menu->set("Filial Sumqayıt");
    screen().set_target("Filial Sumqayıt");
    EXPECT_EQ(screen()._recv_target_peer()["host"], "10.0.0.2");
    EXPECT_EQ(screen().hint()->cget("text"), "⚠ Qaimə \"Filial Sumqayıt\" mağazasına yazılacaq");
    loop::wait(200);
    loop::screenshot("receiving_target_store", window->path());

    // Only the receipt being entered goes elsewhere: the list tab gives this store.
    screen()._switch_recv_tab("Qaimələr");
    loop::settle();
    EXPECT_TRUE(screen()._recv_target_peer().is_null());
    // The choice itself is kept while the list is open; it is only the peer that is withheld
    // there.
    EXPECT_EQ(recv().recv_target, "Filial Sumqayıt");

    // A store gone from the list falls back to this one, with an empty warning line.
    network_of({"Filial Gəncə"});
    // recv_target still names the removed store at this point, so the rebuild has to check the
    // name against the present list of stores.
    screen()._switch_recv_tab("Yeni qəbul");
    loop::settle();
    EXPECT_EQ(screen().target_menu()->get(), "Bərəkət Market (bu mağaza)");
    EXPECT_TRUE(screen()._recv_target_peer().is_null());
    EXPECT_EQ(screen().hint()->cget("text"), "");
}

// The administrator picks another store first, so the null peer at the end is tested after a real
// choice and not just from the default state.
TEST_F(ReceivingEntryTest, AUserWhoIsNoAdministratorNeverSendsAReceiptElsewhere) {
    network_of({"Filial Gəncə"});
    open_receiving();
    start_new_receipt();
    screen().set_target("Filial Gəncə");
    ASSERT_FALSE(screen()._recv_target_peer().is_null());

    sign_in("kassir1", "Kassir", "Kassir Bir");
    // The cashier needs the screen among the allowed ones to open it; the missing store menu is
    // then due to the role and not to a closed screen.
    window->allowed.push_back("receiving");
    open_receiving();
    start_new_receipt();
    EXPECT_EQ(screen().target_menu(), nullptr);
    EXPECT_EQ(screen().hint(), nullptr);
    EXPECT_FALSE(shows("🏪 Hara:"));
    EXPECT_TRUE(screen()._recv_target_peer().is_null());
}

// Times from the first banner: it would end at 300 ms, the second appears at about 150 and lasts
// until about 1650, and the check comes at about 500. A timer of the first that removed whatever
// banner is shown would fail that check.
TEST_F(ReceivingEntryTest, ALaterBannerReplacesTheEarlierAndStaysForItsOwnTime) {
    open_receiving();
    screen()._recv_banner("✓ Birinci", 300);
    ui::Label* first = screen().banner();
    ASSERT_NE(first, nullptr);
    // The path is copied now because the second banner destroys this label, after which `first`
    // must not be used.
    const std::string first_path = first->path();
    loop::wait(150);
    // The second one's time is long enough for a loaded machine to pass the first one's end
    // well within it.
    screen()._recv_banner("✓ İkinci", 1500);
    ui::Label* second = screen().banner();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(ui::window_exists(first_path));
    EXPECT_EQ(second->cget("text"), "✓ İkinci");
    // The first one's time has run out; the second is still there.
    loop::wait(350);
    ASSERT_NE(screen().banner(), nullptr);
    EXPECT_EQ(screen().banner()->cget("text"), "✓ İkinci");
    loop::screenshot("receiving_banner", window->path());
    // The second banner still has to go by itself once its own time is over.
    EXPECT_TRUE(run_until([&] { return screen().banner() == nullptr; }));
}

// Two ways for a banner to go before its time: the rebuild after a tab switch, and a press of the
// mouse on it.
TEST_F(ReceivingEntryTest, ARebuildRemovesTheBannerAndAClickDoesToo) {
    open_receiving();
    screen()._recv_banner("✓ Qaimə təsdiqləndi");
    ASSERT_NE(screen().banner(), nullptr);
    screen()._switch_recv_tab("Yeni qəbul");
    EXPECT_TRUE(run_until([&] { return screen().banner() == nullptr; }));

    screen()._recv_banner("✓ Yenə");
    ui::Label* b = screen().banner();
    ASSERT_NE(b, nullptr);
    // The click needs a window that is on the screen, so the test waits until the label is mapped.
    ASSERT_TRUE(run_until([&] { return b->mapped(); }));
    ui::Tk::get().call({"event", "generate", b->path(), "<ButtonPress-1>", "-x", 5, "-y", 5});
    EXPECT_TRUE(run_until([&] { return screen().banner() == nullptr; }));
}

}  // namespace
}  // namespace varokan::app::receiving_test
