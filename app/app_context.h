// What a screen may touch of the program: the store, the signed-in session, the edition,
// the look, the dialogs, this computer's window state, navigation and the page it builds
// into. The main window implements it; a screen holds a reference and never reaches the
// window class itself, so that a new screen adds a folder and not lines to the window.
//
// Everything here runs on the window thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/lifecycle/peer_connector.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Widget;
}

namespace varokan::platform {
struct Platform;
}

namespace varokan::app {

// The LAN server of this computer as the network diagnosis reports it.
struct LanServiceFacts {
    int port = 0;
    bool discovery = false;  // discovery requests are answered (the UDP port could be bound)
};

class CashDesk;
class DashboardHost;
class LookHost;
class Dialogs;
class Look;
class PctLabels;
struct ScreenMemory;
struct Edition;
class TableKit;
class TillPort;
class WindowKits;

class AppContext {
  public:
    virtual ~AppContext() = default;

    // ----- The store -----
    // The store of this process; null before it is opened.
    virtual StoreInterface* shop_store() const = 0;
    // The shop's meta settings: through the store when it is open; before that a read gives
    // `default_` and a write keeps nothing.
    virtual Record _get_meta(const std::string& key, const Record& default_ = nullptr) = 0;
    virtual void _set_meta(const std::string& key, const Record& value) = 0;
    // The shop keeps a warehouse apart from the shop floor (its setting, kept a few seconds).
    virtual bool _wh_on() const = 0;

    // ----- The session -----
    // The signed-in user's record; null while nobody is signed in.
    virtual const Record& signed_in_user() const = 0;
    virtual std::string _role() const = 0;  // the base role, "" for nobody
    // An administrator, or a user granted the extra right `name`.
    virtual bool _perm(const std::string& name) const = 0;
    virtual bool _is_admin() const = 0;
    virtual bool _is_service() const = 0;
    // The view ids the user may open, in menu order, and the check of one request.
    virtual std::vector<std::string> _allowed_views() const = 0;
    virtual bool _may_open(const std::string& view) const = 0;

    // ----- The edition -----
    // "market" for the retail edition, "restoran" for the restaurant edition.
    virtual const std::string& mode() const = 0;
    // What the edition changes: its values, tables and screen table (app/edition.h).
    virtual const Edition& edition() const = 0;

    // ----- The look: palette colours and fonts -----
    virtual Look& look() = 0;

    // ----- The list tables: fast table, columns, cell editor, row actions, export -----
    virtual TableKit& tables() = 0;

    // ----- Dialogs over the window -----
    virtual Dialogs& dialogs() = 0;

    // ----- What the window and the screens ask of the sale and receiving screens, and what
    // those keep between their builds (app/till_port.h) -----
    virtual TillPort& till() = 0;

    // ----- What the receiving, stock-document, warehouse-move, stock and goods screens keep
    // between their builds (app/shell/screen_memory.h) -----
    virtual ScreenMemory& memory() = 0;

    // ----- The cash desk: receipts, the printer and drawer, shift reports, refunds
    // (app/cash_desk/cash_desk.h) -----
    virtual CashDesk& desk() = 0;

    // ----- What the management dashboard asks of the window: its kept page, timers, the
    // window's layout (app/screens/dashboard/dashboard_host.h); null where there is no
    // window (the dashboard then shows its placeholder) -----
    virtual DashboardHost* dashboard_host() { return nullptr; }

    // ----- The operating-system facilities (browser, autostart, monitors...) -----
    virtual const platform::Platform& os() const = 0;
    // ----- The widget kits that keep state for the whole window (popup menus, touch
    // scrolling, period bars and the range calendar) -----
    virtual WindowKits& kits() = 0;
    // ----- The percentage column of the goods tables (margin, markup), whose switches the
    // window keeps for a few seconds (app/kits/pct_labels.h) -----
    virtual PctLabels& pct_labels() = 0;

    // ----- This computer's window state (kept in the data folder) -----
    // The state object; callers change it in place and then save it.
    virtual Record& _ui_state() = 0;
    virtual void _ui_state_save() = 0;

    // ----- Other shops of the network -----
    // How to open a connection of its own to another shop's server (`entry` of the shop
    // list: name, host, port, token), asked on the window thread and run on any thread:
    // the connection belongs to the thread that opened it.
    // Without other shops (the base context) it only refuses (app/lifecycle/known_servers.cpp).
    virtual PeerConnector _peer_connector(const Record& entry);

    // ----- This computer's network -----
    // The records of the tills of the LAN server running here (a copy taken at once), by
    // computer key; none where no server runs (the base context runs none).
    virtual std::optional<std::map<std::string, Record>> _lan_terminals() const {
        return std::nullopt;
    }
    // The LAN server running here: its port and whether it answers discovery; none where no
    // server runs (the base context runs none).
    virtual std::optional<LanServiceFacts> _lan_service() const { return std::nullopt; }

    // ----- Navigation and the page area -----
    // Opens the screen `view` (refused when the user may not open it).
    virtual void _navigate(const std::string& view) = 0;
    // The view shown now.
    virtual const std::string& view_now() const = 0;
    // The page area a screen builds into; null while the shell is not built.
    virtual ui::Widget* content_parent() const = 0;
    // Empties the page area for a new page (cached pages are only hidden).
    virtual void _clear_content() = 0;
    // Forgets the pages kept between visits, after a change they would not show.
    virtual void _invalidate_views() = 0;
    // Runs `build` (a page being built) with the window frozen and records how long it
    // took under `key`: the cover hides the half-built page only when the last build under
    // that key took more than 250 ms or there was none in this run. The freeze ends and
    // the time is recorded also when `build` throws. The base context only runs it.
    virtual void _timed_build(const std::string& key, const std::function<void()>& build) {
        (void)key;
        build();
    }

    // ----- What the Look page of the settings window asks of the window: the appearance,
    // full screen, the rebuild after a colour design, this computer's screen layouts and
    // the sale screen's colour themes (app/screens/settings/look/look_host.h); null where
    // there is no window -----
    virtual LookHost* look_host() { return nullptr; }
};

}  // namespace varokan::app
