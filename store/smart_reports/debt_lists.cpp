// Debts to suppliers and customers' credit debts.
#include "store/smart_reports/debt_lists.h"

#include <algorithm>
#include <cmath>

#include "store/data_store.h"
#include "store/money.h"

namespace varokan::smart {

SmartResult rep_firm_debts(DataStore& st, const std::string& /*q*/) {
    SmartResult res;
    for (const SmartRow& sup :
         _q(st, "SELECT id, name FROM suppliers WHERE active = 1 ORDER BY name")) {
        // One balance lookup per supplier, run after the name query; the debt is taken as
        // returned, not recomputed from the other three figures.
        const Record b = st.supplier_balance(sup[0]);
        // The absolute value keeps advances: a debt of -25 stays listed, while a remainder within
        // AMOUNT_TOLERANCE on either side of zero is skipped.
        if (std::fabs(number_of(b["debt"])) <= AMOUNT_TOLERANCE) continue;
        // The debt must stay at index 4: the sort, the note's total and the order of the column
        // titles rely on it.
        res.rows.push_back({sup[1], b["purchases"], b["returns"], b["paid"], b["debt"]});
    }
    // Stable, so suppliers with equal debts keep the query's name order.
    std::stable_sort(res.rows.begin(), res.rows.end(), [](const SmartRow& a, const SmartRow& b) {
        return number_of(a[4]) > number_of(b[4]);
    });
    res.title = "Firmalara borc";
    res.cols = {"Firma", "Alınıb ₼", "Qaytarılıb ₼", "Ödənilib ₼", "Borc ₼"};
    res.chart = {"bar", "Firma", "Borc ₼"};
    res.note = "Cəmi borc: " + note_amount(column_sum(res.rows, 4)) + " ₼";
    return res;
}

SmartResult rep_cust_debts(DataStore& st, const std::string& /*q*/) {
    SmartResult res;
    for (const Record& d : st.debtors()) {
        const std::string phone = text_of(member(d, "phone"));
        // The note sums index 2 of these rows, so its total comes from the cells as listed.
        res.rows.push_back({member(d, "name"), phone, _r(member(d, "debt"), 2)});
    }
    res.title = "Nisyə borcu olan alıcılar";
    res.cols = {"Alıcı", "Telefon", "Borc ₼"};
    res.chart = {"bar", "Alıcı", "Borc ₼"};
    res.note = "Cəmi: " + note_amount(column_sum(res.rows, 2)) + " ₼";
    return res;
}

}  // namespace varokan::smart
