// The product form's save: the fields read into a product record for the store, which
// checks and writes it; a refusal (also the lack of a right) stands in the form's error line
// and the form stays. After a save the rail and the list are brought up to date and the
// panel shows the next form: a new product's successor of the same kind and category, or
// the stored product again.
#include <memory>

#include "app/list_tables/table_tree.h"
#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/store/restoran_interface.h"
#include "store/errors.h"
#include "store/text_fold.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"

namespace varokan::restaurant {

namespace {

std::string station_shown(const ui::Widget* w) {
    if (const auto* seg = dynamic_cast<const ui::SegmentedButton*>(w)) return seg->get();
    if (const auto* opt = dynamic_cast<const ui::OptionMenu*>(w)) return opt->get();
    return "";
}

}  // namespace

Record RspForm::record() const {
    RspFormValues v;
    v.kind = kind();
    for (const std::string& key : rsp_fields()) v.texts[key] = text(key);
    v.cost_enabled = enabled("cost");
    v.station = rsp_station_id(smap, station_shown(station_var));
    v.menu = menu_var && menu_var->get();
    return rsp_record(v);
}

void RspForm::save() {
    // The next form replaces this one while the save still runs.
    const std::shared_ptr<RspForm> keep = shared_from_this();
    const Record data = record();
    std::string id;
    try {
        id = screen_.rs().rs_save_product(data, pid ? Record(*pid) : Record(nullptr));
    } catch (const ValidationError& e) {
        refused(e.what());
        return;
    } catch (const PermissionError& e) {
        refused(e.what());
        return;
    }
    screen_._rsp_build_rail();
    if (pid)
        saved_existing(id);
    else
        saved_new(data);
}

// The message in the error line, scrolled into view: under a long form it would stand
// below the visible part of the body.
void RspForm::refused(const std::string& message) {
    err->configure(Record{{"text", message}});
    ui::Tk::get().call({"update", "idletasks"});
    if (auto* scroller = dynamic_cast<ui::ScrollableFrame*>(body)) scroller->scroll_to(1.0);
}

// The next new product keeps the kind, category, unit, menu switch and station.
void RspForm::saved_new(const Record& data) {
    screen_._rsp_sel.reset();
    screen_._rsp_refresh();
    const Record next{{"rs_kind", data["rs_kind"]},
                      {"category", trim(text_of(data["category"]))},
                      {"unit", data["unit"]},
                      {"rs_menu", data["rs_menu"]},
                      {"rs_station", data["rs_station"]}};
    const std::string name = trim(text_of(data["name"]));
    RsProductsScreen& screen = screen_;  // this form ends with the next one's build
    screen._rsp_form(next, std::nullopt);
    screen._rsp_flash(name + " yadda saxlanıldı — növbəti məhsul");
}

// The stored product stays selected (when the list still shows it) and opens again with
// the values as the store keeps them.
void RspForm::saved_existing(const std::string& id) {
    RsProductsScreen& screen = screen_;
    screen._rsp_sel = id;
    screen._rsp_refresh();
    screen.select_quietly(id);
    screen._rsp_edit(id);
    screen._rsp_flash("Yadda saxlanıldı");
}

}  // namespace varokan::restaurant
