// The settings window: the list of the pages the signed-in user may open (in their groups)
// on the left, and the open page on the right under its icon, title and description. The
// page builders that exist build their page (the fiscal page, behind its password); every
// other page shows that it is being prepared.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/screen.h"
#include "app/screens/settings/settings_page.h"

namespace varokan::ui {
class Entry;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class SettingsPageKit;

// What decides whether the settings window lists a page.
struct SettingsAudience {
    bool admin = false;        // an administrator or the service login
    std::string mode;          // the edition mode ("market" when the window has none)
    bool remote = false;       // the store is a LAN client's
    bool fiscal_menu = false;  // the shop-wide switch `fiscal_menu` is "1"
    bool fiscal_on = false;    // fiscal sending is active on this computer
};
// Does the settings window list the page `key` for `who`?
bool settings_page_listed(const std::string& key, const SettingsAudience& who);

class SettingsScreen : public Screen {
  public:
    explicit SettingsScreen(AppContext& ctx);
    ~SettingsScreen() override;
    void build(ui::Widget* parent) override;

    // Opens the page `key`: the fiscal page only once its lock lets it (a refusal leaves
    // the page shown before); marks its list entry and builds the page afresh under the
    // window freeze, timed under "set:" and the key. The head shows the save button when
    // the page registered savers, else "Dəyişikliklər dərhal tətbiq olunur".
    void _set_open(const std::string& requested);
    // The page opened last in this run (kept in the window's screen memory).
    const std::string& current() const;
    // The kit of the page shown (its savers and message line); null before the first page.
    SettingsPageKit* kit() const { return kit_.get(); }
    // The page shown; null before the first page and for a page still being prepared.
    SettingsPage* page() const { return page_.get(); }
    // The save button's action: runs the page's savers and shows the outcome. A page that
    // a saver opens afresh (`reopen`) is built once every saver has run.
    void _set_save();

    struct TabItem {
        ui::Frame* row = nullptr;
        ui::Label* icon = nullptr;
        ui::Label* title = nullptr;
    };
    // The listed pages' entries by key.
    std::map<std::string, TabItem> _set_tab_btns;

    // The search of the page list: shows only the pages whose search text holds every word
    // of `query` (with their group headings) and gives their keys in list order; `go`
    // opens the first of them. The search entry runs them as the user types and on Enter.
    std::vector<std::string> filt(const std::string& query);
    void go(const std::string& query);
    ui::Entry* search = nullptr;
    // The group headings the list shows now, in list order.
    Texts shown_groups() const;

  private:
    SettingsAudience audience() const;
    void build_list(ui::Widget* list);
    TabItem _set_tab_item(ui::Widget* list, const SetTab& tab);
    void mark(const std::string& key);
    void _set_open_body(const std::string& key);
    // The head's save button or, without savers, the no-saver text.
    // The save button or the note at the right of `head`, packed before `titles`, so that a
    // narrow window cuts the page's description rather than the button.
    void build_save_line(ui::Widget* head, ui::Widget* titles);
    const SettingsPageFactory* page_factory(const std::string& key) const;

    // The page list's rows in order: a group heading (empty key) or a page's entry.
    struct ListRow {
        std::string key, group;
        ui::Widget* widget = nullptr;
    };
    std::vector<ListRow> rows_;
    std::vector<SetTab> listed_;
    // Page key -> its folded search text, made once per showing for every page.
    std::map<std::string, std::string> search_texts_;
    ui::Frame* _set_right = nullptr;
    // The page shown and its kit; both end at the next opening.
    std::unique_ptr<SettingsPageKit> kit_;
    std::unique_ptr<SettingsPage> page_;
    std::unique_ptr<SettingsPageKit> retired_kit_;
    std::unique_ptr<SettingsPage> retired_page_;
    bool saving_ = false;
    std::optional<std::string> open_after_save_;
};

}  // namespace varokan::app
