// The main window `MainWindow`: start-up, reveal, the error log, logout and closing, the
// shell and navigation, and the shared kits whose methods are grouped by the part of the
// program they belong to, each group in a source file of its own in the folder of its role
// under app/ (shell/, lifecycle/, cash_desk/, receipts/...; a reader finds a method by the
// section it is declared in). Parts with state or rules of their own are objects the window
// holds and hands on to: the receipt printer, the page cover, the periodic checks, the
// service ticks, the key table, the side menu, the shell bars, the cash desk, the closing,
// the access rules and the keyboard fix. Screens live under app/screens/ and reach the
// window only through the `AppContext` it implements.
//
// What an edition changes in values and tables is one `Edition` value (app/edition.h) the
// window is made with; a derived window (the restaurant's) overrides only its behaviour.
//
// Everything here runs on the window thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_context.h"
#include "app/background/periodic_checks.h"
#include "app/background/service_ticks.h"
#include "app/cash_desk/window_desk.h"
#include "app/desktop/keyboard_fix.h"
#include "app/edition.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/pct_labels.h"
#include "app/kits/window_kits.h"
#include "app/lifecycle/access_rules.h"
#include "app/lifecycle/closing.h"
#include "app/lifecycle/demo_shop.h"
#include "app/lifecycle/known_servers.h"
#include "app/lifecycle/store_opening.h"
#include "app/list_tables/list_tables.h"
#include "app/look/line_icons.h"
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "app/maker_panel.h"
#include "app/monotonic_clock.h"
#include "app/net_services.h"
#include "app/receipts/receipt_printer.h"
#include "app/screen.h"
#include "app/screens/dashboard/dashboard_host.h"
#include "app/screens/settings/look/look_host.h"
#include "app/screens/update/update_world.h"
#include "app/shell/global_keys.h"
#include "app/shell/menu_model.h"
#include "app/shell/page_cache.h"
#include "app/shell/page_cover.h"
#include "app/shell/screen_memory.h"
#include "app/shell/shell_choice.h"
#include "app/shell/shell_bars.h"
#include "app/shell/side_menu.h"
#include "app/till_port.h"
#include "net/client_store.h"
#include "platform/platform.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/window.h"

namespace varokan::remote_help {
struct DeskRequest;
}

namespace varokan::app {

class AppEntry;
class LoginHost;
class TillHost;
class LoginPanel;
class PasswordChange;

class MainWindow;
class RemoteHelp;

// What the window's parts ask of it, each answered by a small object made on the window
// (the store opening's hooks in lifecycle/open_store.cpp, the demo shop's in
// lifecycle/store_switch.cpp, the list tables' and the look's in main_window.cpp).
std::unique_ptr<StoreOpeningHost> window_opening_host(MainWindow& window);
std::unique_ptr<DemoHost> window_demo_host(MainWindow& window);
std::unique_ptr<TableHost> window_table_host(MainWindow& window);
std::unique_ptr<LookSource> window_look_source(MainWindow& window);

class MainWindow : public ui::RootWindow, public AppContext {
  public:
    // Builds the window of the mode `mode` ("market" for the retail edition) with the
    // values and tables of `edition`.
    explicit MainWindow(const std::string& mode = "market", Edition edition = retail_edition());
    ~MainWindow() override;

    const std::string& mode() const override { return mode_; }
    const Edition& edition() const override { return edition_; }

    // ===== What a screen reaches through its context (the rest of AppContext is
    // implemented by the methods of the sections below) =====
    StoreInterface* shop_store() const override { return store.get(); }
    const Record& signed_in_user() const override { return current_user; }
    const std::string& view_now() const override { return current_view; }
    PeerConnector _peer_connector(const Record& entry) override;  // through `servers`
    ui::Widget* content_parent() const override { return content; }
    // The window's dialogs: the widget layer's unless others were put in place (tests put
    // in a fake that answers from a script). Every box and prompt over the window asks them.
    Dialogs& dialogs() override;
    // The window's look (the design system section below).
    WindowLook& look() override { return *look_; }
    void set_dialogs(std::unique_ptr<Dialogs> dialogs);
    // What the window asks of the sale and receiving screens and what they keep between
    // builds (app/till_port.h): `NullTill` until the sale screen, or a test, puts its own
    // in place (once, before the window is used).
    TillPort& till() override { return *till_; }
    ScreenMemory& memory() override { return memory_; }
    // The dashboard's side of the window (app/shell/dashboard_host_window.cpp).
    DashboardHost* dashboard_host() override;
    std::optional<std::map<std::string, Record>> _lan_terminals() const override {
        return net_->_lan_terminals();
    }
    // The Look page's side of the window (app/look/look_host_window.cpp).
    LookHost* look_host() override;
    std::optional<LanServiceFacts> _lan_service() const override { return net_->_lan_service(); }
    void set_till(std::unique_ptr<TillPort> till);
    // The shift-closed panel in the page area: the opening cash and "▶  Növbəni aç", which
    // opens the user's shift and then navigates to `after`.
    virtual void _show_open_shift_panel(const std::string& after = "shifts");
    // Opens the user's shift with the opening cash typed in the shift-closed panel, then
    // the fiscal register's day, the side menu and `after`; false (nothing done) when the
    // typed amount does not read as cash.
    bool _open_shift_from_panel(const std::string& typed, const std::string& after);

    // ===== Per-window state, starting at its defaults =====
    // (what the sale and stock screens keep between builds is the till port's, below; the
    // cart and grid themes are the look's)
    struct State {
        std::optional<Record> pal;  // palette override (card, bg, border, text, muted, acc)
        std::optional<std::pair<bool, double>> wh_cache;  // warehouse answer and when it was read
    };
    State state;

    // ===== Design system =====
    // The window's look (app/look/window_look.h) holds the palette, the cart and grid themes
    // and the fonts; it reads the palette override `state.pal` and the meta settings
    // through the window. The colour accessors below only forward to it, for the many
    // window methods that paint with them.
    bool _is_dark() const { return look_->_is_dark(); }
    std::string _bg() const { return look_->_bg(); }
    std::string _card() const { return look_->_card(); }
    std::string _sidebar_bg() const { return look_->_sidebar_bg(); }
    std::string _text() const { return look_->_text(); }
    std::string _muted() const { return look_->_muted(); }
    std::string _border() const { return look_->_border(); }
    std::string _accent() const { return look_->_accent(); }
    std::string _tint(const std::string& color, double t) const { return look_->_tint(color, t); }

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
    // Keeps the system title bar in step with the appearance, through the platform's title
    // bar (`os().title_bar`). Never fails.
    void set_titlebar_color(const std::string& mode) override;

    // ===== Start-up: building, titling and revealing the window =====
    // Runs the start-up of the window: opens the store for this computer, reads the
    // settings, binds the keys, starts the periodic jobs and shows the login panel or
    // first-run setup, all while the window is transparent; the reveal follows on a timer.
    // It is separate from the constructor so that an edition's overrides take part.
    void start();
    // Puts `next` in place of the store of this process, as it is, and gives back the one
    // before; the store is reached as `shop_store()` of the context.
    std::unique_ptr<StoreInterface> replace_store(std::unique_ptr<StoreInterface> next);
    // Makes `user` the signed-in user (null: nobody), reached as `signed_in_user()`. Each
    // call begins a new session: what was unlocked for the one before (the fiscal settings
    // page) is locked again.
    void set_signed_in_user(Record user) {
        current_user = std::move(user);
        ++session_serial_;
    }
    // The number of the signed-in session, changed by every login and logout.
    uint64_t session_serial() const { return session_serial_; }
    Record settings;  // the shop settings as read at start
    SaleCart cart;  // the live cart of the sale screen
    std::string current_view = "dashboard";
    bool _hidden_start = false;
    // The first screens; an edition or a later screen module replaces them.
    virtual void show_login_panel();
    virtual void show_setup();
    // The title with the shop's name and the program's icon (app/desktop/title_and_icon.h);
    // an edition puts its own.
    virtual void _update_title();
    virtual void _set_icon();
    void _on_map();
    void _apply_scale_fmt();
    // Makes the window visible, closes the launch splash, raises and focuses the window.
    void _reveal_start();
    // The migration notice of a first opening that took over an older data file ("" when
    // there is nothing to say).
    std::string migration_notice() const;
    bool _restore_fs = false;

    // ===== Receipts on this computer's receipt printer =====
    // The receipt printer (app/receipts/receipt_printer.h): the receipts, plain till texts,
    // the kept shop logo and documents that reached no printer. The cash desk's printing
    // hands on to it.
    ReceiptPrinter& receipt_printer() { return *receipts_; }
    // A document that reached no printer: the printer's message in an error box titled
    // "Çap"; an edition may show the document with it.
    virtual void _show_print_failure(const std::string& text, const std::string& name,
                                     const std::string& message);

    // ===== The cash desk (app/cash_desk/window_desk.h) =====
    // Receipts, printing, the drawer, shift reports, refunds and the fiscal register: the
    // object the window holds, handed to the screens as their `desk()`.
    CashDesk& desk() override { return *desk_; }
    WindowDesk& cash_desk() { return *desk_; }
    // Puts another desk (a derived one: tests put theirs) in place of the window's; it takes
    // over the fiscal desk and the till host of the one before.
    void set_desk(std::unique_ptr<WindowDesk> desk);

    // ===== Errors in window callbacks =====
    // Every failed callback comes here: a lost server becomes the connection banner;
    // anything else is logged and shown, at most once in 15 seconds (lifecycle/error_log.h).
    void report_callback_exception(const ui::CallbackError& error);
    double _err_shown_at = 0;  // monotonic seconds of the last error dialog
    // Seconds of a clock that never goes back: the window's clock (app/monotonic_clock.h),
    // the system's steady one unless another was put in place.
    double monotonic_seconds() const { return clock_->seconds(); }
    // The generation of the store in use (0 for none), which short-lived caches compare.
    uint64_t store_generation() const;
    void set_clock(std::unique_ptr<MonotonicClock> clock);

    // ===== Logging out and closing: the window's closing (app/lifecycle/closing.h) =====
    Closing& closing() { return *closing_; }
    // Ends what the window's background work still owes the store in force, just before
    // that store is closed or replaced; an edition with such work puts it here.
    virtual void _finish_store_work() {}

    // ===== Login, access to screens and navigation (shared by the login and the shell) =====
    // The view ids the logged-in user may open, in menu order (the access rules' list).
    std::vector<std::string> _allowed_views() const override { return access_._allowed_views(); }
    // Shows the screen `view` in the content area (refused when the role may not open it).
    virtual void _navigate(const std::string& view);
    // Builds under the window freeze and records the time under `key` (a view id, or
    // "set:" and a settings page key).
    void _timed_build(const std::string& key, const std::function<void()>& build) override;
    // Builds the shell (menu and content area) of the logged-in user; sets `_shell`.
    virtual void _build_layout();
    std::string _shell;  // "" side menu, "top", "rail" or "tiles"

    // ===== Window placement, periodic checks and autostart =====
    // -- The operating-system facilities (title bar, drawing, monitors, keyboard, browser,
    // autostart): the system's own unless tests put fakes in, once before the window is used.
    const platform::Platform& os() const override { return os_; }
    void set_os(const platform::Platform& os) { os_ = os; }

    // The shell's menu, its content frame and the login panel's frame; none while not
    // built. Clearing the window forgets them.
    ui::Widget* sidebar = nullptr;
    ui::Widget* content = nullptr;
    ui::Widget* login_frame = nullptr;

    // -- Secondary windows reopen where they were left (app/shell/window_places.h).
    // The state object, read from the file on first use and kept for the window's life;
    // a missing or damaged file reads as an empty object. Callers change it in place.
    Record& _ui_state();
    // Writes the state object whole (through a temporary file renamed into place); a
    // failure is ignored, the object in memory keeps the change.
    virtual void _ui_state_save();
    Record _ui_state_cache;  // null until first read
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
    // Rebuilds the shell's menu; the shell fills it in (app/shell/shell_layout.cpp).
    virtual void _build_sidebar();

    // -- Periodic checks: changes by other programs and computers, the offline band. The
    // ticks are the window's periodic checks (app/background/periodic_checks.h).
    PeriodicChecks& checks() { return *checks_; }
    // Tells the open screen of `view` that products changed elsewhere (not while a modal
    // dialog holds the input grab).
    virtual void _ext_refresh_view(const std::string& view);
    // The text of the connection-lost band.
    virtual std::string _offline_text();
    bool _net_down = false;  // the connection-lost band is up (the band sets it)
    ui::Widget* _net_lbl = nullptr;  // the band's text line while it is up
    // What the ticks read of the LAN client store; a store of this computer's own database
    // answers as a store that is online with nothing queued.
    virtual bool _is_client_store() const { return net::client_link(store.get()) != nullptr; }
    virtual bool _store_offline() const;
    virtual std::optional<std::chrono::system_clock::time_point> _store_offline_since() const;
    // Queued offline sales and how many of them failed on sending.
    virtual std::pair<int64_t, int64_t> _store_pending_counts() const;

    // -- Timed jobs of the start and of each login, and the background services.
    // (app/background/background_jobs.cpp) Every job of the window's timers is scheduled through
    // `_schedule`, under the name of the operation it runs, so that tests can read the
    // schedule; the default is a plain timer of the window.
    virtual std::string _schedule(const std::string& job, int ms, ui::Callback fn);
    // The jobs that talk to the maker's services and the branch network
    // (app/background/service_ticks.h).
    ServiceTicks& service_ticks() { return *service_ticks_; }
    // The work of the ticks, the jobs of a login, the services started with this
    // computer's own database, the LAN server's answers and the lost connection are the
    // network services (app/net_services.h): the null ones until the network module, or a
    // test, puts its own in place (once, before the window is used).
    NetServices& net_services() { return *net_; }
    void set_net_services(std::unique_ptr<NetServices> services);

    // -- Azerbaijani letters lost by the toolkit (app/desktop/keyboard_fix.h).
    KeyboardFix& keyboard_fix() { return keyboard_fix_; }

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
    // The layout choices read from the network file (`_load_config`, with the store
    // opening) and the shell they give (app/shell/shell_choice.h).
    ShellChoice& shell_choice() { return *shell_choice_; }
    // Destroys the menu frame and the page area, resets the window grid and builds the
    // shell again for the present choice; the user stays logged in, no screen is opened.
    void _rebuild_shell();

    // --- Menu model (app/shell/menu_model.h) and the current-screen highlight ---
    // The signed-in user's menu: the edition's NAV_SECTIONS kept to the allowed views.
    std::vector<MenuSection> _nav_items() const;
    // Gives every registered menu button the look of its state (current screen or not).
    virtual void _highlight_nav();
    std::map<std::string, ui::Widget*> nav_buttons;  // view id -> button of the menu built last
    // view id -> (icon for the normal look, icon for the highlighted look); either may be empty.
    std::map<std::string, std::pair<ui::ThemedImage, ui::ThemedImage>> _nav_imgs;
    std::optional<std::string> _nav_group;  // the open group of a menu with foldable groups

    // --- Navigation and the page cache ---
    // The dispatch of _navigate: start screens, permission, current view, menu, builder.
    virtual void _navigate_impl(const std::string& view);
    // Empties the page area for a new page: cached pages are hidden (grid remove), every
    // other child leaves the screen at once and is destroyed 30 ms later.
    void _clear_content();
    // The pages kept built between visits and the navigation times (app/shell/page_cache.h);
    // emptying the cache destroys every cached page that still lives.
    PageCache& pages() { return *pages_; }
    void _invalidate_views() { pages_->_invalidate_views(); }
    // Puts `make` in place of the screen factory of `view` in this window's copy of the
    // edition's screen table (VIEW_ROUTES).
    void set_view_screen(const std::string& view, ScreenFactory make);
    // The row of `view` in that table; null when it has none.
    const ScreenRoute* _route(const std::string& view) const;
    // The page of a screen that is not built yet: its title and a short note.
    void _placeholder_page(const std::string& view);
    // The screen shown now; null on the start screens and before the first one.
    Screen* current_screen() const { return screen_.get(); }
    // The tile home page of the tiles shell ("home") and the blank start screen ("blank").
    virtual void _show_home();
    virtual void _show_blank();

    // --- Screen transitions: the cover over the page area while a slow page is built
    // (app/shell/page_cover.h) ---
    PageCover& page_cover() { return *page_cover_; }

    // --- Global keys of the main window: the window's key table (app/shell/global_keys.h)
    // asks the edition, an open menu and the screen shown below ---
    GlobalKeys& global_keys() { return *global_keys_; }
    // The edition's first say on every key press (Escape included), before the screen's
    // and the window's own keys: its answer, or none to let the key go its usual way.
    virtual KeyAnswer _pos_global_key(const ui::Event&) { return std::nullopt; }
    // Hands a key to the screen shown now under `action` (app/screen.h); none when no
    // screen is shown or it does not take the key.
    KeyAnswer _screen_key(ScreenAction action, const std::string& key, const ui::Event& event);
    // Escape with a menu open (the user menu, or any other popup menu) closes the menu
    // and nothing else: whether one was open.
    virtual bool _escape_menu();

    // --- Bars of the shells: till mode, top menu, tile bar: the till-mode bar, the shop's
    // title and logo, the monogram block and the user chip (app/shell/shell_bars.h) ---
    ShellBars& bars() { return *bars_; }
    std::string _vr_blink_job;  // the pending blink step of the monogram block
    using PopupItem = app::PopupItem;
    // (the drop-down they open, _popup_menu, is the window kits' popups())

    // --- Menu icons and tooltips ---
    // The drawn line icons, cached for the window's life (app/look/line_icons.h).
    LineIcons& icons() { return *icons_; }
    // Shows `text` next to `widget` while the pointer is over it.
    void _tip(ui::Widget* widget, const std::string& text);

    // ===== Login and access =====
    // --- Opening the store by this computer's role (app/lifecycle/open_store.cpp): its own
    // database through the window's store opening, with the hooks of the opening answered
    // here (app/lifecycle/store_opening.h); a derived window opens its own local store ---
    virtual std::unique_ptr<StoreInterface> _open_store(const std::string& mode);
    StoreOpening& store_opening() { return *store_opening_; }
    using ClientStore = StoreOpeningHost::ClientStore;
    virtual Record _load_config() const;
    virtual std::unique_ptr<DataStore> open_local_store(const std::string& mode) const;
    virtual ClientStore _open_client(const std::string& mode, Record& cfg);
    virtual std::unique_ptr<StoreInterface> _pick_store(const std::string& mode, Record& cfg);
    virtual std::optional<std::string> _db_needs_recovery(const std::string& mode);
    virtual bool _recovery_center(const std::string& mode, const std::string& reason);
    virtual bool _ask_retry(const std::string& title, const std::string& message);
    [[noreturn]] virtual void _quit_start();

    // --- The servers of a network till: known servers, the shop list, other shops and the till
    // name (app/lifecycle/known_servers.*); an edition or a test puts its own links in place ---
    KnownServers servers;

    // --- Which screens the signed-in user may open and what else is asked about the user:
    // the access rules (app/lifecycle/access_rules.h), which the context's questions and
    // the till-only test hand on to (_allowed_views is declared with the navigation) ---
    const AccessRules& access() const { return access_; }
    bool _may_open(const std::string& view) const override { return access_._may_open(view); }
    bool _is_admin() const override { return access_._is_admin(); }
    bool _wh_on() const override { return access_._wh_on(); }  // warehouse mode
    bool _is_service() const override { return access_._is_service(); }
    bool _perm(const std::string& name) const override { return access_._perm(name); }
    std::string _role() const override { return access_._role(); }
    virtual bool _kiosk() const { return access_._kiosk(); }

    // --- The demo shop (app/lifecycle/demo_shop.*): the sample database in the place of the shop's
    // own store, which stays open aside until the demo is left; the window answers it, and
    // the login panel goes into and out of the demo through it ---
    std::unique_ptr<DemoShop> demo;
    DemoHost& demo_host() { return *demo_host_; }  // what the demo shop asks of the window
    // Puts `next` in place of the store and gives back the one before; the settings are
    // read again, the built pages forgotten and the title renewed.
    std::unique_ptr<StoreInterface> demo_swap_store(std::unique_ptr<StoreInterface> next);

    // --- Login panel, entering the program and the own password (app/screens/login/) ---
    // show_login_panel (declared with the start-up) logs out and builds the panel over the
    // window. The panel shown now, or null.
    LoginPanel* login_panel() const;
    // The login panel's new-version line shown again (after a ping stored a reply); nothing
    // while no panel is shown. An edition with a login panel of its own replaces it.
    virtual void _login_update_refresh();
    // What the login screens ask of the window, entering the program and the password
    // dialog: made on first use, kept for the window's life.
    LoginHost& login_host();
    AppEntry& app_entry();
    PasswordChange& password_change();
    // The own-password change of the signed-in user (the user menu; the forced change after
    // a login); `forced`: cancelling shows the login panel.
    virtual void _change_own_password(bool forced = false);

    // --- The bell of a refused value or code (the admin prompt is app/dialogs/admin_prompt.h) ---
    virtual void _bell();

    // ===== Side menu and icon rail (app/shell/side_menu*.cpp, app/shell/icon_rail.cpp) =====
    // _build_side_menu and _build_rail (declared with the shell) fill `sidebar` once
    // _build_sidebar has emptied it and the two menu maps; the side menu's parts are the
    // window's side menu (app/shell/side_menu.h).
    SideMenu& side_menu() { return *side_menu_; }
    // Cancels a pending blink of the maker-panel button and schedules its first step
    // 800 ms from now, so that exactly one is pending.
    void _vr_blink_restart();
    // Whether the window is in full screen; false when Tk refuses to say.
    virtual bool _is_fullscreen();
    // (the names, initials and shift line the menus show are app/shell/menu_texts.h)
    // The maker's panel, its button's blink and the amount owed (app/maker_panel.h): the
    // null panel until the panel, or a test, puts its own in place.
    MakerPanel& maker_panel() { return *maker_panel_; }
    void set_maker_panel(std::unique_ptr<MakerPanel> panel);
    // -- The support chat's ways in (app/support_chat/chat_entry_window.cpp): the support
    // chat window's opener, null while the program has no chat window (the dashboard's
    // button and the maker panel's chat row and strip are left out then); the dashboard's
    // chat button, repainted from the unread count whenever that may have changed (never
    // fails, does nothing while the button is gone); the problem video with its dialogs
    // over `parent` (the main window for null).
    std::function<void()> chat_window_opener;
    WidgetRef _dash_chat_btn;
    void _dash_chat_paint();
    void _record_problem(ui::Widget* parent = nullptr);
    // -- The program's update (app/screens/update/window_updates.cpp): the panel's offer
    // opens the update window for its release record `rel` (an Admin's, in the installed
    // program only); the version to move to (update/update_target.h), null when none; the
    // once-a-day notice of a newer version that the panel's ping runs.
    virtual void _update_start(const Record& rel);
    Record _upd_target();
    void _update_notice();
    UpdateWorld update_world;  // the real world unless a test put its own
    // Services of other parts that the menu calls; until those exist they say what they did.
    // Opens the remote-help window (or brings it to the front); `parent` is the window it is
    // opened from (the chat window passes itself), which does not own it.
    virtual void _remote_help(ui::Widget* parent = nullptr);
    // Backs the database up at once and reports the file or the error in a message box.
    virtual void _manual_backup();
    // The support chat window (app/support_chat/chat_window_open.cpp): nothing for a user
    // who is not an administrator; the open window restored, raised and focused; else a new
    // one that loads the conversation.
    virtual void _vr_chat();

    // ===== Shared widgets =====
    // The window's kits (app/kits/window_kits.h): the popup menu open now, the canvas a
    // finger drags, the dialog kit (dialog size and place, the choice dialog, the prompt
    // window, the busy window, background work) and the calendar of the period bars. The
    // other kits of app/kits/, app/dialogs/ and app/periods/ (cards, tiles, the drop-down,
    // form keys, settings cards and code rows, statistic tiles, period bars) take a parent
    // and the look; a settings page holds its own SettingsPageKit.
    WindowKits& kits() override;
    PctLabels& pct_labels() override { return pct_labels_; }

    // ===== Tables of the list screens =====
    // The list-table kit (app/list_tables/list_tables.h) built on this window, whose host
    // answers with the edition mode, the view, the window's clock and bell. A derived window
    // restyles every fast table through _fast_table_look and may leave out label printing.
    TableKit& tables() override { return *tables_; }
    virtual void _fast_table_look(ui::Widget* frame, ListTable& tree) {
        (void)frame;
        (void)tree;
    }
    virtual bool table_label_printing() { return true; }

    // ===== Tables an edition replaces =====
    // They are fields of `edition()`, as are the receiving and label hooks: every reader takes
    // them from there, so the edition's table is the one in force (one for the whole process,
    // which runs one window, made with the value of its edition).
    // The key of the first keyed group of the edition's NAV_GROUPS that holds `view`
    // (none for every view in the retail window).
    std::optional<std::string> _group_of(const std::string& view) const;
    // The product tile size in force: the sale screen keeps the chosen key here when it
    // first reads this computer's choice; none, or a key without a row, reads as "M".
    std::optional<std::string> _tile_key;
    int TILE_W() const;
    int TILE_H() const;

    // ===== Remote help on this computer (app/screens/remote_help/) =====
    // Made on first use on this window; a test may put its own in place first.
    RemoteHelp& remote_help();
    void set_remote_help(std::unique_ptr<RemoteHelp> help);
    // The consent question for one request: `ok` or `no` is called once.
    void _rd_ask(const remote_help::DeskRequest& info, std::function<void()> ok, std::function<void()> no);
    // The red session bar shown with the name of `info`, or removed.
    void _rd_session_bar(bool on, const remote_help::DeskRequest& info);

  protected:
    std::string mode_;
    Edition edition_;
    // Opens `view` as a fresh screen object in the emptied page area; the screen before
    // it ends. Kept while its own build runs, even if that build navigates elsewhere.
    void _open_screen(const std::string& view, const ScreenFactory& make);
    void _drop_screen() { screen_.reset(); }
    // Puts an edition's look in place of the window's own, made on what the look reads of
    // the window; before anything is built. The kits made on the old look are made anew.
    template <class L>
    void use_look() {
        look_ = std::make_unique<L>(*look_source_);
        _look_changed();
    }

  private:
    friend class GlobalKeys;  // binds its keys for every widget through the window's commands
    // The store of this process (a local database or the LAN client store).
    std::unique_ptr<StoreInterface> store;
    Record current_user;  // null until a login
    void _look_changed();
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<NetServices> net_ = std::make_unique<NullNetServices>();
    std::unique_ptr<TillPort> till_ = std::make_unique<NullTill>();
    ScreenMemory memory_;  // what the stock and receiving screens keep between builds
    std::unique_ptr<DashboardHost> dash_host_;  // made on first use
    std::unique_ptr<LookHost> look_host_;      // made on first use
    std::unique_ptr<ReceiptPrinter> receipts_;
    std::unique_ptr<PageCover> page_cover_ = std::make_unique<PageCover>(*this);
    std::unique_ptr<PageCache> pages_ = std::make_unique<PageCache>(*this);
    std::unique_ptr<LineIcons> icons_ = std::make_unique<LineIcons>();
    std::unique_ptr<ShellChoice> shell_choice_ = std::make_unique<ShellChoice>(*this);
    std::unique_ptr<PeriodicChecks> checks_ = std::make_unique<PeriodicChecks>(*this);
    std::unique_ptr<ServiceTicks> service_ticks_ = std::make_unique<ServiceTicks>(*this);
    std::unique_ptr<GlobalKeys> global_keys_ = std::make_unique<GlobalKeys>(*this);
    std::unique_ptr<SideMenu> side_menu_ = std::make_unique<SideMenu>(*this);
    std::unique_ptr<ShellBars> bars_ = std::make_unique<ShellBars>(*this);
    std::unique_ptr<MakerPanel> maker_panel_ = std::make_unique<NullMakerPanel>();
    std::unique_ptr<WindowDesk> desk_ = std::make_unique<WindowDesk>(*this);
    std::unique_ptr<StoreOpeningHost> opening_host_ = window_opening_host(*this);
    std::unique_ptr<StoreOpening> store_opening_ = std::make_unique<StoreOpening>(*opening_host_);
    std::unique_ptr<DemoHost> demo_host_ = window_demo_host(*this);
    std::unique_ptr<Closing> closing_ = std::make_unique<Closing>(*this);
    AccessRules access_{*this};
    std::unique_ptr<MonotonicClock> clock_ = std::make_unique<SteadyClock>();
    uint64_t session_serial_ = 0;  // see session_serial()
    PctLabels pct_labels_{[this] { return store_generation(); },
                          [this](const std::string& key, const Record& default_) {
                              return _get_meta(key, default_);
                          },
                          [this] { return monotonic_seconds(); }};
    platform::Platform os_ = platform::system_platform();
    KeyboardFix keyboard_fix_{os_};
    std::unique_ptr<WindowKits> kits_;
    std::shared_ptr<Screen> screen_;
    std::unique_ptr<TableHost> table_host_ = window_table_host(*this);
    std::unique_ptr<TableKit> tables_;
    std::shared_ptr<LoginHost> login_host_;
    std::shared_ptr<AppEntry> app_entry_;
    std::shared_ptr<PasswordChange> password_change_;
    // What the look reads of the window: the palette override in `state`, the meta settings
    // and the scaling.
    std::unique_ptr<LookSource> look_source_ = window_look_source(*this);
    std::unique_ptr<WindowLook> look_ = std::make_unique<WindowLook>(*look_source_);
    // Remote help: last, so that its hosts stop before anything else of the window ends.
    std::unique_ptr<RemoteHelp> remote_help_;
};

}  // namespace varokan::app
