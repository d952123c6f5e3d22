// The product form's save: the fields read into a product record for the store, which
// checks and writes it; a refusal stands in the form's error line and the form stays.
#include <cstdlib>
#include <optional>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "store/errors.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::restaurant {

std::optional<double> read_number(const std::string& text) {
    std::string t;
    for (char c : text)
        if (c != ' ') t += c == ',' ? '.' : c;
    if (t.empty()) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size()) return std::nullopt;
    return v;
}

namespace {

std::string text_in(const RspForm& form, const std::string& key) {
    ui::Widget* w = form.f.at(key);
    if (auto* e = dynamic_cast<ui::Entry*>(w)) return e->get();
    if (auto* c = dynamic_cast<ui::ComboBox*>(w)) return c->get();
    return "";
}

// The station key whose name the selector shows; the map's first when none matches.
std::string station_key(const RspForm& form) {
    const auto* menu = dynamic_cast<const ui::OptionMenu*>(form.station_var);
    const std::string shown = menu ? menu->get() : "";
    std::string first;
    for (auto it = form.smap.begin(); it != form.smap.end(); ++it) {
        if (first.empty()) first = it.key();
        if (text_of(it.value()) == shown) return it.key();
    }
    return first.empty() ? "kitchen" : first;
}

}  // namespace

std::optional<Record> rsp_form_data(const RspForm& form, std::string& error) {
    Record data{{"name", text_in(form, "name")},
                {"rs_kind", kind_key(form.kind_var->get())},
                {"category", text_in(form, "category")},
                {"unit", text_in(form, "unit")},
                {"barcode", text_in(form, "barcode")},
                {"rs_menu", form.menu_var && form.menu_var->get() ? 1 : 0},
                {"rs_station", station_key(form)}};
    const std::pair<const char*, const char*> numbers[] = {
        {"price", "Qiymət rəqəmlə yazılmalıdır"},
        {"cost", "Maya dəyəri rəqəmlə yazılmalıdır"},
        {"min_stock", "Minimum qalıq rəqəmlə yazılmalıdır"}};
    for (const auto& [key, message] : numbers) {
        const std::optional<double> v = read_number(text_in(form, key));
        if (!v) {
            error = message;
            return std::nullopt;
        }
        data[key] = *v;
    }
    return data;
}

void RsProductsScreen::_rsp_save() {
    if (!form_) return;
    std::string error;
    const std::optional<Record> data = rsp_form_data(*form_, error);
    std::string id;
    if (data) {
        try {
            id = rs().rs_save_product(*data, form_->pid ? Record(*form_->pid) : Record(nullptr));
        } catch (const ValidationError& e) {
            error = e.what();
        }
    }
    if (!error.empty()) {
        form_->err->configure(Record{{"text", error}});
        return;
    }
    _rsp_build_rail();
    _rsp_refresh();
    _rsp_sel.reset();
    _rsp_edit(id);
    if (alive(_rsp_tree, tree_path_)) {
        _rs_tree_keep = true;
        try {
            _rsp_tree->select_only(id);
        } catch (const std::exception&) {
            // A saved product the list does not show stays unselected.
        }
        _rs_tree_keep = false;
    }
    _rsp_flash("Yadda saxlanıldı");
}

}  // namespace varokan::restaurant
