// Placeholders for the analyses still being written.
#include <stdexcept>

#include "analytics/smart_reports.h"

namespace varokan::analytics {
namespace {
// Gives the analyses' functions bodies that throw `std::logic_error`, so a call fails at once
// instead of returning a made-up result. Being `[[noreturn]]`, the helper lets them end without a
// return value. A program may hold one definition of each function, so an implementation of one
// cannot be linked beside its placeholder here.
[[noreturn]] void not_built() { throw std::logic_error("not built"); }
}  // namespace

PeriodMetrics _metrics(DataStore&, const std::optional<Day>&, const std::optional<Day>&) { not_built(); }
std::optional<double> _pct(double, const std::optional<double>&) { not_built(); }
DaySeries _day_sales(DataStore&, Day, Day) { not_built(); }
ForecastModel _forecast_model(DataStore&) { not_built(); }
DailyRates _daily_rate(DataStore&, int) { not_built(); }
std::vector<CostChange> _cost_changes(DataStore&, const std::string&, const std::optional<std::string>&) { not_built(); }
// Where `insights` calls this, its catch of `std::exception` absorbs the throw and just the
// problem lines are lost.
std::vector<ProblemRecord> problems(DataStore&) { not_built(); }
std::vector<Insight> insights(DataStore&, int) { not_built(); }
SmartResult rep_compare(DataStore&, const std::string&) { not_built(); }
SmartResult rep_forecast(DataStore&, const std::string&) { not_built(); }
SmartResult rep_stockout(DataStore&, const std::string&) { not_built(); }
SmartResult rep_order(DataStore&, const std::string&, const std::optional<NamedParty>&) { not_built(); }
SmartResult rep_price_up(DataStore&, const std::string&) { not_built(); }
SmartResult rep_problems(DataStore&, const std::string&) { not_built(); }
SmartResult rep_insights(DataStore&, const std::string&) { not_built(); }

}  // namespace varokan::analytics
