// What the management dashboard keeps for the life of the main window between its builds:
// the choices made on its cards (a rebuilt page restores them) and what decides whether the
// kept page may be shown again.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/screens/dashboard/dash_page_state.h"

namespace varokan::app {

class TermStrip;

struct DashboardMemory {
    // ----- The page: its kept page's key, the live check, the one-shot filters -----
    DashPageState page;
    // ----- The sales dynamics card (sales_card.h): its period label -----
    std::string chart_period = "7 gün";
    // ----- The top-selling goods card (top_goods_card.h): its metric, period and count -----
    std::string top_metric = "Say";
    std::string top_period = "Bu gün";
    std::string top_count = "10";
    // ----- The category shares card (category_card.h): its period label -----
    std::string cat_period = "30 gün";
    // ----- Computers panel -----
    // The pending timer of the panel's next pass (a Tk "after" id), empty when none. The
    // cash desks' terminal strip uses the same one, so starting either cancels the other's.
    std::string term_after;
    // ----- Terminal strip (terminal_strip.h) -----
    // The strip shown now, null when none; it counts only while `term_strip_life` has not
    // lapsed (the strip object ends with its host).
    TermStrip* term_strip = nullptr;
    std::weak_ptr<void> term_strip_life;
};

}  // namespace varokan::app
