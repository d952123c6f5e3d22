/*
 * Builds a pick window from the store's suppliers and turns one choice into a single store write
 * for all the chosen products. The suppliers are read before anything is constructed; the object
 * then takes hold of itself through self_ and builds its window. The callbacks handed to the view
 * capture a bare this, so the object has to live until the view's closing callback resets self_. A
 * supplier button, the removal button and a typed name all end in apply.
 */
#include "app/screens/product_groups/supplier_assign_dialog.h"

#include <exception>
#include <set>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/store_interface.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"

namespace varokan::app {

std::shared_ptr<SupplierAssignDialog> SupplierAssignDialog::open_now() { return open_pick_dialog<SupplierAssignDialog>(); }

std::shared_ptr<SupplierAssignDialog> SupplierAssignDialog::_firm_move_dialog(AppContext& ctx,
                                                                            const Records& sel,
                                                                            OnDone on_done) {
    if (sel.empty()) {
        ctx.dialogs().info(TITLE, EMPTY_HINT);
        return nullptr;
    }
    Records sups;
    try {
        sups = ctx.shop_store()->list_suppliers(true, false);
    } catch (const std::exception& e) {
        ctx.dialogs().error(TITLE, e.what());
        return nullptr;
    }
    std::shared_ptr<SupplierAssignDialog> d(
        new SupplierAssignDialog(ctx, sel, std::move(sups), std::move(on_done)));
    // The object owns itself from here, so the caller may drop the returned handle while the
    // window is open. This has to precede build, which registers the callback that ends the
    // ownership.
    d->self_ = d;
    last_pick_dialog<SupplierAssignDialog>() = d;
    d->build();
    return d;
}

SupplierAssignDialog::SupplierAssignDialog(AppContext& ctx, Records sel, Records sups_, OnDone on_done)
    : view(ctx), sups(std::move(sups_)), ctx_(ctx), sel_(std::move(sel)), on_done_(std::move(on_done)) {}

void SupplierAssignDialog::build() {
    PickDialogTexts t;
    t.title = "Firmaya aid et";
    t.header = "🏢  " + std::to_string(sel_.size()) + " mal hansı firmaya aid olsun?";
    t.names = picked_names_line(sel_);
    t.placeholder = "firmanın adını yazın və ya aşağıdan seçin";
    t.action = "Aid et";
    t.action_color = COLOR_BLUE;
    // Resetting self_ may release the last reference to the object, so nothing of it may be
    // touched after that callback has run.
    view.open(t, [this] { by_text(); }, [this] { self_.reset(); });
    // The filter looks a name up by its index, so this list and the one from choices() must both
    // follow the order of sups. It holds the full names, so a search also finds text that the
    // button cuts off.
    Texts names;
    for (const Record& s : sups) names.push_back(text_of(member(s, "name")));
    view.add_grid("Firmalar — basın, dərhal aid olsun:", choices(), COLOR_BLUE,
                  [names](size_t i, const std::string& q) { return nmatch(q, names[i]); });
    build_bottom();
    view.finish();
}

std::vector<PickDialog::Choice> SupplierAssignDialog::choices() {
    // Holds the distinct supplier ids of the chosen products. A supplier's flag is true only when
    // they all share its id: 4 and 4 flag supplier 4, while 4 and 7, or 4 and an empty id, flag
    // none.
    std::set<std::string> cur;
    for (const Record& p : sel_) cur.insert(text_of(member(p, "supplier_id")));
    std::vector<PickDialog::Choice> out;
    out.reserve(sups.size());
    for (const Record& s : sups) {
        const std::string id = text_of(member(s, "id"));
        const std::string name = text_of(member(s, "name"));
        // Only the label is cut; the click passes on the full name, which is later reported to the
        // caller.
        out.push_back({cut_chars(name, BUTTON_CHARS), cur.size() == 1 && *cur.begin() == id,
                       [this, id, name] { apply(id, name); }});
    }
    return out;
}

void SupplierAssignDialog::build_bottom() {
    Look& look = ctx_.look();
    auto* row = view.card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({14, 18})}});
    bool has_own = false;
    for (const Record& p : sel_)
        if (!text_of(member(p, "supplier_id")).empty()) {
            // One product with a supplier is enough to offer the removal, which then writes the
            // empty id to all the chosen products, also those that have none.
            has_own = true;
            break;
        }
    if (has_own) {
        remove_btn = _btn2(look, row, "Firmanı çıxar", [this] { apply("", ""); }, 38, 150, COLOR_RED);
        remove_btn->pack(Record{{"side", "left"}});
    }
    cancel_btn = row->make<ui::Button>(Record{{"text", "İmtina"},
                                              {"width", 120},
                                              {"height", 38},
                                              {"corner_radius", 12},
                                              {"fg_color", look._bg()},
                                              {"hover_color", look._border()},
                                              {"text_color", look._text()}},
                                       [this] { view.close(); });
    cancel_btn->pack(Record{{"side", "right"}});
}

void SupplierAssignDialog::apply(const std::string& sid, const std::string& name) {
    if (!view.is_open()) return;
    const Record ids = picked_ids(sel_);
    StoreInterface& store = *ctx_.shop_store();
    // The write captures local variables by reference, so it is valid only during this call and
    // must not be kept for later.
    write_and_close(ctx_, view, TITLE, [&] { return store.set_products_supplier(ids, sid); }, on_done_, name);
}

void SupplierAssignDialog::by_text() {
    if (!view.is_open()) return;
    const std::string typed = collapse_spaces(view.typed());
    // Text that collapses to nothing asks no question and creates nothing; the focus just goes
    // back to the entry.
    if (typed.empty()) {
        view.entry->focus();
        return;
    }
    // The whole list counts, also the suppliers the filter hides. Names are compared as the
    // store compares them, so a name it would refuse as taken finds its supplier here.
    const std::string wanted = supplier_name_key(typed);
    for (const Record& s : sups) {
        const std::string name = text_of(member(s, "name"));
        // The first match wins and goes straight to the assignment, reporting the stored spelling
        // of the name instead of the typed one.
        if (supplier_name_key(name) == wanted) return apply(text_of(member(s, "id")), name);
    }
    if (!ctx_.dialogs().ask_yes_no("Yeni firma", "\"" + typed + "\" adlı firma yoxdur. Yaradılsın?"))
        return;
    const Record answer = ctx_.shop_store()->add_supplier(typed);
    // The answer is read as an id followed by a message, and a message stops the work even when an
    // id came with it. With "12" and an empty message the new supplier 12 is assigned; an answer
    // of one element counts as having no message.
    const Record message = answer.is_array() && answer.size() > 1 ? answer[1] : Record();
    if (!text_of(message).empty()) {
        ctx_.dialogs().warning(TITLE, text_of(message));
        return;
    }
    const Record id = answer.is_array() && !answer.empty() ? answer[0] : Record();
    if (text_of(id).empty()) {
        // A store that answers with neither an id nor a message has created nothing usable.
        ctx_.dialogs().warning(TITLE, "Firma yaradılmadı");
        return;
    }
    apply(text_of(id), typed);
}

}  // namespace varokan::app
