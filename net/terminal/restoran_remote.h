// The store of a restaurant network terminal: the LAN client store with the restaurant's
// operations, which keeps serving its own bills while the server cannot be reached.
//
// - Restaurant reads (halls, tables, floors, stations, rules, shift, staff) are answered
//   through the read cache: the server's answer while it answers, the remembered one while
//   it does not (RS_READS).
// - The catalogue reads by kind are computed here from the terminal's product list.
// - Staff log in with their PIN also while the server is away, against verifiers this
//   terminal kept of earlier logins the server accepted (terminal_pin_login.cpp).
// - The terminal keeps local copies of the bills it works on (`_rs`, saved whole in the
//   offline box under "rs_local"); offline it changes only its own open bills.
// - Every bill write goes to the server first; when the server cannot be reached, or while
//   earlier writes still wait in the outbox (queue mode), it is applied to the local copy
//   and queued with the ids and times made here, so the server gets the writes in the
//   order they were made and applies each once (terminal_write_path.cpp).
//
// Threads: the window thread calls the operations; the heartbeat, the flushes that writes
// start, the start-up warming and the staff list refreshes run in the background and never
// touch a widget. `_rs_lock` guards every walk, change and save of `_rs`; no lock is held
// across a server call. The lock order is `_rs_lock` before the box's own lock.
#pragma once

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "net/remote_store.h"
#include "net/terminal/staff_pins.h"
#include "net/terminal/terminal_jobs.h"
#include "restaurant/store/restoran_interface.h"

namespace varokan::net {

// The restaurant reads a terminal answers through its read cache. `rs_floor` and
// `rs_today_paid` have operations of their own that use the same cache inside.
extern const std::set<std::string> RS_READS;

// The refusal of a write that needs the server while it cannot be reached.
inline constexpr const char* OFFLINE_MSG =
    "Oflayn rejim — serverlə əlaqə yoxdur, bu əməliyyat əlaqə qayıdanda edilə bilər";

// The restaurant's operations, each forwarded to the server by name.
class ForwardingRestoran : public restaurant::RestoranInterface {
  public:
    VAROKAN_RESTAURANT_OPERATIONS(VR_FWD_OP, VR_FWD_SOP)

  protected:
    virtual Record forward(const std::string& name, std::vector<CallArg> args) = 0;
};

// The outcome of one online attempt of a write: the server's result and true when the
// server ran it; null and false when it was not sent (queue mode) or the server did not
// answer.
struct RsAttempt {
    Record result;
    bool sent = false;
};

// A line of a local copy, as `_lo_item` hands it out: both records are the ones held in
// `_rs` (not copies), valid while the caller holds `_rs_lock`.
struct RsLocalLine {
    Record& order;
    Record& line;
};

class RestoranRemote final : public RemoteStore, public ForwardingRestoran {
  public:
    // Opens the client store (online, or offline from this computer's copies when the
    // target allows it), then the terminal's state from the box: the local copies and the
    // terminal id (made once per box file). Online, the restaurant reads are warmed on a
    // background thread. A base that cannot open raises ServerUnavailable.
    RestoranRemote(const RemoteTarget& target, std::shared_ptr<PairingBook> book,
                   LinkTimes times = {}, HeartbeatTimes beat = {});
    ~RestoranRemote() override;

    // This terminal's id: the owner written on bill locks, and what marks a local copy
    // `mine`.
    const std::string& rs_term() const { return rs_term_; }
    // Waits until the background work started so far (warming, flushes, refreshes) ended.
    void wait_background() { jobs_.wait_idle(); }

    // --- reads and the catalogue (terminal_store.cpp) -------------------------------------
    static std::string rs_kind_of(const Record& p);
    Records rs_products(const Record& kind = nullptr) override;
    Record rs_kind_counts() override;
    Texts rs_categories(const Record& kind = nullptr) override;
    // The local date and time to the second, "YYYY-MM-DDTHH:MM:SS".
    static std::string _now();
    // The base warming, then the restaurant's.
    void prefetch() override;
    // Warms the restaurant reads, every hall's floor and the staff login list; lets no error out.
    void _rs_prefetch();
    // Writes `_rs` whole to the box under "rs_local" (holding `_rs_lock`).
    void _rs_save();

    // --- the write path (terminal_write_path.cpp) -----------------------------------------
    // Whether the outbox holds a row without an error (false when the box cannot be read).
    bool _rs_pending();
    // Writes go to the outbox: offline, or something error-free still waits there.
    bool _rs_queue_mode();
    // One online attempt of a write: not sent in queue mode; sent through the link within
    // `timeout_s` per try. ServerUnavailable gives {null, false}; any other error (the
    // server's refusal) reaches the caller, nothing queued.
    RsAttempt _rs_try(const std::string& name, const Record& args,
                      const Record& kwargs = Record::object(), double timeout_s = 6);
    // Queues `name(args, kwargs)` under the logged-in user, saves `_rs` (with the change the
    // caller made) and starts a flush. A failing queue passes its error on with nothing
    // queued; a failing save after it leaves the row queued and passes its error on.
    void _rs_put(const std::string& name, const Record& args, const Record& kwargs);
    // Online: a flush on a background thread; offline nothing (the return online flushes).
    void _rs_kick();
    // The base flush; then, online with nothing error-free waiting, the closed local copies
    // are dropped and the front-office shift is read again. Never on the window thread.
    int flush() override;
    // Reads the front-office shift again into the read cache; ignores every failure.
    void _rs_after_shift();

    // --- staff PIN login (terminal_pin_login.cpp) -----------------------------------------
    // The server decides while it answers (a login it accepts is kept for offline use, see
    // staff_pins.h); when it cannot be reached, the PINs kept here do. The server's other
    // errors (its lock after wrong PINs) reach the caller.
    Record rs_staff_login(const Record& pin, const Record& term = nullptr) override;
    // Ends a staff session, after the writes queued before it; the session kept for a
    // member's offline logins stays until a newer login of the member replaces it, and
    // ends then.
    void rs_staff_logout(const Record& staff) override;
    // Follows the server's active staff list in what is kept; lets no error out.
    void _rs_auth_refresh();

    // --- local copies of orders (term-orders) ---------------------------------------------
    Record _rs_keep(const Record& o);
    void _rs_refresh(const std::string& oid);
    Record rs_order(const std::string& oid) override;
    // The held local order (not a copy); refusals as user errors. Caller holds `_rs_lock`.
    Record& _lo(const std::string& oid, bool write = true);
    RsLocalLine _lo_item(const std::string& item_id);
    std::optional<std::string> _rs_oid_of_item(const std::string& item_id);
    static Record _lo_view(const Record& o);
    void _rs_sync_floor(const Records& tables);
    Records rs_floor(const Record& hall_id = nullptr) override;
    void rs_set_order(const std::string& oid, const Record& guests = nullptr,
                      const Record& note = nullptr, const Record& discount_pct = nullptr,
                      const Record& bill_printed = nullptr, const Record& at = nullptr,
                      const Record& staff = nullptr) override;
    void rs_close_empty(const std::string& oid, const Record& staff) override;
    Record rs_lock_order(const std::string& oid, const std::string& term, const Record& name,
                         bool force = false, const Record& staff = nullptr) override;
    void rs_unlock_order(const std::string& oid, const std::string& term) override;
    Record rs_merge_table(const std::string& table_id, const Record& staff = nullptr) override;

    // --- opening orders, lines (term-lines) -----------------------------------------------
    std::string rs_open_order(const std::string& table_id, const Record& staff,
                              const Record& guests = 1, const Record& oid = nullptr,
                              const Record& at = nullptr, const Record& number = nullptr,
                              const Record& service_pct = nullptr) override;
    int64_t _rs_number();
    std::string rs_add_item(const std::string& oid, const std::string& product_id,
                            const Record& staff, const Record& qty = 1,
                            const Record& item_uid = nullptr, const Record& at = nullptr,
                            const Record& price = nullptr, const Record& name = nullptr,
                            const Record& station = nullptr) override;
    void rs_set_item_qty(const Record& item_id, const Record& qty, const Record& at = nullptr,
                         const Record& staff = nullptr) override;
    void rs_set_item_note(const Record& item_id, const Record& note, const Record& at = nullptr,
                          const Record& staff = nullptr) override;
    std::string rs_void_item(const Record& item_id, const Record& qty, const Record& reason,
                             const Record& staff, const Record& void_uid = nullptr,
                             const Record& at = nullptr) override;
    Record rs_send(const std::string& oid, const Record& staff, const Record& item_uids = nullptr,
                   const Record& at = nullptr) override;

    // --- payment, shift and reports (term-pay) --------------------------------------------
    Record rs_pay(const std::string& oid, const Record& staff, const Record& method,
                  const Record& cash_part = nullptr, const Record& card_part = nullptr,
                  const Record& given = nullptr, const Record& sale_id = nullptr,
                  const Record& at = nullptr, const Record& shift_id = nullptr,
                  bool offline = false, const Record& charged = nullptr) override;
    void _rs_journal(const Record& o);
    Record rs_open_fo_shift(const Record& staff, const Record& opening_cash = 0) override;
    Record rs_close_fo_shift(const Record& staff, const Record& counted_cash) override;
    Record rs_shift_report(const Record& shift = nullptr) override;
    Records rs_today_paid() override;

    // The terminal's re-entrant lock over `_rs`, and the local state itself:
    // {"orders": {order id: local copy}, "num": {"day", "n"}}.
    std::recursive_mutex _rs_lock;
    Record _rs = Record{{"orders", Record::object()}, {"num", Record::object()}};

  protected:
    Record forward(const std::string& name, std::vector<CallArg> args) override;

  private:
    // Reads the local state and the terminal id from the box (construction).
    void load_local_state();
    void end_staff_session(const Record& staff);
    // Does the server say this kept session no longer acts? ServerUnavailable passes.
    bool session_ended(const Record& staff);
    std::string rs_term_;
    StaffPins pins_{box()};
    TerminalJobs jobs_;  // background work on this store; stopped before the members go
};

}  // namespace varokan::net
