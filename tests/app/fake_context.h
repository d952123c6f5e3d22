// A context for building one screen or kit without the main window: the store the test
// opened, a signed-in user it sets, the edition's values, this computer's facilities,
// fixed light colours, the dialogs fake and no sale screen. Navigation requests are only
// noted.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/edition.h"
#include "app/kits/pct_labels.h"
#include "app/look/look.h"
#include "app/shell/screen_memory.h"
#include "app/till_port.h"
#include "platform/platform.h"
#include "store/store_interface.h"
#include "tests/app/fake_desk.h"
#include "tests/app/fake_dialogs.h"

namespace varokan::testing {

class FakeContext final : public app::AppContext, public app::Look {
  public:
    // ----- What the test sets -----
    StoreInterface* store = nullptr;
    Record user;  // null: nobody signed in
    std::string edition_mode = "market";
    app::Edition edition_values;  // its LOGIN_STYLE null: the login panel's built-in look
    platform::Platform platform_parts = platform::system_platform();
    FakeDialogs fake_dialogs;
    FakeDesk fake_desk;
    Record ui_state = Record::object();
    std::vector<std::string> navigated;
    // The LAN server's till records: none, as on a computer that serves no network.
    std::optional<std::map<std::string, Record>> lan_terminals;
    int views_invalidated = 0;
    app::NullTill null_till;
    app::ScreenMemory screen_memory;
    // Another look in place of the fixed light colours (a test's dark look); null: those.
    app::Look* other_look = nullptr;
    double clock_now = 1000;  // the percentage switches' clock
    app::PctLabels pct{[this] { return store ? store->generation() : uint64_t{0}; },
                       [this](const std::string& key, const Record& default_) {
                           return _get_meta(key, default_);
                       },
                       [this] { return clock_now; }};

    // ----- AppContext -----
    StoreInterface* shop_store() const override { return store; }
    Record _get_meta(const std::string& key, const Record& default_ = nullptr) override {
        return store ? store->get_meta(key, default_) : default_;
    }
    void _set_meta(const std::string& key, const Record& value) override {
        if (store) store->set_meta(key, value);
    }
    bool _wh_on() const override { return false; }
    const Record& signed_in_user() const override { return user; }
    std::string _role() const override {
        return user.is_object() ? text_of(user.value("role", Record(""))) : "";
    }
    bool _perm(const std::string&) const override { return _is_admin(); }
    bool _is_admin() const override { return _role() == "Admin"; }
    bool _is_service() const override { return false; }
    std::vector<std::string> _allowed_views() const override { return {}; }
    bool _may_open(const std::string&) const override { return false; }
    const std::string& mode() const override { return edition_mode; }
    const app::Edition& edition() const override { return edition_values; }
    app::Look& look() override { return other_look ? *other_look : *this; }
    // The window's table and widget kits need the window: a test that reaches them builds
    // on the window instead.
    app::TableKit& tables() override { throw std::logic_error("no table kit without a window"); }
    app::Dialogs& dialogs() override { return fake_dialogs; }
    app::TillPort& till() override { return null_till; }
    app::ScreenMemory& memory() override { return screen_memory; }
    app::CashDesk& desk() override { return fake_desk; }
    const platform::Platform& os() const override { return platform_parts; }
    app::WindowKits& kits() override { throw std::logic_error("no window kits without a window"); }
    app::PctLabels& pct_labels() override { return pct; }
    Record& _ui_state() override { return ui_state; }
    void _ui_state_save() override {}
    void _navigate(const std::string& view) override { navigated.push_back(view); }
    const std::string& view_now() const override {
        static const std::string none;
        return none;
    }
    ui::Widget* content_parent() const override { return nullptr; }
    void _clear_content() override {}
    void _invalidate_views() override { ++views_invalidated; }
    std::optional<std::map<std::string, Record>> _lan_terminals() const override {
        return lan_terminals;
    }

    // ----- Look: the light palette -----
    bool _is_dark() const override { return false; }
    std::string _bg() const override { return "#f3f4f6"; }
    std::string _card() const override { return "#ffffff"; }
    std::string _sidebar_bg() const override { return "#ffffff"; }
    std::string _text() const override { return "#111827"; }
    std::string _muted() const override { return "#6b7280"; }
    std::string _border() const override { return "#e5e7eb"; }
    std::string _accent() const override { return "#10b981"; }
    std::string _tint(const std::string& color, double) const override { return color; }
    std::string _bg_hex(const Record&) const override { return "#ffffff"; }
    Record _tkfont(double size, bool bold = false) override {
        Record f = Record::array({"TkDefaultFont", -static_cast<int>(size)});
        if (bold) f.push_back("bold");
        return f;
    }
};

}  // namespace varokan::testing
