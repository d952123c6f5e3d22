#include "app/screens/settings/settings_page.h"

#include "app/app_context.h"
#include "app/cash_desk/cash_desk.h"
#include "app/screens/settings/backups/backups_page.h"
#include "app/screens/settings/business/business_page.h"
#include "app/screens/settings/label/label_page.h"
#include "app/screens/settings/look/look_page.h"
#include "app/screens/settings/messaging/messaging_page.h"
#include "app/screens/settings/network/network_page.h"
#include "app/screens/settings/product_form/product_form_page.h"
#include "app/screens/settings/receipt/receipt_page.h"
#include "app/screens/settings/sale_rules/bonus_page.h"
#include "app/screens/settings/sale_rules/codes_page.h"
#include "app/screens/settings/sale_rules/rules_page.h"
#include "ui/scrollable_frame.h"
// The phone till page.
#include "app/screens/settings/mobile/phone_till_page.h"
// The phone app page.
#include "app/screens/settings/vrmobil/phone_app_page.h"

namespace varokan::app {

namespace {

// The fiscal register's page: one card across both columns with its own save button,
// built by the cash desk that owns the register's settings.
class FiscalPage : public SettingsPage {
  public:
    using SettingsPage::SettingsPage;
    void build(ui::ScrollableFrame* body) override { ctx().desk()._set_sec_fiscal(body); }
};

}  // namespace

std::vector<SettingsPageRoute> retail_settings_pages() {
    return {
        {"biz", settings_page<BusinessPage>()},
        {"pform", settings_page<ProductFormPage>()},
        {"network", settings_page<NetworkPage>()},
        {"fiscal", settings_page<FiscalPage>()},
        {"look", settings_page<LookPage>()},
        {"rules", settings_page<RulesPage>()},
        {"codes", settings_page<CodesPage>()},
        {"bonus", settings_page<BonusPage>()},
        {"receipt", settings_page<ReceiptPage>()},
        {"label", settings_page<LabelPage>()},
        {"wa", settings_page<MessagingPage>()},
        {"backup", settings_page<BackupsPage>()},
        // The phone till.
        {"mobile", settings_page<PhoneTillPage>()},
        // The phone app.
        {"vrmobil", settings_page<PhoneAppPage>()},
    };
}

}  // namespace varokan::app
