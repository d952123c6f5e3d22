/*
 * Moves a fixed selection of products into one category with a single store write. build() reads
 * the existing categories and puts them through choices() into the shared pick dialog's button
 * grid. A grid button, the action button and Return in the entry all lead to apply(), which hands
 * the write and the completion to write_and_close(). The dialog holds itself through self_ until
 * its window has gone, so it may no longer exist once that write has succeeded.
 */
#include "app/screens/product_groups/category_move_dialog.h"

#include <exception>
#include <map>
#include <set>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"

namespace varokan::app {

std::shared_ptr<CategoryMoveDialog> CategoryMoveDialog::open_now() { return open_pick_dialog<CategoryMoveDialog>(); }

std::shared_ptr<CategoryMoveDialog> CategoryMoveDialog::_cat_move_dialog(AppContext& ctx,
                                                                       const Records& sel,
                                                                       OnDone on_done) {
    if (sel.empty()) {
        ctx.dialogs().info(TITLE, EMPTY_HINT);
        return nullptr;
    }
    std::shared_ptr<CategoryMoveDialog> d(new CategoryMoveDialog(ctx, sel, std::move(on_done)));
    d->self_ = d;
    last_pick_dialog<CategoryMoveDialog>() = d;
    d->build();
    return d;
}

// `view` is declared before ctx_ and so is built first, which is why it takes the parameter and
// not the member.
CategoryMoveDialog::CategoryMoveDialog(AppContext& ctx, Records sel, OnDone on_done)
    : view(ctx), ctx_(ctx), sel_(std::move(sel)), on_done_(std::move(on_done)) {}

void CategoryMoveDialog::build() {
    cats = ctx_.shop_store()->product_categories();
    PickDialogTexts t;
    t.title = "Kateqoriyaya köçür";
    t.header = "📂  " + std::to_string(sel_.size()) + " mal hansı kateqoriyaya keçsin?";
    t.names = picked_names_line(sel_);
    t.placeholder = "yeni kateqoriya yazın və ya aşağıdan seçin";
    t.action = "Köçür";
    t.action_color = COLOR_EMERALD;
    t.action_hover = COLOR_EMERALD_HOVER;
    // The entry is read when the action runs, not when the dialog is built. The second callback
    // drops the dialog's hold on itself and may end it.
    view.open(t, [this] { apply(Record(view.typed())); }, [this] { self_.reset(); });
    // Only the name is matched, never the count on the button.
    std::vector<std::string> lowered;
    // Position i means the same category here, in `cats` and among the grid buttons, so this list
    // must keep the order that choices() uses.
    for (const std::string& c : cats) lowered.push_back(pylower(c));
    view.add_grid("Mövcud kateqoriyalar — basın, dərhal köçsün:", choices(), COLOR_EMERALD,
                  [lowered](size_t i, const std::string& q) {
                      return lowered[i].find(q) != std::string::npos;
                  });
    Look& look = ctx_.look();
    view.card
        ->make<ui::Button>(Record{{"text", "İmtina"},
                                  {"height", 38},
                                  {"corner_radius", 12},
                                  {"fg_color", look._bg()},
                                  {"hover_color", look._border()},
                                  {"text_color", look._text()}},
                           [this] { view.close(); })
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({14, 18})}});
    view.finish();
}

std::vector<PickDialog::Choice> CategoryMoveDialog::choices() {
    // Counted once over the in-memory list of goods on sale.
    std::map<std::string, int64_t> counts;
    for (const Record& p : *ctx_.shop_store()->products()) ++counts[text_of(member(p, "category"))];
    // A category is marked only when the whole selection shares it: two goods both in "Süd" give a
    // set of one and mark that button, while "Süd" and "Çay" give a set of two and mark none.
    std::set<std::string> current;
    for (const Record& p : sel_) current.insert(text_of(member(p, "category")));
    std::vector<PickDialog::Choice> out;
    out.reserve(cats.size());
    for (const std::string& c : cats) {
        // A category without goods on sale has no entry in the map and shows 0.
        const auto n = counts.find(c);
        // The count stays in sight when a long name is cut to its button.
        out.push_back({c, current.size() == 1 && *current.begin() == c, [this, c] { apply(Record(c)); },
                       "  ·  " + std::to_string(n == counts.end() ? 0 : n->second)});
    }
    return out;
}

void CategoryMoveDialog::apply(const Record& cat) {
    if (!view.is_open()) return;
    const std::string name = collapse_spaces(cat.is_null() ? std::string() : text_of(cat));
    if (name.empty()) {
        view.entry->focus();
        return;
    }
    const Record ids = picked_ids(sel_);
    StoreInterface& store = *ctx_.shop_store();
    // This stays the last statement: on success it closes the window, which may end the dialog, so
    // no member is read after it. The lambda refers to locals, which last until the call returns.
    write_and_close(ctx_, view, TITLE, [&] { return store.set_products_category(ids, name); }, on_done_, name);
}

}  // namespace varokan::app
