// The coupon a sale uses, closed with the sale inside its write transaction. The coupon
// book is one meta value read and written whole, so reading it here, under the sale's
// write lock, is what keeps two tills (or two held sales) from both using one coupon.
#include "store/coupon_book.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/note_text.h"
#include "store/sale_settlement.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// The audit action of an offline sale that used a coupon this database cannot close.
const char* const COUPON_NOT_CLOSED = "Oflayn satışın kuponu bağlanmadı";

// The coupon code a sale carries, as the till shows it: trimmed and upper-cased.
std::string coupon_code_of(const Record& extra) {
    if (!extra.is_object()) return "";
    return upper_ascii(trim(text_of(member(extra, "coupon"))));
}

// An offline till gave the discount while it could not ask this database, and the
// customer left with it, so the sale itself stands. The coupon closes with it when it
// is still open (its date was judged by the till at the time of the sale); one used
// meanwhile keeps the sale that used it first, and the second use is put on record.
void use_offline_coupon(DataStore& store, CouponBook& book, const std::string& code,
                        const Record& s) {
    const Record map = book.all();
    const Record& coupon = map.contains(code) ? map[code] : Record();
    if (coupon.is_object() && text_of(member(coupon, "used")).empty()) {
        book.use(code, s["id"]);
        return;
    }
    const std::string why = coupon.is_object()
                                ? "artıq satış " + text_of(member(coupon, "used")) + " ilə istifadə olunub"
                                : "belə kupon yoxdur";
    store.audit(COUPON_NOT_CLOSED,
                "kupon " + code + " • satış " + text_of(s["id"]) + " • " + why);
}

}  // namespace

void use_sale_coupon(DataStore& store, const Record& s, const Record& extra) {
    const std::string code = coupon_code_of(extra);
    if (code.empty()) return;
    CouponBook book(store.conn());
    if (truth_of(member(s, "offline"))) return use_offline_coupon(store, book, code, s);
    const Record found = book.find(code);
    if (!found[0].is_object())
        throw ValidationError("Kupon " + code + ": " + text_of(found[1]));
    book.use(code, s["id"]);
}

}  // namespace varokan
