// A market shop for the analyses: goods, suppliers, receipts and sales written into a
// temporary database at the times a test names. Today is Wednesday 12 March 2025, noon.
#pragma once

#include <string>

#include "analytics/smart_reports.h"
#include "tests/store/smart_reports/smart_shop.h"

namespace varokan::testing {

class AnalyticsShopTest : public SmartShopTest {
  protected:
    void SetUp() override {
        SmartShopTest::SetUp();
        pin(2025, 3, 12);
    }
    static void pin(int y, int m, int d) { set_fake_now(local_time(y, m, d, 12, 0, 0)); }
    // "YYYY-MM-DDT10:00:00" of the day `back` days before today.
    static std::string days_ago(long back, const std::string& time = "10:00:00") {
        return iso_text(add_days(local_today(), -back)) + "T" + time;
    }
    // A completed sale of one line of product `pid` on the day `back` days ago.
    int n_ = 0;
    void sale_of(const std::string& pid, long back, double qty, double amount,
                 Record cost = nullptr) {
        const std::string id = "s" + std::to_string(++n_);
        sold(id, days_ago(back), amount, {{pid, "Mal " + pid, amount / qty, qty, amount, cost}});
    }
    double one(const std::string& sql, const Params& args = {}) {
        return number_of(smart::_q(*store, sql, args).at(0).at(0));
    }
};

}  // namespace varokan::testing
