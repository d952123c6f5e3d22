/*
 * Turns the ids of changed products into records from the loaded list and asks up to two yes/no
 * questions about them. If nothing matches, no question appears. A yes to the first hands the
 * records, each with quantity 1, to the label window's hook. The second concerns the scales and
 * comes whatever the first answer was, provided at least one of the records is weighed. Either
 * hook may be empty, so each is tested before its question is put.
 */
#include "app/screens/product_card/card_label_offer.h"

#include <algorithm>
#include <set>
#include <string>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/settings/product_form/product_form_page.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr std::size_t NAMED = 5;

// The loaded products whose id is among `pids`, in the order of the product list, each once.
Records loaded(AppContext& ctx, const Texts& pids) {
    Records out;
    StoreInterface* store = ctx.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    if (!list) return out;
    const std::set<std::string> wanted(pids.begin(), pids.end());
    std::set<std::string> taken;
    for (const Record& p : *list) {
        const std::string id = text_of(member(p, "id"));
        // Walking the product list instead of `pids` is what gives list order. An id that is not
        // loaded drops out here, and `taken` stops a second record with the same id.
        if (wanted.count(id) && taken.insert(id).second) out.push_back(p);
    }
    return out;
}

}  // namespace

std::string price_labels_question(const Records& products) {
    std::string names;
    for (std::size_t i = 0; i < products.size() && i < NAMED; ++i)
        names += (i ? ", " : "") + text_of(member(products[i], "name"));
    // Seven products give five names and a remainder of 2; exactly five give no remainder.
    if (products.size() > NAMED) names += " və daha " + std::to_string(products.size() - NAMED);
    return std::to_string(products.size()) + " malın satış qiyməti dəyişdi:\n" + names +
           "\n\nRəfdəki köhnə etiketləri dəyişmək üçün yeni etiket çap edilsin?";
}

void _offer_price_labels(AppContext& ctx, const Texts& pids) {
    const Records products = loaded(ctx, pids);
    if (products.empty()) return;
    ProductWindows& w = product_windows();
    if (w.label_dialog && ctx.dialogs().ask_yes_no("Qiymət dəyişdi", price_labels_question(products))) {
        Records items;
        for (const Record& p : products) items.push_back(Record{{"product", p}, {"qty", 1}});
        w.label_dialog(items);
    }
    // The scale question waits for the scale upload window; without it only labels are offered.
    if (!w.scale_dialog || !_scale_btn_on(ctx)) return;
    const auto weighed = std::count_if(products.begin(), products.end(),
                                       [](const Record& p) { return truth_of(member(p, "weighed")); });
    if (weighed > 0 &&
        ctx.dialogs().ask_yes_no("Tərəzi", std::to_string(weighed) +
                                               " çəki malının qiyməti dəyişdi — tərəzidəki qiymət köhnə qalıb."
                                               "\n\nTərəziyə yükləmə pəncərəsi açılsın?"))
        w.scale_dialog();
}

}  // namespace varokan::app
