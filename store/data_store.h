// DataStore: every data operation of one edition database, on one connection owned by
// the window thread. Products are held in memory (`products()`); sales, shifts and the
// rest of the history are read from the database each time.
//
// Construct stores with `open_store` so that the audit wrappers are in place.
//
// Threads: window thread only (it uses the store's connection); other threads hand work to it
// through the main-thread invoker and never call it. `products_ver` may be read on any thread.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "store/cart.h"
#include "store/dash_cache.h"
#include "store/database.h"
#include "store/product_cache.h"
#include "store/product_codes.h"
#include "store/sheet_reader.h"
#include "store/store_interface.h"

namespace varokan {

struct CustomerImportPlan;

class DataStore : public StoreInterface {
  public:
    explicit DataStore(const std::string& mode = "market",
                       const std::optional<std::string>& db_path = std::nullopt);
    ~DataStore() override;

  protected:
    // `daily_backup` false: the opening makes no daily copy (the demo shop's store).
    DataStore(const std::string& mode, const std::optional<std::string>& db_path,
              bool daily_backup);

  public:
    static constexpr bool demo = false;
    static const std::map<std::string, double> LOGO_SIZES;
    static const Texts SETTINGS_KEYS;
    static constexpr int PDELTA_KEEP = ProductCache::PDELTA_KEEP;
    // A customer's debt as a column named `debt` of a query over `customers` aliased `c`:
    // the credit part of the customer's completed sales less all the customer's payments
    // (an opening debt is a negative payment), rounded to 2 decimals; positive when the
    // customer owes the shop. Every query that reports a customer's debt uses this text.
    static const std::string CDEBT;
    // The payment method that marks a customer's opening-debt row in customer_payments.
    static constexpr const char* OPENING_METHOD = "İlkin borc";
    // The gift card face values offered first when cards are created, in manat.
    static constexpr std::array<int, 4> GIFT_NOMINALS = {100, 150, 300, 500};
    // The largest amount the payment-amount check accepts (ten million manat): a larger
    // figure is taken for a barcode scanned into an amount field.
    static constexpr double MAX_PAY = 10000000;

    std::string mode() const override { return mode_; }
    std::string product_type() const override { return product_type_; }
    bool db_ok() const override { return db_ok_; }
    Record import_report() const override { return import_report_; }
    ProductList products() const override { return product_cache_.list(); }
    int64_t products_ver() const override { return product_cache_.version(); }
    ProductFoldList product_folds() const override { return product_cache_.folds(); }
    bool is_local() const override { return true; }
    std::string reader_path() const override { return is_local() ? db_path_ : ""; }
    void reload_if_changed() override;

    const std::string& db_path() const { return db_path_; }
    const std::string& base_dir() const { return base_dir_; }
    const std::string& backup_dir() const { return backup_dir_; }
    bool encrypted_now() const { return encrypted_now_; }
    // For a file that failed its integrity check (`db_ok` false): the message for the user,
    // naming the file, its copy set aside and the newest sound backup. Empty otherwise.
    // Such a store is open for reading only: every write is refused with a DbError.
    const std::string& damage_notice() const { return damage_notice_; }
    Database& conn() { return *conn_; }

#define VR_DS_OP(ret, name, acc, ...) ret name(VR_PARAM_DECLS(__VA_ARGS__)) override;
#define VR_DS_SOP(ret, name, acc, ...) static ret name(VR_PARAM_DECLS(__VA_ARGS__));
    VAROKAN_STORE_OPERATIONS(VR_DS_OP, VR_DS_SOP)
#undef VR_DS_OP
#undef VR_DS_SOP

    // ---- internal operations: never reachable over the LAN ----
    // dashboard: `fn`'s result under `key`, served again from memory while today's date and
    // the change signature stay the same, for less than 90 seconds (dash_cache.h)
    Record _dash_cached(const Record& key, const std::function<Record()>& fn);
    // the dashboard figures and a period's category shares computed afresh; the operations
    // `dashboard_data` and `dash_categories` serve them through `_dash_cached`
    Record _dashboard_data();
    Record _dash_categories(const Record& period, const Record& top_n);
    // products
    // Reads the product list anew (after a write of this store or of another connection);
    // does nothing while `_bulk` is set.
    void reload_products();
    // Set while a long loop writes products (an import): their writes skip reloading the
    // list, and the loop clears the flag whatever happens and reloads once.
    bool _bulk = false;
    // The active product with that id, or null (a copy of the in-memory record).
    const Record* product_by_id(const std::string& pid) const;
    // The code tables of the product list in force (built again when the list changes).
    const ProductCodes& product_codes();
    // Distinct ids of active products among `ids`, as text, in first-seen order.
    Texts active_product_ids(const Record& ids) const;
    // Used-ids cache: (time of computation in seconds, ids).
    std::optional<std::pair<double, Texts>> _used_cache;
    // sales
    // All sales as `query_sales()` gives them, read anew at each call (not a LAN operation).
    Records sales();
    // shifts and cash
    // The shifts as `list_shifts(limit=100000)` gives them, read anew (not a LAN operation).
    Records shifts();
    // goods from another shop
    // The id of the active product a snapshot names (by main barcode, then by name in any
    // letter case), made from the snapshot when none matches (product_match.h).
    std::string _match_product(const Record& snap);
    // The id of the completed transfer-in document booked under the reference `ref`, or
    // null; null without a query for an empty reference.
    Record _transfer_exists(const Record& ref);
    // Refreshes these products in the list a few at a time after this store changed them
    // (the whole list is read where the refresh cannot tell, as after a warehouse repair).
    void refresh_products(const Texts& ids);
    // suppliers
    // The id of the supplier of that name (the same name after lower-casing, active or not),
    // made with add_supplier when there is none; null when add_supplier refuses the name.
    Record _supplier_id_by_name(const Record& name);
    // import_supplier_debts once the file is read: `rows` are its first sheet's rows, and
    // the whole import is one transaction.
    Record _import_supplier_rows(const std::vector<SheetRow>& rows, const Record& user,
                                 const Record& username, bool with_debts);
    // customers
    // import_customers_xlsx once the file is read: `rows` are its fullest sheet's rows.
    Record _import_customer_rows(const std::vector<SheetRow>& rows);
    // Writes a customer import's plan in one transaction; a plan with debts is refused
    // (PermissionError) to a user acting on the store who is no administrator.
    Record _write_customer_import(const CustomerImportPlan& plan);
    // The note of an opening debt carried over from the program used before.
    static constexpr const char* OPENING_NOTE = "Keçmiş proqramdan köçürülən borc";
    // The refusal of deleting goods (delete_unused_products) to a user who is no
    // administrator; the screens that offer deleting say the same.
    static constexpr const char* DELETE_UNUSED_REFUSED = "Malı silmək yalnız administratora icazəlidir.";
    // Throws the refusal of writes when the file failed its integrity check; for the writes
    // that do not go through the database (files beside it, copies of it).
    void refuse_if_damaged() const;

    // customers: the key of the bonus codes and the salt of the phone hash, each made
    // once and kept in meta (`bonus_web_key`, `bonus_hash_prefix`); the key never leaves
    // this computer.
    std::string bonus_web_key();
    std::string bonus_hash_prefix();

    // Actor of the audit log (set at login).
    const std::string& actor_username() const { return actor_username_; }
    const std::string& actor_full_name() const { return actor_full_name_; }
    // The name a refund or return records as who did it: the actor's full name (else login
    // name) while an actor is set, else `by_user` as the caller gave it.
    std::string acting_name(const Record& by_user) const;
    // The full name and login a new record keeps as who made it: the actor's while an actor
    // is set, else `user` and `username` as the caller gave them (the program's own work).
    std::pair<std::string, std::string> acting_user(const Record& user,
                                                    const Record& username) const;

    // A return code this store accepted for the acting user (check_return_attempt): the
    // next refund or return of that same user goes ahead on it, once, within a few
    // minutes (refund_rights.cpp). Not a LAN operation.
    void grant_return_code();
    bool return_code_granted(const std::string& username) const;
    // Ends a grant made for `username`, used or not (a grant of another user stays).
    void withdraw_return_code(const std::string& username);

    // What a login of `username` rests on as the users table holds it now: a digest of the
    // password's salt and hash, the role and its base role and the user's extra rights (for
    // the service login, of the installation's service code). Empty for a user who is not
    // there or not active. A session opened with another stamp no longer acts for the user.
    // Not a LAN operation.
    std::string login_stamp(const std::string& username);
    // Stores a new salt and hash for `username` with the must-change flag; true when one
    // user changed. No length rule: for the store's own accounts (the demo shop's short
    // shared password), never for a password a person types: not an operation, so no
    // window or till reaches it.
    bool _store_password(const std::string& username, const std::string& password,
                         bool must_change);

  protected:
    // The stock change of the lines of a sale (`sign` -1), or of lines given back or
    // deleted (+1): each line's product (by id, else by name) gains `sign` × the line's
    // quantity, never going below 0 unless the shop allows negative stock. Called inside the
    // caller's transaction. A store whose goods are made of others (the restaurant's
    // recipes) changes their stock instead.
    virtual void change_stock(const SaleItems& lines, double sign);
    // Refreshes only these products in the in-memory list after this store changed them
    // (stock a sale moved); the whole list is read again when that cannot be told apart.
    void reload_products_of(const Texts& ids);

  private:
    // Helpers of one area each that tests also check on their own (through
    // data_store_internals.h).
    friend struct DataStoreInternals;
    // products
    std::unordered_map<std::string, Record> _all_products_by_id();
    std::string _img_dir();
    bool _product_has_history(const std::string& pid);
    // sales and bonuses: the seller's bonus a partial return leaves on the kept lines
    double _kept_seller_bonus(const Record& sale, const Record& kept, double total, double ratio);
    // shifts: a shift row as the shift operations give it (null for none)
    Record _row_to_shift(const Record& row);
    // customers
    static std::string _norm_phone(const Record& phone);
    Record _bday_sent();
    // one row per active customer with the count, sum and dates of their visits
    Records _visit_rows();
    // users
    // the number of active users whose base role is Admin, `exclude` left out.
    int64_t _active_admins(const Record& exclude = nullptr);
    Record _user_terminals();
    // backups
    std::string _backup_name(const std::string& when_iso, bool force = false);
    void _prune_backups(const std::string& folder, int days = 7);

    // Helpers that only the store's own files use.
    // sales: each stored line of `items` goes back into stock (a refund, a deletion)
    void restock_lines(const Record& items);
    // bonuses
    TwoAmounts _calc_bonuses_lines(double total, bool has_customer, const Record& lines);
    // reading sales
    Records _rows_to_sales(const Records& rows);
    // WHERE clause (" WHERE ..." or empty) and its parameters for the sale filters.
    static std::pair<std::string, Params> _sales_where(const Record& start = nullptr,
                                                       const Record& end = nullptr,
                                                       const Record& payment = nullptr,
                                                       const Record& status = nullptr,
                                                       const Record& username = nullptr,
                                                       const Record& q = nullptr);
    // sellers' bonuses: what has been paid out to each seller
    Record _seller_paid_map();
    // the win-back messages already sent, by customer, as kept under meta key `key`
    Record _wb_sent(const std::string& key);

    // opening (its steps on the database are the store opening's)
    void open_connection();
    // Opens a file that failed its integrity check: sets it aside, opens it for reading only
    // and reads what can be read. Nothing is written to it.
    void open_damaged();
    void set_pragmas();
    void take_over_common_db(const std::string& common_path);
    // A stored schema version the migration cannot read stops the opening here, before the
    // creation script or a safety copy has changed anything.
    void check_stored_version();
    void opening_sequence(bool fresh, bool taken_over);
    void safety_copy_before_upgrade();
    void write_recovery_note();

    std::string mode_;
    std::string product_type_;
    std::string db_path_;
    std::string base_dir_;
    std::string backup_dir_;
    bool encrypted_now_ = false;
    bool daily_backup_ = true;  // the opening makes its daily copy
    bool db_ok_ = false;
    std::string damage_notice_;
    std::unique_ptr<Database> conn_;
    std::optional<int64_t> data_ver_;
    Record import_report_;

    ProductCache product_cache_;
    ProductCodesCache product_codes_;
    DashCache dash_cache_;

    std::string actor_username_;
    std::string actor_full_name_;

    // refunds and returns (refund_rights.cpp)
    // What lets the acting user refund or return now; refused with PermissionError.
    enum class RefundRight { Own, Role, ShopSwitch, ReturnCode };
    RefundRight checked_refund_right();
    // After a refund or return that the return code allowed: the code is used up.
    void refund_done(RefundRight right);
    std::string return_grant_user_;
    std::chrono::system_clock::time_point return_grant_until_{};
    // Inside a partial return its own full refund runs on the right checked once for both.
    int refund_nesting_ = 0;
    friend class RefundNesting;
};

// Opens a store of the edition with the audit wrappers installed: the store an edition
// registered for its mode (set_store_opener), the retail store for every other mode.
std::unique_ptr<DataStore> open_store(const std::string& mode = "market",
                                      const std::optional<std::string>& db_path = std::nullopt);

// How an edition whose store extends DataStore (the restaurant's) opens it. Registered once,
// at the start of the program, before any store is opened.
using StoreOpener = std::function<std::unique_ptr<DataStore>(
    const std::string& mode, const std::optional<std::string>& db_path)>;
void set_store_opener(const std::string& mode, StoreOpener opener);

}  // namespace varokan
