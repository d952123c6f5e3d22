// The maker's panel behind the "VR" button of the menus: the panel window, the blink of the
// button while the maker has news, and the amount owed to the maker. The window holds one;
// until the panel exists it holds `NullMakerPanel`: nothing opens, nothing blinks, nothing
// is owed.
//
// Everything here runs on the window thread.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class MakerPanel {
  public:
    virtual ~MakerPanel() = default;

    // Opens the panel (or brings it to the front), on `tab` when one is given.
    virtual void _vr_panel(const std::optional<std::string>& tab = std::nullopt) = 0;
    // One step of the button's blink; the menus start it at phase 0, 800 ms after they
    // build the button.
    virtual void _vr_blink(int phase = 0) = 0;
    // The amount owed to the maker as last reported, when it may be shown; null otherwise.
    virtual Record _vr_debt_shown() = 0;
};

class NullMakerPanel final : public MakerPanel {
  public:
    void _vr_panel(const std::optional<std::string>&) override {}
    void _vr_blink(int) override {}
    Record _vr_debt_shown() override { return nullptr; }
};

}  // namespace varokan::app
