// Pictures of the whole sale screen for a person to look at: each of the four layouts in
// the light and the dark appearance, with three goods in the cart. They check nothing.
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

class PosPictures : public PosTest {
  protected:
    // The sale screen in `layout`, built fresh in the appearance `mode`, three lines in the cart.
    void shoot(const std::string& layout, const std::string& mode) {
        ui::set_appearance_mode(mode);
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        window->cart.lines.clear();  // a rebuilt page keeps its cart: start each empty
        till()._add_to_cart(plov, 2);
        till()._add_to_cart(milk);
        till()._add_to_cart(tea);
        till()._refresh_cart();
        loop::wait(250);
        picture("pos_" + (layout.empty() ? std::string("classic") : layout) + "_" + mode);
    }
};

TEST_F(PosPictures, EveryLayoutLightAndDark) {
    open_shift();
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col", "dock", "big"}) shoot(layout, mode);
}

}  // namespace
}  // namespace varokan::app::pos_test
