// Stand-ins for the windows the fiscal settings card opens that are built elsewhere: the
// fiscal panel and the list where goods are marked VAT-exempt. Each says so in a message
// box until its window takes its place.
#pragma once

namespace varokan::app {

class MainWindow;

void fiscal_panel_standin(MainWindow& w);
void vat_list_standin(MainWindow& w);

}  // namespace varokan::app
