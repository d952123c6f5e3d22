// The features of the technician's switches card.
#include "store/service_tables.h"

namespace varokan {

// Pairs the text of each switch, first, with the key that names its feature, second. Both halves
// are plain strings, so a swapped pair still compiles, and nothing here checks that a key appears
// once. The vector keeps the rows in the order written. It is filled by dynamic initialisation at
// program start, so static objects in other source files can't count on its contents while they
// are being built.
const std::vector<std::pair<std::string, std::string>> FEATURE_ROWS = {
    {"Sair xərclər", "expenses"},
    {"Sənədləri düzəlt / sil", "edit_docs"},
    {"Firmaya qaytarma sənədi", "supplier_return"},
    {"Silinmə aktı və inventarizasiya", "stock_docs"},
    {"Ümumi endirim (aksiya)", "promo_discount"},
    {"Alıcı bonusu", "customer_bonus"},
    {"Satıcı (kassir) bonusu", "cashier_bonus"},
    {"Hərəkət jurnalı", "audit_log"},
    {"Nisyə satış (alıcı borcu, limit)", "credit"},
    {"Seyf (nağd pulun uçotu)", "safe"},
    {"Çek şablonları (58 / 80 mm)", "receipt_templates"},
    {"Excel ixracı", "excel"},
    {"Excel-dən mal idxalı", "excel_import"},
    {"Excel-dən firma borcları idxalı", "debt_import"},
    {"WhatsApp: çek və ad günü təbriki", "whatsapp"},
    {"Tərəziyə birbaşa yükləmə (IP)", "scale_direct"},
    {"Əl ilə ehtiyat nüsxə", "manual_backup"},
    {"Saytda gündəlik nüsxə (3 gün)", "cloud_backup"},
    {"Müştəri kabineti (satışlar telefonda)", "cabinet"},
    {"Bir neçə mağaza: mal qəbulu və yerdəyişmə", "stores"},
    {"Mobil kassa: telefondan satış", "mobile"},
    {"Mala bron (beh ilə, xəbərdarlıq)", "reserve"},
    {"Varokan Mobil: satışlar telefonda — nəzarət paneli", "mobile_view"},
    {"Varokan Mobil: telefondan mal qəbulu və sayım", "mobile_app"},
};

}  // namespace varokan
