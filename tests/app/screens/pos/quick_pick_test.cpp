// The quick-pick list: the stored order read whatever it holds, the starred goods put in
// that order, moves that clamp and write only when something moves, and the star's toggle.
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

// The tests work through the till's own methods on a drawn sale page and read the result from the
// stored setting, the message line or the grid.
class QuickPick : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    // Stars exactly the goods `on` and stores `order` (null: no row at all).
    void given(const std::vector<std::string>& on, const Record& order) {
        // All stars are removed first, so exactly the goods in `on` are starred. The reload then
        // brings the direct changes into the catalogue the till reads.
        run_sql(db(), "UPDATE products SET quick = 0");
        for (const std::string& id : on) run_sql(db(), "UPDATE products SET quick = 1 WHERE id = ?", {id});
        db().reload_products();
        // Deleting the row keeps two cases apart: no setting at all, and a setting holding an
        // empty string.
        run_sql(db(), "DELETE FROM meta WHERE key = 'quick_order'");
        if (!order.is_null()) store().set_meta("quick_order", order);
    }
    // The fallback text is never a valid order, so a missing row cannot be mistaken for an empty
    // list.
    std::string stored() { return varokan::text_of(store().get_meta("quick_order", "<none>")); }
    std::string order_text(const std::vector<std::string>& ids) {
        std::string out = "[";
        // The ids are joined with a comma and a blank, because the stored JSON is compared as
        // exact text.
        for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", \"" : "\"") + ids[i] + "\"";
        return out + "]";
    }
    std::string message() { return text_of(page()->scan_msg); }
};

TEST_F(QuickPick, TheStoredOrderIsReadWhateverTheSettingHolds) {
    struct Case {
        Record stored;
        std::vector<std::string> order;
    };
    // A list is read as it stands, repeats included, and its numbers become text: 3 gives "3".
    // Valid JSON that is not a list, broken JSON and plain words all give an empty order and no
    // error.
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"[]", {}},
        {R"(["b", "a", "b"])", {"b", "a", "b"}},
        {R"([3, "x", 4.5])", {"3", "x", "4.5"}},
        {R"({"a": 1})", {}},
        {"7", {}},
        {R"("abc")", {}},
        {"[1, 2", {}},
        {"nə isə", {}},
    };
    for (const Case& c : cases) {
        given({}, c.stored);
        EXPECT_EQ(till()._quick_order(), c.order) << c.stored.dump();
    }
}

TEST_F(QuickPick, StarredGoodsFollowTheStoredOrderThenTheListOrder) {
    struct Case {
        const char* why;
        std::vector<std::string> on;
        std::vector<std::string> order;
        std::vector<std::string> ids;
    };
    // Without an order the list order is plov, milk, tea. In the repeat case milk is stored at 0
    // and again at 2, and the later place counts, so tea at 1 goes ahead of it. Plov has no place
    // and still comes before milk there.
    const Case cases[] = {
        {"no order", {plov, milk, tea}, {}, {plov, milk, tea}},
        {"only the last placed", {plov, milk, tea}, {tea}, {tea, plov, milk}},
        {"a repeat takes its later place", {plov, milk, tea}, {milk, tea, milk}, {tea, plov, milk}},
        {"unknown and unstarred ids count for nothing", {milk, tea}, {"zzz", plov, tea, milk}, {tea, milk}},
        {"one starred", {milk}, {tea, milk}, {milk}},
        {"none starred", {}, {tea, milk}, {}},
    };
    for (const Case& c : cases) {
        Record order = Record::array();
        for (const std::string& id : c.order) order.push_back(id);
        // An empty order is stored as no row at all, any other as JSON text.
        given(c.on, c.order.empty() ? Record(nullptr) : Record(order.dump()));
        EXPECT_EQ(till()._quick_ids(), c.ids) << c.why;
    }
}

TEST_F(QuickPick, AMoveClampsAndWritesTheStarredGoodsOnlyWhenOneMoves) {
    struct Case {
        std::string pid, where;
        std::vector<std::string> after;  // empty: nothing written
    };
    // Every case starts from plov, milk, tea. A number is the new position counted from 0, while
    // "left" and "right" move by one. Positions outside the list clamp to its ends: 99 to the
    // last, -5 to the first, and a number too large for an integer to the last as well.
    const Case cases[] = {
        {tea, "0", {tea, plov, milk}},
        {plov, "right", {milk, plov, tea}},
        {tea, "left", {plov, tea, milk}},
        {milk, "99", {plov, tea, milk}},
        {milk, "-5", {milk, plov, tea}},
        {milk, "99999999999999999999999", {plov, tea, milk}},
        {plov, "left", {}},   // first, to the left
        {tea, "right", {}},   // last, to the right
        {milk, "1", {}},      // its own place
        {"zzz", "0", {}},     // not starred
        {milk, "birinci", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid + " " + c.where);
        // The stored id belongs to no starred product. It survives only if nothing is written,
        // since a move stores just the starred goods, so it tells a write from none.
        given({plov, milk, tea}, R"(["gone-id"])");
        till()._quick_move(c.pid, c.where);
        EXPECT_EQ(stored(), c.after.empty() ? R"(["gone-id"])" : order_text(c.after));
        if (!c.after.empty()) {
            EXPECT_EQ(till()._quick_ids(), c.after);
        }
    }
}

TEST_F(QuickPick, AMoveRedrawsTheGridAndGivesTheKeyboardBack) {
    given({plov, milk, tea}, nullptr);
    // A marker is put in place of the grid's signature; it changes only if the move makes the grid
    // draw again.
    page()->_grid_sig = "drawn before";
    // The focus is taken off the search first, otherwise its return could not be seen.
    loop::give_focus(window->path());
    till()._quick_move(milk, "left");
    EXPECT_NE(page()->_grid_sig, "drawn before");
    // The focus may go to the entry inside the search widget, so any path within it counts.
    EXPECT_TRUE(ui::path_within(focus_asked(), page()->search_entry->path()));
    page()->_grid_sig = "drawn before";
    till()._quick_move(milk, "0");  // already first
    EXPECT_EQ(page()->_grid_sig, "drawn before") << "nothing moved: no redraw";
}

TEST_F(QuickPick, TheStarFlipsTheFlagSaysSoAndLeavesTheOrderAlone) {
    given({plov, tea}, order_text({tea, plov}));
    till()._pos_toggle_quick(milk);
    EXPECT_EQ(message(), "⭐ Tez seçimə əlavə olundu: Süd 1 L");
    EXPECT_EQ(page()->scan_msg->cget("text_color"), COLOR_EMERALD);
    EXPECT_EQ(stored(), order_text({tea, plov}));
    // Milk has no place in the stored order and comes after the two that have one.
    EXPECT_EQ(till()._quick_ids(), (std::vector<std::string>{tea, plov, milk}));

    till()._pos_toggle_quick(tea);
    EXPECT_EQ(message(), "Tez seçimdən çıxarıldı: Çay Azərçay 100 q");
    // Tea leaves the quick picks but its id stays in the stored order, which is why starring it
    // again below puts it back in front.
    EXPECT_EQ(till()._quick_ids(), (std::vector<std::string>{plov, milk}));
    till()._pos_toggle_quick(tea);
    EXPECT_EQ(till()._quick_ids(), (std::vector<std::string>{tea, plov, milk}))
        << "starred again before a move: back at its old place";
    // Position 1 puts milk between tea and plov, and the whole list of starred goods is written.
    till()._quick_move(milk, "1");
    EXPECT_EQ(stored(), order_text({tea, milk, plov})) << "after a move every starred one has a place";
}

TEST_F(QuickPick, TheMessageCutsALongNameAndAnUnknownIdSaysNothing) {
    const std::string name = "Şokolad Alpen Gold fındıqlı və kişmişli 90 q";
    run_sql(db(), "UPDATE products SET name = ? WHERE id = ?", {name, plov});
    db().reload_products();
    till()._pos_toggle_quick(plov);
    // The name is cut after 30 characters, counted as letters and not as bytes.
    EXPECT_EQ(message(), "⭐ Tez seçimə əlavə olundu: Şokolad Alpen Gold fındıqlı və");
    // The message is emptied first, so that an empty line afterwards proves the unknown id wrote
    // nothing.
    page()->scan_msg->configure(Record{{"text", ""}});
    till()._pos_toggle_quick("yox-bele-mal");
    EXPECT_EQ(message(), "");
}

}  // namespace
}  // namespace varokan::app::pos_test
