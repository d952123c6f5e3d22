// The dashboard's attention card.
#include "app/screens/dashboard/attention_card.h"

#include <exception>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/dash_card.h"
#include "app/screens/dashboard/dash_line.h"
#include "app/screens/dashboard/dash_texts.h"
#include "app/screens/inventory/expiry_rows.h"
#include "net/vrbridge.h"
#include "store/store_interface.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

// Collects the warnings for the dashboard card and draws them. attention_card asks attention_list
// for the entries; that one turns the extras record into lines and then lets the expiry and
// phone-count checks read the store for their own. They all write into one AttentionList, so a
// check that throws or finds a null count only sets `unread` and leaves the lines of the others
// standing. Drawing depends on both parts of the list: the entries give the lines, and `unread`
// decides between the all-fine text and the notice.
std::string count_text(const Record& n) { return std::to_string(static_cast<long long>(number_of(n))); }

// A service session has every feature on, and the store is not asked then; otherwise the store's
// answer for `key` decides.
bool feature_on(AppContext& ctx, const char* key) { return ctx._is_service() || ctx.shop_store()->feature(key); }

// One of the extras' counts: a line when above 0; an unread count (null) is noted.
void add_count(AttentionList& list, const Record& extra, const char* field, const char* icon,
               const std::string& before, const std::string& after, const char* key) {
    // Null means the count is unknown, which is not the same as zero: returning with `unread` set
    // keeps the card from claiming that all is fine.
    const Record& n = member(extra, field);
    if (n.is_null()) {
        list.unread = true;
        return;
    }
    // A count of 3 in "out_of_stock" gives "Tükənib: 3 mal"; 0 adds nothing and is not noted as
    // unread.
    if (number_of(n) > 0) list.entries.push_back({icon, before + count_text(n) + after, key});
}

void add_expiry(AppContext& ctx, AttentionList& list) {
    // Outside the "market" mode the check does not apply, so it ends without marking anything as
    // unread.
    if (ctx.mode() != "market") return;
    try {
        const Records rows = ctx.shop_store()->expiring_products(_exp_days(ctx));
        int past = 0;
        // Only a negative `left` is past; 0 still counts as approaching. Rows with -2, 0 and 5
        // give past = 1 out of 3 listed.
        for (const Record& r : rows)
            if (number_of(member(r, "left")) < 0) ++past;
        // The first number is all the rows, the past ones included; expiry_message takes them off
        // again.
        if (!rows.empty())
            list.entries.push_back({"⏰", expiry_message(static_cast<int>(rows.size()), past), GO_EXPIRY});
    } catch (const std::exception&) {
        list.unread = true;
    }
}

// The counts phones sent, first of all lines, for an administrator on the computer that
// holds the database (only there can they be approved).
void add_phone_counts(AppContext& ctx, AttentionList& list) {
    StoreInterface* store = ctx.shop_store();
    // For anyone who could not approve the counts the check ends silently, without `unread`. The
    // null test must stay before is_local(), and the dereference below relies on it too.
    if (!ctx._is_admin() || !store || !store->is_local()) return;
    try {
        const size_t waiting = net::vrbridge::counts(*store).size();
        // Inserted at the front, so this line leads the card although its check runs last.
        if (waiting > 0)
            list.entries.insert(list.entries.begin(),
                                {"📲", "Telefondan sayım gəlib: " + std::to_string(waiting) + " — təsdiq gözləyir",
                                 GO_PHONE_COUNTS});
    } catch (const std::exception&) {
        list.unread = true;
    }
}

void unread_label(ui::Widget* card) {
    card->make<ui::Label>(Record{{"text", UNREAD_CARD},
                                 {"font", Record{{"size", 13}}},
                                 {"text_color", COLOR_AMBER},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({4, 8})}});
}

}  // namespace

// `past` is a part of `listed` and must not exceed it. With 7 listed and 2 past the text says 2
// past and 5 approaching; with none past it gives the plain count.
std::string expiry_message(int listed, int past) {
    if (past > 0)
        return "Son tarix: " + std::to_string(past) + " keçib, " + std::to_string(listed - past) + " yaxınlaşır";
    return "Son tarixi yaxınlaşır: " + std::to_string(listed) + " mal";
}

AttentionList attention_list(AppContext& ctx, const Record& extra) {
    AttentionList list;
    // Without extras the four counts are skipped under a single `unread`, but the expiry and phone
    // checks below still run, since they read the store themselves.
    if (extra.is_null()) {
        list.unread = true;
    } else {
        add_count(list, extra, "out_of_stock", "⛔", "Tükənib: ", " mal", GO_OUT);
        add_count(list, extra, "low_stock", "📉", "Aşağı stok: ", " mal", GO_LOW);
        add_count(list, extra, "over_limit", "👥", "Limiti keçən nisyə: ", "", GO_DEBTORS);
        // The safe's count matters only where the shop uses the safe.
        const Record& z = member(extra, "z_not_in_safe");
        // The feature is asked only when the count would change the list, that is when it is null
        // or above 0. In a shop without the safe even a null count is passed over, so it cannot
        // bring up the unread notice.
        if ((z.is_null() || number_of(z) > 0) && feature_on(ctx, "safe"))
            add_count(list, extra, "z_not_in_safe", "🔐", "Seyfə yazılmamış Z: ", "", "safe");
    }
    add_expiry(ctx, list);
    add_phone_counts(ctx, list);
    return list;
}

void attention_card(AppContext& ctx, ui::Widget* trio, const Record& extra) {
    Look& look = ctx.look();
    const DashCard card = _dash_card(look, trio, "⚠  Diqqət tələb edir");
    card.card->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "nsew"}, {"padx", Record::array({0, 14})}});
    const AttentionList list = attention_list(ctx, extra);
    // Both conditions are needed: an empty list with `unread` set means that nothing is known to
    // be wrong, not that nothing is, and then only the notice is shown.
    if (list.entries.empty() && !list.unread)
        card.card->make<ui::Label>(Record{{"text", ALL_FINE},
                                          {"font", Record{{"size", 13}}},
                                          {"text_color", look._accent()},
                                          {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({4, 16})}});
    for (const AttentionEntry& e : list.entries) {
        // A line whose screen is not there for this user shows its count without a link.
        const bool ready = dash_target_ready(ctx, e.key);
        // The link text and the target key are given or left out together, so a line never shows
        // "Bax →" without a place to go.
        _dash_line(ctx, card.card, e.icon + "  " + e.message, ready ? "Bax →" : "", std::nullopt,
                   ready ? std::optional<std::string>(e.key) : std::nullopt, true);
    }
    // The notice can stand under real lines as well, when some figures were read and others were
    // not.
    if (list.unread) unread_label(card.card);
    // Room under the last line; narrow, so that it leaves the card's rounded bottom edge free.
    card.card->make<ui::Frame>(Record{{"width", 1}, {"height", 8}, {"fg_color", "transparent"}, {"corner_radius", 0}})
        ->pack();
}

}  // namespace varokan::app
