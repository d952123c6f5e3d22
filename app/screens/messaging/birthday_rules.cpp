#include "app/screens/messaging/birthday_rules.h"

#include <cmath>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/screens/receipt/whatsapp.h"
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

Records _bday_due(AppContext& ctx) {
    StoreInterface* store = ctx.shop_store();
    if (!store) return {};
    const std::string stored = trim(meta_text(ctx, "bday_advance"));
    const double ahead = stored.empty() ? 1.0 : number_of(Record(stored), 1.0);
    const Record all = store->birthdays_between(std::isfinite(ahead) ? std::trunc(ahead) : 1.0);
    Records due;
    for (const Record& c : all.is_array() ? all : Record::array())
        if (text_of(store->bday_sent_on(member(c, "id"), member(c, "next"))).empty()) due.push_back(c);
    return due;
}

}  // namespace varokan::app
