// The restaurant's cash report: the front-office shift that is open now (the X) and every
// front-office shift closed in the period (the Z's, newest first), each with its X/Z report.
// The tills' shifts of real users never appear.
#include "restaurant/store/report_periods.h"
#include "restaurant/store/restoran_store.h"

namespace varokan::restaurant {

namespace {

Record cash_entry(RestoranStore& store, const Record& shift) {
    const Record head = {{"id", member(shift, "id")},
                         {"opened_at", member(shift, "opened_at")},
                         {"closed_at", member(shift, "closed_at")},
                         {"full_name", member(shift, "full_name")},
                         {"status", member(shift, "status")}};
    return {{"shift", head}, {"summary", store.rs_shift_report(shift)}};
}

}  // namespace

Records RestoranStore::rs_report_cash(const Record& start, const Record& end) {
    // Checked here, so that a bound that is no date is refused rather than compared.
    const std::optional<std::string> from = period_bound(start);
    const std::optional<std::string> until = period_bound(end);
    Records entries;
    const Record open = rs_fo_shift();
    if (!open.is_null()) entries.push_back(cash_entry(*this, open));
    for (const Record& shift :
         rs_z_list(from ? Record(*from) : Record(), until ? Record(*until) : Record()))
        entries.push_back(cash_entry(*this, shift));
    return entries;
}

}  // namespace varokan::restaurant
