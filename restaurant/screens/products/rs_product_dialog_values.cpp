// The product dialog's rules without its window: the kinds offered, the fields' first
// texts and the record given to the store.
#include "restaurant/screens/products/rs_product_dialog_window.h"

#include "restaurant/store/product_kinds.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

// Null reads as an empty text, so callers only test for emptiness.
std::string text_field(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_null() ? "" : text_of(v);
}

// A kind without a row in RS_UNITS, or with an empty one, falls back to "ədəd".
std::string first_unit(const std::string& kind) {
    for (const auto& [key, units] : RS_UNITS)
        if (key == kind && !units.empty()) return units.front();
    return "ədəd";
}

}  // namespace

RsDialogKinds rs_dialog_kinds(const Record& p) {
    const bool found = p.is_object();
    const std::string own = found ? rs_kind_of(p) : "raw";
    RsDialogKinds kinds;
    // A dish keeps its own kind in the switch; for any other product, or a new one, the dish key
    // is skipped.
    for (const auto& [key, label] : RS_KINDS)
        if (key != "dish" || (found && own == "dish")) kinds.offered.push_back(key);
    kinds.chosen = own;
    return kinds;
}

std::string rs_dialog_kind_title(const std::string& kind) {
    for (const auto& [key, title] : RS_KIND_PLURAL)
        if (key == kind) return title;
    return "";
}

RsDialogFields rs_dialog_start(const Record& p, const Record& preset) {
    // An existing product ignores the preset, and its empty unit stays empty here; "kq" is only
    // for new ones.
    if (p.is_object()) return {text_field(p, "name"), text_field(p, "category"), text_field(p, "unit")};
    const Record from = preset.is_object() ? preset : Record::object();
    // Trimmed before the test, so a preset unit of "  " also becomes "kq".
    const std::string unit = trim(text_field(from, "unit"));
    return {text_field(from, "name"), text_field(from, "category"), unit.empty() ? "kq" : unit};
}

Record rs_dialog_record(const Record& p, const RsDialogFields& typed, const std::string& kind,
                        const std::string& barcode) {
    const std::string unit = trim(typed.unit);
    Record data{{"name", typed.name},
                {"rs_kind", kind},
                {"category", typed.category},
                {"unit", unit.empty() ? first_unit(kind) : unit}};
    if (p.is_object()) {
        const std::string station = text_field(p, "rs_station");
        const Record& menu = member(p, "rs_menu");
        data["rs_station"] = station.empty() ? "kitchen" : station;
        // Only null becomes 1: a stored 0 stays 0, so saving does not put a hidden product back on
        // the menu.
        data["rs_menu"] = menu.is_null() ? Record(1) : menu;
    } else {
        // New goods get "bar" and 1; a new raw material gets "kitchen" and 0.
        data["rs_station"] = kind == "goods" ? "bar" : "kitchen";
        data["rs_menu"] = kind == "goods" ? 1 : 0;
        if (!trim(barcode).empty()) data["barcode"] = trim(barcode);
    }
    return data;
}

}  // namespace varokan::restaurant
