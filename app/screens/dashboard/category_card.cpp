// The dashboard's category shares card.
#include "app/screens/dashboard/category_card.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>

#include "app/app_context.h"
#include "app/lifecycle/error_log.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/dash_card.h"
#include "app/screens/dashboard/dash_periods.h"
#include "app/screens/dashboard/dashboard_memory.h"
#include "app/shell/screen_memory.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

constexpr std::size_t CAT_LINE_CHARS = 28;
// A fraction of the track's width: a share of 0.5% is drawn as 2%, though its text keeps the real
// figure.
constexpr double CAT_MIN_BAR = 0.02;  // a small category still shows a sliver
const char* const CAT_VIOLET = "#8b5cf6";
constexpr int CAT_LIST_INSET = 8;  // the list's margin inside the card
// Derived from the list's inset, so that changing the inset leaves the texts where they are. An
// inset above 10 would make the margin below the total negative.
constexpr int CAT_ROW_PADX = 18 - CAT_LIST_INSET;
constexpr int CAT_TOTAL_BELOW = 10 - CAT_LIST_INSET;

const Record CAT_CLEAR{{"fg_color", "transparent"}};

Record cat_font(int size, bool bold = false) {
    return Record{{"size", size}, {"weight", bold ? "bold" : "normal"}};
}

// One period's categories as the card keeps them for the page's life.
struct CategoryEntry {
    Record rows = Record::array();  // pairs (name, amount), largest first
    double total = 0;
    // Tells a failed read from a period without sales, as both have no rows.
    bool unread = false;
};

// The page's five largest 30-day categories, their total the sum of their amounts; none
// when the page has not got them.
std::optional<CategoryEntry> page_categories(const Record& dd) {
    // A missing "cats" becomes null and gives no entry, but an empty list does give one, so the
    // card then says there were no sales and not that the read failed.
    const Record cats = dd.is_object() ? dd.value("cats", Record()) : Record();
    if (!cats.is_array()) return std::nullopt;
    CategoryEntry e;
    e.rows = cats;
    // A pair without an amount adds nothing to the total but stays in the rows, where it is drawn
    // with dashes.
    for (const Record& c : cats)
        if (c.is_array() && c.size() >= 2) e.total += number_of(c[1]);
    e.total = money(e.total);
    return e;
}

// The card's working state: `fill` takes the period from the button, gets its entry from the cache
// or through `read`, and draws it with `row`. The context is held by reference and must outlive
// this object; the page's data is a copy.
struct Categories {
    AppContext& ctx;
    Record dd;
    std::array<std::string, 6> colors;
    ui::SegmentedButton* period;
    ui::Widget* list;
    // Keyed by the period's key, not its label. Failed and fallback entries are kept too, so
    // picking a failed period again does not retry it; a new build of the page does.
    std::map<std::string, CategoryEntry> cache;

    // A closed store and an answer of the wrong shape are thrown, so that they take the same path
    // as a failing store: a note in the log, then the fallback or an unread entry. The caller gets
    // an entry in each of these cases.
    CategoryEntry read(const std::string& key) {
        try {
            StoreInterface* store = ctx.shop_store();
            if (store == nullptr) throw std::runtime_error("mağaza açıq deyil");
            const Record got = store->dash_categories(key);
            if (!got.is_object()) throw std::runtime_error("cavab gözlənən şəkildə deyil");
            CategoryEntry e;
            const Record rows = got.value("rows", Record());
            if (rows.is_array()) e.rows = rows;
            // The store's own total is used because it covers the categories beyond the rows as
            // well; the shares shown may therefore add up to less than 100%.
            e.total = number_of(got.value("total", Record(0)));
            return e;
        } catch (const std::exception& err) {
            log_note(ctx.mode(), "Kateqoriyalar (" + key + ") oxunmadı: " + err.what());
        }
        // The page's own categories cover 30 days, so they may stand in for this period alone.
        if (key == "30")
            if (auto fallback = page_categories(dd)) return *fallback;
        CategoryEntry failed;
        failed.unread = true;
        return failed;
    }

    void row(int i, const Record& pair, double total) {
        Look& look = ctx.look();
        const std::string name = pair.is_array() && !pair.empty() ? text_of(pair[0]) : "";
        const Record amount = pair.is_array() && pair.size() >= 2 ? pair[1] : Record();
        // An amount of 30 in a total of 120 gives 25. A zero total is replaced by 1 to avoid
        // dividing by zero.
        const double share = number_of(amount) / (total == 0 ? 1 : total) * 100;

        auto* frame = list->make<ui::Frame>(CAT_CLEAR);
        frame->pack(Record{{"fill", "x"}, {"padx", CAT_ROW_PADX}, {"pady", Record::array({0, 9})}});
        auto* line = frame->make<ui::Frame>(CAT_CLEAR);
        line->pack(Record{{"fill", "x"}});
        line->make<ui::Label>(Record{{"text", category_line(i + 1, name)},
                                     {"font", cat_font(12)},
                                     {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}});
        // Packed from the right before the amount, so it stands outermost; its fixed width lines
        // up the amounts of all rows.
        line->make<ui::Label>(Record{{"text", amount.is_number() ? share_text(share) : "—"},
                                     {"width", 40},
                                     {"anchor", "e"},
                                     {"font", cat_font(12)},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"side", "right"}});
        line->make<ui::Label>(Record{{"text", amount.is_number() ? fmt_money(amount) : "—"},
                                     {"font", cat_font(12, true)},
                                     {"text_color", look._text()}})
            ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 6})}});

        auto* track = frame->make<ui::Frame>(
            Record{{"height", 6}, {"corner_radius", 3}, {"fg_color", look._bg()}});
        track->pack(Record{{"fill", "x"}, {"pady", Record::array({3, 0})}});
        // The bar is placed, not packed, so it does not change the track's size and its width
        // follows the track: a share of 25 gives 0.25. The colours repeat from the seventh row on.
        track
            ->make<ui::Frame>(Record{
                {"height", 6}, {"corner_radius", 3}, {"fg_color", colors[i % colors.size()]}})
            ->place(Record{{"x", 0},
                           {"y", 0},
                           {"relheight", 1},
                           {"relwidth", std::clamp(share / 100, CAT_MIN_BAR, 1.0)}});
    }

    void fill() {
        const std::string label = period->get();
        // Remembered before the read, so the next build opens on this period even when reading it
        // fails.
        ctx.memory().dash.cat_period = label;
        const std::string key = dash_period_key(label);
        if (!cache.count(key)) cache[key] = read(key);
        const CategoryEntry& e = cache[key];

        while (!list->children().empty()) list->children().back()->destroy();
        Look& look = ctx.look();
        if (e.rows.empty()) {
            list->make<ui::Label>(Record{{"text", e.unread ? CATEGORIES_UNREAD : CATEGORIES_EMPTY},
                                         {"font", cat_font(13)},
                                         {"text_color", look._muted()}})
                ->pack(Record{{"pady", 20}});
            return;
        }
        for (std::size_t i = 0; i < e.rows.size(); ++i)
            row(static_cast<int>(i), e.rows[i], e.total);
        list->make<ui::Label>(Record{{"text", "Cəmi: " + fmt_money(e.total)},
                                     {"font", cat_font(11)},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "e"},
                          {"padx", CAT_ROW_PADX},
                          {"pady", Record::array({0, CAT_TOTAL_BELOW})}});
    }
};

}  // namespace

// The limit covers the rank as well: "3. " leaves 25 characters for the name.
std::string category_line(int rank, const std::string& name) {
    return cut_chars(std::to_string(rank) + ". " + name, CAT_LINE_CHARS);
}

// Rounded before the cast, which alone would cut 12.9 to 12; 12.5 gives "12%" and 13.5 gives
// "14%". Each share is rounded by itself, so three equal ones show 33% each.
std::string share_text(double share) {
    return std::to_string(static_cast<long long>(py_round(share, 0))) + "%";
}

CategoryCard _category_card(AppContext& ctx, ui::Widget* trio, const Record& dd,
                            const std::string& acc) {
    Look& look = ctx.look();
    const DashCard dc = _dash_card(look, trio, "🏷  Kateqoriyalar");
    dc.card->grid(Record{{"row", 0}, {"column", 2}, {"sticky", "nsew"}});

    auto* period =
        dc.head->make<ui::SegmentedButton>(Record{{"values", dash_period_labels()},
                                                  {"height", 26},
                                                  {"font", 12},
                                                  {"selected_color", COLOR_EMERALD},
                                                  {"selected_hover_color", COLOR_EMERALD_HOVER}});
    // Must come before the first `fill`, which takes its period from the button.
    period->set(ctx.memory().dash.cat_period);
    period->pack(Record{{"side", "right"}});

    // The list keeps clear of the card's border and rounded bottom corners (a transparent frame
    // paints the card colour over them); its rows and total line take the rest of their
    // margins, so that they sit 18 px from the card's sides and the total 10 px above its
    // bottom.
    auto* list = dc.card->make<ui::Frame>(CAT_CLEAR);
    list->pack(Record{{"fill", "both"},
                      {"expand", true},
                      {"padx", CAT_LIST_INSET},
                      {"pady", Record::array({0, CAT_LIST_INSET})}});

    // Shared ownership keeps this state alive after the function returns: the button's command
    // holds a copy of the pointer, and with it the cache.
    auto cats = std::make_shared<Categories>(
        Categories{ctx,
                   dd,
                   {acc, COLOR_BLUE, COLOR_AMBER, COLOR_RED, CAT_VIOLET, COLOR_TEAL},
                   period,
                   list,
                   {}});
    // The label passed in is ignored, as `fill` asks the button itself; a click and the first fill
    // below thus run the same way.
    period->set_command([cats](const std::string&) { cats->fill(); });
    cats->fill();
    return CategoryCard{dc.card, period, list};
}

}  // namespace varokan::app
