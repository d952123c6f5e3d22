// The retail edition's value and its screen table, and the one title lookup of a view.
#include "app/edition.h"

#include "app/screens/customers/customers_screen.h"
#include "app/screens/audit/audit_screen.h"
#include "app/screens/dashboard/dashboard_screen.h"
#include "app/screens/gift_cards/gift_card_windows.h"
#include "app/screens/gift_cards/gift_cards_screen.h"
#include "app/screens/documents/documents_screen.h"
#include "app/screens/expenses/expense_form.h"
#include "app/screens/expenses/expenses_screen.h"
#include "app/screens/history/history_screen.h"
#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/labelprint/label_print_screen.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/products/products_screen.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/receiving/pdf_order/pdf_order_import.h"
#include "app/screens/reports/reports_screen.h"
#include "app/screens/safe/safe_screen.h"
#include "app/screens/service/service_screen.h"
#include "app/screens/settings/settings_screen.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/screens/shifts/shifts_screen.h"
#include "app/screens/suppliers/suppliers_screen.h"
#include "app/screens/users/users_screen.h"
#include "app/screens/whmove/whmove_screen.h"
#include "clothing/store/geyim_store.h"

namespace varokan::app {

std::string Edition::view_title(const std::string& view) const {
    const auto* title = lookup(VIEW_LABELS, view);
    return title ? *title : view;
}

std::vector<ScreenRoute> retail_view_routes() {
    // Each screen's module puts its factory here; a row without one shows the placeholder.
    return {
        {"dashboard", false,
         make_dashboard_screen},
        {"pos", false, make_pos_screen},
        {"history", false, [](AppContext& ctx) { return std::make_unique<HistoryScreen>(ctx); }},
        {"shifts", false, [](AppContext& ctx) { return std::make_unique<ShiftsScreen>(ctx); }},
        {"receiving", false,
         [](AppContext& ctx) { return std::make_unique<ReceivingScreen>(ctx); }},
        {"suppliers", false,
         [](AppContext& ctx) { return std::make_unique<SuppliersScreen>(ctx); }},
        {"expenses", false,
         [](AppContext& ctx) { return std::make_unique<ExpensesScreen>(ctx); }},
        {"safe", false,
         [](AppContext& ctx) {
             // "Xərc seyfdən" opens the expense form paying from the safe.
             return std::make_unique<SafeScreen>(ctx, [&ctx](std::function<void()> saved) {
                 _expense_form(ctx, true, nullptr, std::move(saved));
             });
         }},
        {"documents", false,
         [](AppContext& ctx) { return std::make_unique<DocumentsScreen>(ctx); }},
        {"inventory", false,
         [](AppContext& ctx) { return std::make_unique<InventoryScreen>(ctx); }},
        {"stockdocs", false,
         [](AppContext& ctx) { return std::make_unique<StockDocsScreen>(ctx); }},
        {"whmove", false, [](AppContext& ctx) { return std::make_unique<WhMoveScreen>(ctx); }},
        {"customers", false,
         [](AppContext& ctx) { return std::make_unique<CustomersScreen>(ctx); }},
        {"gift_cards", false,
         [](AppContext& ctx) { return std::make_unique<GiftCardsScreen>(ctx); }},
        {"audit", false, [](AppContext& ctx) { return std::make_unique<AuditScreen>(ctx); }},
        {"labelprint", false,
         [](AppContext& ctx) { return std::make_unique<LabelPrintScreen>(ctx); }},
        {"products", false, [](AppContext& ctx) { return std::make_unique<ProductsScreen>(ctx); }},
        {"users", true, [](AppContext& ctx) { return std::make_unique<UsersScreen>(ctx); }},
        {"reports", true, [](AppContext& ctx) { return std::make_unique<ReportsScreen>(ctx); }},
        {"settings", true,
         [](AppContext& ctx) { return std::make_unique<SettingsScreen>(ctx); }},
        {"service", true, [](AppContext& ctx) { return std::make_unique<ServiceScreen>(ctx); }},
    };
}

Edition retail_edition() {
    // The clothing edition's database is opened as the clothing store wherever a store of
    // this computer is opened for the mode "geyim".
    clothing::register_geyim_store();
    // A clothing shop's PDF order chosen in the receiving form opens the PDF order window.
    install_pdf_order_import();
    Edition edition;
    edition.SETUP_NAME_HINT = "məs. Bərəkət Market";
    edition.VIEW_LABELS = VIEW_LABELS();
    edition.SERVICE_LOCKED_VIEWS = SERVICE_LOCKED_VIEWS();
    edition.NAV_SECTIONS = NAV_SECTIONS();
    edition.NAV_GROUPS = NAV_GROUPS();
    edition.SD_KINDS = SD_KINDS();
    edition.SET_TABS = SET_TABS();
    edition.SET_DESC = SET_DESC();
    edition.SET_PAGES = retail_settings_pages();
    edition.ROLE_VIEWS = ROLE_VIEWS();
    edition.VIEW_ROUTES = retail_view_routes();
    edition.make_till = [](AppContext& ctx, TillHost& host) -> std::unique_ptr<TillPort> {
        auto till = std::make_unique<SaleTill>(ctx, host);
        // An unsold card scanned at the till opens its sale window, with no follow-up.
        till->_gift_sell_dialog = [&ctx](const Record& card) { _gift_sell_dialog(ctx, card); };
        return till;
    };
    return edition;
}

}  // namespace varokan::app
