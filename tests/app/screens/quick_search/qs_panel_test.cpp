// The quick search panel in the Ctrl+F popup of the retail window: hits of every group
// under their headers with the first hit selected and its card drawn, the search waiting for
// typing to pause, the keys moving between hits over the headers and clamped at both ends,
// Enter searching at once when nothing is focused (a scanner's code), and the prompts of a
// blank search and of one without hits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/money.h"
#include "store/clock.h"
#include "tests/app/pointer.h"
#include "tests/app/screens/quick_search/qs_window.h"

namespace varokan::app {
namespace {

using loop::run_for;
using loop::settle;

class QuickSearchPanel : public varokan::testing::QsWindowFixture {};

TEST_F(QuickSearchPanel, FindsEveryGroupWithItsFirstHitSelectedAndItsCardDrawn) {
    record_targets();
    open_popup();
    // A new panel: an empty table and the prompt.
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(says("Nə axtarırsınız?"));
    struct Case {
        std::string q, header, first, kind;
    };
    const std::vector<Case> cases = {
        {"qatiq", "MƏHSULLAR", "Qatıq Atena   4760012345678", "MƏHSUL"},
        {"4760099900011", "MƏHSULLAR", "Süd 1L   4760099900011", "MƏHSUL"},
        {"azərçay", "FİRMALAR", "Azərçay MMC", "FİRMA"},
        {"0501234567", "FİRMALAR", "Azərçay MMC", "FİRMA"},
        {"aysel", "MÜŞTƏRİLƏR", "Aysel Məmmədova   0551112233", "MÜŞTƏRİ"},
        {"QA-2041", "QAİMƏLƏR", "Qaimə № QA-2041   Azərçay MMC", "QAİMƏ"},
    };
    for (const Case& k : cases) {
        type(k.q);
        const Texts f = firsts();
        ASSERT_GE(f.size(), 2u) << k.q;
        EXPECT_EQ(f[0], k.header) << k.q;
        EXPECT_EQ(f[1], k.first) << k.q;
        EXPECT_EQ(focused_title(), k.first) << k.q;
        EXPECT_TRUE(says(k.kind)) << k.q;
    }
    // The receipt's info and the supplier's debt as the rows carry them.
    type("QA-2041");
    EXPECT_EQ(rows().at(1).at(1).substr(0, 10), dmy_text(field(db().get_receipt(receipt), "created_at")));
    type("azərçay");
    EXPECT_EQ(rows().at(1).at(1), "borc " + fmt_money(15.0));
    EXPECT_TRUE(says(fmt_money(15.0)));  // "Borcumuz" on the card
    // A section by a word of its name.
    type("hesabat");
    EXPECT_EQ(firsts().at(0), "BÖLMƏLƏR");
    EXPECT_EQ(rows().at(1).at(1), "bölməni aç  →");
    EXPECT_TRUE(says("BÖLMƏ"));
    EXPECT_TRUE(says("Enter — bölməni aç"));
    // The first product card, for the picture.
    type("qatiq");
    EXPECT_TRUE(says("Stok"));
    EXPECT_TRUE(says("3 ədəd"));
    EXPECT_NE(button("✎  Kartı aç  (F2)"), nullptr);
    loop::screenshot("quick_search_product_card", popup()->path());
}

TEST_F(QuickSearchPanel, TheSearchWaitsForTheTypingToPause) {
    open_popup();
    ui::Entry* e = entry();
    const std::vector<const char*> keys = {"q", "a", "t", "ı", "q"};
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) run_for(40);
        e->insert("end", keys[i]);
        release(e);
    }
    run_for(QS_WAIT_MS / 4);
    EXPECT_TRUE(rows().empty());  // more than 120 ms after the first key, not after the last
    EXPECT_TRUE(run_until([&] { return rows().size() == 2; }));
    EXPECT_EQ(firsts().at(1), "Qatıq Atena   4760012345678");
    // The keys handled apart start no search: Down after a change leaves the old list.
    e->erase("0");
    e->insert("end", "süd");
    release(e, "Down");
    run_for(QS_WAIT_MS + 80);
    EXPECT_EQ(firsts().at(1), "Qatıq Atena   4760012345678");
}

TEST_F(QuickSearchPanel, KeysMoveBetweenHitsOverTheHeadersAndStopAtBothEnds) {
    open_popup();
    type("çay");
    // Nine teas: eight listed under the count; then the supplier, whose name holds "çay".
    const Texts f = firsts();
    ASSERT_EQ(f.size(), 11u) << ::testing::PrintToString(f);
    EXPECT_EQ(f[0], "MƏHSULLAR  (9)");
    EXPECT_EQ(f[9], "FİRMALAR");
    EXPECT_EQ(focused_title(), "Çay 1");
    press("Down");
    EXPECT_EQ(focused_title(), "Çay 2");
    press("Up");
    press("Up");
    EXPECT_EQ(focused_title(), "Çay 1");
    press("Next");
    EXPECT_EQ(focused_title(), "Çay 6");
    press("Down");
    press("Down");
    EXPECT_EQ(focused_title(), "Çay 8");
    press("Down");  // over the header
    EXPECT_EQ(focused_title(), "Azərçay MMC");
    settle();
    EXPECT_TRUE(says("FİRMA"));  // the card follows
    press("Down");
    EXPECT_EQ(focused_title(), "Azərçay MMC");
    press("Prior");
    press("Prior");
    EXPECT_EQ(focused_title(), "Çay 1");
    // A header focused through the table: the card keeps the hit it showed.
    ListTable* t = table();
    t->call("selection", {"set", "g:FİRMALAR"});
    t->call("focus", {"g:FİRMALAR"});
    settle();
    EXPECT_TRUE(says("MƏHSUL"));
    press("Down");
    EXPECT_EQ(focused_title(), "Çay 1");
}

TEST_F(QuickSearchPanel, EnterWithNothingFocusedSearchesAtOnceAndActsOnTheFirstHit) {
    record_targets();
    open_popup();
    // A scanner: the code and Enter well within the wait.
    ui::Entry* e = entry();
    e->insert("end", "4760099900011");
    release(e, "1");
    press("Return");
    ASSERT_EQ(opened.forms.size(), 1u);
    EXPECT_EQ(opened.forms[0].pid, sud);
    run_for(QS_WAIT_MS + 80);  // the pending search runs again, harmlessly
    EXPECT_EQ(opened.forms.size(), 1u);
    // Enter on a focused header searches again and acts on the first hit.
    type("qatiq");
    table()->call("focus", {"g:MƏHSULLAR"});
    press("KP_Enter");
    ASSERT_EQ(opened.forms.size(), 2u);
    EXPECT_EQ(opened.forms[1].pid, qatiq);
    // F2 opens the same product's card, Insert on a supplier does nothing.
    press("F2");
    EXPECT_EQ(opened.forms.size(), 3u);
    type("azərçay");
    press("Insert");
    EXPECT_EQ(window->current_view, "reports");
    EXPECT_NE(popup(), nullptr);
    // A double click under the last row does nothing; on a row it acts.
    type("aysel");
    for (int i = 0; i < 2; ++i)
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            tk({"event", "generate", table()->path(), ev, "-x", 40, "-y", table()->height() - 4, "-button", 1});
    settle();
    EXPECT_TRUE(opened.customers.empty());
    loop::double_click_row(*table(), table()->items().at(1));
    ASSERT_EQ(opened.customers.size(), 1u);
    EXPECT_EQ(field(opened.customers[0], "name"), "Aysel Məmmədova");
}

TEST_F(QuickSearchPanel, ABlankSearchAndOneWithoutHitsSayWhichTheyAre) {
    open_popup();
    type("qatiq");
    type("   ");
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(says("Nə axtarırsınız?"));
    // Nothing found, for a user without the right to add goods: no offer either.
    window->denied = {"product_edit"};
    type("zzqx");
    EXPECT_TRUE(rows().empty());
    EXPECT_TRUE(says("Heç nə tapılmadı"));
    press("Return");  // searches once more and does nothing
    EXPECT_NE(popup(), nullptr);
    // With the right: the one offer row, and its card.
    window->denied.clear();
    type("zzqx");
    EXPECT_EQ(firsts(), Texts{"＋  Yeni mal əlavə et: «zzqx»"});
    EXPECT_TRUE(says("YENİ MAL"));
    EXPECT_TRUE(says("Belə mal tapılmadı — yeni kart açılsın?"));
}

TEST_F(QuickSearchPanel, TheCardShowsAProductAsItIsNowNotAsTheSearchFoundIt) {
    open_popup();
    type("atena");
    db().conn().run("UPDATE products SET name = 'Qatıq Atena 3%', price = 2.2, stock = 9 WHERE id = ?", {qatiq});
    db().reload_products();
    press("Down");  // no second hit: the same row, its card drawn again
    table()->call("selection", {"set", table()->items().at(1)});
    settle();
    EXPECT_TRUE(says("Qatıq Atena 3%"));
    EXPECT_TRUE(says(fmt_money(2.2)));
    EXPECT_TRUE(says("9 ədəd"));
    // The row keeps what the search found until the next search.
    EXPECT_EQ(firsts().at(1), "Qatıq Atena   4760012345678");
}

TEST_F(QuickSearchPanel, LongButtonLabelsStandOneToARowUntilTheCardIsWideEnough) {
    open_popup();
    type("qatiq");
    auto grid_of = [&](const std::string& text) { return tk({"grid", "info", button(text)->path()}); };
    // 1080 wide: "📦  Məhsullarda göstər" does not fit half the card's width.
    EXPECT_NE(grid_of("📥  Mal qəbuluna  (Ins)").find("-column 0 -row 1"), std::string::npos)
        << grid_of("📥  Mal qəbuluna  (Ins)");
    tk({"wm", "geometry", popup()->path(), "1800x600"});
    run_for(200);
    EXPECT_NE(grid_of("📥  Mal qəbuluna  (Ins)").find("-column 1 -row 0"), std::string::npos)
        << grid_of("📥  Mal qəbuluna  (Ins)");
    EXPECT_NE(grid_of("📦  Məhsullarda göstər").find("-column 1 -row 1"), std::string::npos);
    tk({"wm", "geometry", popup()->path(), "1080x600"});
    run_for(200);
    EXPECT_NE(grid_of("📦  Məhsullarda göstər").find("-column 0 -row 3"), std::string::npos);
}

}  // namespace
}  // namespace varokan::app
