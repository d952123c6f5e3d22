// The safe's book: the shop's cash box behind the drawers, kept as one row of `safe_moves`
// for every entry and exit. The balance is always summed from the moves, never stored.
// A book is a view of the given connection; it holds nothing of its own.
//
// Threads: the thread that owns the connection given (the store's: the window thread).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// One entry or exit of the safe.
struct SafeMove {
    SafeMove(std::string kind, double amount, std::string note = {}, std::string user = {},
             std::string username = {})
        : kind(std::move(kind)),
          amount(amount),
          note(std::move(note)),
          user(std::move(user)),
          username(std::move(username)) {}

    std::string kind;   // "in" and "z_in" (from a shift) enter; every other kind leaves
    double amount = 0;  // kept rounded to 0.01
    std::string note;   // kept without blanks around it
    std::string user;   // full name and login of whoever moved the money
    std::string username;
    Record shift_id;         // the shift the money came from, or null
    Record ref;              // the expense or payment the move belongs to, or null
    std::string created_at;  // empty: now
    std::string id;          // empty: a new id
};

class SafeBook {
  public:
    explicit SafeBook(Database& db) : db_(db) {}

    // The money in the safe, rounded to 0.01: of every move, or of those made before the
    // time `before` when it is not empty.
    double balance(const std::string& before = {}) const;
    // Refuses with a ValidationError ("Seyfdə kifayət qədər pul yoxdur (qalıq ...)") when
    // the safe cannot pay `amount` out now; does nothing otherwise.
    void check_out(double amount) const;
    // Writes the move (in the caller's transaction, when there is one) and gives its id.
    std::string insert(const SafeMove& move);
    // Writes a move that takes money out, refused as check_out refuses when the safe cannot
    // pay it. Called inside the write's transaction, so that the balance read is the one the
    // write changes: of two computers taking the safe's last cash at once, one is refused.
    std::string take_out(const SafeMove& move);

  private:
    Database& db_;
};

// The screen whose users work with the safe: moves, hand-overs and payments from the safe
// are theirs, whichever screen makes them.
inline constexpr const char* SAFE_VIEW = "safe";

// The cash a shift sent to the safe at closing is also kept in the shift's stored summary,
// under `to_safe`, so that the shift's Z report shows the same safe deposit whenever it is
// opened again. Writes `amount` there (in the caller's transaction) when the shift has a
// stored summary; an open shift, or one whose summary does not read as a record, is left
// as it is.
void keep_deposit_with_shift(Database& db, const std::string& shift_id, double amount);

// The amount of the cash that shift `shift_id` sent to the safe (its one "z_in" move), or
// nothing when it sent none.
std::optional<double> shift_deposit(Database& db, const std::string& shift_id);

// For files written before the deposit was kept with the shift: every closed shift whose
// summary lacks `to_safe` while the safe holds its deposit gets that deposit's amount.
// Harmless when repeated; nothing to do on a file that is up to date.
void keep_earlier_deposits_with_shifts(Database& db);

}  // namespace varokan
