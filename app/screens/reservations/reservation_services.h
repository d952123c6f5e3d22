// What the reservation and wish list windows ask of the rest of the program: the till's
// sellable quantity, stock word and reservation map, the drawer, the till's message line
// and the return of the focus to the till search. `reservation_services` gives the real
// ones (the sale till's where there is one); tests put their own in.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

struct ReservationServices {
    std::function<double(const Record& product)> sell_qty;
    std::function<std::string()> where;
    // The active reservations by product id; `fresh` reads the store at once.
    std::function<Record(bool fresh)> res_map;
    // The drawer after a cash movement, when the shop keeps one ("cash_drawer" "1").
    std::function<void()> cash_drawer;
    std::function<void(const std::string& text, const std::string& color)> flash;
    std::function<void()> refocus;
};
ReservationServices reservation_services(AppContext& ctx);

}  // namespace varokan::app
