// The fiscal settings page of the settings window and this computer's fiscal settings
// card, with the window's fiscal manager and its background runner handed to the card.
#include "app/cash_desk/fiscal_desk.h"
#include "app/main_window.h"
#include "app/screens/eligibility/eligibility_list.h"
#include "app/screens/fiscal/fiscal_panel.h"
#include "app/screens/fiscal/fiscal_settings_card.h"
#include "ui/frame.h"

namespace varokan::app {

void FiscalDesk::_set_sec_fiscal(ui::Widget* body) {
    auto* frame = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    frame->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", 2}, {"sticky", "ew"}});
    _service_fiscal_card(frame);
}

void FiscalDesk::_service_fiscal_card(ui::Widget* container) {
    FiscalCardServices services;
    services.fm = shared_manager();
    services.run = [this](FiscalCardServices::Work work, std::function<void(const Record&)> done) {
        _fiscal_run(std::move(work), std::move(done), "_fiscal_test");
    };
    services.open_panel = [this] { open_fiscal_panel(w_); };
    services.open_vat_list = [this] { open_vat_list(w_, w_); };
    FiscalSettingsCard::build(container, w_, std::move(services));
}

}  // namespace varokan::app
