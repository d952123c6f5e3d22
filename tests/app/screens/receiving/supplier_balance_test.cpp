// The line under the receipt's supplier box, by the supplier's balance: its text and colour.
#include <gtest/gtest.h>

#include <optional>

#include "app/look/colors.h"
#include "app/screens/receiving/supplier_balance.h"
#include "store/editions.h"
#include "tests/app/fake_look.h"

namespace varokan::app {
namespace {

TEST(SupplierBalanceLine, TheTextAndColourFollowTheBalance) {
    const varokan::testing::FakeLook look;
    struct Case {
        std::optional<double> debt;
        bool typed;
        std::string text, color;
    };
    const Case cases[] = {
        {std::nullopt, false, "firma seçilməyib — borc izlənməyəcək", look._muted()},
        {std::nullopt, true, "bu adda firma yoxdur — ＋ ilə əlavə edin", COLOR_AMBER},
        // Received 150.00, paid 50.00.
        {100.0, true, "əvvəlki borc: " + fmt_money(100.0), COLOR_RED},
        // Paid 20.00 more than received.
        {-20.0, true, "avans: " + fmt_money(20.0), COLOR_EMERALD},
        {0.0, true, "borc yoxdur", look._muted()},
        {0.01, true, "əvvəlki borc: " + fmt_money(0.01), COLOR_RED},
    };
    for (const Case& c : cases) {
        const BalanceLine line = balance_line(look, c.debt, c.typed);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.color, c.color) << c.text;
    }
}

}  // namespace
}  // namespace varokan::app
