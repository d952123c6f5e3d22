/*
 * Opens a clothing store at a fixed moment and gives the tests short ways to fill it. `SetUp`
 * registers the clothing store and sets the clock before opening, so that the right class is made
 * and its times are predictable. Tests then make a model with `shirt`, find a product id with
 * `variant`, give it stock and sell it. Models and sales go through the store's own operations;
 * stock is written by SQL, so the product list in memory must be reloaded after it.
 */
#include "tests/clothing/geyim_fixture.h"

#include "store/clock.h"
#include "store/money.h"

namespace varokan::testing {

void GeyimTest::SetUp() {
    StoreTest::SetUp();
    clothing::register_geyim_store();
    set_fake_now(local_time(2026, 5, 10, 12, 30, 15));
    open("geyim");
}

// Other kinds of exception are let through and fail the test.
std::string GeyimTest::refusal(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "";
}

std::string GeyimTest::shirt(const std::string& name, const Record& colors, const Record& sizes,
                             const Record& extra) {
    Record data = {{"name", name}, {"grid", "geyim"}, {"price", 30}, {"cost", 20},
                   {"colors", colors}, {"sizes", sizes}};
    // Keys in `extra` replace the defaults above, so a test can change the price or add a code.
    data.update(extra);
    return gy().gy_create_model(data);
}

std::string GeyimTest::variant(const std::string& mid, const std::string& color,
                               const std::string& size) {
    return text_of(store->conn().scalar(
        "SELECT product_id FROM gy_variants WHERE model_id = ? AND color = ? AND size = ?",
        {mid, color, size}));
}

void GeyimTest::set_stock(const std::string& pid, double stock) {
    sql("UPDATE products SET stock = ?, wh_stock = 0 WHERE id = ?", {stock, pid});
    store->reload_products();
}

Record GeyimTest::sell(const std::vector<std::pair<std::string, double>>& lines,
                       const Record& created_at) {
    Record items = Record::array();
    double total = 0;
    for (const auto& [pid, qty] : lines) {
        const Record* p = store->product_by_id(pid);
        const double price = number_of((*p)["price"]);
        items.push_back({{"product_id", pid}, {"name", (*p)["name"]}, {"price", price},
                         {"quantity", qty}, {"net", money(price * qty)}});
        // Lines are rounded one by one before they are summed, so the total equals the sum of the
        // nets even for part quantities.
        total += money(price * qty);
    }
    return store->add_sale(items, money(total), "Nağd", "Admin", nullptr, nullptr, nullptr,
                           nullptr, created_at, false);
}

}  // namespace varokan::testing
