// RestoranStore: the store of the restaurant edition. It is the retail store (users,
// receiving, suppliers, stock documents, shifts, backups) plus the restaurant's own tables
// and product columns, product kinds, recipes and their costs, and stock that a sold dish
// takes from its ingredients.
//
// Open it with `open_restoran_store` (or `open_store("restoran")` once
// `register_restoran_store` ran) so that the audit wrappers are in place. Like DataStore it
// lives on the window thread that owns its one connection.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "restaurant/store/restoran_interface.h"
#include "store/data_store.h"

namespace varokan::ops {
struct OpSpec;
}

namespace varokan::restaurant {

// Version of the restaurant edition (the edition table's value for "restoran").
extern const std::string RS_VERSION;
// Number of the restaurant schema, written under the meta key `rs_schema` and never compared.
inline constexpr int RS_SCHEMA = 5;
// The columns the restaurant adds to `products`, in order, with their definitions.
extern const std::vector<std::pair<std::string, std::string>> RS_PRODUCT_COLUMNS;
// Their names, in the same order.
extern const Texts RS_FIELDS;
// The lock columns the restaurant adds to `rs_orders`.
extern const std::vector<std::pair<std::string, std::string>> RS_ORDER_COLUMNS;
// Creates the restaurant tables and their indexes, each only when missing.
extern const char* const RS_SCHEMA_SQL;
// The kinds of tables, key → title: "table" ("Stol"), "cabin" ("Kabinet"), in this order.
extern const std::vector<std::pair<std::string, std::string>> RS_TABLE_KINDS;
// The default preparation stations: id → name, in order.
extern const std::vector<std::pair<std::string, std::string>> RS_STATIONS;

// The target food cost, in percent, when none is stored.
extern const double RS_TARGET_FC;

// Owner id → its recipe lines (records of every rs_recipe_items column), ordered by `sort`,
// then `id`. Owners without lines are absent.
using RecipeMap = std::unordered_map<std::string, Records>;
// Every recipe of `db`, read in one query.
RecipeMap recipe_rows_in(Database& db);
// The recipes of `roots` and, through their lines, of everything they are made of: what
// valuing a few products needs, read by the recipe table's product index.
RecipeMap recipe_rows_from(Database& db, const Texts& roots);

// What moved one product's stock over a time range, in its own unit, by source.
struct RsMoveTotals {
    double in = 0.0;               // goods receipts (less those cancelled in the range)
    double sale = 0.0;             // sales, refunds and deleted sales, as logged
    double writeoff = 0.0;         // write-off acts
    double supplier_return = 0.0;  // goods returned to suppliers
    double inventory = 0.0;        // stock counts and every other stock document
    double sum() const { return in + sale + writeoff + supplier_return + inventory; }
};
// Product id → its totals; products that did not move are absent.
using RsMoveMap = std::unordered_map<std::string, RsMoveTotals>;

class RestoranStore : public DataStore, public RestoranInterface {
  public:
    explicit RestoranStore(const std::string& mode = "restoran",
                           const std::optional<std::string>& db_path = std::nullopt);

#define VR_RS_OP(ret, name, acc, ...) ret name(VR_PARAM_DECLS(__VA_ARGS__)) override;
#define VR_RS_SOP(ret, name, acc, ...) static ret name(VR_PARAM_DECLS(__VA_ARGS__));
    VAROKAN_RESTAURANT_OPERATIONS(VR_RS_OP, VR_RS_SOP)
#undef VR_RS_OP
#undef VR_RS_SOP

    // Replaced common operations; each runs the retail one inside.
    // A product made through the catalogue's general path takes the kind (`rs_kind`) and
    // menu flag (`rs_menu`) its record names, checked as the product form's are; a record
    // naming neither gets the columns' defaults. The restaurant's product form saves
    // through rs_save_product.
    std::string add_product(const Record& p) override;
    Record add_sale(const Record& items, const Record& total, const std::string& payment_method,
                    const Record& cashier, const Record& cashier_username, const Record& shift_id,
                    const Record& extra, const Record& sale_id, const Record& created_at,
                    bool offline) override;
    bool refund_sale(const Record& sale_id, const Record& by_user, const Record& reason,
                     const Record& shift_id, const Record& at) override;
    // A removed receipt gives back the costs it brought: the recipe costs follow.
    Record delete_receipt(const Record& rid, const Record& restore_stock) override;
    // Receipts recorded, edited, cancelled or restored move costs too: the recipe costs follow.
    Record add_receipt(const Record& items, const Record& supplier, const Record& invoice_no,
                       const Record& note, const Record& user, const Record& username,
                       const Record& supplier_id, const Record& paid, const Record& location,
                       const Record& numbered) override;
    Record edit_receipt(const Record& rid, const Record& items, const Record& supplier,
                        const Record& invoice_no, const Record& note, const Record& user,
                        const Record& username, const Record& supplier_id, const Record& paid,
                        const Record& location) override;
    Record cancel_receipt(const Record& rid, const Record& by_user) override;
    Record restore_receipt(const Record& rid, const Record& by_user) override;
    // The service wipe of a group also clears the restaurant tables of that group.
    Record wipe(const Record& target, const Record& restore_stock) override;
    // The maker's notices: only a release of this edition is offered at the login.
    void panel_apply_response(const Record& res) override;
    Record update_available() override;
    // The owner's cabinet summary: stock over the kinds that hold it, and every day's
    // restaurant figures.
    Record cabinet_payload(int64_t days) override;

    const ops::OpSpec* edition_operation(const std::string& name) const override;

    // ---- internal operations: never reachable over the LAN ----
    // Brings the restaurant tables and product columns up to date; every opening runs it.
    void _rs_migrate();
    // Every recipe, read in one query.
    RecipeMap _rs_recipe_rows();
    // Writes the recipe costs a worker found (`recipe_costs_apart`) where they differ from
    // the product list, as `rs_recalc_costs` writes its own: each such product is valued
    // again from what the tables hold now, so that a cost that moved after the worker read
    // is never written back stale; all in one transaction. Returns the number written.
    int64_t rs_apply_recipe_costs(const std::vector<std::pair<std::string, double>>& found);
    // Does the recipe of `pid`, directly or through nested recipes, use `target`? Every
    // product is expanded at most once, so a stored cycle cannot make it loop.
    static bool _rs_uses(const std::string& pid, const std::string& target,
                         const RecipeMap& recipes, std::set<std::string>* seen = nullptr);
    // The stock movements from `start` (inclusive) to `end` (exclusive; no end: up to now),
    // both local ISO texts, summed per product by the database.
    RsMoveMap _rs_moves(const std::string& start, const std::optional<std::string>& end);
    // The staff member an order operation acts for: the one whose PIN login gave the
    // session token in `staff`, as the staff table holds them now ({id, name, role}). A
    // missing, unknown or logged-out token, or a member no longer active, is refused with
    // PermissionError; the name and role written in `staff` are never used.
    Record _rs_acting_staff(const Record& staff);
    // The active member whose PIN `pin` is (used as given: callers trim it), as every column
    // of the member's row; null when no active member has it.
    Record _rs_pin_owner(const std::string& pin);
    // Open bills, in every hall and of every shift, that hold at least one line not voided:
    // while there are any the front-office shift cannot be closed.
    int64_t _rs_open_bill_count();
    // The stored row of the shift whose id `shift` carries, summary decoded; null when the
    // record names no stored shift.
    Record _rs_stored_shift(const Record& shift);
    // The terminal lock check that every write on a bill makes first. `terminal` is the
    // staff record the caller passed, carrying its terminal's id under `term` (the id it
    // locks bills with). A bill that another terminal holds by a fresh lock is refused with
    // a ValidationError that names the holder and how long ago it last renewed the lock;
    // a free bill, an expired or released lock, the caller's own lock or a missing bill
    // pass. A manager takes a held bill over with `rs_lock_order(..., force = true)`.
    void _rs_lock_guard(const std::string& order_id, const Record& terminal);

    // ---- bills: lookups every order operation is built from ----
    // Where a bill id leads after merges: the end of its alias chain, at most 6 hops away
    // (a longer chain, or a loop, stops there).
    std::string _rs_resolve(const std::string& oid);
    // The bill (after merges) if it is open; "Hesab tapılmadı" when there is none, "Bu hesab
    // artıq bağlanıb" when it is paid or void. Writes on a bill go on with the record's id.
    Record _rs_open(const std::string& oid);
    // One line, by its uid text or its integer row number, with `order_status` (its own bill,
    // no alias followed); "Sətir tapılmadı" when missing, "Bu hesab artıq bağlanıb" when the
    // bill is closed. Here `id` is the row number and `uid` the text id.
    Record _rs_item(const Record& item_id);
    // Does a terminal's late write concern a bill that is closed already? By the line's uid
    // when `item_id` is given, else by the bill `oid` after merges; false when neither exists.
    bool _rs_closed_late(const Record& oid = nullptr, const Record& item_id = nullptr);
    // The next bill number of the day: the highest number opened since local midnight, + 1.
    int64_t _rs_next_number();
    // The unit price of a new bill line: the catalogue's for a product on sale (the last
    // stored one for a product taken off sale). Only a terminal's line of a staff member
    // with the price right (`rs_can` "price") carries a price of its own; a product found
    // nowhere is sold only by such a member, at their price or 0.
    double _rs_line_price(const Record& who, const Record* product, const std::string& product_id,
                          const Record& item_uid, const Record& price);
    // Is there a line with this uid (a void one when `voided_only`)?
    bool _rs_line_exists(const std::string& line_uid, bool voided_only = false);

  protected:
    // A sold dish (and a semi-finished product with a recipe) takes its ingredients' stock,
    // through nested recipes; every stock change it makes is logged in rs_stock_moves.
    void change_stock(const SaleItems& lines, double sign) override;

  private:
    // The base store's stock change of this one line's product by `delta`.
    void change_own_stock(const SaleItem& line, double delta);
    // One stock change of a product and of what it is made of, `depth` levels below the
    // sale line that named `source`.
    void change_stock_of(const SaleItem& line, double delta, int depth, const std::string& source);
    // The time stock moves are stamped with: the moment of the sale or refund under way.
    std::string move_time() const;
    // Writes each product's new cost (product id, cost) in one transaction, reloads the
    // product list once and journals every cost as a product edit of it would.
    void write_costs(const std::vector<std::pair<std::string, double>>& costs);
    // The (product id, cost) pairs of `costs` whose cost differs from the product list's
    // by more than 0.000001 (a product not in the list counts as 0).
    std::vector<std::pair<std::string, double>> moved_costs(
        const std::vector<std::pair<std::string, double>>& costs) const;

    // Set while a sale or a refund is being written: its own time, to the second, so that
    // a sale replayed later from an offline till lands its moves in its own period.
    std::optional<std::string> move_time_;
    // Products whose stock the current sale changed through recipes; the sale refreshes them
    // in the product list with its own lines.
    std::set<std::string> moved_products_;
};

// Opens the restaurant store of `mode` (normally "restoran") with the audit wrappers.
std::unique_ptr<DataStore> open_restoran_store(
    const std::string& mode = "restoran", const std::optional<std::string>& db_path = std::nullopt);
// From now on `open_store("restoran")` opens a RestoranStore.
void register_restoran_store();

// The LAN dispatch entries of the restaurant's own operations.
const std::vector<ops::OpSpec>& restaurant_operation_table();

}  // namespace varokan::restaurant
