// The front-office setup page, the view "fo_setup" of the restaurant window: on the left
// the hall editor, on the right the staff, the front-office rules and the preparation
// stations. Each opening builds the page anew; only the selected hall is kept between
// openings, by the window's route to the page.
//
// Window thread only.
#pragma once

#include <memory>

#include "app/screen.h"
#include "restaurant/screens/fo_setup/fo_setup_host.h"

namespace varokan::restaurant::fs {

struct HallChoice;
class HallEditor;
class RulesSection;
class StaffList;
class StationsSection;

class FoSetupScreen : public app::Screen {
  public:
    FoSetupScreen(app::AppContext& ctx, std::unique_ptr<FoSetupHost> host,
                  std::shared_ptr<HallChoice> choice);
    ~FoSetupScreen() override;

    void build(ui::Widget* parent) override;
    // Builds the page: the title with the way into the front office, and the sections.
    void show_fo_setup();

    FoSetupHost& host() { return *host_; }
    HallEditor& halls() { return *halls_; }
    StaffList& staff() { return *staff_; }
    RulesSection& rules() { return *rules_; }
    StationsSection& stations() { return *stations_; }

  private:
    std::unique_ptr<FoSetupHost> host_;
    std::shared_ptr<HallChoice> choice_;
    std::shared_ptr<HallEditor> halls_;
    std::shared_ptr<StaffList> staff_;
    std::unique_ptr<RulesSection> rules_;
    std::shared_ptr<StationsSection> stations_;
};

// The route's maker of the page on the restaurant window; every page it makes shares the
// one selected hall. Another window gets the placeholder page.
app::ScreenFactory fo_setup_factory();

}  // namespace varokan::restaurant::fs
