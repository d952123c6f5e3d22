// The main window `MainWindow`: start-up, reveal, the error log, logout and closing, the
// shell and navigation, and the shared kits whose methods are grouped by the part of the
// program they belong to, each group in a source file of its own under app/ (a reader
// finds a method by the section it is declared in). Screens live under app/screens/ and
// reach the window only through the `AppContext` it implements.
//
// The restaurant window derives from MainWindow. What an edition changes is reached through
// virtual accessors (edition values and the tables an edition replaces), so that every
// reader gets the edition's value without copying MainWindow's tables.
//
// Everything here runs on the window thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/date_range.h"
#include "app/list_tables.h"
#include "app/look.h"
#include "app/screen.h"
#include "app/tables.h"
#include "net/client_store.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/window.h"

namespace varokan {
class DataStore;
class StoreInterface;
}  // namespace varokan

namespace varokan::splash {
class Splash;
}
namespace varokan::ui {
struct FileDialog;
class Button;
class ComboBox;
class Entry;
class Label;
class Switch;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class ListTable;
class PeriodBar;
class RangeCalendar;

class MainWindow : public ui::RootWindow, public AppContext, public Look, public TableHost {
  public:
    // Builds the window of the edition `mode` ("market" for the retail edition).
    explicit MainWindow(const std::string& mode = "market");
    ~MainWindow() override;

    const std::string& mode() const override { return mode_; }

    // ===== What a screen reaches through its context (the rest of AppContext is
    // implemented by the methods of the sections below) =====
    StoreInterface* shop_store() const override { return store.get(); }
    const Record& signed_in_user() const override { return current_user; }
    const std::string& view_now() const override { return current_view; }
    ui::Widget* content_parent() const override { return content; }
    // The window's dialogs: the widget layer's unless others were put in place (tests put
    // in a fake that answers from a script). The window's own message and prompt methods
    // below ask them too.
    Dialogs& dialogs() override;
    // The window's own look (the design system section below).
    Look& look() override { return *this; }
    void set_dialogs(std::unique_ptr<Dialogs> dialogs);

    // ===== Edition values (a derived window returns its own) =====
    // The store opened on this computer's own database, for the edition mode.
    virtual std::unique_ptr<DataStore> open_local_store(const std::string& mode) const;
    // Null: the login panel's built-in dark look; otherwise a record with mode, left,
    // right, line, text, muted and acc.
    virtual const Record& LOGIN_STYLE() const;
    // Appearance after login when the computer has no stored choice.
    virtual std::string DEFAULT_THEME() const { return "dark"; }
    virtual std::string SETUP_NAME_HINT() const;
    virtual bool HAS_SCALE() const { return true; }
    virtual bool RECV_CELL_MODE() const { return true; }
    virtual std::string RECV_TITLE() const { return "Mal qəbulu"; }

    // ===== Per-window state, starting at its defaults =====
    struct State {
        std::optional<Record> pal;  // palette override (card, bg, border, text, muted, acc)
        std::optional<std::string> cart_theme_key;
        std::optional<std::string> grid_theme_key;
        std::optional<std::pair<bool, double>> wh_cache;  // warehouse answer and when it was read
        std::optional<bool> pos_img_on;
        bool cart_codes = false;
        std::optional<std::string> cart_flash_pid;
        Record cart_gift;  // null: no gift card applied
        std::optional<Record> whm_lines;
        std::optional<Record> whm_editing;
        std::string whm_dir = "out";
        std::string recv_loc_last = "Anbar";
        std::string sd_loc_last = "Mağaza";
    };
    State state;

    // ===== Design system =====
    // Palette: every screen takes its surface and text colours from these, never from the
    // light or dark COLOR_ values itself, so that an edition's palette (the restaurant
    // window replaces them), a colour design and the light/dark switch all reach it. While
    // `state.pal` holds a non-empty map (the cart panel and the product grid build in a
    // theme of their own) they answer from it; the sidebar never does.
    bool _is_dark() const override;
    std::string _bg() const override;
    std::string _card() const override;
    std::string _sidebar_bg() const override;
    std::string _text() const override;
    std::string _muted() const override;
    std::string _border() const override;
    std::string _accent() const override;
    // `color` mixed into the card colour: t 0 gives the card, 1 the colour; lower-case
    // "#rrggbb". Throws std::invalid_argument for a colour without six hex digits.
    std::string _tint(const std::string& color, double t) const override;
    // One "#rrggbb" for a plain Tk canvas: a [light, dark] pair gives the member of the
    // present appearance; anything that is not a "#" colour gives "#1f2937".
    std::string _bg_hex(const Record& color) const override;

    // The cart panel's and product grid's colour themes: key -> title, in the order the
    // look settings list them ("" is the present design, no theme of its own).
    static const Record& CART_THEMES();
    // key -> [dark six, light six], each card, bg, border, text, muted, acc; no row for "".
    static const Record& CART_PAL();
    // The palette map (card, bg, border, text, muted, acc) of a theme key for the dark or
    // the light appearance; null for a key without a row.
    static Record cart_pal_map(const std::string& key, bool dark);
    // The palette of the cart panel / product grid for the present appearance, from the
    // theme key kept in `state` (read from the meta keys cart_theme / grid_theme on first
    // use); none when the key has no theme.
    std::optional<Record> _cart_palette();
    std::optional<Record> _grid_palette();

    // The shop's meta settings as the window reaches them: through `store` when it is
    // open; before that a read gives `default_` and a write keeps nothing.
    virtual Record _get_meta(const std::string& key, const Record& default_ = nullptr);
    virtual void _set_meta(const std::string& key, const Record& value);

    // Light/dark switch: flips the appearance, stores it under meta ui_theme (per
    // computer: a LAN client keeps that key locally), repaints the window and rebuilds.
    virtual void _toggle_theme();
    // Rebuilds what was built with the old colours after a theme switch or a design
    // change: the shell's sidebar and content backgrounds, the page cache, the sidebar and
    // the current screen. The shell fills it; until then nothing is built to redo.
    virtual void _rebuild_shell_and_view();
    // Keeps the system title bar in step with the appearance (a Windows attribute; this
    // platform draws no title bar of ours, so nothing is done). Never fails.
    virtual void _windows_set_titlebar_color(const std::string& color_mode);
    void set_titlebar_color(const std::string& mode) override { _windows_set_titlebar_color(mode); }
    // 1 for a "dark" mode name in any letter case, else 0.
    static int titlebar_value(const std::string& color_mode);
    // Asks `set_attribute` to set the dark title-bar attribute, first by its present number
    // (20) and, when refused, by the number of earlier Windows 10 releases (19); answers
    // the number that was accepted, 0 when both were refused.
    static int set_dark_titlebar_attribute(const std::function<bool(int attribute)>& set_attribute);

    // A plain Tk font description that looks like the themed font of `size`: [family,
    // -pixels] or [family, -pixels, "bold"], pixels = size x the window's scaling, halves
    // to even, at least 8. Made once per (size, bold) for the window's life.
    Record _tkfont(double size, bool bold = false) override;
    // The description for a family and scaling; none for either (it could not be read)
    // gives the default Windows family as this machine draws it and the scaling 1.0.
    static Record tkfont_description(double size, bool bold,
                                     const std::optional<std::string>& family,
                                     std::optional<double> scaling);
    std::map<std::pair<double, bool>, Record> _tkfont_cache;
    // Configures `w` with only those options whose value differs from what the widget
    // holds now (read with cget), in one configure call; nothing when none differs or when
    // `w` is null. Configuring a themed widget redraws it, which flickers on Windows.
    static void _cset(ui::Widget* w, const Record& options);

    // Weekday names (0 = Monday) and month names in lower case (0 = January).
    static const std::vector<std::string>& AZ_DAYS();
    static const std::vector<std::string>& AZ_MONTHS();

    // ===== Start-up: building, titling and revealing the window =====
    // Runs the start-up of the window: opens the store for this computer, reads the
    // settings, binds the keys, starts the periodic jobs and shows the login panel or
    // first-run setup, all while the window is transparent; the reveal follows on a timer.
    // It is separate from the constructor so that an edition's overrides take part.
    void start();
    // The store of this process (a local database or, later, the LAN client store).
    std::unique_ptr<StoreInterface> store;
    Record settings;  // the shop settings as read at start
    Record cart = Record::array();
    std::string current_view = "dashboard";
    Record current_user;  // null until a login
    Record cart_discount;
    bool _hidden_start = false;
    // Opens the store for this computer's role (app/open_store.cpp; the hooks of the LAN
    // client road stand in the section "Login and access").
    virtual std::unique_ptr<StoreInterface> _open_store(const std::string& mode);
    // The first screens; an edition or a later screen module replaces them.
    virtual void show_login_panel();
    virtual void show_setup();
    // "Varokan <edition> v<version>" and " — <business name>" when there is one.
    virtual void _update_title();
    std::string window_title() const;
    virtual void _set_icon();
    // A program file beside the executable, else in the data folder; "" when neither has it.
    static std::string _asset(const std::string& name);
    void _on_map();
    void _apply_scale_fmt();
    // The launch splash moves on; no splash or a failing one changes nothing.
    static void _launch_step(double p, const std::optional<std::string>& text = std::nullopt);
    // Makes the window visible, closes the launch splash, raises and focuses the window.
    void _reveal_start();
    // The migration notice of a first opening that took over an older data file ("" when
    // there is nothing to say).
    std::string migration_notice() const;
    bool _restore_fs = false;

    // ===== Errors in window callbacks =====
    // Every failed callback comes here: a lost server becomes the connection banner;
    // anything else is written to the error log and shown, at most once in 15 seconds.
    void report_callback_exception(const ui::CallbackError& error);
    // The log of failed callbacks in the data folder. It is kept below a size limit: when
    // a record would pass it, the log moves to "zuvu.log.1" (replacing an older one).
    static std::string error_log_path();
    static constexpr uintmax_t ERROR_LOG_LIMIT = 1024 * 1024;
    // The message of the error dialog.
    static std::string error_dialog_text(const ui::CallbackError& error);
    // Whether a failure is a Tk error that is only logged (a late callback of a widget
    // that is gone).
    static bool silent_error(const ui::CallbackError& error);
    double _err_shown_at = 0;  // monotonic seconds of the last error dialog
    // Seconds of a clock that never goes back (tests replace it).
    virtual double monotonic_seconds() const;
    // The connection to the shop's server is lost; the LAN client shows its banner.
    virtual void _net_lost(const std::string&) {}
    // Shows the error dialog over the window.
    virtual void _show_error(const std::string& title, const std::string& message);

    // ===== Logging out and closing =====
    // Logs the user out and shows the login panel; the open shift stays open. When carts
    // or held sales hold goods, the user is asked first, with a list of them.
    void _logout();
    // The close box: a server that other computers used in the last 30 minutes is only
    // minimised unless an admin is logged in; otherwise the user confirms (with the
    // unsaved carts, the open shift and the server role listed), then the store closes
    // and the window ends.
    void _on_close();
    // What closing would leave behind, one line each ("" entries are never returned).
    std::vector<std::string> closing_items() const;
    // Held sales waiting on the till (the sale screen fills it).
    Record held_sales = Record::array();
    // Asks a yes/no question over the window; true for yes.
    virtual bool _confirm(const std::string& title, const std::string& message);
    // Shows an information message over the window and waits for OK.
    virtual void _inform(const std::string& title, const std::string& message);
    // Whether this computer serves other tills, and whether one of them sent a request in
    // the last 30 minutes. The LAN server fills these in; until then neither holds.
    virtual bool _is_server() const { return false; }
    virtual bool _recent_clients() const { return false; }
    virtual bool _is_admin() const;
    virtual void _stop_bridge() {}
    bool closed() const { return closed_; }

    // ===== Login, access to screens and navigation (shared by the login and the shell) =====
    // The view ids the logged-in user may open, in menu order.
    virtual std::vector<std::string> _allowed_views() const;
    // Shows the screen `view` in the content area (refused when the role may not open it).
    virtual void _navigate(const std::string& view);
    // Builds the shell (menu and content area) of the logged-in user; sets `_shell`.
    virtual void _build_layout();
    std::string _shell;      // "" side menu, "top", "rail" or "tiles"
    bool _entering = false;  // a login is being entered; further attempts wait

    // ===== Window placement, periodic checks and autostart =====
    // The shell's menu, its content frame and the login panel's frame; none while not
    // built. Clearing the window forgets them.
    ui::Widget* sidebar = nullptr;
    ui::Widget* content = nullptr;
    ui::Widget* login_frame = nullptr;

    // -- Secondary windows reopen where they were left (ui_state.json in the data folder).
    static std::string ui_state_path();
    // The state object, read from the file on first use and kept for the window's life;
    // a missing or damaged file reads as an empty object. Callers change it in place.
    Record& _ui_state();
    // Writes the state object whole (through a temporary file renamed into place); a
    // failure is ignored, the object in memory keeps the change.
    virtual void _ui_state_save();
    Record _ui_state_cache;  // null until first read
    // Gives `win` the geometry remembered under `key` when it still lies on the screen,
    // else `default_` (a size "WxH"), and from then on records its geometry 600 ms after
    // its last own <Configure>. True when the remembered geometry was applied.
    bool _win_remember(ui::Window* win, const std::string& key,
                       const std::string& default_ = "420x460");
    static constexpr int WIN_SAVE_DELAY_MS = 600;
    // Clears the main window for the next screen: every child goes except the launch
    // splash and the after-login curtain; the shell references and grid weights are reset.
    void _reset_window();
    // The Tk path of the after-login curtain while it is open ("" otherwise); the login
    // sequence that opens the curtain answers it.
    virtual std::string _curtain_win() const;

    // -- Full screen, maximised and minimised. Window-system refusals are ignored.
    void _set_fullscreen(bool on);
    // Flips full screen, stores the choice under meta ui_fullscreen ("1"/"0") and rebuilds
    // the sidebar so that its window button shows the new state.
    void _toggle_fullscreen();
    // Minimises, also from full screen (which then returns when the window is shown again).
    void _minimize();
    void _maximize();
    // Rebuilds the shell's menu; the shell fills it in (app/shell_layout.cpp).
    virtual void _build_sidebar();

    // -- Periodic checks: changes by other programs and computers, the offline band.
    // The screens for which a LAN client asks the server for news on every third tick.
    static const Texts& _EXT_VIEWS();
    static constexpr int EXT_FIRST_MS = 6000;
    static constexpr int EXT_EVERY_MS = 4000;
    static constexpr int OFFLINE_EVERY_MS = 3000;
    // One tick of the external-change check; always schedules the next one.
    void _ext_sync();
    // Refreshes the open screen after products changed elsewhere (not while a modal
    // dialog holds the input grab).
    virtual void _ext_refresh_view(const std::string& view);
    // One tick of the offline band watch; the first tick that finds no LAN client store
    // ends it.
    void _offline_watch();
    // The text of the connection-lost band.
    virtual std::string _offline_text();
    int64_t _ext_n = 0;      // ticks of the external-change check that reached the client step
    int64_t _off_pend = 0;   // queued offline sales seen by the previous band tick
    bool _net_down = false;  // the connection-lost band is up (the band sets it)
    ui::Widget* _net_lbl = nullptr;  // the band's text line while it is up
    // What the ticks read of the LAN client store; a store of this computer's own database
    // answers as a store that is online with nothing queued.
    virtual bool _is_client_store() const { return net::client_link(store.get()) != nullptr; }
    virtual bool _store_offline() const;
    virtual std::optional<std::chrono::system_clock::time_point> _store_offline_since() const;
    // Queued offline sales and how many of them failed on sending.
    virtual std::pair<int64_t, int64_t> _store_pending_counts() const;
    // Screen refreshes the check calls; each screen fills in its own.
    virtual void _products_refresh() {}
    virtual void _inv_refresh() {}
    virtual void _recv_refresh_stock() {}
    // The sale screen's short message line; shows nothing until the sale screen exists.
    virtual void _flash(const std::string& text, const std::string& color);

    // -- Timed jobs of the start and of each login, and the background services.
    // (app/background_jobs.cpp) Every job of the window's timers is scheduled through
    // `_schedule`, under the name of the operation it runs, so that tests can read the
    // schedule; the default is a plain timer of the window.
    virtual std::string _schedule(const std::string& job, int ms, ui::Callback fn);
    // The jobs that talk to the maker's services and the branch network, started once at
    // start-up on a computer with its own database (never on a LAN client): the panel ping
    // after 3 s, the branch tick after 90 s, the cabinet tick after 2 min, the web bonus
    // tick after 3 min and the cloud tick after 5 min.
    void _start_services();
    // Each tick runs its work, drops any error the work raises, and schedules itself again
    // one full interval later, also after a failure.
    void _br_tick();
    void _cabinet_tick();
    void _bonus_web_tick();
    void _cloud_tick();
    // The maker-panel ping, every PANEL_PING_MS: while the demo shop is open it only
    // schedules the next ping; on a LAN client the chain ends.
    void _panel_ping();
    // The work of the ticks and the jobs of a login. Their parts of the program are not
    // built yet: each of these stand-ins does nothing, and the part that brings the
    // service replaces it.
    virtual void _panel_ping_send() {}  // sends the ping and applies the reply
    virtual void _br_tick_work() {}     // branch sync, due branch backup, join requests
    virtual void _cabinet_send() {}     // the owner's cabinet upload
    virtual void _bonus_web_send() {}   // bonus balances to the customer bonus page
    virtual void _cloud_backup(bool force = false) { (void)force; }  // the daily cloud copy
    virtual void _chat_poll() {}            // starts the support chat's check for replies
    virtual void _server_older_notice() {}  // warns once when the LAN server is older
    virtual void _extra_backup_async() {}   // a copy to the extra backup folder

    // -- Starting the program at login, one entry per edition for this user.
    // "Varokan " + the edition title; an unknown mode throws std::out_of_range.
    std::string _autostart_name() const;
    // The start command the entry holds: the running program's path, quoted.
    std::string _autostart_cmd() const;
    bool _autostart_get() const;
    // Writes or removes the entry and writes one audit row; false when anything failed.
    bool _autostart_set(bool on);

    // -- Azerbaijani letters lost by the toolkit: installed once where the platform needs
    // a repair (Tk on X11 loses none, so nothing is installed there).
    void _az_input_fix();
    bool _az_fix_on = false;

    // ===== Shell, menus and navigation =====
    // --- The shell frame (`sidebar`, the menu frame, and `content`, the page area, are
    // declared with the window placement) and this computer's shell choice ---
    // `_build_sidebar` (declared with the window placement) builds the menu of the shell in
    // force into `sidebar`, which it empties first together with nav_buttons and _nav_imgs:
    // the side menu ("" shell), the top menu, the icon rail or the tile bar.
    void _build_side_menu();
    void _build_rail();
    void _build_topbar();
    void _build_tilebar();
    // Hides the scroll bar of a scrollable list whose content fits and shows it otherwise;
    // anything but a live scrollable frame is left alone. Never fails.
    static void _hide_scrollbar_if_fits(ui::Widget* scroll_frame);
    // This computer's network file (network.json in the data folder) as a map; an empty
    // map when it is missing, unreadable or not an object.
    virtual Record _load_config() const;
    // The layout choices {"pos": text, "admin": text}, read from the network file on first
    // use and then kept in _lay_cache until that is reset to none.
    const Record& _lay_cfg();
    std::optional<Record> _lay_cache;
    // The shell to build: "" in till mode, else the stored admin layout when it is a key of
    // ADMIN_LAYOUTS (compared exactly), else "".
    std::string _admin_layout();
    // Destroys the menu frame and the page area, resets the window grid and builds the
    // shell again for the present choice; the user stays logged in, no screen is opened.
    void _rebuild_shell();

    // --- Menu model and the current-screen highlight ---
    struct MenuEntry {
        std::string view, icon, title;
        bool operator==(const MenuEntry&) const = default;
    };
    struct MenuSection {
        std::string title;
        std::vector<MenuEntry> entries;  // never empty
        bool operator==(const MenuSection&) const = default;
    };
    // The menu sections of this window (an edition returns its own).
    virtual const std::vector<NavSection>& NAV_SECTIONS() const;
    // The signed-in user's menu: NAV_SECTIONS kept to the allowed views, in table order,
    // each label split into icon and title; sections left empty are dropped.
    std::vector<MenuSection> _nav_items() const;
    // Gives every registered menu button the look of its state (current screen or not).
    void _highlight_nav();
    std::map<std::string, ui::Widget*> nav_buttons;  // view id -> button of the menu built last
    // view id -> (icon for the normal look, icon for the highlighted look); either may be empty.
    std::map<std::string, std::pair<ui::ThemedImage, ui::ThemedImage>> _nav_imgs;
    std::optional<std::string> _nav_group;  // the open group of a menu with foldable groups
    // Up to two initials of the full name (else the user name), upper-cased; "?" for none.
    static std::string user_initials(const Record& user);
    // The first `n` characters of a UTF-8 text (whole characters, no mark of the cut).
    static std::string first_chars(const std::string& text, size_t n);

    // --- Navigation and the page cache ---
    // The dispatch of _navigate: start screens, permission, current view, menu, builder.
    virtual void _navigate_impl(const std::string& view);
    // Empties the page area for a new page: cached pages are hidden (grid remove), every
    // other child leaves the screen at once and is destroyed 30 ms later.
    void _clear_content();
    // Destroys every cached page that still lives and empties the cache.
    void _invalidate_views();
    struct CachedPage {
        ui::Widget* page = nullptr;
        std::string path;  // with the pointer, tells a live page from a new one at the same address
    };
    std::map<std::string, CachedPage> _view_cache;  // view id -> page, a direct child of content
    // The cached page of `view` when it still lives in the page area, else null.
    ui::Widget* _cached_page(const std::string& view) const;
    void _cache_page(const std::string& view, ui::Widget* page);
    // The child of `parent` that `ref` names while it still lives, else null.
    static ui::Widget* _live_child(const ui::Widget* parent, const CachedPage& ref);
    // The same child object whether or not its Tk window still exists; null once the
    // object has ended.
    static ui::Widget* _child_object(const ui::Widget* parent, const CachedPage& ref);
    // Milliseconds the last navigation to each view id took (others may add keys of their
    // own that are no view id).
    std::map<std::string, int> _nav_ms;
    // The screens navigation opens, in dispatch order, each with the factory of its
    // screen (an edition returns its own table).
    virtual std::vector<ScreenRoute> VIEW_ROUTES() const;
    // Puts `make` in place of the screen factory of `view` in this window's table.
    void set_view_screen(const std::string& view, ScreenFactory make);
    const ScreenRoute* _route(const std::string& view);
    std::optional<std::vector<ScreenRoute>> _routes;
    // The page of a screen that is not built yet: its title and a short note.
    void _placeholder_page(const std::string& view);
    // The screen shown now; null on the start screens and before the first one.
    Screen* current_screen() const { return screen_.get(); }
    // A warning box over the window (tests replace it).
    virtual void _warn(const std::string& title, const std::string& message);
    // The tile home page of the tiles shell ("home") and the blank start screen ("blank").
    virtual void _show_home();
    virtual void _show_blank();

    // --- Screen transitions: a cover over the page area while a slow page is built ---
    // Opens (true) or closes (false) a freeze; the outermost one puts up the cover when
    // _freeze_slow is set and takes it away 15 to 150 ms after the build.
    void _freeze(bool on);
    // Ends every freeze and takes the cover away.
    void _freeze_reset();
    void _curtain_up();
    // Draws the given windows on screen now, before the build goes on.
    void _paint_now(const std::vector<ui::Widget*>& windows);
    int _freeze_n = 0;
    bool _freeze_slow = true;
    std::optional<std::pair<CachedPage, CachedPage>> _freeze_cov;  // (dim, pill)
    double _freeze_t0 = 0;
    std::shared_ptr<int> _freeze_tok;  // the cover now up, as its timers know it
    bool _curtain_err_logged = false;
    // The log of covers that could not be put up (one line per run).
    static std::string curtain_log_path();

    // --- Global keys of the main window ---
    // Installs the key table once (Ctrl+U only in the "market" edition); later calls do nothing.
    void _bind_global_keys();
    bool _keys_bound = false;
    // The sale screen's named actions (search, checkout, return, discount, customer, hold,
    // price); nothing unless the sale screen is live.
    void _shortcut(const std::string& action);
    // Insert: a new product on the product, stock and receiving screens.
    ui::Flow _insert_key(const ui::Event* event = nullptr);
    // Escape: closes the current screen back to the blank start screen.
    ui::Flow _esc_close_view(const ui::Event& event);
    bool _close_btn_ok() const;
    // Ctrl+digit: the n-th screen of the user's menu (NAV_GROUPS order, allowed views).
    ui::Flow _nav_hotkey(int n);
    // What the keys reach on the screens; each screen's owner fills its own.
    virtual bool _pos_alive() const { return false; }
    virtual void _focus_search() {}
    virtual void _select_search() {}  // focus the sale screen's search entry, whole text selected
    // What an operation that a key runs answers the key: none when it has nothing to say
    // (the key then ends, like Break), Go to let the key go on to later bindings, Break
    // to end it.
    using KeyAnswer = std::optional<ui::Flow>;
    virtual KeyAnswer _mk_unit_last() { return std::nullopt; }
    virtual ui::Flow _pos_global_key(const ui::Event&) { return ui::Flow::Go; }
    virtual ui::Flow _qs_hotkey(const ui::Event&) { return ui::Flow::Go; }
    virtual ui::Flow _pay_key_hit(const std::string&) { return ui::Flow::Go; }
    virtual void _checkout(bool nofiscal = false) { (void)nofiscal; }
    virtual void _return_cart() {}
    virtual void _open_cart_discount() {}
    virtual bool _has_customer_label() const { return false; }
    virtual void _open_customer_dialog() {}
    virtual void _pos_new_tab() {}
    virtual void _price_check() {}
    virtual KeyAnswer _pos_payout() { return std::nullopt; }
    virtual bool _pos_credit() { return false; }
    virtual KeyAnswer _pos_debt_payment() { return std::nullopt; }
    virtual KeyAnswer _pos_products_dialog() { return std::nullopt; }
    virtual void _products_new() {}
    virtual void _try_add_product() {}
    std::string recv_tab;        // the receiving screen's tab ("Yeni qəbul" composes a receipt)
    bool _recv_editing = false;  // a confirmed receipt is open for editing
    virtual void _recv_start_new() {}
    virtual void _recv_new_product() {}
    virtual void _recv_edit_cancel() {}

    // --- Bars of the shells: till mode, top menu, tile bar ---
    // The till-mode bar in `parent`: user label, till screens, theme, minimise, exit.
    ui::Widget* _kiosk_nav(ui::Widget* parent, bool pack = true, bool show_user = true);
    // Replaces the till-mode bar laid over the top right corner of the page area.
    void _kiosk_overlay();
    CachedPage _kiosk_bar;
    // The shop's name (the edition title when it has none), cut to `max_chars` characters.
    std::string shop_title(size_t max_chars) const;
    // Today as the bars show it: "Çərşənbə, 17 dekabr".
    static std::string today_line();
    // The shop's own logo (meta shop_logo, a base64 picture) shrunk to fit a `box` square,
    // never enlarged; empty when there is none or it cannot be read. Read anew every call.
    ui::ThemedImage _shop_logo(int box = 160);
    // The square monogram block of the menu bars; a click opens the maker panel.
    ui::Widget* _bar_logo(ui::Widget* parent, int size = 40);
    CachedPage _vr_logo;  // the block built last; its pointer is good while its path exists in Tk
    std::string _vr_blink_job;
    virtual void _vr_panel(const std::optional<std::string>& tab = std::nullopt) { (void)tab; }
    virtual void _vr_blink(int phase = 0) { (void)phase; }
    // The signed-in user's chip (initials, name, "▾"), unplaced; a press drops the user menu.
    virtual ui::Widget* _user_chip(ui::Widget* parent);
    struct PopupItem {
        std::string text;
        ui::Callback command;
        std::string icon;  // icon kind, "" for none
    };
    // Entries of the user menu as they stand now; none stands for a separator line. The
    // theme and full-screen entries offer the other state, an administrator (or the
    // service login) also gets the own password change and the backup.
    virtual std::vector<std::optional<PopupItem>> _user_menu_items();
    // (the drop-down they open, _popup_menu, stands with the shared widgets)
    virtual void _open_product_form(const Record& product_id = nullptr) { (void)product_id; }

    // --- Menu icons and tooltips ---
    // Drawn line icons, cached per key for the window's life; an empty image when one
    // cannot be made (callers then show text alone).
    ui::ThemedImage _nav_icon(const std::string& view, const std::string& color);
    ui::ThemedImage _ico(const std::string& kind, const std::string& color, int size = 20);
    ui::ThemedImage _arrow(const std::string& color = "#FFFFFF", int size = 16);
    std::map<std::string, ui::ThemedImage> _nav_icon_cache;
    // Shows `text` next to `widget` while the pointer is over it.
    void _tip(ui::Widget* widget, const std::string& text);

    // ===== Login and access =====
    // --- Opening the store (the role decision is _open_store, declared with the start-up) ---
    // This computer's own edition database: through the recovery centre when the file has
    // vanished on a computer that had one, when it does not open, or when it fails its
    // integrity check (the store's damage notice is the reason; the program never works on a
    // damaged file); after a recovery one audit row "Bərpa mərkəzi". Does not return when
    // the user quits the recovery centre.
    std::unique_ptr<StoreInterface> _open_local(const std::string& mode);
    // The LAN client store of a single-server client: the network file's server with
    // offline opening allowed, then the servers this computer used before (the one that
    // answers is written into `cfg`); a server reached online is remembered, the till name
    // set. Throws the first error when none can be reached.
    struct ClientStore {
        std::unique_ptr<StoreInterface> store;
        bool offline = false;  // opened from the offline cache, the server did not answer
    };
    virtual ClientStore _open_client(const std::string& mode, Record& cfg);
    // The shop chooser of a client with several shops (app/shop_chooser.cpp): the chosen
    // shop's store, or null for this computer's own database. Closing it with the window's
    // close box ends the program.
    virtual std::unique_ptr<StoreInterface> _pick_store(const std::string& mode, Record& cfg);
    // The chooser's window, list, status line and result while it is open.
    struct ShopChooser {
        std::string mode;
        ui::Toplevel* win = nullptr;
        ui::Widget* list = nullptr;
        ui::Label* status = nullptr;
        ui::Toplevel* add_win = nullptr;
        std::map<std::string, ui::Entry*> fields;  // name, host, port, token of the add dialog
        ui::Label* add_msg = nullptr;
        std::unique_ptr<StoreInterface> result;
    };
    std::unique_ptr<ShopChooser> _chooser;
    // Builds the chooser window (without waiting for it).
    void _chooser_open(const std::string& mode);
    void _chooser_draw();
    void _chooser_connect(const Record& shop);
    void _chooser_remove(const Record& shop);
    void _chooser_add();
    void _chooser_add_ok();
    void _chooser_local();
    // Writes the shop list into the network file; the single-server key `host` goes.
    static void _chooser_save_list(const Records& shops);
    // A yes/no question over `owner` (tests answer it).
    virtual bool _ask_over(const ui::Widget& owner, const std::string& title,
                           const std::string& message);

    // --- The servers of a network till: known servers, the shop list, other shops
    // (app/known_servers.cpp) ---
    static constexpr int MAX_STORES = 5;
    static constexpr int MAX_KNOWN_SERVERS = 5;
    // Opens this edition's client store (the retail window's is the plain LAN client
    // store; the restaurant window opens its terminal store). Raises when it cannot.
    virtual std::unique_ptr<StoreInterface> _remote_open(const net::RemoteTarget& target);
    // The plain LAN client store, whatever the edition: the shop chooser and other shops.
    virtual std::unique_ptr<StoreInterface> _plain_remote_open(const net::RemoteTarget& target);
    // The connection test of the chooser's add dialog: (ok, message), never raises.
    virtual std::pair<bool, std::string> _test_connection(const std::string& host, int port,
                                                          const std::string& token);
    // The servers this till opened before, newest first, except the one that just failed;
    // the first that opens becomes the configured server (written into `cfg` and the file).
    std::unique_ptr<StoreInterface> _try_known_servers(const std::string& mode, Record& cfg);
    // Puts the server of `store`, just opened online, at the head of the known servers (at
    // most MAX_KNOWN_SERVERS), read from and written to the file afresh. Never fails.
    void _remember_server(const Record& cfg, const StoreInterface& store);
    // The shops of the network file's list that have an address, the configured server
    // first when the list lacks it (named by store_name, else "Əsas kassa").
    static Records _client_stores(const Record& cfg);
    // This shop's display name and the other shops of a network till.
    std::pair<std::string, Records> _store_peers();
    // A new connection to another shop's server; raises std::invalid_argument with the
    // message for the user when it cannot be opened.
    std::unique_ptr<StoreInterface> _peer_connect(const Record& entry);
    // This computer's till name.
    std::string _terminal_name() const;
    // Services started on timers once this computer's own database is open (the LAN server
    // on a server only); the network module fills them in, until then they do nothing.
    virtual void _start_server(StoreInterface&, const Record&) {}
    virtual void _start_mobile(StoreInterface&) {}
    virtual void _start_bridge(StoreInterface&) {}
    // Why this edition's database must be recovered before it is opened, or none. The
    // backups module answers it; until then no recovery is asked for before opening.
    virtual std::optional<std::string> _db_needs_recovery(const std::string& mode);
    // The recovery centre: true once a backup was put in place or an empty database was
    // started (its description left in _recovered). Until it exists the reason is shown in
    // an error box and the answer is false, which ends the program.
    virtual bool _recovery_center(const std::string& mode, const std::string& reason);
    std::string _recovered;
    // A Retry/Cancel box over the window; true for Retry.
    virtual bool _ask_retry(const std::string& title, const std::string& message);
    // Quitting during start-up: destroys the window and ends the program with status 0.
    [[noreturn]] virtual void _quit_start();

    // --- Which screens the signed-in user may open; everything is read from the store at
    // every call (only the warehouse flag is kept, for 30 seconds) ---
    // The role's views with the custom role list and the service toggles applied;
    // _allowed_views (declared with the navigation) adjusts gift cards and the warehouse move.
    std::vector<std::string> _allowed_views_base() const;
    // The check of every screen request, however it was asked for (menu, key, search,
    // another screen): _navigate refuses a view for which this is false. Nobody signed in
    // may open nothing; "blank" is open to every signed-in user, "home" too in the tiles
    // shell and elsewhere as "dashboard"; any other id must be among _allowed_views.
    bool _may_open(const std::string& view) const;
    bool _is_service() const;  // the maker's service login is signed in
    // An administrator, or a user granted the extra right `name`; false when the rights
    // cannot be read.
    bool _perm(const std::string& name) const;
    Record _my_shift() const;  // the user's newest open shift; null when none or nobody
    // A till-only user (every allowed view is pos, shifts or history); never the service login.
    bool _kiosk() const;
    std::string _role() const;  // the signed-in user's base role, "" for nobody
    // Whether the demo shop's store is open, told by the store's class.
    bool _is_demo() const;

    // --- The demo shop (app/demo_mode.cpp): the sample database in the place of the
    // shop's own store, which stays open aside until the demo is left ---
    virtual void _demo_enter();
    // Leaves the demo: the shop's store back, the badge gone, the login panel shown.
    void _demo_exit();
    // Asks first; a yes empties the cart and leaves.
    void _demo_exit_ask();
    // The badge at the lower right corner that leads back, kept above the other widgets.
    void _demo_badge();
    void _demo_badge_raise();
    // Builds the demo database when it is missing, damaged or older than 7 days; gives
    // the open demo store (the progress window shows meanwhile).
    virtual std::unique_ptr<StoreInterface> _demo_open(
        const std::function<void(double, const std::string&)>& progress);
    std::unique_ptr<StoreInterface> _demo_real;
    CachedPage _demo_badge_w;
    bool _demo_opening = false;  // an entry is under way: a second press does nothing
    static constexpr int DEMO_BADGE_MS = 1500;
    static constexpr int DEMO_RAISE_MS = 2000;
    static constexpr int DEMO_KEEP_DAYS = 7;
    // Gift cards switched on (always in the clothing edition, else meta gift_cards "1"), and
    // the feature not switched off on the service page.
    virtual bool _gift_on() const;
    // Warehouse mode (meta warehouse_on "1"), asked of the store at most every 30 seconds;
    // false when the store cannot answer.
    virtual bool _wh_on() const;

    // --- Login panel (show_login_panel is declared with the start-up) ---
    // Created by the panel; null while it is not shown (clearing the window forgets them).
    ui::ComboBox* username_entry = nullptr;
    ui::Entry* password_entry = nullptr;
    ui::Label* login_error = nullptr;
    ui::Label* _login_upd = nullptr;  // the new-version notice in the footer, not packed
    TextTable _login_users;           // shown label -> login name, in user-list order
    ui::ThemedImage _login_logo;      // the shop logo as the panel shows it
    // The labels of the active users of `users` (the store's list, in its order): the full
    // name, or the login name when it has none, trimmed; a label already taken gets
    // " (login name)" after it.
    static TextTable login_user_labels(const Record& users);
    // The first-login line under the login button while the installation's first
    // administrator has never logged in; "" otherwise. It names the login, never the
    // starting password.
    std::string _first_login_hint();
    // The panel's six colours and appearance: LOGIN_STYLE, or the built-in dark look.
    struct LoginLook {
        std::string mode, pane, bg, line, text, muted, acc;
    };
    LoginLook _login_look() const;
    // Below the login button: in the demo its password and the way back, otherwise the
    // demo offer (retail edition, this computer's own database only).
    void _login_demo_lines(ui::Widget* form, const LoginLook& look);
    // The clock: "%H:%M", and the date as "Çərşənbə, 7 yanvar 2026"; the next tick comes at
    // the next full minute (after 1 s at second 59).
    static std::string login_date_text(int weekday_monday0, int day, int month1, int year);
    static int login_tick_delay_ms(int seconds);
    // Shows or hides the new-version notice after asking the store for the maker's
    // announcement (app/update_notice.cpp); a failing store hides it.
    virtual void _login_update_refresh();
    // The announcement's details in a box; its download page opens after the box closes.
    void _login_update_info();
    // Opens an http or https address in the system's browser; anything else is ignored.
    virtual void _open_url(const std::string& url);

    // --- Login attempt and entering the program ---
    // Reads the form and asks the store; a wrong login or a locked name shows its message
    // and empties the password. A user who must change the password does so before the
    // program is built (cancelling returns to the login panel).
    void _login_attempt();
    // Enters the program for `user` behind the curtain: audit row, last_username (not for
    // the service login), theme and design, shell and first screen. `_entering` is released
    // also when the build fails; the error then leaves this call.
    void _enter_app(const Record& user);
    // The greeting name of the curtain: the first word of the full name (else of the login
    // name); "" for the service login or when there is no word.
    static std::string greeting_name(const Record& user);
    // Opens the after-login curtain with `text`; null when it cannot be made.
    virtual splash::Splash* _curtain_open(const std::string& text);
    splash::Splash* _curtain = nullptr;  // the curtain of the login being entered
    std::vector<std::shared_ptr<splash::Splash>> _curtains;  // kept until they have faded
    // The damaged-database warning after an administrator's login.
    virtual void _db_damage_warning();

    // --- Own password ---
    // The password dialog for the signed-in user; `forced`: cancelling shows the login panel.
    virtual void _change_own_password(bool forced = false);
    // New password twice (and, unless forced, the current one), stored through the store;
    // true when it was changed. A new password equal to `old` (the one just used to log in,
    // when known) is refused. Modal over the window.
    bool _password_dialog(const Record& user, bool forced, const std::string& old = "");
    struct PasswordDialog {  // the open dialog's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Entry* current = nullptr;  // null in the forced form
        ui::Entry* fresh = nullptr;
        ui::Entry* again = nullptr;
        ui::Label* error = nullptr;
        ui::Button* ok = nullptr;
        ui::Button* cancel = nullptr;
    };
    PasswordDialog _pw_dialog;

    // --- Admin permission prompt ---
    // Asks before a guarded action. An administrator (or the service login) confirms it;
    // anybody else must present the Admin card or the till code of `kind`, the action asked
    // for ("cartdel", "credit", "return"; "" for an action without a code of its own, which
    // only the card authorises). A wrong code is audited and rings the bell.
    bool _admin_perm(const std::string& title, const std::string& text,
                     ui::Widget* parent = nullptr, const std::string& kind = "");
    // The code is asked with _ask_secret (declared with the prompts).
    virtual void _bell();

    // ===== Side menu, icon rail and menu line icons =====
    // (app/side_menu*.cpp, app/icon_rail.cpp, app/line_icons.cpp)
    // _build_side_menu and _build_rail (declared with the shell) fill `sidebar` once
    // _build_sidebar has emptied it and the two menu maps. The side menu, top to bottom:
    // header (maker-panel button, shop name), screen list, user card, tool row (theme,
    // for admins remote help and backup), window row (minimise, full screen).
    // The header; the maker-panel button restarts the blink and is kept in _vr_logo.
    void _side_header();
    ui::Widget* _side_maker_button(ui::Widget* parent);
    // The two rows of window buttons at the foot, packed from the bottom edge.
    void _side_window_rows(bool dark, bool full_screen);
    // The card of the signed-in user above the tool row (an empty card for nobody).
    void _side_user_card(const std::string& accent);
    // The scrollable list of the allowed screens in their groups; fills nav_buttons and
    // _nav_imgs, forgets _nav_group and marks the current screen.
    void _side_screen_list(const std::string& accent, const Texts& allowed);
    // The maker-panel button's colours, chosen at every side-menu build: red while an
    // amount owed to the maker may be shown, else green.
    struct MakerColors {
        std::string fill, bright, light;  // dark fill, border, second letter
    };
    MakerColors _vr_base{"#15803d", "#22c55e", "#bbf7d0"};
    // Cancels a pending blink of the maker-panel button and schedules its first step
    // 800 ms from now, so that exactly one is pending.
    void _vr_blink_restart();
    // Whether the window is in full screen; false when Tk refuses to say.
    virtual bool _is_fullscreen();
    // The name the menus show: the full name when it is not empty, else the user name,
    // trimmed; "" for nobody.
    static std::string menu_display_name(const Record& user);
    // The first letters of the first two words, upper-cased without a language rule
    // (i gives I); "?" when the name has no word.
    static std::string menu_initials(const std::string& name);
    // The shift part of the card's role line: "● növbə açıq (HH:MM)" for an open shift
    // (none or null: "○ növbə bağlı"); the bool tells whether a shift is open.
    static std::pair<std::string, bool> shift_state_text(const Record& shift);
    // Services of other parts of the program that the menu calls. Until those parts
    // exist: nothing is owed to the maker, remote help and the backup say what they did.
    // The amount owed to the maker as last reported, when it may be shown; null otherwise.
    virtual Record _vr_debt_shown() { return nullptr; }
    // Opens the remote-help window (or brings it to the front).
    virtual void _remote_help();
    // Backs the database up at once and reports the file or the error in a message box.
    virtual void _manual_backup();

    // ===== Shared widgets: searchable drop-down, popup menus, cards, touch scrolling =====
    // (app/search_menu.*, app/popup_menu.cpp, app/cards.*, app/touch_scroll.cpp)
    // --- Popup menus ---
    // A small borderless menu just under `anchor` (as a rule the button pressed), `width`
    // logical pixels wide: one row per item (its icon kind drawn by _ico at the left), a
    // thin line for each none. It moves left to stay on the screen and opens above the
    // anchor when there is no room below. One is open in the window at a time: opening one
    // closes the one before. It closes when a row is chosen (before the row's command
    // runs), on Escape, and on a left press anywhere outside it, in any window of the
    // program; leaving the keyboard or the program does not close it. Returns its window.
    virtual ui::Toplevel* _popup_menu(ui::Widget* anchor,
                                      const std::vector<std::optional<PopupItem>>& items,
                                      int width = 240);
    // Bound once, on the first opening, to every left press of the program: a press that
    // is not on the open menu or inside it closes that menu 1 ms later (unless another
    // menu has taken its place by then). A menu found gone only clears the record.
    void _popup_outside(const ui::Event& e);
    // The open menu's window while it lives; null when none is open.
    ui::Toplevel* _popup_window() const;
    CachedPage _popup;  // the menu opened last; cleared by its closing
    bool _popup_click_bound = false;
    // Closes the menu `menu` (gone from the screen at once, the keyboard back where it was
    // before it opened, its widgets ended when no row command is running) and clears
    // `_popup` when it is that menu. Nothing for a menu already closed.
    void _popup_close(CachedPage menu);
    int _popup_running = 0;                // row commands now running
    std::vector<CachedPage> _popup_ended;  // closed menus whose widgets end on the next idle pass
    bool _popup_reap_due = false;

    // --- Clickable cards, tiles and the secondary button ---
    // Makes `card` and `widgets` (as a rule the card and its labels) one click target: the
    // hand cursor on each widget, `command` on each left press (added to their other
    // bindings), and a COLOR_EMERALD border on the card while the pointer is over it (the
    // border is in the card colour, so invisible, otherwise). A widget that takes no cursor
    // still takes the click; a card that takes no border gets no hover look.
    void _make_clickable(ui::Widget* card, const std::vector<ui::Widget*>& widgets,
                         const ui::Callback& command);
    // A rounded tile in `parent`, not placed, with the hand cursor: a left press on it runs
    // `fn`, its fill is `hover` while the pointer is over it and `fg` otherwise. A 1 px
    // border in `border` when one is given. `options` go to the frame (a height...). Each
    // label or icon put on it joins the click and the hover through its `_vr_bind`.
    class ClickTile;  // app/cards.h
    ClickTile* _click_tile(ui::Widget* parent, ui::Callback fn, const std::string& fg,
                           const std::string& hover,
                           const std::optional<std::string>& border = std::nullopt, int radius = 14,
                           const Record& options = Record::object());
    // The secondary button of the screens, not placed: card fill, page background under the
    // pointer, a 1 px border, text in `color` (else the text colour), 13 px, bold unless
    // asked otherwise. With the default width it is as narrow as its text allows.
    ui::Button* _btn2(ui::Widget* parent, const std::string& text, ui::Callback command,
                      int height = 44, int width = 10,
                      const std::optional<std::string>& color = std::nullopt, bool bold = true);

    // --- Touch scrolling ---
    // Lets a finger drag scroll the scrollable frame `scroll_frame`: its scrolling canvas
    // becomes the one drags scroll (the last frame wired wins) and the frame and that canvas
    // take _touch_press and _touch_move, added to their other bindings. Anything that is
    // not a live scrollable frame is left alone.
    void _enable_touch_scroll(ui::Widget* scroll_frame);
    // A press: its screen y is where the drag starts; nothing is dragged yet.
    ui::Flow _touch_press(const ui::Event& e);
    // A move with the button held: from 6 px away from the last place on, the canvas of
    // `_touch_canvas` scrolls (the finger up moves the content up) by half the distance in
    // units, and that place moves to here. A tap on a tile reads `_touch_dragged` on release.
    ui::Flow _touch_move(const ui::Event& e);
    std::string _touch_canvas;    // Tk path of the canvas drags scroll; "" for none
    std::optional<int> _touch_y;  // screen y of the last press or scroll step
    bool _touch_dragged = false;  // the press now held has scrolled
    std::string _touch_press_cmd, _touch_move_cmd;  // the bound scripts, made once

    // ===== Shared widgets: dialogs, prompts, form keys, busy window, background work =====
    // (app/dialog_fit.cpp, app/prompts.cpp, app/form_keys.cpp, app/busy.cpp, app/background_work.*)
    // Modal dialogs are children of the window, transient for it, take the input grab
    // 100 ms after they open and hold their caller in a nested event loop until their
    // window is gone; Escape, the cancel button and the close box give no answer.

    // --- Dialog size and place (app/dialog_fit.cpp) ---
    // Gives `win` the size width x height (logical pixels), no wider than the screen less
    // 40 and no taller than it less 90, centred across the screen and 20 above its middle,
    // never past its left or top edge. Any failure leaves the window as it was.
    void _center_dialog(ui::Window* win, int width, int height);
    // Sizes a dialog to its content once everything is packed: `card`'s requested height in
    // logical pixels plus 34, `width` across, centred by _center_dialog. Any failure leaves
    // the window as it was.
    void _fit_dialog(ui::Window* win, ui::Widget* card, int width);
    // Puts `win`, at the size its content asks for, with its middle over the middle of the
    // main window and wholly on the screen (over the screen's middle while the main window
    // is not shown). For a dialog about what the window shows, where the main window may
    // not fill the screen. Any failure leaves the window where it is.
    void _center_on_window(ui::Window* win);

    // --- The choice dialog (app/dialog_fit.cpp): big buttons, a line under each ---
    struct ChoiceOption {
        Record val;                           // given back unchanged when its button is clicked
        std::string ttl, desc, color, hover;  // button text, line under it, its colours
    };
    // The `val` of the clicked option (a picked null, 0, "" or false included); none for
    // "İmtina", Escape or the close box.
    std::optional<Record> _choice_dialog(const std::string& title, const std::string& heading,
                                         const std::vector<ChoiceOption>& options, int width = 580);
    struct ChoiceDialog {  // the open dialog's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Widget* card = nullptr;
        std::vector<ui::Button*> options;
        ui::Button* cancel = nullptr;
    };
    ChoiceDialog _choice_dlg;

    // --- Value and code prompts (app/prompts.cpp) ---
    // One line of text in a small modal window: the text exactly as it stands when the user
    // confirms (Enter or "Təsdiq"; not trimmed, possibly empty), none for "Ləğv et",
    // Escape or the close box. Each typed character shows as `show` ("" shows the text);
    // `initial` starts in the entry, selected whole.
    virtual std::optional<std::string> _ask_secret(const std::string& title,
                                                   const std::string& prompt,
                                                   const std::string& show = "•",
                                                   const std::string& initial = "");
    // The same prompt with the typed characters shown; amounts go through _num.
    virtual std::optional<std::string> _ask_value(const std::string& title,
                                                  const std::string& prompt,
                                                  const std::string& initial = "");
    struct PromptDialog {  // the open prompt's parts (tests drive them), all null when closed
        ui::Toplevel* win = nullptr;
        ui::Label* prompt = nullptr;
        ui::Entry* entry = nullptr;
        ui::Button* cancel = nullptr;
        ui::Button* ok = nullptr;
    };
    PromptDialog _prompt_dlg;
    // The prompt window itself, as the widget layer's dialogs build it.
    std::optional<std::string> _prompt_window(const std::string& title, const std::string& prompt,
                                              const std::string& show, const std::string& initial);

    // --- Keyboard flow through forms (app/form_keys.cpp) ---
    // Enter and keypad Enter in a themed entry under `root` move the focus to the next
    // entry that is shown and not disabled, its text selected, in creation order (not
    // screen order); none after the last. Entries in `skip` take no part. Call it once
    // the form is complete and the entries' own Enter handlers are bound: one that
    // answers Break keeps the focus.
    void _enter_next(ui::Widget* root, const std::vector<ui::Widget*>& skip = {});
    // Tab moves the focus through `fields` in this order and Shift+Tab back, wrapping at
    // the ends, each field's text selected; a field that is hidden or disabled is passed
    // over and a null one ignored. Replaces Tk's own Tab walk for these fields.
    static void _tab_order(const std::vector<ui::Entry*>& fields);
    // Selects the whole text of `entry` 10 ms after each time it gets the focus, so that
    // typing replaces the old value.
    static void _select_on_focus(ui::Entry* entry);
    // The standard form entry, unplaced: 40 high, corner radius 10, the palette's page,
    // border and text colours, font size 13, then `kw`. Giving one of those six options in
    // `kw` throws std::invalid_argument.
    ui::Entry* _field_entry(ui::Widget* parent, const Record& kw = Record::object());
    // A typed amount or quantity: trimmed, "," read as "."; empty gives `default_`; one
    // plain finite decimal number (sign, digits with at most one point, exponent) gives
    // its value; anything else (two separators, inner blanks, currency signs, "inf",
    // "nan", hexadecimal, a value too large for a double) gives none. Never throws.
    static std::optional<double> _num(const std::optional<std::string>& text,
                                      std::optional<double> default_ = 0.0);

    // --- Busy window and background work (app/busy.cpp, app/background_work.*) ---
    // A small borderless card over the middle of the window: `title` in bold and under it
    // "⏳  " + text + "…". Drawn before it returns; takes no grab; the caller destroys it
    // when the work ends, also when it fails.
    ui::Toplevel* _busy_win(const std::string& title,
                            const std::string& text = "Zəhmət olmasa gözləyin");
    // Runs `work` on a thread of its own under a busy window titled `text` and returns at
    // once. Every 150 ms the window thread looks whether the work has ended; then the busy
    // window goes and `done` runs on the window thread with the work's value, or with
    // {"err": message} when the work threw. `work` must touch no widget and no store:
    // what it needs is captured, what it makes is its return value.
    using BackgroundWork = std::function<Record()>;
    using BackgroundDone = std::function<void(const Record&)>;
    virtual void _busy_run(const std::string& text, BackgroundWork work, BackgroundDone done);
    static constexpr int BUSY_POLL_MS = 150;

    // ===== Shared widgets: settings cards, code rows, statistic tiles =====
    // (app/settings_kit.*, app/code_rows.cpp, app/stat_tiles.cpp)
    // --- Settings cards: a settings page is a two-column grid of titled cards of rows.
    // The builders take the palette's colours when they run and read or write no setting:
    // the page binds the variables, reads the entries and stores the values.
    class SettingsCard;  // a card; counts its rows in `_vr_rows` (app/settings_kit.h)
    class SettingsRow;   // a row; keeps its second line in `_vr_sub` (null without one)
    // A card in the grid of the page `body` at (`row`, `col`) over `span` columns and
    // `rowspan` rows: the bold `title` and, when `desc` is not empty, a muted description
    // that re-wraps to the card's width. 14 px below every card and between two cards side
    // by side, none at the page's outer edges.
    SettingsCard* _s_card(ui::Widget* body, int row, int col, const std::string& title,
                          const std::string& desc = "", int span = 1, int rowspan = 1);
    // One row of `card`: a separator line above it unless it is the card's first, on its
    // left the title `label` and, when `sub` is not empty, a muted second line. Controls
    // packed into the row with side "right" line up from its right edge inward, the first
    // packed outermost.
    SettingsRow* _s_row(SettingsCard* card, const std::string& label, const std::string& sub = "");
    // A small bold muted caption above a field or a group, `top` px below what precedes it.
    void _s_label(ui::Widget* parent, const std::string& text, int padx = 18, int top = 10);
    // A caption and under it an entry across `parent`; it starts with `value` unless that
    // is null, false, 0 or the empty text.
    ui::Entry* _s_field(ui::Widget* parent, const std::string& label, const Record& value,
                        int padx = 18);
    // A compact entry `width` px wide; it starts with `value` unless that is null or the
    // empty text (0 shows "0"). A non-empty `show` masks the typed characters, a non-empty
    // `ph` is the placeholder. Packed at the right of `parent` unless `pack` is false.
    ui::Entry* _s_entry(ui::Widget* parent, int width, const Record& value = "",
                        const std::string& show = "", const std::string& ph = "",
                        const std::string& justify = "left", bool pack = true);
    // An on/off switch without text at the right of `row`, showing and setting the Tcl
    // variable named `var` ("1" on, "0" off); `command` runs after each toggle by the
    // user. `state` "disabled" shows the value but takes no toggle.
    ui::Switch* _s_switch(ui::Widget* row, const std::string& var, ui::Callback command = {},
                          const std::string& state = "normal");
    // A status pill at the right of `parent`. It shows nothing until `paint` is called:
    // on shows `ok_text` on green, off shows `no_text` muted, each time in the colours of
    // the appearance in force then. After the pill is gone `paint` does nothing.
    struct SettingsPill {
        ui::Label* label = nullptr;
        std::function<void(bool on)> paint;
    };
    SettingsPill _s_pill(ui::Widget* parent, const std::string& ok_text,
                         const std::string& no_text);
    // From the card's next resize on, wraps each of `labels` (widgets inside `card`) at
    // the card's width less `pad`, never below 160 px; a label destroyed meanwhile is
    // skipped. Handlers the card has for its resizes stay.
    void _s_wrap(ui::Widget* card, const std::vector<ui::Label*>& labels, int pad = 40);

    // --- Settings save: what code rows (and every other saving part of a section) hand
    // their work to. The settings window empties `_set_savers` for each section it builds
    // and packs the save button and `_set_msg`; until it exists pages set `_set_msg`.
    // A saver answers "" when its part saved well or had nothing to save, else the error.
    using SettingsSaver = std::function<std::string()>;
    std::vector<SettingsSaver> _set_savers;
    CachedPage _set_msg;  // the section's status line (a ui::Label); null: none shown
    // The save button's action: runs every saver in the order they were added; a Tk error
    // of a saver ends the run at once and shows nothing, any other error is that saver's
    // error text. Shows "✗ " and the first error in red, else "✓ Yadda saxlanıldı" in
    // green, cleared 4 s later unless the line shows something else by then.
    void _set_save();

    // --- Code rows: a secret numeric code (a till code, a phone PIN) that the row sets,
    // keeps or removes without ever showing it; only whether one is stored.
    // A row of `card` with a masked entry (placeholder `ph`), a pill ("✓ kod var", or
    // `no_text` without a code) and "✕". A code typed into the entry is handed to `setter`
    // by the section's save and the entry empties; an empty entry keeps the stored code.
    // "✕" removes the stored code at once, after a yes/no question, by `setter("")`.
    // `is_set` tells whether a code is stored. Codes are 4 or more digits 0-9, at most
    // `maxlen` when it is not 0. Appends the row's saver to `_set_savers`.
    SettingsRow* _s_code_row(SettingsCard* card, const std::string& label,
                             std::function<bool()> is_set,
                             std::function<void(const std::string& code)> setter,
                             const std::string& ph, const std::string& no_text = "icazəli",
                             int maxlen = 0);
    // Why `code` (trimmed) is no code of the row `label`, or "" when it is one.
    static std::string code_rule_error(const std::string& label, const std::string& code,
                                       int maxlen);
    // The till's three code rows (return, cart line deletion, credit sale) kept in the store.
    void _s_till_code_rows(SettingsCard* card);

    // --- Statistic tiles: a strip of small figures above a list, one grid column each.
    // A tile at column `col` of the strip `parent`: the muted `title`, the figure in big
    // bold type (in `color`, or the text colour when it is empty) and, when `value` is a
    // pair [figure, caption] with a caption, the caption under it. With a `command` the
    // whole tile takes clicks and shows a green border under the pointer. Callers refresh
    // a strip by destroying its tiles and laying them again.
    void _mini_stat(ui::Widget* parent, int col, const std::string& title, const Record& value,
                    const std::string& color = "", ui::Callback command = {});

    // ===== Shared widgets: period bar, range calendar, calendar button =====
    // (app/period_bar.*, app/range_calendar.*, app/calendar_button.cpp, app/date_range.*)
    // The period bar of a list screen in `parent`, not placed: presets "Bu gün", "Bu ay",
    // "Hamısı", the calendar button, two day entries and "Göstər". `on_change` runs after
    // every choice the user makes (never while the bar is built) and reads the bar's
    // get_range. A bar with a `key` starts on the preset last chosen under that key while
    // the program runs, else on `default_` ("today", "month" or "all").
    PeriodBar* _date_range_bar(ui::Widget* parent, std::function<void()> on_change,
                               const std::string& default_ = "all", const std::string& key = "");
    std::map<std::string, std::string> _drb_mem;  // bar key -> preset last chosen; never saved
    // Gets the first and the last day of the chosen range, or none and none for "Hamısı".
    using RangePick = std::function<void(std::optional<Day>, std::optional<Day>)>;
    // Opens the range calendar under `anchor` (right edges aligned) on d1..d2 (none:
    // today; a missing end is the start). A ready period or "Göstər (Enter)" closes it and
    // then calls `on_pick` once; "İmtina", Escape, a press outside it or a newer calendar
    // close it without a call. One calendar at a time.
    void _date_range_pick(ui::Widget* anchor, std::optional<Day> d1, std::optional<Day> d2,
                          RangePick on_pick);
    // The calendar opened last (it may have closed since); cleared by the next left press.
    CachedPage _cal_win;
    bool _cal_click_bound = false;  // _cal_outside is on every widget's left press
    // The calendar of _cal_win while it is open, else null.
    RangeCalendar* _cal_open() const;
    // Every left press of the application: one outside the open calendar closes it.
    ui::Flow _cal_outside(const ui::Event& event);
    // A "📅" button, not placed, that opens the range calendar on the days typed in `e1`
    // and `e2` ("dd.mm.yyyy"; anything else reads as none), writes the picked range back
    // into them (an open side empties its entry; a read-only entry stays read-only) and
    // then calls `on_apply`. Nothing changes when the calendar is closed without a pick.
    ui::Button* _cal_button(ui::Widget* parent, ui::Entry* e1, ui::Entry* e2,
                            std::function<void()> on_apply, int height = 34);
    // The caption of a day range for buttons and titles (range_text with today's date).
    std::string _date_range_text(const DaySpan& rng) const;

    // ===== Tables of the list screens =====
    // The list-table kit (app/list_tables.h) built on this window, which is its host: the
    // edition mode, the view, the clock and the bell below. A derived window restyles
    // every fast table through _fast_table_look.
    TableKit& tables() override { return *tables_; }
    std::string table_mode() const override { return mode_; }
    std::string table_view() const override { return current_view; }
    double table_clock() const override { return monotonic_seconds(); }
    void table_bell() override { _bell(); }

    // ===== Receiving and label hooks (an edition that records more fills them) =====
    virtual void _recv_line_extra(Record& ln, const Record& it) const;
    virtual void _recv_item_extra(const Record& line, Record& item) const;
    virtual Record _recv_sig_extra(const Record& line) const;     // an empty list
    virtual std::string _label_old_price(const Record& p) const;  // "": no old price
    virtual void _sd_sync() {}
    // Message of the receiving screens ("✓ ..." or "✗ ..."); shows nothing in this window
    // and is harmless after the receiving screen has closed.
    virtual void _recv_flash(const std::string& text, const std::string& color, int ms = 2500);

    // ===== Tables an edition replaces =====
    // Each returns the retail table (app/tables.h); the restaurant window returns its own.
    // Every reader goes through these, so the edition's table is the one in force.
    virtual const TextTable& VIEW_LABELS() const;
    virtual const Texts& SERVICE_LOCKED_VIEWS() const;
    virtual const std::vector<NavGroup>& NAV_GROUPS() const;
    virtual const std::vector<SdKind>& SD_KINDS() const;
    virtual const std::vector<SetTab>& SET_TABS() const;
    virtual const TextTable& SET_DESC() const;
    // The role table is one for the whole process; the restaurant edition puts its own in
    // place when its window is made. With one window per process an accessor does that.
    virtual const RoleViews& ROLE_VIEWS() const;
    // The key of the first keyed group of this window's NAV_GROUPS that holds `view`
    // (none for every view in the retail window).
    std::optional<std::string> _group_of(const std::string& view) const;
    // The product tile size in force: the sale screen keeps the chosen key here when it
    // first reads this computer's choice; none, or a key without a row, reads as "M".
    std::optional<std::string> _tile_key;
    int TILE_W() const;
    int TILE_H() const;
    // The WAV file of a not-found sound choice, synthesised once per process and kept.
    static const std::string& _alert_wav(const std::string& kind = "1");

  protected:
    std::string mode_;
    bool closed_ = false;

  private:
    // Opens `view` as a fresh screen object in the emptied page area; the screen before
    // it ends. Kept while its own build runs, even if that build navigates elsewhere.
    void _open_screen(const std::string& view, const ScreenFactory& make);
    void _drop_screen() { screen_.reset(); }
    std::unique_ptr<Dialogs> dialogs_;
    std::shared_ptr<Screen> screen_;
    std::unique_ptr<TableKit> tables_;
};

}  // namespace varokan::app
