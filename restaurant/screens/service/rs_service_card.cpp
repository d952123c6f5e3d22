/*
 * Supplies the contents of the technician page's card and hands them to the common toggles card.
 * The factory calls rs_service_rows, which copies the feature list in and adds the headings, the
 * note and the two switches. No switch state is read or written here.
 */
#include "restaurant/screens/service/rs_service_card.h"

namespace varokan::restaurant {

// The static vector is built on the first call and lives until the program ends, so the returned
// reference stays valid for its holder.
const std::vector<std::pair<std::string, std::string>>& RS_SERVICE_FEATURES() {
    static const std::vector<std::pair<std::string, std::string>> rows = {
        {"İnventarizasiya və silinmə aktı", "stock_docs"},
        {"Firmaya qaytarma", "supplier_return"},
        {"Kassa, satış və stok hesabatları", "reports"},
        {"Sənədləri düzəltmək / silmək", "edit_docs"},
        {"Excel ixracı", "excel"},
        {"Hərəkət jurnalı", "audit_log"},
        {"Əl ilə ehtiyat nüsxə", "manual_backup"},
        {"Saytda gündəlik nüsxə (7 gün)", "cloud_backup"},
        {"Müştəri kabineti — satışlar telefonda", "cabinet"},
    };
    return rows;
}

app::ServiceCardRows rs_service_rows() {
    app::ServiceCardRows rows;
    rows.note = "İşarəni götürmək bölməni / imkanı bu restoranda bütün istifadəçilərdən gizlədir.";
    rows.views_heading = "Bölmələr";
    rows.features_heading = "İmkanlar";
    rows.features = RS_SERVICE_FEATURES();
    rows.switches_heading = "Market imkanları (standart bağlı)";
    // These pairs hold the key first and the title second, the reverse of the feature rows above,
    // so a row moved between the lists must be swapped.
    rows.switches = {{"rs_svc_labels", "Etiket çapı (Mal qəbulunda)"},
                     {"rs_svc_scale", "Tərəziyə yükləmə (Mal qəbulunda)"}};
    return rows;
}

std::unique_ptr<app::ServiceTogglesCard> rs_service_toggles_card(app::AppContext& ctx,
                                                                 ui::Widget* container) {
    return std::make_unique<app::ServiceTogglesCard>(ctx, container, rs_service_rows());
}

}  // namespace varokan::restaurant
