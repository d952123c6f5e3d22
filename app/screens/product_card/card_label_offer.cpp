#include "app/screens/product_card/card_label_offer.h"

#include <algorithm>
#include <string>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/screens/products/product_windows.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr std::size_t NAMED = 5;

Records loaded(AppContext& ctx, const Texts& pids) {
    Records out;
    StoreInterface* store = ctx.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    if (!list) return out;
    for (const Record& p : *list)
        if (std::find(pids.begin(), pids.end(), text_of(member(p, "id"))) != pids.end()) out.push_back(p);
    return out;
}

std::string named(const Records& products) {
    std::string out;
    for (std::size_t i = 0; i < products.size() && i < NAMED; ++i)
        out += (i ? ", " : "") + text_of(member(products[i], "name"));
    if (products.size() > NAMED) out += " və daha " + std::to_string(products.size() - NAMED);
    return out;
}

}  // namespace

void _offer_price_labels(AppContext& ctx, const Texts& pids) {
    const Records products = loaded(ctx, pids);
    if (products.empty()) return;
    ProductWindows& w = product_windows();
    if (w.label_dialog &&
        ctx.dialogs().ask_yes_no("Qiymət dəyişdi", named(products) + "\n\nYeni qiymət etiketləri çap olunsun?")) {
        Records items;
        for (const Record& p : products) items.push_back(Record{{"product", p}, {"qty", 1}});
        w.label_dialog(items);
    }
    const bool weighed = std::any_of(products.begin(), products.end(),
                                     [](const Record& p) { return truth_of(member(p, "weighed")); });
    if (w.scale_dialog && weighed && ctx.edition().HAS_SCALE &&
        ctx.dialogs().ask_yes_no("Tərəzi", "Çəki mallarının qiyməti dəyişdi, tərəzidə isə köhnə qiymət qalıb.\n\n"
                                           "Yeni qiymətlər tərəziyə yüklənsin?"))
        w.scale_dialog();
}

}  // namespace varokan::app
