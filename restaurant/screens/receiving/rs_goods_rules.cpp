/*
 * Sorts products for a goods document by their kind and, for a dish, by whether it has a recipe.
 * The suggestions filter works on a whole list before the user picks; the admission works on the
 * one product picked, so a dish that gets there without passing the filter still meets the recipe
 * test. No state is kept between calls.
 */
#include "restaurant/screens/receiving/rs_goods_rules.h"

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/store/product_kinds.h"
#include "store/store_interface.h"

namespace varokan::restaurant {

const char* const RS_DISH_AS_GOODS = "   ·   menyu yeməyi — hazır mal kimi qəbul et";

namespace {

std::string name_of(const Record& p) { return text_of(member(p, "name")); }
std::string id_of(const Record& p) { return text_of(member(p, "id")); }

}  // namespace

std::vector<Record> rs_goods_suggestions(const std::vector<Record>& items, bool receiving,
                                         const std::function<bool(const std::string& pid)>& has_recipe) {
    std::vector<Record> kept;
    for (const Record& item : items) {
        const Record& p = member(item, "product");
        if (rs_kind_of(p) != "dish") {
            kept.push_back(item);
            continue;
        }
        // With `receiving` false the recipe is not even looked up, so the dish is dropped. On
        // receiving, a dish "Su" without a recipe goes on as "Su   ·   menyu yeməyi — hazır mal
        // kimi qəbul et".
        if (!receiving || has_recipe(id_of(p))) continue;
        Record offered = item;
        offered["label"] = name_of(p) + RS_DISH_AS_GOODS;
        kept.push_back(std::move(offered));
    }
    return kept;
}

std::string rs_recipe_refusal(const Record& product) {
    return "✗ " + name_of(product) + " reseptlə hazırlanır — xammalını qəbul edin";
}

std::string rs_as_goods_question(const Record& product) {
    return "\"" + name_of(product) + "\" menyu yeməyi kimi yazılıb (resepti yoxdur).\n\n"
           "Birbaşa satılan maldırsa (içki, su, konserv ...), \"Hazır mal\" olmalıdır — onda mal qəbulu və "
           "stok ona yazılır, menyuda da qalır.\n\nHazır mala çevrilsin?";
}

std::optional<Record> rs_admit_goods(app::AppContext& ctx, const Record& product,
                                     const std::function<void(const std::string&)>& refuse) {
    if (rs_kind_of(product) != "dish") return product;
    RestoranInterface& rs = rs_store_of(ctx);
    const std::string pid = id_of(product);
    if (rs.rs_has_recipe(pid)) {
        refuse(rs_recipe_refusal(product));
        return std::nullopt;
    }
    if (!ctx.dialogs().ask_yes_no("Hazır mal", rs_as_goods_question(product))) return std::nullopt;
    rs.rs_make_goods(Record::array({pid}));
    // `product` was read before the change, so the record is looked up again by `pid`, the id
    // copied before the store was touched.
    if (StoreInterface* store = ctx.shop_store())
        if (const ProductList list = store->products())
            for (const Record& p : *list)
                if (id_of(p) == pid) return p;
    return product;
}

}  // namespace varokan::restaurant
