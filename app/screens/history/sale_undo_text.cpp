/*
 * Builds the wording shown around undoing a sale and fetches the sale afresh from the store. The
 * text functions work on the record they are given alone, so a caller wanting current figures
 * passes the result of stored_sale. Both questions start with receipt_head, which keeps the
 * receipt number and total alike in them.
 */
#include "app/screens/history/sale_undo_text.h"

#include "store/editions.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/sale_number.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

Record stored_sale(StoreInterface* store, const Record& sale) {
    if (!store) return Record();
    const Record fresh = store->get_sale(text_of(member(sale, "id")));
    // An empty object is turned into null too, so callers need a single test.
    return fresh.is_object() && !fresh.empty() ? fresh : Record();
}

namespace {

// Amounts within this distance of zero are no amount.
constexpr double kTolerance = 0.004;

// A money field as a number: missing, empty or unreadable counts as 0.
double amount_of(const Record& sale, const char* key) { return number_of(member(sale, key), 0.0); }

// The stored time to the minute, "T" shown as a blank.
std::string minute_of(const Record& created_at) {
    // Sixteen characters reach to the minutes: "2025-03-05T09:07:31" becomes "2025-03-05T09:07",
    // then "2025-03-05 09:07".
    std::string s = cut_chars(text_of(created_at), 16);
    for (char& c : s)
        if (c == 'T') c = ' ';
    return s;
}

}  // namespace

std::string receipt_head(const Record& sale) {
    return "Çek № " + sale_number(text_of(member(sale, "id"))) + " — " +
           fmt_money(amount_of(sale, "total"));
}

std::string refund_question(const Record& sale) {
    return receipt_head(sale) +
           "\n\nBu satışı qaytarmaq istəyirsiniz?\nMəhsullar stoka geri əlavə olunacaq.";
}

std::string refund_summary(const Record& sale) {
    std::string text = "Satış qaytarıldı, stok yeniləndi.";
    const double credit = money(amount_of(sale, "credit_part"));
    // With a total of 50 and a credit part of 20, the debt falls by 20 and 30 is paid back in
    // money.
    if (credit > kTolerance)
        text += "\nBorcdan silindi: " + fmt_money(credit) + "; pul qaytarılacaq: " +
                fmt_money(amount_of(sale, "total") - credit);
    return text;
}

std::string delete_question(const Record& sale) {
    // Any status other than "refunded", a missing one included, gets the wording that the goods go
    // back to stock.
    const bool refunded = text_of(member(sale, "status")) == "refunded";
    return receipt_head(sale) + "\n" + minute_of(member(sale, "created_at")) + "  ·  " +
           text_of(member(sale, "cashier")) + "\n\n" +
           (refunded ? "Qaytarılmış çek siyahıdan silinəcək (mallar onsuz da stoka qaytarılıb)."
                     : "Satış çeki silinəcək, mallar stoka geri qayıdacaq.") +
           "\nBağlanmış növbənin Z hesabatı dəyişmir. Silinmə «Hərəkət jurnalı»nda "
           "görünəcək.\n\nDavam edilsin?";
}

}  // namespace varokan::app
