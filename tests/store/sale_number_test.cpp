/*
 * Checks that sale_number shows the first eight characters of an id in capitals, and that
 * typed_sale_number reads such a number back in either case, with or without № and outer spaces.
 */
#include "store/sale_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varokan {
namespace {

TEST(SaleNumberTest, TheShownNumberAndItsReadingBack) {
    EXPECT_EQ(sale_number("cb18b9f4a1b2"), "CB18B9F4");
    EXPECT_EQ(sale_number("ab12"), "AB12");  // an id shorter than a number stays whole
    struct Case {
        std::string typed;
        std::optional<std::string> number;
    };
    // Seven or nine characters, a letter beyond F, a space inside or a word before № give no
    // number.
    const std::vector<Case> cases = {
        {"CB18B9F4", "CB18B9F4"},   {"cb18b9f4", "CB18B9F4"},     {"№ CB18B9F4", "CB18B9F4"},
        {"№CB18B9F4", "CB18B9F4"},  {"  № cb18B9f4 ", "CB18B9F4"}, {"CB18B9F", std::nullopt},
        {"CB18B9F4A", std::nullopt}, {"CB18B9G4", std::nullopt},   {"CB18 B9F4", std::nullopt},
        {"№", std::nullopt},        {"", std::nullopt},           {"Çek № CB18B9F4", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(typed_sale_number(c.typed), c.number) << c.typed;
    // What the screens show reads back as itself.
    EXPECT_EQ(typed_sale_number("№ " + sale_number("cb18b9f4a1b2")), "CB18B9F4");
}

}  // namespace
}  // namespace varokan
