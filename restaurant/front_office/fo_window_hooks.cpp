// What the restaurant window hands to its front office: the key presses of the whole
// program (the PIN pad takes digits, BackSpace and Escape) and the offline banner's text.
#include "restaurant/front_office/front_office.h"
#include "restaurant/zidezizadev.h"

namespace varokan::restaurant {

app::KeyAnswer ZidezizaDev::_pos_global_key(const ui::Event& e) {
    if (fo_ && fo_->_pos_global_key(e)) return ui::Flow::Break;
    return std::nullopt;
}

// The band's tick brings the top bar's count along, so the two never differ for long.
std::string ZidezizaDev::_offline_text() {
    fo_->refresh_offline_label();
    return fo_->_offline_text();
}

}  // namespace varokan::restaurant
