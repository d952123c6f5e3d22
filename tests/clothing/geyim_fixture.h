// A clothing store in a temporary data folder at a fixed moment, with helpers that make models
// and sell their variants through the store's own operations.
#pragma once

#include <functional>
#include <string>

#include "clothing/store/geyim_store.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

class GeyimTest : public StoreTest {
  protected:
    void SetUp() override;

    // The message of the ValidationError `fn` throws; empty when it throws none.
    static std::string refusal(const std::function<void()>& fn);

    clothing::GeyimStore& gy() { return dynamic_cast<clothing::GeyimStore&>(*store); }
    // A model of the shirt grid with the given colours and sizes at 30 manat, bought at 20.
    std::string shirt(const std::string& name, const Record& colors, const Record& sizes,
                      const Record& extra = Record::object());
    // The product id of the model's variant of that colour and size.
    std::string variant(const std::string& mid, const std::string& color, const std::string& size);
    // Sets a product's stock (and its warehouse part to 0) and reloads the list.
    void set_stock(const std::string& pid, double stock);
    // A completed cash sale of `qty` of each product at its price (net = price × qty).
    Record sell(const std::vector<std::pair<std::string, double>>& lines,
                const Record& created_at = nullptr);
};

}  // namespace varokan::testing
