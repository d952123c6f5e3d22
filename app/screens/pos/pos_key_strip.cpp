// The till's key list, the classic key strip of buttons under the page, and the
// application-wide Ctrl+M (cash in) and Ctrl+Q (wish list) keys.
#include "app/screens/pos/sale_till.h"
#include "ui/frame.h"

namespace varokan::app {

void SaleTill::_pos_build_keys(ui::Frame* container, const PosGrid& grid) {
    PosPage& p = *page_;
    _pos_keys.clear();
    p.pos_keys_frame = container->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    p.pos_keys_frame->grid(Record{{"row", grid.keys_row},
                                  {"column", grid.c0},
                                  {"columnspan", grid.ncol - grid.c0},
                                  {"sticky", "ew"},
                                  {"pady", Record::array({8, 10})}});
    for (auto& extra : _pos_extra_keys(p.pos_keys_frame)) _pos_keys.push_back(std::move(extra));
    if (!_pos_lay.empty()) _pos_layout_extras(container, _pos_lay, _pos_keys, grid);
}

}  // namespace varokan::app
