// The label question after a price change: the count, five names at most and how many more.
#include "app/screens/product_card/card_label_offer.h"

#include <gtest/gtest.h>

#include <string>

namespace varokan::app {
namespace {

Records named(int n) {
    Records out;
    for (int i = 1; i <= n; ++i) out.push_back(Record{{"id", std::to_string(i)}, {"name", "Mal " + std::to_string(i)}});
    return out;
}

TEST(CardLabelOffer, TheQuestionNamesFiveGoodsAndCountsTheRest) {
    const std::string end = "\n\nRəfdəki köhnə etiketləri dəyişmək üçün yeni etiket çap edilsin?";
    struct Case {
        int goods;
        std::string names;
    } cases[] = {{1, "Mal 1"},
                 {5, "Mal 1, Mal 2, Mal 3, Mal 4, Mal 5"},
                 {7, "Mal 1, Mal 2, Mal 3, Mal 4, Mal 5 və daha 2"}};
    for (const Case& c : cases)
        EXPECT_EQ(price_labels_question(named(c.goods)),
                  std::to_string(c.goods) + " malın satış qiyməti dəyişdi:\n" + c.names + end)
            << c.goods;
}

}  // namespace
}  // namespace varokan::app
