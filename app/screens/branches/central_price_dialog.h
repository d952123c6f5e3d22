// The central price dialog "Qiyməti hamısında dəyiş": one product's sale price changed here
// and carried to every branch by the catalogue sending of the next branch sync, which starts
// right after each save. It opens only with catalogue sending on (it offers to switch it on).
//
// Window thread only.
#pragma once

namespace varokan::app {

class BranchesWindow;

void open_central_price_dialog(BranchesWindow& w);

}  // namespace varokan::app
