// What the two halves of a demo build share: the store, the generator, the goods,
// customers and staff made by the first half, and the build's clock.
//
// Threads: the one thread the build runs on; nothing here is shared with another.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/demo_builder.h"
#include "store/demo_draws.h"

namespace varokan {

struct DemoProduct {
    std::string id, name;
    double price;
    std::string unit, cat;
    int ex, pop;
    bool w;
    double cost;
    int sup;  // supplier index, not an id
};

struct DemoCustomer {
    std::string id;
    int stop;  // the last day index on which the customer buys
    double freq;
    bool credit;
};

struct DemoBuild {
    DemoStore& st;
    DemoDraws& rnd;
    const DemoProgress& pr;
    int days;
    TimePoint now{};
    long start_day = 0;  // days since 1970-01-01 of the first day (today - days)
    std::vector<Record> sups;  // supplier ids, null where the store refused one
    std::vector<DemoProduct> prods;
    std::vector<DemoCustomer> custs;
    std::vector<int> weights;
    std::vector<std::optional<std::string>> sellers;

    long today() const;
    // The local moment of `hour:minute` on the day `day` (days since 1970-01-01).
    static TimePoint at(long day, int hour, int minute = 0, int second = 0);
};

// The second half: shifts and sales day by day, refunds, expiry dates and low stock, the
// last settings.
void demo_trading(DemoBuild& b);

}  // namespace varokan
