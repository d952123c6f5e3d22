// Similarly spelled categories ("Oxşar kateqoriyalar"): the groups of category names the
// store counts as the same (Meyve and Meyvə), one box per group with the tick "Birləşdir"
// and a choice of the name to keep, each with the number of goods that carry it.
// "✓  Birləşdir" merges every ticked group into its chosen name, one store call per group,
// reports the groups and goods changed, closes and shows the product screen anew; the
// merged goods keep their category's rule (the store moves it to the kept name when that
// name has none). "Bağla" or the close box merges nothing. When the store fails on a group
// the groups before it stay merged and the dialog stays open.
//
// The dialog is a child window of the main window and ends with its window.
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class CheckBox;
class RadioButton;
class ScrollableFrame;
class Variable;
}  // namespace varokan::ui

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class AppContext;

// One group of the dialog: the store's pairs [name, count], the chosen name, the tick.
struct MergeRow {
    Record group;
    std::unique_ptr<ui::Variable> chosen;
    std::unique_ptr<ui::Variable> tick;
};

struct MergeCounts {
    int64_t groups = 0;
    int64_t products = 0;
};
// Merges each ticked row's other names into its chosen one, in the rows' order.
MergeCounts merge_rows(StoreInterface& store, const std::vector<MergeRow>& rows);
// The report of a merge.
std::string merge_report(const MergeCounts& counts);

class SimilarCategoriesDialog : public ui::Toplevel {
  public:
    static constexpr int GRAB_MS = 120;

    // `owner` is the main window; `groups` the store's similar categories (at least one);
    // `merged` runs after a merge (the product screen shown anew).
    SimilarCategoriesDialog(ui::Widget* owner, AppContext& ctx, const Record& groups,
                            std::function<void()> merged);
    ~SimilarCategoriesDialog() override;

    // "✓  Birləşdir": merges, closes, reports, then runs `merged`.
    void do_merge();
    void close();

    // The dialog's parts (tests drive them).
    std::vector<MergeRow> rows;
    std::vector<ui::CheckBox*> ticks;
    std::vector<std::vector<ui::RadioButton*>> choices;
    ui::ScrollableFrame* list = nullptr;
    ui::Button* merge_button = nullptr;
    ui::Button* close_button = nullptr;

  private:
    void build(const Record& groups);
    void add_group(const Record& group);

    AppContext& ctx_;
    std::function<void()> merged_;
};

// The merge dialog over `owner`, or the information box when the store finds no group;
// null then. One at a time.
SimilarCategoriesDialog* open_similar_categories(AppContext& ctx, ui::Widget& owner,
                                                 std::function<void()> merged);
SimilarCategoriesDialog* open_similar_categories_dialog(ui::Widget& owner);

}  // namespace varokan::app
