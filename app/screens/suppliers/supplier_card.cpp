/*
 * Builds a modal form for one supplier and saves it through the store, as an update when a record
 * was read at opening and as an addition otherwise. `record_` decides between the two for the
 * title, the prefilled texts, the active box and the store call. On a refusal save() leaves the
 * card open; on success it copies what it still needs, calls close() and then reports to the
 * caller or refreshes the list. The card owns itself through `self_` until its window goes.
 */
#include "app/screens/suppliers/supplier_card.h"

#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/store_interface.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

struct FieldSpec {
    const char* key;
    const char* label;
};
// The keys serve twice, as member names of the supplier record and as keys of `entries`; build()
// and save() use the same texts, so a renamed key must change there too. The order here is the
// order on screen.
const std::vector<FieldSpec> FIELDS = {{"name", "Firmanın adı *"},
                                       {"phone", "Mobil nömrə"},
                                       {"address", "Ünvan"},
                                       {"note", "Qeyd"}};

}  // namespace

std::shared_ptr<SupplierCard> SupplierCard::_supplier_form(AppContext& ctx, const Record& sid,
                                                           OnSaved on_saved) {
    Record record = nullptr;
    if (StoreInterface* store = ctx.shop_store(); store && !sid.is_null()) {
        record = store->get_supplier(sid);
        // An unknown id becomes null like no id at all, so editing() is false and the card opens
        // empty for a new supplier.
        if (!record.is_object() || record.empty()) record = nullptr;
    }
    std::shared_ptr<SupplierCard> card(new SupplierCard(ctx, std::move(record), std::move(on_saved)));
    // From here the card holds itself, so the caller may drop the handle. close() or the window's
    // destroy callback breaks the cycle.
    card->self_ = card;
    card->build();
    return card;
}

// `refresh_list` captures the context and not the card, so the copy made in save() can run after
// the card is gone.
SupplierCard::SupplierCard(AppContext& ctx, Record record, OnSaved on_saved)
    : refresh_list([&ctx] { _suppliers_refresh(ctx); }),
      ctx_(ctx),
      record_(std::move(record)),
      on_saved_(std::move(on_saved)) {}

void SupplierCard::build() {
    const char* title = editing() ? EDIT_TITLE : NEW_TITLE;
    const DialogFrame frame = open_dialog_frame(ctx_, title, "460x520", [this] { self_.reset(); });
    win = frame.win;
    save_btn = add_button_row(ctx_.look(), frame.card, ButtonRow{"✓  Yadda saxla"}, [this] { close(); },
                              [this] { save(); });
    frame.card
        ->make<ui::Label>(
            Record{{"text", title}, {"font", font_spec(18, true)}, {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({16, 6})}});
    build_fields(frame.card);
    // Comes last: the window is fitted to the finished fields, and the name entry must exist to
    // receive the focus.
    show_dialog_frame(frame, WIDTH, entries["name"]);
}

void SupplierCard::build_fields(ui::Widget* card) {
    Look& look = ctx_.look();
    for (const FieldSpec& f : FIELDS) {
        card->make<ui::Label>(Record{{"text", f.label}, {"font", font_spec(12)}, {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({8, 2})}});
        auto* e = card->make<ui::Entry>(Record{{"height", 38},
                                               {"corner_radius", 10},
                                               {"fg_color", look._bg()},
                                               {"border_color", look._border()},
                                               {"text_color", look._text()}});
        e->pack(Record{{"fill", "x"}, {"padx", 18}});
        const std::string value = editing() ? text_of(member(record_, f.key)) : "";
        if (!value.empty()) e->insert("0", value);
        entries[f.key] = e;
    }
    // For a new supplier `active` stays null, which is why save() tests the pointer before reading
    // the box.
    if (editing()) {
        active = card->make<ui::CheckBox>(Record{{"text", "Aktiv (işləyirik)"},
                                                 {"checkbox_width", 22},
                                                 {"checkbox_height", 22},
                                                 {"text_color", look._text()}});
        if (truth_of(member(record_, "active"))) active->select();
        active->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({12, 0})}});
    }
    error = card->make<ui::Label>(Record{{"text", ""},
                                         {"text_color", COLOR_RED},
                                         {"wraplength", 400},
                                         {"justify", "left"},
                                         {"anchor", "w"}});
    error->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({8, 0})}});
}

void SupplierCard::save() {
    StoreInterface* store = ctx_.shop_store();
    if (!win || !store) return;
    // The store trims and checks the texts; the card hands them over as typed.
    auto text = [this](const char* key) { return Record(entries[key]->get()); };
    std::string id;
    Record message;
    if (editing()) {
        id = text_of(member(record_, "id"));
        message = store->update_supplier(id, text("name"), text("phone"), text("address"), text("note"),
                                         active && active->get());
    } else {
        const Record answer = store->add_supplier(text("name"), text("phone"), text("address"), text("note"));
        // The answer is read as a pair, the id and then the message. One too short to hold a
        // message gets a fixed refusal text, so it does not pass as a success.
        id = answer.is_array() && !answer.empty() && !answer[0].is_null() ? text_of(answer[0]) : "";
        message = answer.is_array() && answer.size() > 1 ? answer[1] : Record("Firma yazılmadı");
    }
    if (!message.is_null() && !text_of(message).empty()) {
        error->configure(Record{{"text", text_of(message)}});
        return;
    }
    // A caller that passes `on_saved` refreshes what it needs itself.
    OnSaved done = on_saved_;
    // Decided before close(), while the members can still be read. In another view the function
    // stays empty and no refresh runs.
    std::function<void()> refresh = ctx_.view_now() == "suppliers" ? refresh_list : nullptr;
    close();  // may end this object
    if (done)
        done(id);
    else if (refresh)
        refresh();
}

void SupplierCard::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    entries.clear();
    active = nullptr;
    error = nullptr;
    save_btn = nullptr;
    // Holds the card until this function ends; the destroy callback then finds `self_` empty and
    // cannot delete the card midway.
    std::shared_ptr<SupplierCard> keep = std::move(self_);
    if (w) w->release_and_destroy();
}

}  // namespace varokan::app
