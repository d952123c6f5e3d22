#include "app/screens/service/service_screen.h"

#include <vector>

#include "app/cash_desk/cash_desk.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/fiscal/fiscal_settings_card.h"
#include "app/screens/pos/font_spec.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

}  // namespace

void ServiceScreen::build(ui::Widget* parent) {
    if (!ctx_._is_service()) {
        ctx_._navigate("pos");
        return;
    }
    auto* page = parent->make<ui::ScrollableFrame>(TRANSPARENT);
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20},
                      {"pady", pad(14, 16)}});
    build_head(page);
    const std::string& mode = ctx_.mode();
    if (!contains(FISCAL_MODES, mode.empty() ? std::string("market") : mode)) return;
    fiscal_holder_ = page->make<ui::Frame>(TRANSPARENT);
    fiscal_holder_->pack(Record{{"fill", "x"}, {"pady", pad(14, 0)}});
    if (ctx_.desk().fiscal_lock_open())
        build_fiscal_card();
    else
        build_locked_note();
}

void ServiceScreen::build_head(ui::Widget* page) {
    page->make<ui::Label>(Record{{"text", "🛠  Servis paneli"},
                                 {"font", font_spec(22, true)},
                                 {"text_color", COLOR_RED}})
        ->pack(Record{{"anchor", "w"}});
    page->make<ui::Label>(
            Record{{"text", "Yalnız proqram təminatçısı üçün. Buradakı əməliyyatlar geri qaytarılmır."},
                   {"font", font_spec(13)},
                   {"text_color", ctx_.look()._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 0)}});
}

void ServiceScreen::build_locked_note() {
    Look& look = ctx_.look();
    FiscalSettingsCard::build_title(fiscal_holder_, ctx_);
    auto* card = fiscal_holder_->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "x"}, {"pady", pad(0, 14)}});
    card->make<ui::Label>(Record{{"text", "🔒  Vergi kassasının ayarları parolla qorunur."},
                                 {"font", font_spec(13, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(14, 2)}});
    card->make<ui::Label>(
            Record{{"text", "Ayarları görmək və dəyişmək üçün vergi kassası ayarlarının parolunu daxil edin."},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 16}});
    card->make<ui::Button>(Record{{"text", "🔓  Parolu daxil et"},
                                  {"height", 36},
                                  {"corner_radius", 10},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { open_fiscal_card(); })
        ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", pad(10, 14)}});
}

bool ServiceScreen::open_fiscal_card() {
    if (!fiscal_holder_ || !ctx_.desk()._fiscal_unlock()) return false;
    // The note goes, with the button that asked; the card takes its place.
    std::vector<ui::Widget*> note;
    for (const auto& child : fiscal_holder_->children()) note.push_back(child.get());
    for (ui::Widget* w : note) w->destroy();
    build_fiscal_card();
    return true;
}

void ServiceScreen::build_fiscal_card() { ctx_.desk()._service_fiscal_card(fiscal_holder_); }

}  // namespace varokan::app
