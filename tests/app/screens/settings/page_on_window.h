// One settings page built alone on a test window, with the kit, body and message line the
// settings window would give it, for the tests of that page: `open_on` builds the page
// afresh, `save` runs its savers as the save button does and gives the message line.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/kits/settings_kit.h"
#include "app/kits/widget_ref.h"
#include "app/screens/settings/settings_page.h"
#include "tests/app/event_loop.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app::testing_pages {

class PageOnWindow {
  protected:
    // Builds the page `Page` under the key `key` in a fresh body of `window`; `before`
    // may set the page up before its build.
    template <class Page, class Window>
    Page& open_on(Window& window, const std::string& key,
                  const std::function<void(Page&)>& before = {}) {
        page.reset();
        if (body) body->destroy();
        kit = std::make_unique<SettingsPageKit>(window, window.look(), window.dialogs());
        body = window.template make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
        body->pack(Record{{"fill", "both"}, {"expand", true}});
        body->columnconfigure(0, Record{{"weight", 1}, {"uniform", "setc"}});
        body->columnconfigure(1, Record{{"weight", 1}, {"uniform", "setc"}});
        msg = body->make<ui::Label>(Record{{"text", ""}});
        msg->grid(Record{{"row", 30}, {"column", 0}});
        kit->_set_msg = WidgetRef{msg, msg->path()};
        auto made = std::make_unique<Page>(SettingsPage::Env{window, *kit, key, [](const std::string&) {}});
        if (before) before(*made);
        Page& ref = *made;
        page = std::move(made);
        ref.build(body);
        loop::settle();
        return ref;
    }
    std::string save() {
        kit->_set_save();
        return text_of(msg->cget("text"));
    }
    // Ends the page and its kit before the window goes.
    void close_page() {
        page.reset();
        kit.reset();
    }

    std::unique_ptr<SettingsPageKit> kit;
    std::unique_ptr<SettingsPage> page;
    ui::ScrollableFrame* body = nullptr;
    ui::Label* msg = nullptr;
};

}  // namespace varokan::app::testing_pages
