// The store's bonus operations: the computations of bonus_rules.h over the store's own
// settings and product list.
#include "store/bonus_rules.h"
#include "store/data_store.h"

namespace varokan {

namespace {

class StoreBonusSettings final : public bonus::BonusSettings {
  public:
    explicit StoreBonusSettings(DataStore& store) : store_(store) {}
    bool feature(const std::string& name) override { return store_.feature(name); }
    Record bonus_settings() override { return store_.bonus_settings(); }
    Record cat_rules() override { return store_.cat_rules(); }
    Record seller_bonus_items() override { return store_.seller_bonus_items(); }
    const Record* product(const std::string& pid) override { return store_.product_by_id(pid); }

  private:
    DataStore& store_;
};

}  // namespace

double DataStore::customer_bonus_pct() {
    StoreBonusSettings shop(*this);
    return bonus::customer_bonus_pct(shop);
}

double DataStore::cashier_bonus_pct() {
    StoreBonusSettings shop(*this);
    return bonus::cashier_bonus_pct(shop);
}

TwoAmounts DataStore::calc_bonuses(double total, bool has_customer, const Record& base,
                                   const Record& lines) {
    StoreBonusSettings shop(*this);
    return bonus::calc_bonuses(shop, total, has_customer, base, lines);
}

TwoAmounts DataStore::_calc_bonuses_lines(double total, bool has_customer, const Record& lines) {
    StoreBonusSettings shop(*this);
    return bonus::calc_bonuses_lines(shop, total, has_customer, lines);
}

Records DataStore::bonus_lines(const Record& items, const Record& products) {
    return bonus::bonus_lines(items, products);
}

double DataStore::bonus_base(const Record& items) {
    StoreBonusSettings shop(*this);
    return bonus::bonus_base(shop, items);
}

// The bonus was fixed when the sale was recorded; `total`, the kept sale's amount, plays no
// part in the seller bonus.
double DataStore::_kept_seller_bonus(const Record& sale, const Record& kept, double /*total*/,
                                     double ratio) {
    StoreBonusSettings shop(*this);
    return bonus::kept_seller_bonus(shop, sale, kept, ratio);
}

}  // namespace varokan
