// A sale sent from a phone: the phone names only products, quantities, the payment method and
// the customer; prices, discounts, bonus, stock and totals are worked out here from the
// store's own data, and the sale is recorded through `add_sale` in the phone user's shift.
// The phone's own sale id makes a resend harmless; a sale made while the phone was offline is
// accepted short of stock, keeps a plausible time of its own and is audited.
//
// Runs only where the phone till server runs, for the user of a phone session, with the
// store's acting user set to that user by the caller: no LAN caller reaches it.
//
// Threads: window thread (it uses the store).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan {

class DataStore;
class StoreInterface;

// What the phone sent with one sale; the user is the phone session's, never the phone's word.
struct PhoneSaleRequest {
    Record user;              // {"username", "full_name", "role"} of the phone login
    std::string terminal;     // the phone's name
    Record lines;             // [{"id", "qty", "imeis"}...]
    std::string method;       // "Nağd", "Kart" or "Nisyə"
    Record customer_id;       // nothing or empty: no customer
    Record cart_pct = 0;      // typed cart discount percent
    std::string credit_code;  // the administrator's code for a credit sale
    std::string sale_id;      // the phone's own id; empty: a new one
    Record given;             // cash handed over, for the change
    Record offline_at;        // when the phone made it offline; any non-empty value marks it
};

// The stored sale (`get_sale`), with "given" and "change" for a new cash sale that the
// handed-over amount covers. Refusals are ValidationError / PermissionError with the message
// for the phone; nothing is written by a refusal but the wrong credit code's audit row.
Record mobile_sale(StoreInterface& store, const PhoneSaleRequest& sale);

// The local time of a phone's offline moment: ISO 8601 ("Z" or an offset converted to local
// time, none taken as local), no later than now; nothing when missing, unreadable, more than
// 5 minutes ahead or more than 7 days back.
std::optional<TimePoint> phone_offline_time(const Record& at);

// Runs one phone step's writes as one transaction of the database store (a shift opened for
// a sale the store then refuses is undone with it); after a failure the product list is read
// anew, since a write inside may have refreshed it before the rollback.
void phone_store_step(StoreInterface& store, const std::function<void()>& step);

// The phone user's open shift, opened now with no opening cash when the user has none: a
// seller's sales and returns go into the seller's own shift.
Record phone_user_shift(StoreInterface& store, const Record& user);

// The store's active products by id for one phone step: the database store's own index,
// else a map made once from the product list.
class PhoneProducts {
  public:
    explicit PhoneProducts(StoreInterface& store);
    // The product, or null when no active product has that id.
    const Record* find(const std::string& id) const;

  private:
    std::shared_ptr<const Records> list_;
    const DataStore* own_ = nullptr;
    std::map<std::string, const Record*> by_id_;
};

// Whether the phone sent a value: not nothing and not an empty text.
bool phone_given(const Record& v);
// The serial numbers of a line: each as text cut to `chars` characters, at most `most`.
Record phone_imeis(const Record& list, size_t most, size_t chars);

// A number the phone sent: a number, or a text holding one with a point; `fallback` for
// anything else (a comma, words, infinities).
double phone_number(const Record& v, double fallback = 0.0);

}  // namespace varokan
