// One page of the settings window and how the window makes it. A page is a class built
// into the page body (a transparent scrollable frame whose grid has two columns of equal
// width): it places its cards there, as a rule with its kit's `_s_card`, and appends to
// `kit()._set_savers` one saver for every group of inputs that is stored only when the
// user presses the save button, in the order they are to run. Controls that act at once
// store their values themselves. A page that must show itself afresh (a switch changed
// which inputs it shows) calls `reopen()`: what was typed and not saved is dropped with the
// old savers.
//
// The page object lives from the opening that built it to the next opening of any page,
// so the callbacks of its widgets may reach its members.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varokan {
class StoreInterface;
}  // namespace varokan

namespace varokan::ui {
class ScrollableFrame;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class SettingsPageKit;

class SettingsPage {
  public:
    // What a page is made with: the window's context, the kit of this opening (its savers
    // and message line) and the window's opener of a page by key.
    struct Env {
        AppContext& ctx;
        SettingsPageKit& kit;
        std::string key;
        std::function<void(const std::string& key)> open;
    };
    explicit SettingsPage(Env env) : env_(std::move(env)) {}
    virtual ~SettingsPage() = default;
    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;

    virtual void build(ui::ScrollableFrame* body) = 0;

  protected:
    AppContext& ctx() const { return env_.ctx; }
    // The store of the window; throws std::runtime_error ("Baza açıq deyil") when the
    // window has none, so that a saver refuses and a toggle reports it.
    StoreInterface& store() const;
    SettingsPageKit& kit() const { return env_.kit; }
    const std::string& key() const { return env_.key; }
    // Builds this page afresh from the stored values.
    void reopen() const { env_.open(env_.key); }
    // Opens another page of the window.
    void open(const std::string& other) const { env_.open(other); }

  private:
    Env env_;
};

using SettingsPageFactory = std::function<std::unique_ptr<SettingsPage>(SettingsPage::Env)>;

// A page key and the factory of its page; the edition's list (`Edition::SET_PAGES`) holds
// one per page that is built, and a later entry of a key replaces an earlier one, so an
// edition can take the retail list and swap one page. A key without an entry shows that
// its page is being prepared.
struct SettingsPageRoute {
    std::string key;
    SettingsPageFactory make;
};

// The factory of a page class made from the environment alone.
template <class Page>
SettingsPageFactory settings_page() {
    return [](SettingsPage::Env env) { return std::make_unique<Page>(std::move(env)); };
}

// The retail edition's pages (app/screens/settings/settings_pages.cpp).
std::vector<SettingsPageRoute> retail_settings_pages();

}  // namespace varokan::app
