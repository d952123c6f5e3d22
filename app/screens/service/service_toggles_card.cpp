#include "app/screens/service/service_toggles_card.h"

#include <algorithm>
#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/edition.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "store/service_tables.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

bool named_in(const Record& list, const std::string& key) {
    if (!list.is_array()) return false;
    for (const Record& v : list)
        if (v.is_string() && v.get_ref<const std::string&>() == key) return true;
    return false;
}

ui::Frame* toggles_column(ui::Widget* card, int col, const std::string& heading, Look& look) {
    auto* f = card->make<ui::Frame>(TRANSPARENT);
    f->grid(Record{{"row", 0}, {"column", col}, {"sticky", "nw"}, {"padx", 16}, {"pady", 12}});
    f->make<ui::Label>(Record{{"text", heading}, {"font", font_spec(13, true)},
                              {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(0, 4)}});
    return f;
}

// An on/off value that reads "1" only for exactly "1"; false when it cannot be read.
bool meta_on(AppContext& ctx, const std::string& key) {
    try {
        return text_of(ctx._get_meta(key, "0")) == "1";
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

ServiceCardRows retail_service_rows() {
    ServiceCardRows rows;
    rows.note = "İşarəni götürmək bölməni / imkanı bu mağazada bütün istifadəçilərdən gizlədir.";
    rows.views_heading = "Menyu bölmələri";
    rows.features_heading = "İmkanlar";
    rows.features = FEATURE_ROWS;
    return rows;
}

ServiceTogglesCard::ServiceTogglesCard(AppContext& ctx, ui::Widget* container,
                                       ServiceCardRows rows)
    : ctx_(ctx), rows_(std::move(rows)) {
    Look& look = ctx.look();
    container->make<ui::Label>(Record{{"text", "Menyu və funksiyalar"},
                                      {"font", font_spec(16, true)},
                                      {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(14, 2)}});
    container->make<ui::Label>(
            Record{{"text", rows_.note},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(0, 6)}});
    auto* card = container->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    card->columnconfigure(0, Record{{"weight", 1}, {"uniform", "svt"}});
    card->columnconfigure(1, Record{{"weight", 1}, {"uniform", "svt"}});
    const Record stored = ctx.shop_store()->service_toggles();
    if (member(stored, "features").is_array()) stored_off_features_ = stored["features"];
    const Edition& edition = ctx.edition();
    ui::Frame* left = toggles_column(card, 0, rows_.views_heading, look);
    const Texts* admin_views = lookup(edition.ROLE_VIEWS, "Admin");
    const Texts none;
    for (const std::string& view : admin_views ? *admin_views : none) {
        const bool locked = contains(edition.SERVICE_LOCKED_VIEWS, view);
        const bool on = locked || !named_in(member(stored, "views"), view);
        Box b{view, std::make_unique<ui::Variable>(on ? "1" : "0"), nullptr};
        b.box = left->make<ui::CheckBox>(
            Record{{"text", edition.view_title(view) + (locked ? "  (həmişə)" : "")},
                   {"font", font_spec(12)},
                   {"text_color", look._text()},
                   {"variable", b.var->name()},
                   {"state", locked ? "disabled" : "normal"}});
        b.box->pack(Record{{"anchor", "w"}, {"pady", 2}});
        views.push_back(std::move(b));
    }
    ui::Frame* right = toggles_column(card, 1, rows_.features_heading, look);
    for (const auto& [title, key] : rows_.features) {
        const bool on = !named_in(member(stored, "features"), key);
        Box b{key, std::make_unique<ui::Variable>(on ? "1" : "0"), nullptr};
        b.box = right->make<ui::CheckBox>(Record{{"text", title},
                                                 {"font", font_spec(12)},
                                                 {"text_color", look._text()},
                                                 {"variable", b.var->name()}});
        b.box->pack(Record{{"anchor", "w"}, {"pady", 2}});
        features.push_back(std::move(b));
    }
    build_switches(right);
    card->make<ui::Button>(Record{{"text", "💾  Yadda saxla"},
                                  {"height", 36},
                                  {"corner_radius", 10},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { save(); })
        ->grid(Record{{"row", 1}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"},
                      {"padx", 16}, {"pady", pad(0, 14)}});
}

void ServiceTogglesCard::build_switches(ui::Widget* column) {
    if (rows_.switches.empty()) return;
    Look& look = ctx_.look();
    column->make<ui::Label>(Record{{"text", rows_.switches_heading},
                                   {"font", font_spec(13, true)},
                                   {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(12, 4)}});
    for (const ServiceCardRows::MetaSwitch& sw : rows_.switches) {
        Box b{sw.key, std::make_unique<ui::Variable>(meta_on(ctx_, sw.key) ? "1" : "0"), nullptr};
        b.box = column->make<ui::CheckBox>(Record{{"text", sw.title},
                                                  {"font", font_spec(12)},
                                                  {"text_color", look._text()},
                                                  {"variable", b.var->name()}});
        b.box->pack(Record{{"anchor", "w"}, {"pady", 2}});
        switches.push_back(std::move(b));
    }
}

void ServiceTogglesCard::save() {
    const Edition& edition = ctx_.edition();
    Record off_views = Record::array();
    for (const Box& b : views)
        if (!b.var->on() && !contains(edition.SERVICE_LOCKED_VIEWS, b.key)) off_views.push_back(b.key);
    // A feature switched off that this card does not show stays off.
    Record off_features = Record::array();
    for (const Record& key : stored_off_features_) {
        const bool shown = std::any_of(features.begin(), features.end(),
                                       [&](const Box& b) { return Record(b.key) == key; });
        if (!shown && key.is_string()) off_features.push_back(key);
    }
    for (const Box& b : features)
        if (!b.var->on()) off_features.push_back(b.key);
    ctx_.shop_store()->set_service_toggles(off_views, off_features);
    for (const Box& b : switches) ctx_._set_meta(b.key, b.var->on() ? "1" : "0");
    ctx_.dialogs().info("Servis",
                        "Yadda saxlanıldı. Dəyişiklik istifadəçilərin növbəti girişində tətbiq "
                        "olunur.");
}

}  // namespace varokan::app
