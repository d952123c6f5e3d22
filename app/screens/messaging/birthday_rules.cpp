#include "app/screens/messaging/birthday_rules.h"

#include <cmath>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/screens/receipt/whatsapp.h"
#include "store/birthday_marks.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

std::string meta_text(AppContext& ctx, const std::string& key) { return text_of(ctx._get_meta(key, "")); }

}  // namespace

std::string _bday_kind(AppContext& ctx) { return meta_text(ctx, "bday_kind") == "gift" ? "gift" : "discount"; }

bool _bday_on(AppContext& ctx) {
    const std::string stored = meta_text(ctx, "bday_enabled");
    return _wa_on(ctx) ? stored == "1" : stored != "0";
}

std::string _birthday_template(AppContext& ctx, const std::string& kind) {
    const std::string k = kind.empty() ? _bday_kind(ctx) : kind;
    return message_text(meta_text(ctx, k == "gift" ? "bday_text_gift" : "bday_text"), bday_default(k));
}

Records birthday_rows(AppContext& ctx, double days_ahead) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return {};
    const Record found = store->birthdays_between(days_ahead);
    if (!found.is_array() || found.empty()) return {};
    const birthday_marks::BirthdayMarks marks(birthday_marks::map_of(store->get_meta("bday_sent", "")),
                                              birthday_marks::map_of(store->get_meta("bday_coupons", "")));
    Records rows;
    for (Record row : found) {
        const std::string cid = text_of(member(row, "id")), next = text_of(member(row, "next"));
        const Record coupon = marks.newest_coupon(cid, birthday_marks::week_before(next));
        row["sent_on"] = marks.greeting_for(cid, next);
        row["coupon_code"] = coupon[0];
        row["coupon"] = coupon[1];
        rows.push_back(std::move(row));
    }
    return rows;
}

double bday_advance_days(AppContext& ctx) {
    const std::string stored = trim(meta_text(ctx, "bday_advance"));
    const double ahead = stored.empty() ? 1.0 : number_of(Record(stored), 1.0);
    return std::isfinite(ahead) ? std::trunc(ahead) : 1.0;
}

Records bday_due_of(const Records& rows, double advance) {
    Records due;
    for (const Record& c : rows)
        if (number_of(member(c, "in_days"), 0.0) <= advance && text_of(member(c, "sent_on")).empty())
            due.push_back(c);
    return due;
}

Records _bday_due(AppContext& ctx) {
    const double advance = bday_advance_days(ctx);
    return bday_due_of(birthday_rows(ctx, advance), advance);
}

}  // namespace varokan::app
