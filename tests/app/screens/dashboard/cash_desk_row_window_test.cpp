// The cash-desk row on the dashboard of the retail window, from sales the store recorded:
// three tills with cash, card and mixed payments, a sale of yesterday refunded today, a sale
// made and refunded today, and a shop of seven desks. Every total is checked against what
// the store itself reports for the day.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/screens/dashboard/cash_desk_row.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/dashboard/kpi_row.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/money.h"
#include "tests/app/event_loop.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

// Sales and refunds go through the real store, the dashboard is opened in a real window, and the
// drawn cards are compared with what the store reports for the same day. Each test records its
// sales first, then navigates, then finds the cards by walking up from the total card's name
// label. That search needs a total card, so the days built here have at least three desks. The
// window subclass narrows the allowed views to three, the dashboard among them.
class DeskRowWindow : public MainWindow {
  public:
    explicit DeskRowWindow(const std::string& mode) : MainWindow(mode) {}
    std::vector<std::string> _allowed_views() const override {
        return {"dashboard", "pos", "inventory"};
    }
};

class CashDeskRowWindow : public varokan::testing::ScriptedShellFixture<DeskRowWindow> {
  protected:
    CashDeskRowWindow() : ScriptedShellFixture("1280x720") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        // Each sale in these tests sells one piece of this product, so the large stock cannot run
        // out.
        bread = varokan::testing::add_product_with(db(), Record{{"name", "Çörək"}, {"price", 0.5}},
                                                   Record{{"stock", 10000}});
    }
    // A reference cast throws if the window's store is of another type, so a wrong setup fails at
    // once.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // A sale of `total` on `terminal` ("" for none), paid in `method` with the parts given
    // (none: the store's own), made at `at` (now when null).
    Record sell(const std::string& terminal, double total, const std::string& method,
                const Record& cash = nullptr, const Record& card = nullptr,
                const Record& at = nullptr) {
        // Only the values that were given become keys; leaving a key out, rather than storing
        // null, lets the store apply its own terminal and payment split.
        Record extra = Record::object();
        if (!terminal.empty()) extra["terminal"] = terminal;
        if (!cash.is_null()) extra["cash_part"] = cash;
        if (!card.is_null()) extra["card_part"] = card;
        // One piece priced at the full total keeps the item sum equal to the sale total, whatever
        // the product's own price of 0.5 says.
        const Record items = Record::array(
            {Record{{"product_id", bread}, {"name", "Çörək"}, {"price", total}, {"quantity", 1}}});
        return db().add_sale(items, total, method, "Aysel Quliyeva", "admin1", nullptr, extra,
                             nullptr, at);
    }
    void open() {
        window->_navigate("dashboard");
        loop::settle();
    }
    // Depth-first search that checks a child before going into it; null when no label has exactly
    // this text.
    static ui::Widget* find_label(ui::Widget* w, const std::string& text) {
        for (const auto& c : w->children()) {
            if (dynamic_cast<ui::Label*>(c.get()) && text_of(c->cget("text")) == text)
                return c.get();
            if (ui::Widget* found = find_label(c.get(), text)) return found;
        }
        return nullptr;
    }
    // Lists a label before the labels inside it and finishes one child before the next, so the
    // expected lists follow the order of the widget tree.
    static std::vector<std::string> texts(ui::Widget* w) {
        std::vector<std::string> out;
        for (const auto& c : w->children()) {
            if (dynamic_cast<ui::Label*>(c.get())) out.push_back(text_of(c->cget("text")));
            for (const std::string& t : texts(c.get())) out.push_back(t);
        }
        return out;
    }
    // The row's cards: the total card's name label sits in its header line in the card.
    std::vector<ui::Widget*> row_cards() {
        auto* screen = dynamic_cast<DashboardScreen*>(window->current_screen());
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and an empty list returned; callers then assert the size before indexing.
        EXPECT_NE(screen, nullptr);
        if (!screen) return {};
        ui::Widget* name = find_label(screen->container(), "Cəmi");
        EXPECT_NE(name, nullptr);
        if (!name) return {};
        std::vector<ui::Widget*> cards;
        // The three steps up lead from the name label to its header line, to the card and to the
        // row, whose children are the cards in order, the total last. Another nesting level in the
        // card would break this walk.
        for (const auto& c : name->parent()->parent()->parent()->children())
            cards.push_back(c.get());
        return cards;
    }
    // The store's own figures of today.
    Record today_returns() {
        const Day today = local_today();
        // Today is read once so that both ends of the range, its start and the start of the next
        // day, belong to the same date.
        return db().returns_summary(day_start_iso(today), day_start_iso(add_days(today, 1)));
    }
    // What the total card must show beside its amount, from the store's revenue figures.
    std::string expected_change(const Record& data) {
        // Built with the dashboard's own change functions from the store's revenue: a percentage
        // if there is one, yesterday's amount if that is not zero, otherwise an empty string
        // meaning no label.
        const auto chg =
            revenue_change(number_of(data["today_revenue"]), number_of(data["yest_revenue"]));
        if (chg) return row_change_text(*chg);
        return number_of(data["yest_revenue"]) != 0 ? "dünən " + fmt_money(data["yest_revenue"])
                                                    : "";
    }
    void picture(const std::string& name) {
        loop::run_for(400);
        loop::screenshot(name);
    }

    std::string bread;
};

TEST_F(CashDeskRowWindow, ThreeTillsAndAnOlderReceiptRefundedTodayAddUpToTheStoresDay) {
    using namespace std::chrono_literals;
    const Record yesterday = iso_micro(now() - 24h);
    // Sold yesterday and refunded today: it takes 8 from today's card sum of Kassa 2, 30 - 8 = 22,
    // and adds a return but leaves today's single receipt alone.
    const Record old = sell("Kassa 2", 8, "Kart", nullptr, nullptr, yesterday);
    sell("Kassa 1", 12.5, "Nəğd");
    sell("", 7.5, "Nəğd");  // no till: Kassa 1's
    sell("Kassa 2", 30, "Kart");
    sell("Kassa 3", 50, "Qarışıq", 20, 30);
    // Sold and refunded on the same day, this cancels itself out: Kassa 3 stays at 50 with one
    // receipt and gains one return.
    const Record same_day = sell("Kassa 3", 5, "Nəğd");
    // Both refunds must succeed before the dashboard opens, or the sums below would describe
    // another day.
    ASSERT_TRUE(db().refund_sale(old["id"], "Aysel Quliyeva"));
    ASSERT_TRUE(db().refund_sale(same_day["id"], "Aysel Quliyeva"));
    open();

    const std::vector<ui::Widget*> cards = row_cards();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(texts(cards[0]), (std::vector<std::string>{"Kassa 1", "2 çek", "20.00 ₼", "💵  Nağd",
                                                         "20.00", "💳  Kart", "0.00"}));
    EXPECT_EQ(texts(cards[1]),
              (std::vector<std::string>{"Kassa 2", "  · 1 qayt.", "1 çek", "22.00 ₼", "💵  Nağd",
                                        "0.00", "💳  Kart", "22.00"}));
    EXPECT_EQ(texts(cards[2]),
              (std::vector<std::string>{"Kassa 3", "  · 1 qayt.", "1 çek", "50.00 ₼", "💵  Nağd",
                                        "20.00", "💳  Kart", "30.00"}));

    // The total card against the store's own figures of the day.
    const Record data = db().dashboard_data();
    const Record returned = today_returns();
    ASSERT_EQ(number_of(returned["count"]), 2);
    std::vector<std::string> total{"Cəmi", "  · " + text_of(returned["count"]) + " qayt.",
                                   std::to_string(_ncheck(data["today_sales"])) + " çek",
                                   fmt_money(data["today_revenue"])};
    // The change label stands between the amount and the cash heading and is left out when there
    // is no text for it.
    if (const std::string change = expected_change(data); !change.empty()) total.push_back(change);
    // Cash is 20 + 0 + 20 = 40 and card 0 + 22 + 30 = 52 over the three desks.
    for (const char* t : {"💵  Nağd", "40.00", "💳  Kart", "52.00"}) total.push_back(t);
    EXPECT_EQ(texts(cards[3]), total);
    // The fixed amount, 20 + 22 + 50, pins the store's figure too, so the row and the store cannot
    // agree on a wrong sum unnoticed.
    EXPECT_EQ(fmt_money(data["today_revenue"]), "92.00 ₼");
    picture("cash_desk_row_window_light");
}

TEST_F(CashDeskRowWindow, SevenDesksShowTheFirstFiveAndTheTotalOfAllSeven) {
    // Different amounts per desk, 10 to 70, make the full sum 280; the five visible desks alone
    // would give 150.
    for (int i = 1; i <= 7; ++i) sell("Kassa " + std::to_string(i), 10.0 * i, "Nəğd");
    open();
    const std::vector<ui::Widget*> cards = row_cards();
    ASSERT_EQ(cards.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(texts(cards[i]).front(), "Kassa " + std::to_string(i + 1));
    // The total card is searched as well: desks beyond the fifth may be counted there but not
    // named.
    for (ui::Widget* card : cards) {
        EXPECT_EQ(find_label(card, "Kassa 6"), nullptr);
        EXPECT_EQ(find_label(card, "Kassa 7"), nullptr);
    }
    const Record data = db().dashboard_data();
    const std::vector<std::string> total = texts(cards[5]);
    ASSERT_GE(total.size(), 3u);
    // Nothing was refunded, so no returns label comes between the name and the receipts.
    EXPECT_EQ(total[1], std::to_string(_ncheck(data["today_sales"])) + " çek");
    EXPECT_EQ(total[2], fmt_money(data["today_revenue"]));
    EXPECT_EQ(total[2], "280.00 ₼");
    picture("cash_desk_row_window_seven");
}

class DarkCashDeskRowWindow : public CashDeskRowWindow {
  protected:
    // Dark is set after the base class's hook, so it is the last appearance chosen here.
    void before_window() override {
        CashDeskRowWindow::before_window();
        ui::set_appearance_mode("dark");
    }
};

TEST_F(DarkCashDeskRowWindow, TheDarkDashboardDrawsTheSameRow) {
    sell("Kassa 1", 1234.5, "Nəğd");
    sell("Kassa 2", 64, "Kart");
    sell("Kassa 3", 50, "Qarışıq", 20, 30);
    open();
    const std::vector<ui::Widget*> cards = row_cards();
    ASSERT_EQ(cards.size(), 4u);
    // With no returns and the change on the total card only, a desk's cash heading is the fourth
    // text and its amount the fifth, with a space between thousands.
    EXPECT_EQ(texts(cards[0])[3], "💵  Nağd");
    EXPECT_EQ(texts(cards[0])[4], "1 234.50");
    picture("cash_desk_row_window_dark");
}

}  // namespace
}  // namespace varokan::app
