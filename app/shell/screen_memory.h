// What the receiving, stock-document, warehouse-move, stock, goods, dashboard, reports and
// home screens keep between their builds (a screen object ends when another view opens): the receipt
// being entered, the stock document being prepared, the last choices of their forms. The
// main window owns it for its whole life and hands it to the screens through their
// context (`memory()`).
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "app/screens/dashboard/dashboard_memory.h"
#include "app/screens/home/home_cache.h"
#include "app/screens/labelprint/label_selection.h"
#include "app/screens/products/supplier_map_cache.h"
#include "app/screens/receiving/receiving_lines.h"
#include "app/screens/stockdocs/sd_state.h"
#include "store/record.h"

namespace varokan::app {

struct ScreenMemory {
    // The warehouse-move screen: its lines, the move opened for editing and the direction.
    std::optional<Record> whm_lines;
    std::optional<Record> whm_editing;
    std::string whm_dir = "out";
    std::string recv_loc_last = "Anbar";
    std::string sd_loc_last = "Mağaza";
    ReceivingState recv;  // the receipt being entered and the receiving screen's choices
    SdState sd;           // the stock document being prepared and the editor's choices
    // The stock filter the stock screen opens with, left by another screen's shortcut and
    // consumed by the next build of the stock screen.
    std::optional<std::string> inv_preset;
    // The goods screen's product-to-supplier map, kept briefly on a LAN client.
    SupplierMapCache supplier_map;
    // The dashboard's kept page and its cards' choices.
    DashboardMemory dash;
    // The home screens' weather and rates cache and whether a fetch of them runs.
    HomeMemory home;
    // The reports screen: the tab and the period name chosen last, while the window lives.
    std::optional<std::string> rep_tab_last;
    std::optional<std::string> rep_period_last;
    // The settings window: the key of the page opened last (the fiscal page only once its
    // lock let it open), opened again at the window's next showing in this run.
    std::string set_cur;
    // The label print screen's ticked goods and their label counts, while the window lives.
    LabelSelection lp_selected;
};

}  // namespace varokan::app
