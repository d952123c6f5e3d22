#include "app/screens/messaging/birthday_greeting.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/screens/messaging/birthday_rules.h"
#include "app/screens/messaging/coupon_reuse.h"
#include "app/screens/messaging/message_handover.h"
#include "app/screens/messaging/winback_message.h"
#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Coupons are looked for among those made since this many days ago: a greeting counts for a
// birthday from seven days before it.
constexpr int REUSE_DAYS = 7;

std::string greeting_meta(AppContext& ctx, const std::string& key) { return trim(text_of(ctx._get_meta(key, ""))); }

double greeting_percent(AppContext& ctx, const std::string& kind) {
    if (kind != "discount") return 0;
    const double v = number_of(Record(greeting_meta(ctx, "bday_pct")), 0.0);
    return std::isfinite(v) ? v : 0;
}

long greeting_days(AppContext& ctx) {
    const std::string stored = greeting_meta(ctx, "bday_days");
    const double v = stored.empty() ? 7.0 : number_of(Record(stored), 7.0);
    return std::isfinite(v) ? long(std::trunc(v)) : 7;
}

std::string when_text(long in_days, const std::string& next) {
    if (in_days == 0) return "bu gün";
    if (in_days == 1) return "sabah";
    if (in_days == 2) return "birigün";
    return day_month(next);
}

KeptCoupon greeting_coupon(StoreInterface& store, const Record& c, double pct, long days, long in_days,
                           const std::string& kind) {
    const std::string since = iso_date(now() - std::chrono::hours(24 * REUSE_DAYS));
    if (auto kept = unused_coupon(store, member(c, "id"), kind, pct, since)) return *kept;
    const Record made =
        store.create_bday_coupon(member(c, "id"), member(c, "name"), pct, days + in_days, kind);
    return KeptCoupon{text_of(made[0]), text_of(made[1])};
}

long in_days_of(const Record& c) {
    const double v = number_of(member(c, "in_days"), 0.0);
    return std::isfinite(v) ? long(v) : 0;
}

}  // namespace

std::string birthday_text(AppContext& ctx, const Record& c, double pct, const std::string& code,
                          const std::string& until) {
    return fill_placeholders(_birthday_template(ctx),
                             {{"ad", text_of(member(c, "name"))},
                              {"magaza", message_shop_name(ctx)},
                              {"endirim", _fmt(pct)},
                              {"kod", code.empty() ? "—" : code},
                              {"tarix", until.empty() ? "—" : day_month(until, true)},
                              {"nevaxt", when_text(in_days_of(c), text_of(member(c, "next")))}});
}

bool _bday_send(AppContext& ctx, const Record& c, const ui::Widget* parent) {
    Dialogs& dialogs = ctx.dialogs().over(parent);
    const std::optional<Handover> to = handover_for(ctx, c, dialogs);
    if (!to) return false;
    StoreInterface* store = ctx.shop_store();
    const std::string kind = _bday_kind(ctx);
    const double pct = greeting_percent(ctx, kind);
    KeptCoupon coupon;
    if (store && (pct > 0 || kind == "gift"))
        coupon = greeting_coupon(*store, c, pct, greeting_days(ctx), in_days_of(c), kind);
    const std::string text = birthday_text(ctx, c, pct, coupon.code, coupon.until);
    hand_over(ctx, *to, c, text, dialogs, "Ad günü", " — təbrik mətni köçürüldü.",
              "Mətni SMS və ya mesaja yapışdırın (Ctrl+V).");
    if (!store) return true;
    store->bday_mark_sent(member(c, "id"));
    store->audit(std::string("Ad günü təbriki") + (to->wa ? " (WhatsApp)" : " (mətn köçürüldü)"),
                 text_of(member(c, "name")) + " " + text_of(member(c, "phone")) +
                     (coupon.code.empty() ? "" : " • kupon " + coupon.code));
    return true;
}

}  // namespace varokan::app
