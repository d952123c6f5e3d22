#include "restaurant/screens/fo_setup/table_dialog.h"

#include "app/look/look.h"
#include "restaurant/front_office/store_refusal.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/store/restoran_store.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/option_records.h"

namespace varokan::restaurant::fs {

namespace {

constexpr int WIDTH = 400;

std::string kind_title(const std::string& kind) {
    for (const auto& [key, title] : RS_TABLE_KINDS)
        if (key == kind) return title;
    return "";
}

std::string kind_key(const std::string& title) {
    for (const auto& [key, t] : RS_TABLE_KINDS)
        if (t == title) return key;
    return "";
}

Texts kind_titles() {
    Texts out;
    for (const auto& [key, title] : RS_TABLE_KINDS) out.push_back(title);
    return out;
}

}  // namespace

std::string suggested_name(const std::string& kind, size_t tables_in_hall) {
    return std::string(kind == "cabin" ? "Kabinet " : "Stol ") + std::to_string(tables_in_hall + 1);
}

std::shared_ptr<TableDialog> TableDialog::open(FoSetupHost& host, const std::string& hall_id,
                                               const Record& t, const std::string& kind,
                                               std::function<void()> done) {
    const std::string own_kind = t.is_object() ? text_of(member(t, "kind")) : kind;
    auto d = std::make_shared<TableDialog>(host, hall_id, t, own_kind, std::move(done));
    d->build();
    return d;
}

void TableDialog::build() {
    const bool editing = t_.is_object();
    const size_t listed = host_.rs().rs_tables(hall_id_).size();
    const app::Look& look = host_.look();
    RsWidgets w = host_.widgets();
    frame = host_.dialog("Stol");
    ui::Widget* body = frame.body;
    const std::string title = editing            ? text_of(member(t_, "name"))
                              : kind_ == "cabin" ? std::string("Yeni kabinet")
                                                 : std::string("Yeni stol");
    heading = body->make<ui::Label>(
        Record{{"text", title}, {"font", S(22)}, {"text_color", look._text()}, {"anchor", "w"}});
    heading->pack(Record{{"anchor", "w"}, {"pady", pad(0, 14)}});
    w._label(body, "Ad")->pack(Record{{"anchor", "w"}});
    name =
        w._entry(body, editing ? member(t_, "name") : Record(suggested_name(kind_, listed)), 340);
    name->pack(Record{{"anchor", "w"}, {"pady", pad(4, 12)}});
    w._label(body, "Yer sayı")->pack(Record{{"anchor", "w"}});
    const Record places =
        editing ? Record(text_of(member(t_, "seats"))) : Record(kind_ == "cabin" ? "8" : "4");
    seats = w._entry(body, places, 120);
    seats->pack(Record{{"anchor", "w"}, {"pady", pad(4, 12)}});
    kind = body->make<ui::SegmentedButton>(
        Record{{"values", Record(kind_titles())}, {"height", 32}, {"font", F(12)}});
    kind->set(kind_title(kind_));
    kind->pack(Record{{"fill", "x"}, {"pady", pad(0, 10)}});
    msg = body->make<ui::Label>(Record{{"text", ""},
                                       {"font", F(12)},
                                       {"text_color", BRICK},
                                       {"anchor", "w"},
                                       {"justify", "left"},
                                       {"wraplength", 340}});
    msg->pack(Record{{"anchor", "w"}});
    build_buttons(body);
    std::weak_ptr<TableDialog> weak = weak_from_this();
    _enter_chain({name, seats}, [weak] {
        if (auto self = weak.lock()) self->save();
    });
    host_.show_dialog(frame, WIDTH);
    ui::Entry* first = name;
    frame.win->after(120, [first] {
        if (first->exists()) focus_selected(first);
    });
}

void TableDialog::build_buttons(ui::Widget* body) {
    RsWidgets w = host_.widgets();
    auto* row = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"pady", pad(12, 0)}});
    std::shared_ptr<TableDialog> self = shared_from_this();
    w._accent_btn(
         row, "Yadda saxla",
         [self] {
             const std::shared_ptr<TableDialog> keep = self;
             keep->save();
         },
         Record{{"width", 140}})
        ->pack(Record{{"side", "left"}});
    ui::Toplevel* win = frame.win;
    cancel_btn = w._ghost_btn(
        row, "Ləğv et", [win] { win->destroy(); }, "", Record{{"width", 100}});
    cancel_btn->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    if (!t_.is_object()) return;
    delete_btn = w._ghost_btn(
        row, "Sil",
        [self] {
            const std::shared_ptr<TableDialog> keep = self;
            keep->remove();
        },
        BRICK, Record{{"width", 80}});
    delete_btn->pack(Record{{"side", "right"}});
}

template <class Write>
void TableDialog::finish(Write&& write) {
    const std::optional<std::string> refusal = fo::store_refusal(std::forward<Write>(write));
    if (refusal) {
        msg->configure(Record{{"text", *refusal}});
        return;
    }
    const std::function<void()> done = done_;
    frame.win->destroy();
    if (done) done();
}

void TableDialog::save() {
    const Record tid = t_.is_object() ? member(t_, "id") : Record(nullptr);
    const std::string typed_name = name->get(), typed_seats = seats->get();
    const std::string key = kind_key(kind->get());
    finish([&] { host_.rs().rs_save_table(hall_id_, typed_name, typed_seats, key, tid); });
}

void TableDialog::remove() {
    const std::string tid = text_of(member(t_, "id"));
    finish([&] { host_.rs().rs_delete_table(tid); });
}

}  // namespace varokan::restaurant::fs
