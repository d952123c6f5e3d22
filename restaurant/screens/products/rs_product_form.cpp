// Building the product form in the editor panel: header, scrolling body with the six
// sections and the error line, footer; then the form's operations wired to its widgets.
#include "restaurant/screens/products/rs_product_form.h"

#include <memory>
#include <vector>

#include "app/kits/suggest_list.h"
#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/option_records.h"

namespace varokan::restaurant {

namespace {

// Side margin shared by the header, the footer and the confirmation line, which keeps their edges
// aligned.
const int PAD = 18;
// Width at which the title, the notes, the error and the confirmation wrap instead of widening the
// panel.
const int WRAP = 320;
// Up to this many stations choose on a segmented button, more on an option menu.
const size_t STATION_SEGMENTS = 4;

// Turns a kind key into the title the switch shows. An unknown key gives the first title, so the
// switch is always set to one of its own values.
std::string plural_of(const std::string& kind) {
    for (const auto& [key, title] : RS_KIND_PLURAL)
        if (key == kind) return title;
    return RS_KIND_PLURAL.front().second;
}

// A callback of the form's widgets: runs `fn` on the form while it stands.
template <class Fn>
ui::Callback on_form(const std::weak_ptr<RspForm>& weak, Fn fn) {
    // The widgets hold the form weakly, so they don't keep a replaced form alive. While `fn` runs,
    // the locked pointer holds the form object even if the screen drops it in clear_editor().
    return [weak, fn] {
        if (const std::shared_ptr<RspForm> form = weak.lock()) fn(*form);
    };
}

// Builds the widgets of one form, then goes: it lives on the stack of _rsp_form(). Callbacks
// outlive it, so they must capture the weak form pointer or the context, never `this`. The methods
// fill `form_.f` as they go, and the later steps look fields up there, so the order of calls in
// _rsp_form() matters.
class FormBuild {
  public:
    // The form must already be owned by a shared_ptr; otherwise weak_from_this() is empty and the
    // callbacks that lock it would do nothing.
    FormBuild(RsProductsScreen& s, RspForm& form)
        : s_(s),
          form_(form),
          p_(form.p),
          look_(s.ctx().look()),
          w_(s.window().widgets()),
          weak_(form.weak_from_this()) {}

    void header(ui::Widget* panel) {
        auto* head = panel->make<ui::Frame>(TRANSPARENT);
        head->grid(Record{
            {"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", PAD}, {"pady", pad(PAD, 8)}});
        // Whether the product is new is decided by `pid`, not by `p_`: a new product's record can
        // already hold values from the rail's filters.
        const std::string title = form_.pid ? text_of(member(p_, "name")) : "Yeni məhsul";
        head->make<ui::Label>(Record{{"text", title},
                                     {"font", S(22)},
                                     {"text_color", look_._text()},
                                     {"anchor", "w"},
                                     {"wraplength", WRAP},
                                     {"justify", "left"}})
            ->pack(Record{{"fill", "x"}});
        if (!form_.pid) return;
        const std::string sub =
            rs_kind_label(rs_kind_of(p_)) + "  ·  " + text_of(member(p_, "category"));
        head
            ->make<ui::Label>(Record{
                {"text", sub}, {"font", F(12)}, {"text_color", look_._muted()}, {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}});
    }

    // Puts a captioned entry in `box` and records it in `form_.f` under `key`. That key is how
    // enter_chain(), attach_categories() and margin_on_keys() find the widget, so renaming it here
    // means renaming it there and in rsp_fields().
    ui::Entry* field(ui::Widget* box, const std::string& caption, const std::string& key,
                     const std::string& value) {
        caption_in(box, caption);
        ui::Entry* e = w_._entry(box, value);
        e->pack(Record{{"fill", "x"}});
        form_.f[key] = e;
        return e;
    }

    void caption_in(ui::Widget* box, const std::string& caption) {
        w_._label(box, caption)->pack(Record{{"fill", "x"}, {"pady", pad(8, 2)}});
    }

    // A cell of a row of columns, its caption above its input.
    ui::Widget* cell(ui::Widget* row, int column) {
        auto* box = row->make<ui::Frame>(TRANSPARENT);
        // Column 0 is padded 6 on its right and column 1 is padded 6 on its left: a gap of 12
        // between the cells, with the outer edges flush with the section.
        box->grid(Record{{"row", 0},
                         {"column", column},
                         {"sticky", "ew"},
                         {"padx", pad(column ? 6 : 0, column ? 0 : 6)}});
        return box;
    }

    // A row of two columns whose widths stand as `left` : `right`.
    ui::Widget* two_columns(ui::Widget* box, int left = 1, int right = 1) {
        auto* row = box->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"fill", "x"}});
        // Equal weights put both columns in the uniform group "rsp", which keeps them the same
        // width whatever they contain. With 3 and 2 the group is empty, and the weights only share
        // out the spare width.
        const std::string group = left == right ? "rsp" : "";
        row->columnconfigure(0, Record{{"weight", left}, {"uniform", group}});
        row->columnconfigure(1, Record{{"weight", right}, {"uniform", group}});
        return row;
    }

    void name(ui::Widget* body) {
        field(form_.section(body, "name"), "Ad", "name", text_of(member(p_, "name")));
    }

    // Offers every kind in RS_KIND_PLURAL, the dish included, unlike the product dialog. The
    // switch works with titles, not keys, hence plural_of() for the starting value.
    void kind(ui::Widget* body) {
        ui::Widget* box = form_.section(body, "kind");
        caption_in(box, "Növ");
        Texts titles;
        for (const auto& [key, title] : RS_KIND_PLURAL) titles.push_back(title);
        const std::weak_ptr<RspForm> weak = weak_;
        form_.kind_var = box->make<ui::SegmentedButton>(
            Record{{"values", titles}, {"font", F(12)}, {"height", 32}},
            [weak](const std::string&) {
                // The title passed in is ignored; on_kind() takes no argument and works from the
                // form itself.
                if (const std::shared_ptr<RspForm> form = weak.lock()) form->on_kind();
            });
        form_.kind_var->set(plural_of(rs_kind_of(p_)));
        form_.kind_var->pack(Record{{"fill", "x"}});
    }

    void category(ui::Widget* body) {
        // The section is called "cat" while its field is "category": sections and fields are
        // separate maps with their own keys.
        ui::Widget* row = two_columns(form_.section(body, "cat"), 3, 2);
        field(cell(row, 0), "Kateqoriya", "category", text_of(member(p_, "category")));
        ui::Widget* box = cell(row, 1);
        caption_in(box, "Vahid");
        // An existing product's unit is the store's to keep: it is shown, not offered.
        if (form_.pid) {
            ui::Entry* fixed = w_._entry(box, text_of(member(p_, "unit")));
            fixed->configure(Record{{"state", "readonly"}});  // after the text: it takes none then
            fixed->pack(Record{{"fill", "x"}});
            // Both branches register their widget as "unit", so later code finds one under that
            // key whether the product is new or not. The value's type differs, Entry here and
            // ComboBox below.
            form_.f["unit"] = fixed;
        } else {
            // The list is first filled with the dish units whatever the record's kind; the text
            // set below is the record's own unit.
            auto* unit = box->make<ui::ComboBox>(Record{{"values", rsp_units("dish")},
                                                        {"height", 38},
                                                        {"corner_radius", 8},
                                                        {"font", F(14)},
                                                        {"fg_color", look_._bg()},
                                                        {"border_color", look_._border()},
                                                        {"border_width", 1},
                                                        {"button_color", look_._border()},
                                                        {"text_color", look_._text()}});
            unit->set(text_of(member(p_, "unit")));
            unit->pack(Record{{"fill", "x"}});
            form_.f["unit"] = unit;
        }
        // Must follow the field() call above, since it looks the entry up in `form_.f`.
        attach_categories();
    }

    void attach_categories() {
        // `form_.f` mixes entries with a combo box, so the entry type has to be recovered by a
        // cast. It succeeds because field() stored an Entry under this key.
        auto* entry = dynamic_cast<ui::Entry*>(form_.f.at("category"));
        const std::weak_ptr<RspForm> weak = weak_;
        // The first callback turns the typed text into suggestions, the second takes the picked
        // one. Once the form is gone, the first gives an empty list and the second does nothing.
        s_.ctx().kits().suggest()._attach_suggest(
            entry,
            [weak](const std::string& q) {
                const std::shared_ptr<RspForm> form = weak.lock();
                return form ? form->cat_items(q) : std::vector<Record>{};
            },
            [weak](const Record& item) {
                if (const std::shared_ptr<RspForm> form = weak.lock()) form->cat_pick(item);
            },
            true);
    }

    // The stored number of an existing product in full (0 when it has none); nothing for a
    // new one.
    std::string stored(const std::string& key) const {
        if (!form_.pid) return "";
        const std::string n = full_number(member(p_, key));
        return n.empty() ? "0" : n;
    }

    void price(ui::Widget* body) {
        ui::Widget* box = form_.section(body, "price");
        ui::Widget* row = two_columns(box);
        field(cell(row, 0), "Satış qiyməti, ₼", "price", stored("price"));
        field(cell(row, 1), "Maya, ₼", "cost", stored("cost"));
        // Both lines start empty and are kept on the form, whose operations write to them later.
        form_.margin = line(box, look_._muted());
        form_.cost_note = line(box, look_._muted());
    }

    ui::Label* line(ui::Widget* box, const std::string& color) {
        auto* l = box->make<ui::Label>(Record{{"text", ""},
                                              {"font", F(12)},
                                              {"text_color", color},
                                              {"anchor", "w"},
                                              {"justify", "left"},
                                              {"wraplength", WRAP}});
        l->pack(Record{{"fill", "x"}, {"pady", pad(6, 0)}});
        return l;
    }

    void stock(ui::Widget* body) {
        ui::Widget* box = form_.section(body, "stock");
        ui::Widget* row = two_columns(box);
        field(cell(row, 0), "Min. qalıq", "min_stock", stored("min_stock"));
        field(cell(row, 1), "Barkod", "barcode", text_of(member(p_, "barcode")));
        // The count is a plain line rather than a field, because stock changes only through
        // receiving and stocktaking. Its unit cannot go out of date while the form is open, as an
        // existing product's unit is read-only. A new product has no count to show.
        if (!form_.pid) return;
        line(box, look_._muted())
            ->configure(
                Record{{"text", "Qalıq: " + app::fmt_qty(member(p_, "stock")) + " " +
                                    text_of(member(p_, "unit")) +
                                    "  ·  stok yalnız mal qəbulu və inventarizasiya ilə dəyişir"}});
    }

    void menu(ui::Widget* body) {
        ui::Widget* box = form_.section(body, "menu");
        // The map goes from station key to station name. Only the names reach the control, so the
        // form keeps the map to relate a chosen name to its key.
        form_.smap = s_.rs().rs_station_map();
        Texts names;
        for (auto it = form_.smap.begin(); it != form_.smap.end(); ++it)
            names.push_back(text_of(it.value()));
        caption_in(box, "Hazırlanır");
        std::string own = text_of(member(form_.smap, text_of(member(p_, "rs_station"))));
        // A product without a station, or with one the map no longer holds, starts on the first
        // name. With no stations at all the text stays empty.
        if (own.empty() && !names.empty()) own = names.front();
        if (names.size() <= STATION_SEGMENTS) {
            auto* seg = box->make<ui::SegmentedButton>(
                Record{{"values", names}, {"font", F(12)}, {"height", 32}});
            seg->set(own);
            form_.station_var = seg;
        } else {
            auto* opt = box->make<ui::OptionMenu>(
                Record{{"values", names}, {"font", F(13)}, {"height", 34}});
            opt->set(own);
            form_.station_var = opt;
        }
        form_.station_var->pack(Record{{"fill", "x"}});
        form_.menu_var = box->make<ui::Switch>(Record{{"text", "Front office menyusunda göstər"},
                                                      {"font", F(13)},
                                                      {"text_color", look_._text()},
                                                      {"progress_color", ACCENT}});
        const Record& on = member(p_, "rs_menu");
        // A missing flag counts as shown: null turns the switch on, while a stored 0 leaves it
        // off.
        if (on.is_null() || truth_of(on)) form_.menu_var->select();
        form_.menu_var->pack(Record{{"anchor", "w"}, {"pady", pad(12, 0)}});
    }

    // The label is created but not packed here, unlike the notes made by line(). It belongs to the
    // body itself, not to a section.
    void error_line(ui::Widget* body) {
        form_.err = body->make<ui::Label>(Record{{"text", ""},
                                                 {"font", F(12)},
                                                 {"text_color", BRICK},
                                                 {"anchor", "w"},
                                                 {"justify", "left"},
                                                 {"wraplength", WRAP}});
    }

    // Fills the panel's rows 2 and 3, below the header in row 0 and the scrolling body in row 1,
    // so the buttons stay in view while the body scrolls.
    void footer(ui::Widget* panel) {
        auto* bar = panel->make<ui::Frame>(TRANSPARENT);
        bar->grid(Record{
            {"row", 2}, {"column", 0}, {"sticky", "ew"}, {"padx", PAD}, {"pady", pad(8, 4)}});
        w_._accent_btn(bar, "Yadda saxla", on_form(weak_, [](RspForm& f) { f.save(); }),
                       Record{{"width", 150}})
            ->pack(Record{{"side", "left"}});
        app::AppContext& ctx = s_.ctx();
        // An administrator gets the delete button on an existing product; other users get only the
        // save button there. A new product has the cancel button instead, whoever is signed in.
        if (form_.pid && ctx._is_admin()) {
            const std::string pid = *form_.pid;
            w_._ghost_btn(
                  bar, "Sil",
                  [&ctx, pid] {
                      // The screen is looked up again at the click instead of being captured, as
                      // it may have been replaced since. `pid` is a copy, because deleting can
                      // drop the form that owns the original.
                      if (RsProductsScreen* s = RsProductsScreen::live(ctx)) s->delete_product(pid);
                  },
                  BRICK, Record{{"width", 80}})
                ->pack(Record{{"side", "right"}});
        } else if (!form_.pid) {
            w_._ghost_btn(
                  bar, "Ləğv et",
                  [&ctx] {
                      // Cancelling goes back to the placeholder; nothing typed is stored.
                      if (RsProductsScreen* s = RsProductsScreen::live(ctx)) s->_rsp_editor_empty();
                  },
                  "", Record{{"width", 90}})
                ->pack(Record{{"side", "right"}});
        }
        // Under the buttons, where a long confirmation ("<name> yadda saxlanıldı — növbəti
        // məhsul") has the panel's width rather than the gap between them.
        auto* flash = panel->make<ui::Label>(Record{{"text", ""},
                                                    {"font", F(12)},
                                                    {"text_color", SAGE},
                                                    {"anchor", "w"},
                                                    {"justify", "left"},
                                                    {"wraplength", WRAP}});
        flash->grid(Record{
            {"row", 3}, {"column", 0}, {"sticky", "ew"}, {"padx", PAD}, {"pady", pad(0, 10)}});
        // The screen keeps the label together with its path. _rsp_flash() checks both before
        // writing, so a delayed clearing meant for an earlier form does not touch this label.
        s_._rsp_flash_lbl = flash;
        s_.flash_path_ = flash->path();
    }

    // Links the fields for the Enter key in the order of rsp_fields(). Each key listed there must
    // already be in `form_.f`, so this runs after all the sections are built.
    void enter_chain() {
        EnterFields fields;
        for (const std::string& key : rsp_fields()) fields.push_back({key, form_.f.at(key)});
        const std::weak_ptr<RspForm> weak = weak_;
        app::AppContext& ctx = s_.ctx();
        _enter_chain(
            fields,
            [weak]() -> Texts {
                // Handed over as a function, so the chain can follow the form's present state
                // instead of being fixed at building time. A form that is gone gives an empty
                // chain.
                const std::shared_ptr<RspForm> form = weak.lock();
                return form ? form->chain() : Texts{};
            },
            on_form(weak, [](RspForm& f) { f.save(); }), {"category"},
            [&ctx](ui::Widget* w) {
                // The category field has a suggestion list, so Enter is passed on to that list.
                // The cast lets widgets that are not entries, such as the unit's combo box, pass
                // without effect.
                if (auto* e = dynamic_cast<ui::Entry*>(w)) ctx.kits().suggest()._suggest_enter(e);
            });
    }

    // Bound to the key's release rather than its press, because by then the entry already holds
    // the new character and the margin is worked out from the current text.
    void margin_on_keys() {
        for (const char* key : {"price", "cost"})
            form_.f.at(key)->bind("<KeyRelease>", [weak = weak_](const ui::Event&) {
                if (const std::shared_ptr<RspForm> form = weak.lock()) form->update_margin();
                return ui::Flow::Go;
            });
    }

  private:
    RsProductsScreen& s_;
    RspForm& form_;
    const Record& p_;
    const app::Look& look_;
    RsWidgets w_;
    std::weak_ptr<RspForm> weak_;
};

}  // namespace

// The form takes its own copy of the record, since the callers pass a loop variable or a
// temporary. `FormBuild::p_` refers to this copy. An empty `pid` means a new product, even when
// the record is already partly filled.
RspForm::RspForm(RsProductsScreen& screen, Record p_in, std::optional<std::string> pid_in)
    : p(std::move(p_in)), pid(std::move(pid_in)), screen_(screen) {}

// Makes the frame and records it under `key`, but does not pack it. A second call with the same
// key would replace the recorded frame and leave the first one in the body.
ui::Widget* RspForm::section(ui::Widget* body, const std::string& key) {
    auto* box = body->make<ui::Frame>(TRANSPARENT);
    sections[key] = box;
    return box;
}

// Replaces whatever the editor panel shows with a form for `p`. _rsp_edit() passes a stored
// product with its id; _rsp_new() passes a preset and no id. `p` must not refer into the current
// form, because clear_editor() releases that form before `p` is copied.
void RsProductsScreen::_rsp_form(const Record& p, const std::optional<std::string>& pid) {
    clear_editor();
    if (!_rsp_editor) return;
    // Comes before FormBuild, which needs a form already owned by a shared_ptr.
    form_ = std::make_shared<RspForm>(*this, p, pid);
    RspForm& form = *form_;
    // Only row 1, the scrolling body, takes spare height; the header, the buttons and the
    // confirmation line keep their own.
    _rsp_editor->rowconfigure(1, Record{{"weight", 1}});
    _rsp_editor->columnconfigure(0, Record{{"weight", 1}});
    FormBuild build(*this, form);
    build.header(_rsp_editor);
    auto* body = _rsp_editor->make<ui::ScrollableFrame>(TRANSPARENT);
    body->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", pad(0, 4)}});
    form.body = body;
    build.name(body);
    build.kind(body);
    build.category(body);
    build.price(body);
    build.stock(body);
    build.menu(body);
    build.error_line(body);
    build.margin_on_keys();
    // Runs the same step as a change of the kind switch, so a fresh form starts in the state its
    // kind calls for. It waits until the sections, the fields and the error label exist.
    form.on_kind();
    build.footer(_rsp_editor);
    build.enter_chain();
    // Only a new form moves the focus to the name. Opening an existing product leaves it where it
    // was, so the user can go on moving through the table.
    if (!pid) {
        ui::Widget* name = form.f.at("name");
        const std::string path = name->path();
        // Another form may replace this one within the 80 ms, leaving `name` pointing at a
        // destroyed widget. The path is therefore copied beforehand and checked before the pointer
        // is used.
        window_.after(80, [name, path] {
            if (RsProductsScreen::alive(name, path)) name->focus();
        });
    }
}

}  // namespace varokan::restaurant
