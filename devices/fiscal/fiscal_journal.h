// The fiscal journal of one computer: `fiscal.db` in its data folder, a plain SQLite file
// with one row per fiscal document the computer dealt with (accepted, failed, kept off the
// register, linked to a parent receipt, or removed from the unsent list).
//
// Contract: every operation opens its own connection (busy wait 10 s) and closes it, so
// the journal may be used from the window thread and the fiscal worker at once. Writes take
// the journal's lock and run as one transaction: a failed write leaves nothing behind.
// Database errors are not caught here; they reach the caller.
//
// Statuses: "ok" accepted, "fail" not accepted (waits in the unsent list), "unknown" handed
// to the register without an answer (written before each send, and left so when the send
// timed out or the program stopped half way: the register may hold it, so it is never sent
// again on its own, and waits in the unsent list for the operator), "skip" kept off the
// register, "del" removed from the unsent list. A "fail" or "unknown" record is the open
// record of its sale and kind: there is at most one, and each new result updates it.
//
// A shift's Z report has a record of kind Z_KIND under the program's shift id: its outcome
// is kept beside the documents, but it is never an unsent document.
//
// A refund of a sale whose own document is still unsent waits for it: a "fail" record with
// no document yet (`params` empty, `tries` 0) and, in `refund_basis`, what the document is
// built from once the sale is accepted.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {
class Database;
}

namespace varokan::fiscal {

// The kind of a shift's Z report record.
extern const char* const Z_KIND;

// Where the sale a refund belongs to stands in the journal.
enum class ParentState {
    Accepted,  // it has an accepted document (of kind "sale" or "link")
    Unsent,    // its sale document waits in the unsent list
    None,      // never sent, kept off the register, or removed from the unsent list
};

class FiscalJournal {
  public:
    static constexpr int BUSY_TIMEOUT_MS = 10000;

    // Opens (creating when missing) `fiscal.db` in `data_dir` with its table and index; an
    // existing journal stays as it is. Raises when the file cannot be opened or created.
    explicit FiscalJournal(const std::string& data_dir);
    FiscalJournal(const FiscalJournal&) = delete;
    FiscalJournal& operator=(const FiscalJournal&) = delete;

    const std::string& path() const { return path_; }

    // Writes one result for `sale_id` and `kind`: updates the open record of that sale and
    // kind (`params` kept when none is given), else adds a record. `res` carries the
    // register's ids (`long_id`, `short_id`, `doc_number`).
    void log(const std::string& sale_id, const std::string& kind, const std::string& status,
             const Record& params = nullptr, const Record& res = nullptr,
             const std::string& err = "", const std::string& parent = "", double total = 0);

    // Writes the document as "unknown" just before it goes to the register, so that an
    // accepted document always has its record even when the answer is lost. Counts the
    // attempt; the result written next (`log`) completes the same attempt.
    void begin_send(const std::string& sale_id, const std::string& kind, const Record& params,
                    const std::string& parent = "", double total = 0);
    // The same, as one step with the look that the document may go: false, and nothing
    // written, when the sale and kind has an accepted record or its open record is
    // "unknown" (another attempt holds it, or its fate waits for the operator) and
    // `over_unknown` is not set. Two senders of one document, in this program or another,
    // can thus never both hand it to the register.
    bool claim_send(const std::string& sale_id, const std::string& kind, const Record& params,
                    const std::string& parent = "", double total = 0, bool over_unknown = false);

    // The newest accepted record of the sale (of `kind` when given), or nothing.
    std::optional<Record> doc_of(const std::string& sale_id, const std::string& kind = "") const;
    // The newest accepted record of kind "sale" or "link" of the sale, or nothing.
    std::optional<Record> parent_of(const std::string& sale_id) const;
    // The unsent records ("fail" and "unknown" without an accepted record of their sale and
    // kind, Z reports left out), oldest first.
    Records pending() const;
    // The unsent records in the order a resend of all of them takes: every other record
    // before the refunds, so that a sale goes before the refunds that wait for it; oldest
    // first within each.
    Records resend_order() const;
    // Is the open record of the sale and kind unsent (and none of them accepted)?
    bool unsent(const std::string& sale_id, const std::string& kind) const;
    // Decided and written as one step, so that the sale's acceptance cannot slip between the
    // look-up and the record: when the sale `parent_sale_id` has no accepted document but
    // its sale document is unsent, records the refund as waiting for it (`basis`, `note` as
    // its error, `total`), unless it waits already. Tells where the sale stands.
    ParentState hold_refund(const std::string& refund_id, const std::string& parent_sale_id,
                            const Record& basis, const std::string& note, double total);
    // Puts `err` on the open record `id`, leaving its attempts and its document alone.
    void note(const Record& id, const std::string& err);
    // The `limit` newest records of every status, newest first.
    Records recent(int limit = 30) const;
    // Was the sale kept off the register?
    bool skipped(const std::string& sale_id) const;

    // Records the sale as kept off the register (a gift sale).
    void mark_skip(const std::string& sale_id, double total = 0);
    // Ties a sale made of the goods left after a partial return to its parent's fiscal
    // document: "skip" when the parent was kept off the register, "ok" with the parent's
    // ids when it has an accepted document, nothing otherwise. Decided and written as one
    // step, so a concurrent write cannot slip between the look-up and the record.
    void link(const std::string& new_sale_id, const std::string& parent_sale_id);
    // Removes the listed unsent records ("fail" or "unknown") from the unsent list, with
    // `note` as their error; returns how many changed.
    int discard(const std::vector<int64_t>& ids, const std::string& note = "silindi");

  private:
    std::unique_ptr<Database> open() const;
    void write(Database& db, const std::string& sale_id, const std::string& kind,
               const std::string& status, const Record& params, const Record& res,
               const std::string& err, const std::string& parent, double total,
               bool starts_attempt) const;

    std::string path_;
    std::mutex lock_;
};

}  // namespace varokan::fiscal
