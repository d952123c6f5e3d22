// The computations a till makes itself while its server cannot be reached, with the store's
// own code: the bonuses a sale earns and the bonus percents, over the bonus settings, the
// technician's switches and the category and seller rules the server last gave this till;
// and the product of a barcode, PLU or scale code, from the till's own product list. A
// setting the till never read stops the computation with the lost-connection error: a
// bonus made up from a missing setting would be booked on the server as if it were true.
#include <unordered_map>

#include "net/client_store.h"
#include "net/offline_call.h"
#include "net/offline_paths.h"
#include "net/read_cache.h"
#include "store/bonus_rules.h"
#include "store/scale_barcodes.h"
#include "store/wire.h"

namespace varokan::net {

namespace {

// The shop's bonus settings as this till keeps them, and its product list.
class KeptBonusSettings final : public bonus::BonusSettings {
  public:
    explicit KeptBonusSettings(OfflineSide& side) : side_(side) {}

    bool feature(const std::string& name) override {
        return truth_of(kept("feature", Record::array({name})));
    }
    Record bonus_settings() override { return kept("bonus_settings"); }
    Record cat_rules() override { return kept("cat_rules"); }
    Record seller_bonus_items() override { return kept("seller_bonus_items"); }
    const Record* product(const std::string& pid) override {
        if (!list_) index_products();
        auto it = by_id_.find(pid);
        return it == by_id_.end() ? nullptr : it->second;
    }

  private:
    Record kept(const char* name, const Record& args = Record::array()) {
        if (std::optional<Record> v = side_.kept_read(name, args, Record::object())) return *v;
        throw ServerUnavailable(NO_OFFLINE_COPY);
    }
    // The first product of an id, as the store's own index finds it.
    void index_products() {
        list_ = side_.products();
        if (!list_) list_ = std::make_shared<const Records>();
        for (const Record& p : *list_) by_id_.emplace(text_of(member(p, "id")), &p);
    }

    OfflineSide& side_;
    ProductList list_;  // held while the records it points into are used
    std::unordered_map<std::string, const Record*> by_id_;
};

Record offline_calc_bonuses(OfflineSide& side, const OfflineCall& call) {
    KeptBonusSettings shop(side);
    return to_wire(bonus::calc_bonuses(shop, from_wire<double>(call_arg(call, 0, "total")),
                                       from_wire<bool>(call_arg(call, 1, "has_customer")),
                                       call_arg(call, 2, "base"), call_arg(call, 3, "lines")));
}

Record offline_bonus_base(OfflineSide& side, const OfflineCall& call) {
    KeptBonusSettings shop(side);
    return bonus::bonus_base(shop, call_arg(call, 0, "items"));
}

Record offline_customer_bonus_pct(OfflineSide& side, const OfflineCall&) {
    KeptBonusSettings shop(side);
    return bonus::customer_bonus_pct(shop);
}

Record offline_cashier_bonus_pct(OfflineSide& side, const OfflineCall&) {
    KeptBonusSettings shop(side);
    return bonus::cashier_bonus_pct(shop);
}

// A code operation answered from the tables of the till's product list.
using CodeAnswer = Record (*)(const ProductCodes&, const Record&);

OfflinePath from_codes(CodeAnswer answer, const char* param) {
    return [answer, param](OfflineSide& side, const OfflineCall& call) {
        return answer(*side.product_codes(), call_arg(call, 0, param));
    };
}

}  // namespace

void add_offline_local_paths(OfflinePaths& paths) {
    add_forms(paths,
              {{"calc_bonuses", offline_calc_bonuses},
               {"bonus_base", offline_bonus_base},
               {"customer_bonus_pct", offline_customer_bonus_pct},
               {"cashier_bonus_pct", offline_cashier_bonus_pct},
               {"find_by_barcode", from_codes(product_of_barcode, "code")},
               {"find_by_plu", from_codes(product_of_plu, "plu")},
               {"find_by_scale_code", from_codes(product_of_scale_code, "code")},
               {"resolve_barcode", from_codes(resolved_scan, "code")},
               {"scale_mode", [](OfflineSide&, const OfflineCall&) { return Record(SCALE_MODE); }}},
              {});
}

}  // namespace varokan::net
