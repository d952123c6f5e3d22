// The manual discount of a recorded sale against the role limit of the user acting on the
// store, beside the till's own test: a caller on another computer cannot record a bigger
// discount than the signed-in user's role may give (check_sale_discount, sale_settlement.h).
//
// Threads: window thread only, as the store whose acting user it checks.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

class DataStore;

// The base role of the user acting on `store`: "Super" for the service login, "" when
// nobody acts or the user is not known.
std::string actor_role(DataStore& store);
// Whether that user is an administrator (base role Admin, or the service login).
bool actor_is_admin(DataStore& store);

// The manual discount of sale record `s` (its lines and amounts as add_sale holds them) in
// percent of its subtotal: the line discounts and the cart discount, or more when the
// total is lower than they explain; an automatic line discount counts only as far as the
// store's own automatic rule for that product gives it. 0 for a sale of no value (a
// return).
double sale_manual_pct(DataStore& store, const Record& s);

// While one lives, the sales `store` records re-record goods the customer already has
// (what a partial return keeps of a sale): their discount was given with the first sale
// and is not measured again. Made only by the store's own operations, never over the LAN.
class KeptSaleRecording {
  public:
    explicit KeptSaleRecording(const DataStore& store);
    ~KeptSaleRecording();
    KeptSaleRecording(const KeptSaleRecording&) = delete;
    KeptSaleRecording& operator=(const KeptSaleRecording&) = delete;
    static bool active(const DataStore& store);

  private:
    const DataStore* outer_;
};

}  // namespace varokan
