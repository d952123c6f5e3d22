// The maker's panel behind the "VR" button of the menus: the panel window, the blink of the
// button while the maker has news, and the amount owed to the maker. The window holds one;
// until the panel exists it holds `NullMakerPanel`: nothing opens, nothing blinks, nothing
// is owed, and the news hooks do nothing (the prefetch calls back at once).
//
// Everything here runs on the window thread.
#pragma once

#include <functional>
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

    // ---- What the update notice asks of the panel's news; the null forms below hold while
    // the panel has no news list.
    // For an Admin or the service login: opens the panel once for news with a picture newer
    // than both the last seen and the last opened one, recording it as opened.
    virtual void _news_popup() {}
    // Records the newest news item with a picture as opened automatically, so that the
    // popup leaves the news there now alone. Never fails.
    virtual void _news_mark_popped() {}
    // Fetches the news pictures not yet cached on a worker, then runs `on_done` on the
    // window thread; at once when nothing is missing (always, with no news list).
    virtual void _news_prefetch(const std::function<void()>& on_done, bool quiet = false) {
        (void)quiet;
        if (on_done) on_done();
    }
    // The closing lines of a notice: how to reach the maker (the seller, while the panel
    // knows no support phone).
    virtual std::string _vendor_contact_text() { return NO_VENDOR_PHONE_TEXT; }
    static constexpr const char* NO_VENDOR_PHONE_TEXT =
        "Ətraflı məlumat üçün satıcınızla əlaqə saxlayın.";
};

class NullMakerPanel final : public MakerPanel {
  public:
    void _vr_panel(const std::optional<std::string>&) override {}
    void _vr_blink(int) override {}
    Record _vr_debt_shown() override { return nullptr; }
};

}  // namespace varokan::app
