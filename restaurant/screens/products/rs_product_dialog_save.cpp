// The product dialog's save: the fields read into the store's record, a refusal shown in
// the dialog, a stored product handed to the opener once the window is gone.
#include <stdexcept>

#include "app/app_context.h"
#include "restaurant/screens/products/rs_product_dialog_window.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/store/restoran_interface.h"
#include "store/errors.h"
#include "store/store_interface.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {

RsDialogFields RsProductDialog::typed() const {
    if (!win) return {};
    return {name_e->get(), cat_e->get(), unit_cb->get()};
}

std::string RsProductDialog::chosen_kind() const { return kind_var ? kind_key(kind_var->get()) : ""; }

void RsProductDialog::save() {
    if (!win) return;
    RestoranInterface* rs = &rs_store_of(ctx_);
    const Record data = rs_dialog_record(p_, typed(), chosen_kind(), barcode_);
    std::string id;
    try {
        id = rs->rs_save_product(data, pid_.empty() ? Record(nullptr) : Record(pid_));
    } catch (const ValidationError& e) {
        err->configure(Record{{"text", std::string(e.what())}});
        return;
    }
    // The window goes first; the opener may open another window of its own.
    const app::ProductSaved saved = on_saved_;
    close();
    if (saved) saved(id);
}

}  // namespace varokan::restaurant
