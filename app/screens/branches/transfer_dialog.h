// The new transfer dialog "Yeni köçürmə": goods of this store sent to one other branch, or
// the same goods to every other branch. The goods leave this store's stock when a transfer
// is sent; the receiver books them when it accepts.
//
// Each transfer is sent in three steps: its outgoing document made on the window thread, the
// request to the relay on a worker while the dialog keeps answering (its send button
// disabled), and the reply worked in on the window thread. The targets go one after another;
// the first that fails ends the round. After a send the dialog closes, lists what was sent,
// starts a branch sync and calls its opener back when that sync is over.
//
// Window thread only; the worker touches nothing but its request.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::app {

class BranchesWindow;

struct TransferDialogArgs {
    std::function<void()> on_done;  // after a send, once its sync is over
    std::string preset_dest;        // a branch id or name to choose first
    // (product id, quantity) to start with; a number is written as a quantity.
    std::vector<std::pair<std::string, Record>> preset_items;
    bool all_dest = false;  // choose "Bütün filiallar" when it is offered
};

// Opens the dialog over the branches window `w`; tells so instead when the network knows no
// other branch.
void open_transfer_dialog(BranchesWindow& w, TransferDialogArgs args = {});

}  // namespace varokan::app
