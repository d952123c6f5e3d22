// A restaurant store in a temporary data folder, with helpers that make products of a kind
// and recipes straight in the database (what the tests look at is the store's own work).
#pragma once

#include <functional>
#include <string>

#include "restaurant/store/restoran_store.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

class RestoranTest : public StoreTest {
  protected:
    void SetUp() override;

    // The message of the ValidationError `fn` throws; empty when it throws none.
    static std::string refusal(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "";
    }

    restaurant::RestoranStore& rs() { return dynamic_cast<restaurant::RestoranStore&>(*store); }
    // A product of `kind` with the given unit, cost and stock.
    std::string make(const std::string& name, const std::string& kind,
                     const std::string& unit = "ədəd", double cost = 0.0, double stock = 0.0,
                     double yield = 1.0);
    // One recipe line of `owner`, written as a save would.
    void line(const std::string& owner, const std::string& ingredient, double gross, int sort = 0);
    // A sale of `qty` of product `pid`, as the till records it.
    Record sell(const std::string& pid, double qty, const Record& created_at = nullptr);
    double stock(const std::string& pid);
    // A member of staff with `pin`, stored as the staff setup stores one; returns the id.
    std::string add_staff(const std::string& name, const std::string& role, const std::string& pin,
                          bool active = true);
    // A member of staff with `pin`, logged in: the staff record an order operation takes.
    Record staff(const std::string& name, const std::string& role = "waiter",
                 const std::string& pin = "");
    // The rows of rs_stock_moves, oldest first.
    Records moves();
    // A user of the shop with a base or custom role (no password anyone logs in with), as a
    // terminal's logged-in user is one.
    void add_user(const std::string& username, const std::string& role);
};

}  // namespace varokan::testing
