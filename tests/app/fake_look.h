// A look without a window for the tests of kits and widgets: the light or dark colours of
// the present appearance mode, straight from the COLOR_ values, and plain fonts.
#pragma once

#include <string>

#include "app/colors.h"
#include "app/look.h"
#include "ui/theme.h"

namespace varokan::testing {

class FakeLook final : public app::Look {
  public:
    bool _is_dark() const override { return ui::is_dark(); }
    std::string _bg() const override { return pick(app::COLOR_BG_LIGHT, app::COLOR_BG_DARK); }
    std::string _card() const override { return pick(app::COLOR_CARD_LIGHT, app::COLOR_CARD_DARK); }
    std::string _sidebar_bg() const override {
        return pick(app::COLOR_SIDEBAR_LIGHT, app::COLOR_SIDEBAR_DARK);
    }
    std::string _text() const override { return pick(app::COLOR_TEXT_LIGHT, app::COLOR_TEXT_DARK); }
    std::string _muted() const override {
        return pick(app::COLOR_TEXT_MUTED_LIGHT, app::COLOR_TEXT_MUTED_DARK);
    }
    std::string _border() const override {
        return pick(app::COLOR_BORDER_LIGHT, app::COLOR_BORDER_DARK);
    }
    std::string _accent() const override { return app::COLOR_EMERALD; }
    std::string _tint(const std::string& color, double) const override { return color; }
    std::string _bg_hex(const Record& color) const override {
        return color.is_string() ? color.get<std::string>() : "#1f2937";
    }
    Record _tkfont(double size, bool bold = false) override {
        Record d = Record::array({"DejaVu Sans", -static_cast<int>(size)});
        if (bold) d.push_back("bold");
        return d;
    }

  private:
    std::string pick(const std::string& light, const std::string& dark) const {
        return _is_dark() ? dark : light;
    }
};

}  // namespace varokan::testing
