#include "app/screens/suppliers/supplier_card.h"

#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "store/store_interface.h"
#include "ui/button.h"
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
        if (!record.is_object() || record.empty()) record = nullptr;
    }
    std::shared_ptr<SupplierCard> card(new SupplierCard(ctx, std::move(record), std::move(on_saved)));
    card->self_ = card;
    card->build();
    return card;
}

SupplierCard::SupplierCard(AppContext& ctx, Record record, OnSaved on_saved)
    : refresh_list([&ctx] { _suppliers_refresh(ctx); }),
      ctx_(ctx),
      record_(std::move(record)),
      on_saved_(std::move(on_saved)) {}

void SupplierCard::build() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    const char* title = editing() ? EDIT_TITLE : NEW_TITLE;
    win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title(title);
    win->geometry("460x520");
    win->resizable(false, false);
    win->transient(main);
    // The card ends with its window, however the window goes.
    win->bind("<Destroy>", [this, path = win->path()](const ui::Event& e) {
        if (e.widget == path) self_.reset();
        return ui::Flow::Go;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    build_buttons(card);
    card->make<ui::Label>(Record{{"text", title}, {"font", font_spec(18, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({16, 6})}});
    build_fields(card);
    DialogKit::_fit_dialog(win, card, WIDTH);
    ui::Toplevel* w = win;
    w->after(100, [w] { w->grab_set(); });
    ui::Entry* name = entries["name"];
    w->after(150, [name] { name->focus(); });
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

void SupplierCard::build_buttons(ui::Widget* card) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Packed first, so it keeps its height when the window is shorter than the card.
    row->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 18}, {"pady", 16}});
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "b"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "b"}});
    row->make<ui::Button>(Record{{"text", "Ləğv et"},
                                 {"height", 40},
                                 {"corner_radius", 12},
                                 {"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { close(); })
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 6})}});
    save_btn = row->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                            {"height", 40},
                                            {"corner_radius", 12},
                                            {"font", font_spec(14, true)},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     [this] { save(); });
    save_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({6, 0})}});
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
        id = answer.is_array() && !answer.empty() && !answer[0].is_null() ? text_of(answer[0]) : "";
        message = answer.is_array() && answer.size() > 1 ? answer[1] : Record("Firma yazılmadı");
    }
    if (!message.is_null() && !text_of(message).empty()) {
        error->configure(Record{{"text", text_of(message)}});
        return;
    }
    // A caller that passes `on_saved` refreshes what it needs itself.
    OnSaved done = on_saved_;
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
    std::shared_ptr<SupplierCard> keep = std::move(self_);
    if (w) w->release_and_destroy();
}

}  // namespace varokan::app
