// The fiscal manager of one computer: its register settings, the register client those
// settings call for, the access token a worker obtained, and the fiscal journal.
//
// Threads: construction, `cfg`, `save_cfg`, `flush_token`, and `enabled`, `own_receipt`,
// `vat` and `client` without a settings map belong to the window thread (they read the
// store). Given the map that `cfg` made, `enabled`, `own_receipt`, `vat`, `is_azs` and
// `client` may run on the fiscal worker, which never touches the store.
//
// The secret settings (`SECRET_KEYS`) are stored sealed with the installation's key (see
// secret_box.h): `cfg` gives them in the clear, `save_cfg` and `flush_token` seal them.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "devices/fiscal/fiscal_error.h"
#include "devices/fiscal/fiscal_journal.h"
#include "devices/fiscal/secret_box.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::fiscal {

// The per-computer fiscal settings keys, in their order.
extern const std::vector<std::string> META_KEYS;
// The settings among them that are secrets.
extern const std::vector<std::string> SECRET_KEYS;

// The store's settings as the manager uses them.
class MetaStore {
  public:
    virtual ~MetaStore() = default;
    virtual std::string get_meta(const std::string& key) = 0;
    virtual void set_meta(const std::string& key, const std::string& value) = 0;
};

// The settings of a data store (the database store, or a LAN client's store proxy, which
// keeps the fiscal keys on its own computer).
std::shared_ptr<MetaStore> store_meta(StoreInterface& store);

// What the manager's register jobs need of a register client of either protocol.
class RegisterClient {
  public:
    virtual ~RegisterClient() = default;
    virtual Record open_shift() = 0;
    virtual Record close_shift() = 0;
    virtual FiscalDocIds document(const Record& params, bool refund) = 0;
    // The connection test's text for the user: API v2 logs in afresh and leaves the shift
    // alone; AzSmart opens the shift or finds it open.
    virtual std::string test() = 0;
    // "azsmart" or "omnitech".
    virtual std::string kind() const = 0;
};

// What a register job shows: success, and the text (a fiscal id, a note or an error).
using FiscalResult = std::pair<bool, std::string>;

// The answer to a refund of a sale that never reached the register.
extern const char* const REFUND_PARENT_MISSING;
// The answer to a refund whose sale's document is still unsent: the refund waits for it.
extern const char* const REFUND_WAITS_FOR_SALE;
// The answer to resending a waiting refund whose sale was removed from the unsent list.
extern const char* const REFUND_SALE_DROPPED;
// The answer to a Z report asked for a shift whose Z is already on its way to the register.
extern const char* const Z_UNDER_WAY;

class FiscalManager {
  public:
    // Opens (creating when missing) the journal `fiscal.db` in `data_dir`; raises when it
    // cannot. `installation_secret` keys the sealing of the secret settings.
    FiscalManager(std::shared_ptr<MetaStore> store, const std::string& data_dir,
                  const std::string& installation_secret);

    FiscalJournal& journal() { return journal_; }
    const std::string& path() const { return journal_.path(); }

    // Every key of META_KEYS as text (empty when unset), the secrets opened, and `_dept`:
    // the shop's name cut to 60 characters, empty when it cannot be read. A secret found
    // still in the clear is sealed in place.
    Record cfg();
    // Stores each META_KEYS key of `vals`, in their order, as text (null as empty text);
    // other keys are ignored. The secrets are sealed.
    void save_cfg(const Record& vals);

    bool enabled(const Record& cfg = nullptr);
    // Sending is on in the settings map `cfg`: `fiscal_on` is "1" and a register address is set.
    static bool is_enabled(const Record& cfg);
    bool own_receipt(const Record& cfg = nullptr);
    // `fiscal_vat` as a percent: 18 when empty or not a number; a comma reads as the
    // decimal sign ("18,5" is 18.5). A number outside 0..100 raises a FiscalError.
    double vat(const Record& cfg = nullptr);
    static bool is_azs(const Record& cfg);

    // A new client of the register the settings name; its failures to be made (no
    // address, no merchant id) pass to the caller. An API v2 client hands every token it
    // obtains to the manager, which `flush_token` saves.
    std::unique_ptr<RegisterClient> client(const Record& cfg = nullptr);

    // The time limit in seconds of each network wait of the clients `client` builds
    // (TIMEOUT unless changed).
    void set_timeout(double seconds) { timeout_ = seconds; }

    // Saves the newest token obtained since the last call (sealed) and forgets the others;
    // when the write fails, the tokens stay for the next call.
    void flush_token();
    // Called from the worker by the API v2 client with a new token.
    void add_token(const std::string& token);

    // The register jobs (fiscal_register_jobs.cpp). Each runs on the fiscal worker with the
    // settings map `cfg` read beforehand, builds its own client and gives a result pair.

    // Registers one finished document, once: a sale and kind that has an accepted document
    // gives that document's result and nothing is sent; one whose earlier document is of
    // unknown fate is not sent either (see `retry`). The journal record "unknown" is written
    // before the document goes out, so an accepted document always has its record; the outcome then
    // makes it "ok", "fail" (nothing reached the register, or the register refused it) or
    // leaves it "unknown" (no usable answer: the register may hold it). A journal write
    // that fails passes to the caller.
    FiscalResult send(const std::string& sale_id, const std::string& kind, const Record& params,
                      const Record& cfg, const std::string& parent = "", double total = 0);
    // Sends the refund `refund_id` of `parent_sale` with the refunded lines `items` (their
    // quantities and `net` amounts of the returned part) as cashier `cashier` (the parent's
    // cashier when empty), tied to the parent's accepted fiscal document (fiscal_refund.cpp).
    // The card and credit shares are the parent's in the refund's proportion of it, rounded
    // as money; cash is what they leave of the refund's total. A refund that has an accepted
    // document answers with it and nothing is sent or built. A parent whose sale document
    // is still unsent has the refund journalled as unsent, waiting for it with what it is
    // built from (its lines, cashier and the parent's payment parts), answered (false,
    // REFUND_WAITS_FOR_SALE); a resend builds and sends it once the sale is accepted. Any
    // other parent without an accepted document is answered (false, REFUND_PARENT_MISSING)
    // and nothing is journalled. An error while building the document passes to the
    // caller, with nothing journalled.
    FiscalResult send_refund(const std::string& refund_id, const Record& parent_sale,
                             const Record& items, const Record& cfg,
                             const std::string& cashier = "");
    // Registers the recorded sale `sale` (sale_document.h) as its sale receipt, once: a sale
    // with an accepted receipt is answered (true, "artıq vurulub") and nothing is sent. A
    // document that cannot be built raises before anything is journalled.
    FiscalResult send_sale(const Record& sale, const Record& cfg);
    // True while a job of this manager hands the sale and kind's document to the register.
    bool sending(const std::string& sale_id, const std::string& kind);
    // Sends an unsent journal record again, its stored document unchanged. A record of
    // unknown fate goes out only when the operator has confirmed that the register does not
    // hold it (`confirmed`); a sale and kind that already has an accepted document, or a
    // record no longer unsent, is never sent. A stored document that is not JSON raises
    // before anything is sent. A refund waiting for its sale is built now against the sale's
    // accepted document and sent; while the sale is unsent it keeps waiting (false,
    // REFUND_WAITS_FOR_SALE), and once the sale is out of the unsent list without being
    // accepted it is told impossible (false, REFUND_SALE_DROPPED) and stays listed.
    FiscalResult retry(const Record& rec, const Record& cfg, bool confirmed = false);
    // Opens the register's shift; the register's own answer that it is open already counts
    // as success. Errors other than FiscalError pass to the caller.
    FiscalResult open_shift(const Record& cfg);
    // Closes the register's shift with its Z report.
    FiscalResult close_shift(const Record& cfg);
    // The register's Z report for the program's shift `shift_id` just closed, once: the
    // journal keeps one record of kind Z_KIND per shift, written "unknown" before the
    // command goes out and "ok" or "fail" after it, with `figures` (whose shift it was, who
    // closed it) and the shift's `total`. A shift whose Z was made is answered (true, the
    // closing text) and one whose Z is under way (false, Z_UNDER_WAY), nothing sent; after
    // a failure a new request sends it again. A journal write that fails passes to the
    // caller, as does an error that is not the register's (journalled "fail" first).
    FiscalResult close_day(const std::string& shift_id, const Record& figures, double total,
                           const Record& cfg);
    // The connection test of the settings screen; an API v2 test ignores the saved token.
    FiscalResult test(const Record& cfg);

  private:
    Record settings(const Record& cfg);
    // The result of the sale and kind's accepted document, when it has one.
    std::optional<FiscalResult> accepted(const std::string& sale_id, const std::string& kind) const;
    // The refund's document for the register `cfg` names, tied to `parent_doc`, and its
    // total; with a null `parent_doc` only its lines are built, for the total.
    std::pair<Record, double> refund_document(const std::string& refund_id,
                                              const Record& parent_sale, const Record& items,
                                              const Record& cfg, const std::string& cashier,
                                              const Record& parent_doc);
    // The outcome of resending `rec` when it is a refund that waits for its sale; nothing
    // for any other record.
    std::optional<FiscalResult> send_waiting_refund(const Record& rec, const Record& cfg);
    // Hands the document to the register once it holds it alone: one job at a time per
    // sale and kind, and only while the journal shows no other attempt (`claim_send`).
    FiscalResult deliver(const std::string& sale_id, const std::string& kind,
                         const Record& params, const Record& cfg, const std::string& parent,
                         double total, bool over_unknown = false);
    FiscalResult send_once(const std::string& sale_id, const std::string& kind,
                           const Record& params, const Record& cfg, const std::string& parent,
                           double total);

    std::shared_ptr<MetaStore> store_;
    FiscalJournal journal_;
    SecretBox box_;
    double timeout_;
    std::mutex token_lock_;
    std::vector<std::string> token_out_;
    std::mutex flight_lock_;
    std::set<std::string> in_flight_;  // "kind|sale_id" of the documents being handed over
};

}  // namespace varokan::fiscal
