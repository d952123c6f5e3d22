#include "restaurant/screens/products/rs_product_form.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <vector>

#include "app/kits/suggest_list.h"
#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/look/look.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/shell/rs_enter_chain.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/zidezizadev.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::restaurant {

namespace {

const Record CLEAR{{"fg_color", "transparent"}};
const Texts SECTIONS = {"name", "kind", "cat", "price", "stock", "menu"};
const Texts FIELDS = {"name", "category", "unit", "price", "cost", "min_stock", "barcode"};
const int PAD = 18;

Texts units_of(const std::string& kind) {
    for (const auto& [key, units] : RS_UNITS)
        if (key == kind) return units;
    return {"ədəd"};
}

std::string plural_of(const std::string& kind) {
    for (const auto& [key, title] : RS_KIND_PLURAL)
        if (key == kind) return title;
    return RS_KIND_PLURAL.front().second;
}

bool has(const Texts& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

Texts rsp_visible(const std::string& kind) {
    if (kind == "goods") return {"name", "kind", "cat", "price", "stock", "menu"};
    if (kind == "raw" || kind == "semi") return {"name", "kind", "cat", "price", "stock"};
    return {"name", "kind", "cat", "price", "menu"};
}

std::string rsp_section_of(const std::string& field) {
    if (field == "category" || field == "unit") return "cat";
    if (field == "price" || field == "cost") return "price";
    if (field == "min_stock" || field == "barcode") return "stock";
    return field;
}

std::string full_number(const Record& v) {
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (!v.is_number()) return "";
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v.get<double>()).ptr;
    return std::string(buf, end);
}

// ----- The builder -----

namespace {

class FormBuild {
  public:
    FormBuild(RsProductsScreen& s, RspForm& form, const Record& p)
        : s_(s), form_(form), p_(p), look_(s.ctx().look()), w_(s.window().widgets()) {}

    void header(ui::Widget* panel) {
        auto* head = panel->make<ui::Frame>(CLEAR);
        head->pack(Record{{"fill", "x"}, {"padx", PAD}, {"pady", pad(PAD, 8)}});
        const std::string title = form_.pid ? text_of(member(p_, "name")) : "Yeni məhsul";
        head->make<ui::Label>(Record{{"text", title}, {"font", S(20)}, {"text_color", look_._text()},
                                     {"anchor", "w"}, {"wraplength", 330}, {"justify", "left"}})
            ->pack(Record{{"fill", "x"}});
        std::string sub = rs_kind_label(rs_kind_of(p_));
        const std::string cat = text_of(member(p_, "category"));
        if (!cat.empty()) sub += "  ·  " + cat;
        head->make<ui::Label>(Record{{"text", sub}, {"font", F(12)}, {"text_color", look_._muted()}, {"anchor", "w"}})
            ->pack(Record{{"fill", "x"}});
    }

    ui::Widget* section(ui::Widget* body, const std::string& key) {
        auto* box = body->make<ui::Frame>(CLEAR);
        form_.sections[key] = box;
        return box;
    }

    ui::Entry* field(ui::Widget* box, const std::string& caption, const std::string& key,
                     const std::string& value, std::optional<int> width = {}) {
        w_._label(box, caption)->pack(Record{{"fill", "x"}, {"pady", pad(8, 2)}});
        ui::Entry* e = w_._entry(box, value, width);
        e->pack(Record{{"fill", "x"}});
        form_.f[key] = e;
        return e;
    }

    // An entry under its caption in one cell of a two-column row.
    ui::Entry* cell(ui::Widget* row, int column, const std::string& caption, const std::string& key,
                    const std::string& value) {
        auto* box = row->make<ui::Frame>(CLEAR);
        box->grid(Record{{"row", 0}, {"column", column}, {"sticky", "ew"},
                         {"padx", pad(column ? 6 : 0, column ? 0 : 6)}});
        return field(box, caption, key, value);
    }

    ui::Widget* two_columns(ui::Widget* box) {
        auto* row = box->make<ui::Frame>(CLEAR);
        row->pack(Record{{"fill", "x"}});
        row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "rsp"}});
        row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "rsp"}});
        return row;
    }

    void name(ui::Widget* body) { field(section(body, "name"), "Ad", "name", text_of(member(p_, "name"))); }

    void kind(ui::Widget* body) {
        ui::Widget* box = section(body, "kind");
        w_._label(box, "Növ")->pack(Record{{"fill", "x"}, {"pady", pad(8, 2)}});
        Texts titles;
        for (const auto& [key, title] : RS_KIND_PLURAL) titles.push_back(title);
        app::AppContext& ctx = s_.ctx();
        form_.kind_var = box->make<ui::SegmentedButton>(
            Record{{"values", titles}, {"font", F(12)}, {"height", 32}},
            [&ctx](const std::string&) {
                if (RsProductsScreen* s = RsProductsScreen::live(ctx)) s->_rsp_kind_switch();
            });
        form_.kind_var->set(plural_of(rs_kind_of(p_)));
        form_.kind_var->pack(Record{{"fill", "x"}});
    }

    void category(ui::Widget* body) {
        ui::Widget* row = two_columns(section(body, "cat"));
        cell(row, 0, "Kateqoriya", "category", text_of(member(p_, "category")));
        auto* box = row->make<ui::Frame>(CLEAR);
        box->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", pad(6, 0)}});
        w_._label(box, "Vahid")->pack(Record{{"fill", "x"}, {"pady", pad(8, 2)}});
        auto* unit = box->make<ui::ComboBox>(Record{{"values", units_of(rs_kind_of(p_))}, {"height", 38},
                                                    {"font", F(14)}, {"fg_color", look_._bg()},
                                                    {"border_color", look_._border()},
                                                    {"text_color", look_._text()}});
        unit->set(text_of(member(p_, "unit")));
        unit->pack(Record{{"fill", "x"}});
        form_.f["unit"] = unit;
    }

    // The stored number of an existing product in full; nothing for a new one.
    std::string stored(const std::string& key) const {
        return form_.pid ? full_number(member(p_, key)) : "";
    }

    void price(ui::Widget* body) {
        ui::Widget* box = section(body, "price");
        ui::Widget* row = two_columns(box);
        cell(row, 0, "Satış qiyməti, ₼", "price", stored("price"));
        cell(row, 1, "Maya dəyəri, ₼", "cost", stored("cost"));
        form_.margin = muted_line(box);
        form_.cost_note = muted_line(box);
    }

    ui::Label* muted_line(ui::Widget* box) {
        auto* l = box->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", look_._muted()},
                                              {"anchor", "w"}, {"justify", "left"}, {"wraplength", 320}});
        l->pack(Record{{"fill", "x"}, {"pady", pad(6, 0)}});
        return l;
    }

    void stock(ui::Widget* body) {
        ui::Widget* box = section(body, "stock");
        ui::Widget* row = two_columns(box);
        cell(row, 0, "Minimum qalıq", "min_stock", stored("min_stock"));
        cell(row, 1, "Barkod", "barcode", text_of(member(p_, "barcode")));
        if (form_.pid)
            box->make<ui::Label>(Record{{"text", "Cari qalıq: " + app::fmt_qty(member(p_, "stock")) + " " +
                                                     text_of(member(p_, "unit"))},
                                        {"font", F(12)}, {"text_color", look_._muted()}, {"anchor", "w"}})
                ->pack(Record{{"fill", "x"}, {"pady", pad(6, 0)}});
    }

    void menu(ui::Widget* body) {
        ui::Widget* box = section(body, "menu");
        form_.smap = s_.rs().rs_station_map();
        Texts names;
        for (auto it = form_.smap.begin(); it != form_.smap.end(); ++it) names.push_back(text_of(it.value()));
        const std::string own = text_of(member(form_.smap, text_of(member(p_, "rs_station"))));
        w_._label(box, "Hazırlanma yeri")->pack(Record{{"fill", "x"}, {"pady", pad(8, 2)}});
        if (!names.empty()) {
            auto* station = box->make<ui::OptionMenu>(Record{{"values", names}, {"font", F(13)}, {"height", 34}});
            station->set(own.empty() ? names.front() : own);
            station->pack(Record{{"fill", "x"}});
            form_.station_var = station;
        }
        form_.menu_var = box->make<ui::Switch>(
            Record{{"text", "Front office menyusunda göstər"}, {"font", F(13)}, {"text_color", look_._text()},
                   {"progress_color", ACCENT}});
        const Record& on = member(p_, "rs_menu");
        if (on.is_null() || truth_of(on)) form_.menu_var->select();
        form_.menu_var->pack(Record{{"anchor", "w"}, {"pady", pad(12, 0)}});
    }

    void footer(ui::Widget* panel) {
        form_.err = panel->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", BRICK},
                                                  {"anchor", "w"}, {"justify", "left"}, {"wraplength", 320}});
        form_.err->pack(Record{{"fill", "x"}, {"padx", PAD}, {"side", "bottom"}, {"pady", pad(0, 4)}});
        auto* bar = panel->make<ui::Frame>(CLEAR);
        bar->pack(Record{{"fill", "x"}, {"padx", PAD}, {"pady", pad(8, PAD)}, {"side", "bottom"},
                         {"before", form_.err->path()}});
        app::AppContext& ctx = s_.ctx();
        w_._accent_btn(bar, "Yadda saxla",
                       [&ctx] {
                           if (RsProductsScreen* s = RsProductsScreen::live(ctx)) s->_rsp_save();
                       },
                       Record{{"width", 130}})
            ->pack(Record{{"side", "left"}});
        if (!form_.pid)
            w_._ghost_btn(bar, "Ləğv et",
                          [&ctx] {
                              if (RsProductsScreen* s = RsProductsScreen::live(ctx)) s->_rsp_editor_empty();
                          },
                          "", Record{{"width", 90}})
                ->pack(Record{{"side", "left"}, {"padx", pad(8, 0)}});
        auto* flash = bar->make<ui::Label>(Record{{"text", ""}, {"font", F(12)}, {"text_color", SAGE}});
        flash->pack(Record{{"side", "left"}, {"padx", pad(10, 0)}});
        s_._rsp_flash_lbl = flash;
        s_.flash_path_ = flash->path();
    }

  private:
    RsProductsScreen& s_;
    RspForm& form_;
    const Record& p_;
    const app::Look& look_;
    RsWidgets w_;
};

}  // namespace

void RsProductsScreen::_rsp_form(const Record& p, const std::optional<std::string>& pid) {
    clear_editor();
    if (!_rsp_editor) return;
    form_ = std::make_shared<RspForm>();
    form_->pid = pid;
    FormBuild build(*this, *form_, p);
    build.header(_rsp_editor);
    build.footer(_rsp_editor);
    auto* body = _rsp_editor->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", pad(PAD - 4, 6)}});
    build.name(body);
    build.kind(body);
    build.category(body);
    build.price(body);
    build.stock(body);
    build.menu(body);
    attach_categories();
    _rsp_kind_switch();
    app::AppContext& ctx = ctx_;
    std::shared_ptr<RspForm> form = form_;
    EnterFields fields;
    for (const std::string& key : FIELDS) fields.push_back({key, form->f.at(key)});
    const std::weak_ptr<RspForm> weak = form;
    _enter_chain(
        fields,
        [weak]() -> Texts {
            const auto f = weak.lock();
            return f ? rsp_enter_order(*f) : Texts{};
        },
        [&ctx] {
            if (RsProductsScreen* s = live(ctx)) s->_rsp_save();
        },
        {"category"},
        [&ctx](ui::Widget* w) {
            if (auto* e = dynamic_cast<ui::Entry*>(w)) ctx.kits().suggest()._suggest_enter(e);
        });
    if (!pid) {
        ui::Widget* name = form->f.at("name");
        const std::string path = name->path();
        window_.after(80, [name, path] {
            if (RsProductsScreen::alive(name, path)) name->focus();
        });
    }
}

// The sections of the chosen kind shown in form order, the others hidden.
void RsProductsScreen::_rsp_kind_switch() {
    if (!form_ || !form_->kind_var) return;
    const Texts visible = rsp_visible(kind_key(form_->kind_var->get()));
    for (const std::string& key : SECTIONS) form_->sections.at(key)->pack_forget();
    for (const std::string& key : visible)
        form_->sections.at(key)->pack(Record{{"fill", "x"}, {"pady", pad(0, 6)}});
}

Texts rsp_enter_order(const RspForm& form) {
    const Texts visible = form.kind_var ? rsp_visible(kind_key(form.kind_var->get())) : Texts{};
    Texts order;
    for (const std::string& key : FIELDS)
        if (has(visible, rsp_section_of(key))) order.push_back(key);
    return order;
}

void RsProductsScreen::attach_categories() {
    auto* entry = dynamic_cast<ui::Entry*>(form_->f.at("category"));
    if (!entry) return;
    app::AppContext& ctx = ctx_;
    const std::string path = entry->path();
    ctx.kits().suggest()._attach_suggest(
        entry,
        [&ctx](const std::string& q) {
            std::vector<Record> items;
            RsProductsScreen* s = live(ctx);
            if (!s) return items;
            const std::string low = pylower(q);
            for (const std::string& c : s->rs().rs_categories(nullptr))
                if (pylower(c).find(low) != std::string::npos) items.push_back(Record{{"name", c}, {"label", c}});
            return items;
        },
        [entry, path](const Record& item) {
            if (!RsProductsScreen::alive(entry, path)) return;
            entry->erase("0");
            entry->insert("0", text_of(member(item, "name")));
        },
        true);
}

}  // namespace varokan::restaurant
