// The restaurant's product dialog (a stand-in until its own work lands: nothing opens).
#include "restaurant/screens/products/rs_product_dialog.h"

namespace varokan::restaurant {

void rs_open_product_form(app::AppContext&, const app::ProductFormRequest&, app::ProductSaved) {}

void rs_install_product_dialog(app::AppContext&) {}

}  // namespace varokan::restaurant
