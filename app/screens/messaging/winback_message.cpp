/*
 * Composes one win-back message and sends it. `_wb_send` first settles where the message can go,
 * then `_wb_text` builds it from the settings in meta, the customer's fields and, for a lapsed
 * customer, a coupon; after the handover the store gets the sent mark and the audit row. The order
 * matters because composing can create a coupon in the store, which must not happen for a customer
 * who cannot be reached.
 */
#include "app/screens/messaging/winback_message.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/screens/messaging/coupon_reuse.h"
#include "app/screens/messaging/message_handover.h"
#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const LAPSED = "lapsed";

std::string wb_meta(AppContext& ctx, const std::string& key) { return text_of(ctx._get_meta(key, "")); }

// The whole text as a number; none for anything else (a decimal comma included).
std::optional<double> read_number(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const double v = std::stod(t, &used);
        // `stod` stops at the first character it can't use: "7,5" gives 7 with one character read
        // out of three, so it is refused. It also accepts "inf" and "nan", which the finite check
        // turns away.
        if (used != t.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ends_with(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ends_with_any(const std::string& s, std::initializer_list<const char*> tails) {
    for (const char* t : tails)
        if (ends_with(s, t)) return true;
    return false;
}

Texts words_of(const std::string& name) {
    Texts out;
    size_t i = 0;
    while (i < name.size()) {
        const size_t start = name.find_first_not_of(" \t\r\n", i);
        if (start == std::string::npos) break;
        // The last word has no blank after it; the npos of that search is cut to the text's
        // length.
        const size_t end = std::min(name.find_first_of(" \t\r\n", start), name.size());
        out.push_back(name.substr(start, end - start));
        i = end;
    }
    return out;
}

// Every " !" made "!" and every pair of blanks one blank, in one pass from the left.
std::string tidy_blanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An empty form of address leaves a gap behind: "{ad} {muraciet}!" becomes "{ad} !" and
        // here "{ad}!".
        if (text[i] == ' ' && i + 1 < text.size() && (text[i + 1] == '!' || text[i + 1] == ' ')) {
            out += text[i + 1];
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// The customer's open come-back coupon at this percent, or a new one.
KeptCoupon winback_coupon(StoreInterface& store, const Record& c, const WinbackCfg& cfg) {
    // `_wb_cfg` caps the validity at 60 days, the same span as this look back, so a coupon still
    // valid is not missed for its age.
    const std::string since = iso_date(now() - std::chrono::hours(24 * 60));
    // After a change of the percent setting the old coupon no longer matches, and a new one is
    // made.
    if (auto kept = unused_coupon(store, member(c, "id"), "winback", cfg.pct, since)) return *kept;
    const Record made = store.create_winback_coupon(member(c, "id"), member(c, "name"), cfg.pct, cfg.days);
    return KeptCoupon{text_of(made[0]), text_of(made[1])};
}

}  // namespace

std::optional<long> whole_of_text(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const long v = std::stol(t, &used);
        // "7.5" stops after the 7 and is refused; a number too large for long throws and gives
        // none as well.
        if (used != t.size()) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string message_shop_name(AppContext& ctx) {
    const std::string name = wb_meta(ctx, "business_name");
    return name.empty() ? "Mağazamız" : name;
}

WinbackCfg _wb_cfg(AppContext& ctx) {
    WinbackCfg cfg;
    // Unreadable text falls back to the default, while a readable number out of range goes to the
    // nearest limit: "abc" gives 10, "80" gives 50, "-5" gives 0.
    cfg.pct = std::clamp(read_number(wb_meta(ctx, "winback_pct")).value_or(10.0), 0.0, 50.0);
    // Whole days are required here: "7.5" gives the default 7, "0" gives 1 and "90" gives 60.
    cfg.days = std::clamp(whole_of_text(wb_meta(ctx, "winback_days")).value_or(7L), 1L, 60L);
    cfg.tpl = message_text(wb_meta(ctx, "winback_tpl"), WB_TPL);
    cfg.btpl = message_text(wb_meta(ctx, "bonus_tpl"), BONUS_TPL);
    return cfg;
}

std::string _muraciet(const Texts& parts) {
    if (parts.size() < 2) return "";
    const std::string last = pylower(parts.back());
    // Decided by the ending of the last word, so the family name or patronymic must come last:
    // "Əliyeva" ends in "eva" and gives "xanım", "Əliyev" ends in "ev" and gives "bəy". The
    // endings are lower case, hence the folding above.
    if (last == "qızı" || last == "qizi" || ends_with_any(last, {"ova", "eva", "yeva", "ovna", "evna"}))
        return "xanım";
    if (last == "oğlu" || last == "oglu" || ends_with_any(last, {"ov", "ev", "yev", "ович"})) return "bəy";
    return "";
}

std::string fill_placeholders(const std::string& text, const std::map<std::string, std::string>& values) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open + 1);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        const auto it = values.find(text.substr(open + 1, close - open - 1));
        if (it != values.end()) {
            out += it->second;
            i = close + 1;
        } else {
            // Only the brace is consumed, not the text up to "}". In "{x {ad}" the first key read
            // is "x {ad", which is unknown; the search goes on after the first brace and still
            // finds "{ad}".
            out += '{';  // not a placeholder: a later "{" may still start one
            i = open + 1;
        }
    }
    // Whatever follows the last value put in, including a "{" that is never closed.
    out.append(text, std::min(i, text.size()), std::string::npos);
    return out;
}

std::pair<std::string, std::string> _wb_text(AppContext& ctx, const std::string& kind, const Record& c) {
    const WinbackCfg cfg = _wb_cfg(ctx);
    std::string code;
    std::string text;
    if (kind == LAPSED) {
        std::string sentence;
        StoreInterface* store = ctx.shop_store();
        // Without a percent or a store the sentence stays empty, and "{kupon}" simply disappears
        // from the text.
        if (cfg.pct > 0 && store) {
            const KeptCoupon coupon = winback_coupon(*store, c, cfg);
            code = coupon.code;
            sentence = fill_placeholders(
                WB_COUPON, {{"endirim", _fmt(cfg.pct)}, {"kod", code}, {"tarix", day_month(coupon.until)}});
        }
        text = cfg.tpl;
        text = fill_placeholders(text, {{"kupon", sentence}});
    } else {
        text = cfg.btpl;
    }
    const std::string name = text_of(member(c, "name"));
    const Texts words = words_of(name);
    // The form of address goes in before the blanks are tidied, since it may be empty. The
    // customer's own values follow in the last pass, so that blanks or braces inside a name are
    // neither tidied nor read as placeholders.
    text = tidy_blanks(fill_placeholders(text, {{"muraciet", _muraciet(words)}}));
    // "{ad}" takes the first word of the name; a name of blanks alone has no words and is used as
    // it is.
    return {fill_placeholders(text, {{"ad", words.empty() ? name : words.front()},
                                     {"magaza", message_shop_name(ctx)},
                                     {"bonus", plain_money(number_of(member(c, "bonus"), 0.0))},
                                     {"kod", code.empty() ? "—" : code}}),
            code};
}

bool _wb_send(AppContext& ctx, const std::string& kind, const Record& c, const ui::Widget* parent) {
    Dialogs& dialogs = ctx.dialogs().over(parent);
    // This must come before `_wb_text`, which may create a coupon: a refused phone then leaves
    // neither a coupon nor a sent mark.
    const std::optional<Handover> to = handover_for(ctx, c, dialogs);
    if (!to) return false;
    const auto [text, code] = _wb_text(ctx, kind, c);
    hand_over(ctx, *to, c, text, dialogs, "Mesaj", " — mətn köçürüldü.", "SMS və ya mesaja yapışdırın (Ctrl+V).");
    StoreInterface* store = ctx.shop_store();
    // With no store there is nowhere to record the sending, but the message has been handed over,
    // so the answer is still true.
    if (!store) return true;
    // A kind other than "lapsed" is recorded as a bonus reminder, the same split `_wb_text` makes.
    store->winback_mark_sent(member(c, "id"), kind == LAPSED ? LAPSED : "bonus");
    store->audit(kind == LAPSED ? "Geri qaytarma mesajı" : "Bonus xatırlatması",
                 text_of(member(c, "name")) + " " + text_of(member(c, "phone")) + (code.empty() ? "" : " • kupon " + code));
    return true;
}

}  // namespace varokan::app
