// The page of a view whose screen is not built yet: its title and a short note.
#pragma once

#include <string>

#include "app/screen.h"

namespace varokan::app {

class PlaceholderScreen : public Screen {
  public:
    PlaceholderScreen(AppContext& ctx, std::string view) : Screen(ctx), view_(std::move(view)) {}
    void build(ui::Widget* parent) override;

  private:
    std::string view_;
};

}  // namespace varokan::app
