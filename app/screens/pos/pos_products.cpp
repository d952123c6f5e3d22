// The product column of the sale screen: the category chips holder, the product area of
// the tile grid and the birthday strip's host, and the sash that sets the cart width.
#include "app/screens/pos/sale_till.h"
#include "ui/frame.h"

namespace varokan::app {

void SaleTill::_pos_build_products(ui::Frame* container, const PosGrid& grid) {
    PosPage& p = *page_;
    auto* column = container->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    column->grid(Record{{"row", grid.body_row}, {"column", grid.prod_col}, {"sticky", "nsew"}});
    column->columnconfigure(0, Record{{"weight", 1}});
    column->rowconfigure(1, Record{{"weight", 1}});
    p._pos_bday_host = column;
    p.pos_chips_frame = column->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    p.pos_chips_frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}});
    p.product_area = column->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    p.product_area->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}});
    p.pos_sash = container->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"width", 12}});
    p.pos_sash->grid(Record{{"row", grid.body_row}, {"column", grid.sash_col}, {"sticky", "ns"}});
    pos_page = 0;
    _pos_dims.reset();
    _grid_job.clear();
}

}  // namespace varokan::app
