// Who may undo sales on this store. Refunds and returns need the return right: a user whose
// base role refunds (an administrator or the service login), every user while the shop lets
// cashiers return without a code (`cashier_return` "1", `cashier_return_code` not "1"), or a
// user whose return code the store accepted a moment ago. Deleting a sale is for
// administrators. The store checks its acting user (set at login, or by the LAN server from
// the caller's session); a store nobody acts on is the program's own work (a tool, an import)
// and is not held back.
//
// Threads: window thread only, as the store whose acting user it checks.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

class DataStore;
class StoreInterface;

// The base roles that refund, return and delete sales without any setting or code.
extern const Texts REFUND_ROLES;

// How long a return code accepted for a user stays good for that user's next refund.
inline constexpr int RETURN_GRANT_MINUTES = 10;

// The refusals the store gives.
extern const char* const NO_RETURN_RIGHT;
extern const char* const ADMINS_DELETE_ONLY;

// The base role of the user `username` ("Super" for the service login, "" for nobody or an
// unknown name).
std::string base_role_of(DataStore& store, const std::string& username);

// Whether the shop lets every user return without a code (`cashier_return` "1" and
// `cashier_return_code` not "1").
bool cashiers_return_freely(StoreInterface& store);

// Whether `username` may refund or return now; an accepted return code counts and is not
// used up by asking.
bool may_refund(DataStore& store, const std::string& username);

// Whether `username` may delete sales.
bool may_delete_sales(DataStore& store, const std::string& username);

// While one lives, the refunds `store` makes belong to one operation whose right was checked
// already (a partial return refunds the whole sale first).
class RefundNesting {
  public:
    explicit RefundNesting(DataStore& store);
    ~RefundNesting();
    RefundNesting(const RefundNesting&) = delete;
    RefundNesting& operator=(const RefundNesting&) = delete;

  private:
    DataStore& store_;
};

}  // namespace varokan
