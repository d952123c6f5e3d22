// The window-free texts of the product import: the mode options, the confirmation before
// replacing the catalogue and the report of what an import did.
#include "app/look/colors.h"
#include "app/screens/products/product_import.h"

namespace varokan::app {

namespace {

// Errors listed one by one in the report; the rest are counted.
constexpr size_t REPORT_ERRORS = 12;

// The order and the length are a contract: _ask_import_mode reads element 0 back as the mode and
// element 1 as the stock mode, and takes an answer of another size as no choice.
Record choice_value(const ProductImportChoice& c) { return Record::array({c.mode, c.stock_mode}); }

std::string count_text(int n) { return std::to_string(n); }

}  // namespace

std::vector<DialogKit::ChoiceOption> import_mode_options(bool admin) {
    DialogKit::ChoiceOption replace{
        choice_value(IMPORT_REPLACE),
        "1   Köhnə mallar silinsin — Excel-dəkilər yüklənsin",
        "Proqramdakı bütün mallar silinir, yalnız Excel-dəki mallar qalır. Stok Excel-dəki kimi "
        "olur.\nSatışı və ya qaiməsi olan köhnə mallar tam silinmir, arxivə düşür: siyahıda və "
        "kassada görünmür, köhnə hesabatlarda adı qalır. Əvvəlcə bazanın ehtiyat nüsxəsi alınır, "
        "təsdiqdən əvvəl nəyin silinəcəyi göstərilir.",
        COLOR_RED,
        "#b91c1c",
        admin};
    // The `admin` flag in the option is what bars the choice; this line only tells the user why.
    if (!admin) replace.desc += "\n🔒 Yalnız Admin.";
    DialogKit::ChoiceOption merge{
        choice_value(IMPORT_MERGE),
        "2   Mövcud mallar və stok qalsın — Excel-dəkilər əlavə olunsun",
        "Proqramdakı mallar və onların stoku olduğu kimi qalır. Excel-dəki yeni mallar yaradılır, "
        "proqramda olan malların adı və qiyməti yenilənir, Excel-dəki miqdar mövcud stoka ƏLAVƏ "
        "olunur (İLKİN-QALIQ qaiməsi).\nDiqqət: eyni faylı iki dəfə yükləsəniz, stok iki dəfə "
        "artar.",
        COLOR_EMERALD,
        COLOR_EMERALD_HOVER,
        true};
    return {replace, merge};
}

// Each line starts with its own newline, so the block is appended straight after a count. With 3
// names and a total of 10 it gives three bullets and then "... və daha 7". Without names the
// result is empty even when the total is above zero, and the count in the heading stands alone.
std::string import_names_block(const Texts& names, int total) {
    if (names.empty()) return "";
    std::string out;
    for (const std::string& name : names) out += "\n   • " + name;
    const int named = static_cast<int>(names.size());
    if (total > named) out += "\n   ... və daha " + count_text(total - named);
    return out;
}

std::string import_confirm_text(const ProductImportPlan& plan) {
    const std::string in_file = "Faylda " + count_text(plan.in_file);
    // The short question needs both counts at zero. When only one is zero, the full text below
    // still shows that group, with a 0 and whatever names it has.
    if (plan.to_delete == 0 && plan.to_archive == 0)
        return in_file +
               " mal var. Proqramda fayldan kənar mal yoxdur — heç nə silinməyəcək.\n\nİdxal "
               "davam edilsin?";
    return in_file +
           " mal var.\n\n🗑  Silinəcək (sənədi yoxdur): " + count_text(plan.to_delete) +
           import_names_block(plan.delete_names, plan.to_delete) +
           "\n\n📦  Arxivə düşəcək (satışı / qaiməsi var): " + count_text(plan.to_archive) +
           import_names_block(plan.archive_names, plan.to_archive) +
           "\n\nƏməliyyatdan əvvəl bazanın ehtiyat nüsxəsi götürüləcək (backups qovluğu).\n\n"
           "Davam edilsin?";
}

std::string import_report(const ProductImportResult& r, const ProductImportChoice& choice) {
    std::string out = "Yeni: " + count_text(r.created) + "\nYenilənib: " + count_text(r.updated) +
                      "\nBoş sətir: " + count_text(r.skipped);
    // An absent count and a zero both leave the line out. The dereference is reached only for a
    // nonzero value, which an empty optional cannot give here.
    if (r.plu.value_or(0) != 0) out += "\nTərəzi PLU kodu yazıldı: " + count_text(*r.plu) + " mal";
    if (r.receipt_lines != 0)
        out += "\nİlkin qalıq qaiməsi: " + count_text(r.receipt_lines) + " sətir";
    if (r.debts.value_or(0) != 0)
        out += "\nFirma borcu yazıldı: " + count_text(*r.debts) + " firma";
    // Tests the stock mode alone, not the whole choice, and unlike the optional lines above prints
    // the count even when it is 0.
    if (choice.stock_mode == IMPORT_REPLACE.stock_mode)
        out += "\nStoku dəyişən mal (inventarizasiya sənədi): " + count_text(r.inventory_lines);
    // These two lines appear for every replacing import; a count the importer left unset reads as
    // 0.
    if (choice.replace())
        out += "\nSilindi: " + count_text(r.deleted.value_or(0)) +
               "\nArxivə düşdü: " + count_text(r.archived.value_or(0));
    // With 15 errors the first 12 are printed and the last line says 3 more; with exactly 12 there
    // is no such line.
    if (!r.errors.empty()) {
        out += "\n\nXətalar:";
        for (size_t i = 0; i < r.errors.size() && i < REPORT_ERRORS; ++i) out += "\n" + r.errors[i];
        if (r.errors.size() > REPORT_ERRORS)
            out += "\n... və daha " + count_text(static_cast<int>(r.errors.size() - REPORT_ERRORS));
    }
    return out;
}

}  // namespace varokan::app
