// The sales race at the till: the race line in its four cases as the cashier's sales come
// in, the line switched off, an administrator left out, the ranking window opened from
// the line (medals, bars, prize, last month's winner) and the seller bonus window with its
// payouts, with and without the pay right.
#include "tests/app/screens/pos/pos_fixture.h"

#include "app/screens/race/race_settings.h"
#include "store/clock.h"
#include "store/money.h"
#include "ui/progress_bar.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::insert_row;

class RaceTill : public PosTest {
  protected:
    void TearDown() override {
        set_fake_now(std::nullopt);  // a test that pinned the clock leaves it to the next
        PosTest::TearDown();
    }
    void sale(const std::string& user, const std::string& cashier, double total, const Record& seller = nullptr,
              const std::string& at = "") {
        insert_row(db(), "sales", {{"id", "r" + std::to_string(++sales)},
                                   {"created_at", at.empty() ? iso_seconds(now()) : at},
                                   {"total", total},
                                   {"status", "completed"},
                                   {"cashier_username", user},
                                   {"cashier", cashier},
                                   {"seller", seller},
                                   {"cashier_bonus", seller.is_null() ? 0.0 : money(total * 0.02)}});
    }
    ui::Button* race_button() { return page() ? page()->pos_race_lbl : nullptr; }
    std::string race_text() { return race_button() ? text_of(race_button()) : "(none)"; }
    // The windows standing over the main window now.
    std::vector<ui::Toplevel*> windows() { return varokan::testing::widgets_under<ui::Toplevel>(window.get()); }
    ui::Toplevel* window_titled(const std::string& title) {
        for (ui::Toplevel* w : windows())
            if (w->exists() && ui::Tk::get().call({"wm", "title", w->path()}) == title) return w;
        return nullptr;
    }
    int sales = 0;
};

// Sale by sale the cashier's line goes from the empty race to the leader's line, a place
// behind and the lead; each line in its colour, redrawn on the screen's refresh.
TEST_F(RaceTill, TheRaceLineFollowsTheSales) {
    store().set_meta("race_cfg", R"({"admins": true})");
    open_shift();
    open_pos();
    ASSERT_NE(race_button(), nullptr) << "the race line is on by default";
    const Look& look = window->look();
    const struct {
        std::function<void()> sell;
        std::string text, color, picture;
    } steps[] = {
        {[] {}, "  Yarış: bu gün hələ satış yoxdur — birinci siz olun!", look._muted(), "race_line_empty"},
        {[this] { sale("k2", "Leyla Məmmədova", 1250.5); }, "  Yarış bu gün: lider Leyla — 1,250.50 ₼",
         look._muted(), "race_line_leader"},
        {[this] {
             sale("k3", "Orxan", 1000);
             sale("admin1", "Aysel Quliyeva", 800);
         },
         "  Yarış bu gün: 3-cü yer · liderə 450.50 ₼ qalıb", look._text(), "race_line_third"},
        {[this] { sale("admin1", "Aysel Quliyeva", 700); }, "  Yarış bu gün: 1-ci yerdəsiniz!  (+249.50 ₼)",
         COLOR_AMBER, "race_line_first"},
    };
    for (const auto& step : steps) {
        step.sell();
        till()._pos_sub_refresh();
        EXPECT_EQ(race_text(), step.text);
        EXPECT_EQ(race_button()->cget("text_color"), step.color) << step.text;
        EXPECT_EQ(race_button()->manager(), "pack");
        loop::wait(50);
        picture(step.picture);
    }
}

TEST_F(RaceTill, AnAdministratorLeftOutSeesTheLeader) {
    sale("admin1", "Aysel Quliyeva", 900);
    sale("k2", "Leyla Məmmədova", 100);
    open_shift();
    open_pos();
    EXPECT_EQ(race_text(), "  Yarış bu gün: lider Leyla — 100.00 ₼");
}

TEST_F(RaceTill, NoRaceLineWhenTheRaceOrTheLineIsOff) {
    open_shift();
    for (const char* cfg : {R"({"cashiers": false})", R"({"pos": false})"}) {
        store().set_meta("race_cfg", cfg);
        window->_invalidate_views();
        open_pos();
        EXPECT_EQ(race_button(), nullptr) << cfg;
    }
    // A line already shown is taken off at the next refresh once the race is off.
    store().set_meta("race_cfg", "{}");
    window->_invalidate_views();
    open_pos();
    ASSERT_NE(race_button(), nullptr);
    store().set_meta("race_cfg", R"({"pos": false})");
    till()._pos_sub_refresh();
    EXPECT_EQ(race_button()->manager(), "");
}

// A click on the line opens the ranking window: both boards, the cashiers' first, with
// medals, bars against the leader, the prize with the month's leader and last month's
// winner; the period switch refills the list.
TEST_F(RaceTill, TheRankingWindowShowsBothBoards) {
    set_fake_now(local_time(2025, 1, 15, 12, 0, 0));
    store().set_meta("race_cfg", R"({"admins": true, "sellers": true, "prize": "50 ₼ bonus"})");
    sale("admin1", "Aysel Quliyeva", 400, "Nigar Əliyeva");
    sale("k2", "Leyla Məmmədova", 200, "Nigar Əliyeva");
    sale("k3", "Orxan Hüseynov", 100, "Samir");
    sale("k4", "Kamran", 50, nullptr, "2025-01-13T09:00:00");  // Monday: this week
    sale("k5", "Zaur Əhmədov", 3000, nullptr, "2024-12-20T10:00:00");
    open_shift();
    open_pos();
    ASSERT_NE(race_button(), nullptr);
    race_button()->invoke();
    loop::wait(200);
    ui::Toplevel* win = window_titled("Kassirlərin yarışı");
    ASSERT_NE(win, nullptr);
    const auto shown = varokan::testing::texts_under(win);
    auto has = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };
    for (const char* t : {"  Kassirlərin satış yarışı", "  Satıcıların satış yarışı", "🥇", "🥈", "🥉",
                          "Aysel Quliyeva  (siz)", "Leyla Məmmədova", "Nigar Əliyeva", "400.00 ₼\n1 çek",
                          "600.00 ₼\n2 çek", "🎁  Ayın qalibinə: 50 ₼ bonus  ·  indi lider: Aysel",
                          "🎁  Ayın qalibinə: 50 ₼ bonus  ·  indi lider: Nigar",
                          "Keçən ayın qalibi (dekabr): Zaur Əhmədov — 3,000.00 ₼"})
        EXPECT_TRUE(has(t)) << t;
    EXPECT_FALSE(has("Kamran")) << "today's list";
    EXPECT_EQ(ui::Tk::get().call({"winfo", "height", win->path()}),
              std::to_string(static_cast<int>(760 * win->scaling_factor() + 0.5)));
    const auto bars = varokan::testing::widgets_under<ui::ProgressBar>(win);
    ASSERT_GE(bars.size(), 3u);
    EXPECT_DOUBLE_EQ(bars[0]->get(), 1.0);
    EXPECT_DOUBLE_EQ(bars[1]->get(), 0.5);
    EXPECT_DOUBLE_EQ(bars[2]->get(), 0.25);
    loop::wait(300);
    loop::screenshot("race_ranking_window", "");
    auto* sw = varokan::testing::widgets_under<ui::SegmentedButton>(win).at(0);
    const int x = sw->segment_span(1).first + 6;
    for (const char* e : {"<ButtonPress-1>", "<ButtonRelease-1>"})
        ui::Tk::get().call({"event", "generate", sw->path(), e, "-x", x, "-y", 8, "-button", 1});
    loop::settle();
    EXPECT_EQ(sw->get(), "Bu həftə");
    const auto week = varokan::testing::texts_under(win);
    EXPECT_NE(std::find(week.begin(), week.end(), "4."), week.end()) << "Kamran sold on Monday";
    win->destroy();
}

TEST_F(RaceTill, OnlyTheSellersBoardWhenOnlyTheirRaceRuns) {
    store().set_meta("race_cfg", R"({"cashiers": false, "sellers": true, "period": "week"})");
    open_shift();
    open_pos();
    till()._race_popup();
    loop::wait(150);
    ui::Toplevel* win = window_titled("Kassirlərin yarışı");
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(varokan::testing::shows_text(win, "  Satıcıların satış yarışı"));
    EXPECT_FALSE(varokan::testing::shows_text(win, "  Kassirlərin satış yarışı"));
    EXPECT_TRUE(varokan::testing::shows_text(win, "Bu dövrdə satıcı seçilmiş çek yoxdur"));
    EXPECT_EQ(varokan::testing::widgets_under<ui::SegmentedButton>(win).at(0)->get(), "Bu həftə");
    win->destroy();
}

// ----- The seller bonus window -----

class SellerBonusTill : public RaceTill {
  protected:
    void SetUp() override {
        RaceTill::SetUp();
        store().save_sellers(Record::array({"Nigar Əliyeva", "Samir", "Kamran"}));
        sale("admin1", "Aysel Quliyeva", 500, "Nigar Əliyeva");  // 10.00 bonus
        sale("admin1", "Aysel Quliyeva", 100, "Samir");           // 2.00 bonus
        open_shift();
        open_pos();
    }
    ui::Toplevel* open_window() {
        till()._seller_bonus_dialog();
        loop::wait(150);
        return window_titled("Satıcı bonusları");
    }
    std::vector<ui::Button*> pay_buttons(ui::Widget* win) {
        std::vector<ui::Button*> out;
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(win))
            if (text_of(b) == "💵  Ödə") out.push_back(b);
        return out;
    }
};

// A payout of part of the bonus, refused answers first: the row and the payouts line show
// the remainder, the journal names the session's user and the chip follows.
TEST_F(SellerBonusTill, APayoutRecordsPartOfTheBonus) {
    ui::Toplevel* win = open_window();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(varokan::testing::shows_text(win, "10.00 ₼"));
    EXPECT_TRUE(varokan::testing::shows_text(win, "bu ay: 1 satış · 500.00 ₼"));
    EXPECT_TRUE(varokan::testing::shows_text(win, "bu ay: 0 satış · 0.00 ₼")) << "Kamran without sales";
    auto buttons = pay_buttons(win);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[2]->cget("state"), "disabled") << "nothing to pay Kamran";
    const struct {
        std::string typed;
        bool paid;
    } answers[] = {{"abc", false}, {"0", false}, {"10.01", false}, {"", false}, {"4,5", true}};
    for (const auto& a : answers) {
        dialogs->messages.clear();
        dialogs->values = {a.typed};
        pay_buttons(win)[0]->invoke();
        loop::settle();
        if (!a.paid) EXPECT_EQ(dialogs->messages.at(0), "warning|Bonus ödənişi|Məbləğ 0 ilə 10.00 ₼ arasında olmalıdır.") << a.typed;
    }
    EXPECT_EQ(dialogs->prompts.at(0),
              "Bonus ödənişi|Nigar Əliyeva — ödənilməmiş bonus: 10.00 ₼\n\nNə qədər ödənildi? (hamısı və ya bir "
              "hissəsi)|10.00");
    const Record journal = store().seller_bonus_payouts(5);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0]["amount"], 4.5);
    EXPECT_EQ(journal[0]["left"], 5.5);
    EXPECT_EQ(journal[0]["user"], "Aysel Quliyeva");
    EXPECT_TRUE(varokan::testing::shows_text(win, "5.50 ₼"));
    EXPECT_TRUE(varokan::testing::shows_text(win, "bu ay: 1 satış · 500.00 ₼   ·   ödənib: 4.50 ₼"));
    const auto shown = varokan::testing::texts_under(win);
    const bool line = std::any_of(shown.begin(), shown.end(), [](const std::string& t) {
        return t.starts_with("Son ödənişlər:  ") && t.ends_with("  Nigar Əliyeva — 4.50 ₼ (qalan 5.50 ₼)");
    });
    EXPECT_TRUE(line);
    loop::wait(100);
    loop::screenshot("seller_bonus_window", "");
    win->destroy();
}

// Without the right the figures are shown and no row has a pay button.
TEST_F(SellerBonusTill, WithoutTheRightNoPayButtons) {
    window->set_signed_in_user(Record{{"username", "kassa1"}, {"role", "Kassir"}, {"full_name", "Kassir"}});
    ui::Toplevel* win = open_window();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(pay_buttons(win).empty());
    EXPECT_TRUE(varokan::testing::shows_text(win, "2.00 ₼"));
    win->destroy();
}

// With the seller bonus switched off on the technician page the window only says so.
TEST_F(SellerBonusTill, SwitchedOffOnlySaysSo) {
    store().set_service_toggles(Record::array(), Record::array({"cashier_bonus"}));
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    EXPECT_EQ(open_window(), nullptr);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_TRUE(dialogs->messages[0].starts_with("info|Satıcı bonusu|"));
}

}  // namespace
}  // namespace varokan::app::pos_test
