// The safe's book: the shop's cash box behind the drawers, kept as one row of `safe_moves`
// for every entry and exit. The balance is always summed from the moves, never stored.
// A book is a view of the given connection; it holds nothing of its own.
#pragma once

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

  private:
    Database& db_;
};

}  // namespace varokan
