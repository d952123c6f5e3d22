// Stock through recipes: a sold dish has no stock of its own, so a sale, a refund or the
// deletion of a sale changes the stock of what the dish is made of, through nested recipes,
// and logs every such change as a stock move.
#include <algorithm>

#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "store/clock.h"

namespace varokan::restaurant {

namespace {

// Deeper than this a recipe chain is not opened any further (it guards stored cycles).
constexpr int MAX_RECIPE_DEPTH = 8;
constexpr double MIN_YIELD = 1e-9;

// The moment a caller gives a sale or refund, cut to the second; nothing when it gives none.
std::optional<std::string> given_moment(const Record& at) {
    if (!at.is_string() || at.get_ref<const std::string&>().empty()) return std::nullopt;
    return at.get<std::string>().substr(0, 19);
}

// Sets the stamp of stock moves for one sale or refund, and puts the previous one back.
class MoveTimeScope {
  public:
    MoveTimeScope(std::optional<std::string>& slot, std::optional<std::string> value)
        : slot_(slot), previous_(std::move(slot)) {
        slot_ = value ? std::move(value) : std::optional<std::string>(iso_seconds(now()));
    }
    ~MoveTimeScope() { slot_ = std::move(previous_); }
    MoveTimeScope(const MoveTimeScope&) = delete;
    MoveTimeScope& operator=(const MoveTimeScope&) = delete;

  private:
    std::optional<std::string>& slot_;
    std::optional<std::string> previous_;
};

}  // namespace

std::string RestoranStore::move_time() const {
    return move_time_ ? *move_time_ : iso_seconds(now());
}

void RestoranStore::change_stock(const SaleItems& lines, double sign) {
    for (const SaleItem& line : lines) change_stock_of(line, sign * line.quantity, 0, "");
}

void RestoranStore::change_own_stock(const SaleItem& line, double delta) {
    SaleItem moved = line;
    moved.quantity = delta;
    DataStore::change_stock(SaleItems{moved}, 1);
}

void RestoranStore::change_stock_of(const SaleItem& line, double delta, int depth,
                                    const std::string& source) {
    const std::string pid = line.product_id.value_or("");
    if (pid.empty() || depth > MAX_RECIPE_DEPTH) return change_own_stock(line, delta);
    const Record p =
        conn().query_one("SELECT rs_kind, rs_yield, stock FROM products WHERE id = ?", {pid});
    if (p.is_null()) return change_own_stock(line, delta);
    const std::string src = source.empty() ? pid : source;
    const std::string kind = rs_kind_of(p);

    if (is_recipe_owner_kind(kind)) {
        const Records lines = conn().query(
            "SELECT ingredient_id, qty_gross FROM rs_recipe_items WHERE product_id = ? "
            "ORDER BY sort, id",
            {pid});
        if (!lines.empty()) {
            const double yield = number_of(p["rs_yield"], 1.0);
            const double divisor = std::max(yield == 0.0 ? 1.0 : yield, MIN_YIELD);
            for (const Record& r : lines) {
                SaleItem part;
                part.product_id = text_of(r["ingredient_id"]);
                change_stock_of(part, delta * number_of(r["qty_gross"]) / divisor, depth + 1, src);
            }
            return;
        }
        if (kind == "dish") return;  // a dish without a recipe holds no stock
    }

    // The move holds what really happened to the stock: a change stopped at zero is logged
    // as the part that was taken.
    const double before = number_of(p["stock"]);
    change_own_stock(line, delta);
    const double after = number_of(conn().scalar("SELECT stock FROM products WHERE id = ?", {pid}));
    const double moved = after == before + delta ? delta : after - before;
    conn().run(
        "INSERT INTO rs_stock_moves(created_at, product_id, delta, source_id) VALUES (?, ?, ?, ?)",
        {move_time(), pid, moved, src});
    moved_products_.insert(pid);
}

Record RestoranStore::add_sale(const Record& items, const Record& total,
                               const std::string& payment_method, const Record& cashier,
                               const Record& cashier_username, const Record& shift_id,
                               const Record& extra, const Record& sale_id, const Record& created_at,
                               bool offline) {
    MoveTimeScope stamp(move_time_, given_moment(created_at));
    moved_products_.clear();
    Record sale = DataStore::add_sale(items, total, payment_method, cashier, cashier_username,
                                      shift_id, extra, sale_id, created_at, offline);
    // The sale refreshed the products its lines name; the ingredients it moved follow.
    if (!moved_products_.empty())
        reload_products_of(Texts(moved_products_.begin(), moved_products_.end()));
    moved_products_.clear();
    return sale;
}

bool RestoranStore::refund_sale(const Record& sale_id, const Record& by_user, const Record& reason,
                                const Record& shift_id, const Record& at) {
    MoveTimeScope stamp(move_time_, given_moment(at));
    return DataStore::refund_sale(sale_id, by_user, reason, shift_id, at);
}

}  // namespace varokan::restaurant
