/*
 * Lists groups of similarly spelled categories and merges the ticked ones into the name chosen in
 * each. `add_group` builds one box per group and ties its tick and radio buttons to two variables
 * kept in a `MergeRow`; `merge_rows` later reads only those rows, not the widgets. `do_merge` then
 * renews the till's rules, closes the dialog, reports the counts and calls `merged`, in that
 * order. The rows end with the dialog, so the merge must be finished before it closes.
 */
#include "app/screens/product_groups/similar_categories_dialog.h"

#include <algorithm>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/product_groups/fitted_text.h"
#include "app/screens/product_groups/till_rules.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/radio_button.h"
#include "ui/scrollable_frame.h"
#include "ui/variable.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr const char* SIMILAR_TITLE = "Oxşar kateqoriyalar";
constexpr const char* REPORT_TITLE = "Kateqoriyalar";
constexpr const char* SIMILAR_EXPLANATION =
    "Eyni kateqoriya fərqli yazılıb — satış və hesabatlar ikiyə bölünür. Hər qrupda saxlanacaq adı "
    "seçin, qalanlarının malları ona keçəcək.";
constexpr int SIMILAR_WIDTH = 600;

// A pair holds the category's name at 0 and its number of goods at 1.
std::string name_of(const Record& pair) { return text_of(pair.at(0)); }
std::string count_text(const Record& pair) { return "   (" + text_of(pair.at(1)) + " mal)"; }

constexpr int INDENT = 40;  // the names stand this far in, under the tick

// The count is an int so that the sizes worked out from it can go through `std::min` with int
// limits.
int group_count(const Record& groups) { return static_cast<int>(groups.size()); }

}  // namespace

// ----- The merge -----

MergeCounts merge_rows(StoreInterface& store, const std::vector<MergeRow>& rows) {
    // Groups are merged one after another, and a failure leaves the loop at once: groups already
    // merged stay merged, and their counts are lost with the exception.
    MergeCounts counts;
    for (const MergeRow& row : rows) {
        if (!row.tick->on()) continue;
        const std::string target = row.chosen->get();
        Record sources = Record::array();
        // Every spelling but the chosen one becomes a source. For a group of "Sok" and "SOK" with
        // "SOK" chosen, the store is asked to merge "Sok" into "SOK".
        for (const Record& pair : row.group)
            if (name_of(pair) != target) sources.push_back(name_of(pair));
        counts.products += store.merge_categories(target, sources);
        // The group counts as merged even if the store reports 0 changed goods for it.
        ++counts.groups;
    }
    return counts;
}

std::string merge_report(const MergeCounts& counts) {
    return std::to_string(counts.groups) + " qrup birləşdirildi, " + std::to_string(counts.products) +
           " malın kateqoriyası dəyişdi.";
}

// ----- The dialog -----

SimilarCategoriesDialog::SimilarCategoriesDialog(ui::Widget* owner, AppContext& ctx, const Record& groups,
                                                 std::function<void()> merged)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}), ctx_(ctx), merged_(std::move(merged)) {
    title(SIMILAR_TITLE);
    transient(*owner->window());
    build(groups);
    protocol_close([this] { close(); });
    // The height grows by 95 for each group: two groups give 2 * 95 + 260 = 450, while four would
    // give 640 and are held at 620.
    DialogKit::_center_dialog(this, SIMILAR_WIDTH, std::min(620, 95 * group_count(groups) + 260));
    grab_later(this, GRAB_MS);
}

// Defined here, where `ui/variable.h` is included, because a `unique_ptr` to `ui::Variable` can be
// destroyed only where that type is complete.
SimilarCategoriesDialog::~SimilarCategoriesDialog() = default;

void SimilarCategoriesDialog::build(const Record& groups) {
    Look& look = ctx_.look();
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", SIMILAR_TITLE},
                                 {"font", font_spec(18, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({14, 2})}});
    card->make<ui::Label>(Record{{"text", SIMILAR_EXPLANATION},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"wraplength", 520},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({0, 8})}});
    // The buttons go in from the bottom first, so that the list gives up its height to them.
    auto* bar = card->make<ui::Frame>(transparent());
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({8, 12})}});
    merge_button = bar->make<ui::Button>(Record{{"text", "✓  Birləşdir"},
                                                {"height", 40},
                                                {"corner_radius", 12},
                                                {"font", font_spec(14, true)},
                                                {"fg_color", COLOR_EMERALD},
                                                {"hover_color", COLOR_EMERALD_HOVER}},
                                         [this] { do_merge(); });
    merge_button->pack(Record{{"side", "right"}});
    // Packed to the right after the merge button, so it stands to the left of it with a gap of 10.
    close_button = _btn2(look, bar, "Bağla", [this] { close(); }, 40, 100);
    close_button->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    // The list asks for 90 per group up to 360, which four groups reach; further groups are
    // reached by scrolling.
    list = card->make<ui::ScrollableFrame>(
        Record{{"fg_color", "transparent"}, {"height", std::min(360, 90 * group_count(groups))}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}});
    for (const Record& group : groups) add_group(group);
}

void SimilarCategoriesDialog::add_group(const Record& group) {
    Look& look = ctx_.look();
    // The group's first name starts as the chosen one and the tick starts on, so pressing the
    // merge button at once merges every group into its first name. The group must have at least
    // one pair.
    MergeRow row{group, std::make_unique<ui::Variable>(name_of(group.at(0))), std::make_unique<ui::Variable>("1")};
    auto* box = list->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    box->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 5})}});
    auto* tick = box->make<ui::CheckBox>(Record{{"text", "Birləşdir"},
                                                {"font", font_spec(12, true)},
                                                {"checkbox_width", 20},
                                                {"checkbox_height", 20},
                                                {"variable", row.tick->name()}});
    tick->pack(Record{{"anchor", "w"}, {"padx", 12}, {"pady", Record::array({8, 4})}});
    ticks.push_back(tick);
    std::vector<ui::RadioButton*> names;
    for (const Record& pair : group) {
        // The button's value is the bare name without the count, since `merge_rows` compares the
        // variable with the names. Cutting the shown text later doesn't touch this value.
        auto* choice = box->make<ui::RadioButton>(Record{{"text", name_of(pair) + count_text(pair)},
                                                          {"font", font_spec(13)},
                                                          {"variable", row.chosen->name()},
                                                          {"value", name_of(pair)}});
        choice->pack(Record{{"anchor", "w"}, {"padx", Record::array({INDENT, 12})}, {"pady", 2}});
        names.push_back(choice);
    }
    // A name too long for the box is cut with "…", its count kept in sight.
    box->bind("<Configure>", [box, names, group](const ui::Event&) {
        // A width of 1 means the box hasn't been laid out yet; fitting to it would cut every name.
        if (box->width() <= 1) return ui::Flow::Go;
        // The buttons were added in the order of the pairs, so one index serves both. The full
        // name is fitted each time, so a widened box shows it whole again. The room leaves out the
        // button's own side padding: a box 500 wide at scale 1 gives 500 - 40 - 12 = 448.
        for (size_t i = 0; i < names.size(); ++i)
            fit_text(*names[i], name_of(group.at(i)), count_text(group.at(i)),
                     box->width() - box->px(INDENT) - box->px(12));
        return ui::Flow::Go;
    }, true);
    // The handler above has its own copy of the list, so moving it is fine here; moved before the
    // binding, the handler would get an empty one.
    choices.push_back(std::move(names));
    // Kept off the box's sides, so that its rounded corners show.
    box->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 6}})
        ->pack(Record{{"fill", "x"}, {"padx", 12}});
    // `ticks`, `choices` and `rows` each get one entry per group, so the same index means the same
    // group in all three. The widgets know the variables by name, and moving the row moves only
    // the pointers to them.
    rows.push_back(std::move(row));
}

void SimilarCategoriesDialog::do_merge() {
    // `ctx_` can't be used once the dialog has closed, so the reference is taken into a local for
    // the report.
    AppContext& ctx = ctx_;
    MergeCounts counts;
    try {
        counts = merge_rows(*ctx.shop_store(), rows);
    } catch (...) {
        // The groups merged before the failure took their rules along: the till follows.
        renew_till_rules(ctx);
        // The failure goes on to the caller before `close`, so the dialog stays open and no report
        // is shown.
        throw;
    }
    renew_till_rules(ctx);
    // Copied out for the same reason as `ctx`, since it is called after the object has ended.
    const std::function<void()> merged = merged_;
    close();  // the object ends here
    ctx.dialogs().info(REPORT_TITLE, merge_report(counts));
    if (merged) merged();
}

void SimilarCategoriesDialog::close() { release_and_destroy(); }

// ----- Opening -----

SimilarCategoriesDialog* open_similar_categories_dialog(ui::Widget& owner) {
    return child_dialog<SimilarCategoriesDialog>(owner);
}

SimilarCategoriesDialog* open_similar_categories(AppContext& ctx, ui::Widget& owner, std::function<void()> merged) {
    // The groups are read once here, and the dialog shows that state; with none there is nothing
    // to choose, so the user gets a message and the caller null.
    const Record groups = ctx.shop_store()->similar_categories();
    if (groups.empty()) {
        ctx.dialogs().info(REPORT_TITLE, "Oxşar kateqoriya yoxdur.");
        return nullptr;
    }
    if (SimilarCategoriesDialog* open = open_similar_categories_dialog(owner)) open->close();
    return owner.make<SimilarCategoriesDialog>(ctx, groups, std::move(merged));
}

}  // namespace varokan::app
