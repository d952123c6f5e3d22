// Shared pieces of the order operations: see order_rows.h.
#include "restaurant/store/order_rows.h"

#include <cmath>

#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

bool is_given(const Record& v) {
    return !v.is_null() && !(v.is_string() && v.get_ref<const std::string&>().empty());
}

std::string order_time(const Record& at) {
    if (!is_given(at)) return iso_seconds(now());
    const std::string cut = cut_chars(text_of(at), 19);
    // The form is tested on the cut text, so 2025-03-01T12:30:15.250 passes and is kept as
    // 2025-03-01T12:30:15; a zone suffix is dropped without converting the time.
    if (!at.is_string() || !is_iso_datetime(cut))
        throw ValidationError("Vaxt düzgün yazılmayıb (məsələn 2025-03-01T12:30:15): " +
                              cut_chars(text_of(at), 40));
    return cut;
}

std::string split_note(const Record& number) { return "№" + text_of(number) + "-dən ayrılıb"; }

Record order_line(Record row) {
    // Read before the next line overwrites id with the uid; afterwards the row number would be
    // lost.
    const Record number = row["id"];
    row["id"] = row["uid"];
    row["row"] = number;
    return row;
}

std::optional<double> given_quantity(const Record& qty) {
    if (qty.is_boolean()) return std::nullopt;
    const double q = number_of(qty, NAN);
    if (!std::isfinite(q)) return std::nullopt;
    // The limit is tested after rounding. Zero and negative results pass, so callers check the
    // sign: 0.0004 becomes 0, which a split skips.
    const double rounded = py_round(q, 3);
    if (std::fabs(rounded) > MAX_QUANTITY) return std::nullopt;
    return rounded;
}

}  // namespace varokan::restaurant
