// The cover over the page area while a slow page is built (app/shell/transitions.cpp): a
// half-transparent black window with a "Yüklənir…" pill, put up by the outermost of nested
// freezes and taken away 15 to 150 ms after the build. The window holds one.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/kits/widget_ref.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class MainWindow;

class PageCover {
  public:
    explicit PageCover(MainWindow& window) : w_(window) {}
    // Opens (true) or closes (false) a freeze; the outermost one puts up the cover when
    // _freeze_slow is set and takes it away 15 to 150 ms after the build.
    void _freeze(bool on);
    // Ends every freeze and takes the cover away.
    void _freeze_reset();
    void _curtain_up();
    // Draws the given windows on screen now, before the build goes on.
    void _paint_now(const std::vector<ui::Widget*>& windows);
    int _freeze_n = 0;
    bool _freeze_slow = true;
    std::optional<std::pair<WidgetRef, WidgetRef>> _freeze_cov;  // (dim, pill)
    double _freeze_t0 = 0;
    std::shared_ptr<int> _freeze_tok;  // the cover now up, as its timers know it
    bool _curtain_err_logged = false;
    // The log of covers that could not be put up (one line per run).
    static std::string curtain_log_path();

  private:
    MainWindow& w_;
};

}  // namespace varokan::app
