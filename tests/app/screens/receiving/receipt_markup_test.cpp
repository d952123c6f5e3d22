// Sale prices from a markup: the rounding up to 5 qəpik (to the qəpik in the pharmacy
// edition) without floating-point noise, and the markup over the receipt's lines with
// its prompt, its check and the percentage offered again.
#include "tests/app/screens/receiving/table_tools_fixture.h"

#include "app/screens/receiving/receipt_markup.h"

namespace varokan::app::receiving_test {
namespace {

TEST(RecvMarkupRule, RoundsUpToFiveQepikOrToTheQepikWithoutNoise) {
    struct Case {
        double cost, percent;
        bool exact;
        std::optional<double> price;
    };
    const std::vector<Case> cases = {
        {1.2345, 25, false, 1.55}, {0.45, 25, false, 0.60},  {1.6, 25, false, 2.00},
        // 1.05 × 20 is 21.000000000000004 in binary: still 1.05, not 1.10.
        {1.05, 0, false, 1.05},    {1, 1000, false, 11.00},  {1.2345, 25, true, 1.54},
        {0.1, 25, true, 0.13},     {0.45, 25, true, 0.56},   {0, 25, false, std::nullopt},
        {-1, 25, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + " + " + std::to_string(c.percent) + "%");
        const std::optional<double> price = markup_price(c.cost, c.percent, c.exact);
        ASSERT_EQ(price.has_value(), c.price.has_value());
        if (price) {
            EXPECT_NEAR(*price, *c.price, 1e-9);
        }
    }
}

class RecvMarkup : public TableToolsTest {};

TEST_F(RecvMarkup, SetsTheChosenLinesPricesAndOffersThePercentageAgain) {
    const Texts k = open_three();
    line(k[1]).cost = "0";
    dialogs->values = {"25"};
    press("📈 Natsenka");
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(dialogs->prompts[0], "Natsenka|Satış qiyməti = alış qiyməti + faiz.\nQaimədəki bütün 3 mal üçün faiz "
                                   "(%), məs. 25:\nQiymət 5 qəpiyə qədər yuvarlaqlaşdırılır.|");
    EXPECT_EQ(line(k[0]).price, "1.55");
    EXPECT_EQ(line(k[1]).price, "0.7");  // no cost: left as it was
    EXPECT_EQ(line(k[2]).price, "2.00");
    EXPECT_EQ(cost(k[0]), "1.2345");
    EXPECT_EQ(message()->cget("text"), "✓ Natsenka 25%: 2 malın satış qiyməti yeniləndi");
    EXPECT_EQ(line_cells()[2][4], "2.00");

    // The selected line alone, after the choice; the last percentage is offered again.
    select({k[2]});
    auto& c = window->kits().dialog_kit()._choice_dlg;
    when_open([&c] { c.options[0]->invoke(); }, [&c]() -> ui::Widget* { return c.win; });
    dialogs->values = {"12,5"};
    press("📈 Natsenka");
    EXPECT_EQ(dialogs->prompts[1], "Natsenka|Satış qiyməti = alış qiyməti + faiz.\nSeçilən 1 mal üçün faiz "
                                   "(%), məs. 25:\nQiymət 5 qəpiyə qədər yuvarlaqlaşdırılır.|25");
    EXPECT_EQ(line(k[2]).price, "1.80");
    EXPECT_EQ(line(k[0]).price, "1.55");
}

TEST_F(RecvMarkup, RefusesABadPercentageAndChangesNothing) {
    const Texts k = open_three();
    for (const char* typed : {"", "25%", "-1", "1000,5", "abc"}) {
        SCOPED_TRACE(typed);
        dialogs->messages.clear();
        dialogs->values = {std::string(typed)};
        press("📈 Natsenka");
        EXPECT_EQ(dialogs->messages, Texts{"warning|Natsenka|Faizi düzgün yazın (məs. 25)."});
        EXPECT_EQ(line(k[0]).price, "1.9");
    }
    EXPECT_EQ(recv()._recv_last_markup, "");
}

}  // namespace
}  // namespace varokan::app::receiving_test
