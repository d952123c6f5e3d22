// The first-run seed: sample products and a week of sample sales for a brand-new
// edition database, when the demonstration switch is on.
#include <atomic>

#include "store/data_store.h"
#include "store/demo_data.h"
#include "store/product_fields.h"
#include "store/sale_writer.h"
#include "store/store_opening.h"

namespace varokan {

namespace {
std::atomic<bool> demo_data_on{DEMO_DATA};
}  // namespace

bool demo_data_enabled() { return demo_data_on.load(); }
void set_demo_data_enabled(bool on) { demo_data_on.store(on); }

void StoreOpening::seed() {
    Database& db = store_.conn();
    if (!demo_data_enabled()) return;
    const Records products = seed_products(store_.mode());
    const Records sales = seed_sales(products);
    // All sample data or none; the sample sales leave the sample stock as it is.
    db.transaction([&] {
        for (const Record& p : products) write_product_row(db, p);
        for (const Record& s : sales) write_sale(db, s);
    });
}

}  // namespace varokan
