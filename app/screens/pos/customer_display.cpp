// The customer display as the sale screen sees it: its settings, whether its window is
// open, and opening it. The display itself is a module of its own; until it comes the
// display counts as switched off.
#include "app/screens/pos/sale_till.h"

namespace varokan::app {

Record SaleTill::_cd_cfg() {
    return Record{{"on", false}, {"where", "auto"}, {"folder", ""}, {"secs", 6},
                  {"welcome", "Xoş gəlmisiniz!"}};
}

bool SaleTill::_cd_alive() { return false; }

void SaleTill::_cd_open(bool) {}

}  // namespace varokan::app
