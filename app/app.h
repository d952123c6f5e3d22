// The retail main window `App`: one class whose methods are grouped by the part of the
// program they belong to, each group in a source file of its own under app/ (a reader
// finds a method by the section it is declared in).
//
// The restaurant window derives from App. What an edition changes is reached through
// virtual accessors (edition values and the tables an edition replaces), so that every
// reader gets the edition's value without copying App's tables.
//
// Everything here runs on the window thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/tables.h"
#include "store/record.h"
#include "ui/window.h"

namespace varokan {
class DataStore;
class StoreInterface;
}

namespace varokan::app {

class App : public ui::RootWindow {
   public:
    // Builds the window of the edition `mode` ("market" for the retail edition).
    explicit App(const std::string& mode = "market");
    ~App() override;

    const std::string& mode() const { return mode_; }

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
        std::optional<Record> pal;              // palette override (card, bg, border, text, muted, acc)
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
    bool _is_dark() const;
    virtual std::string _bg() const;
    virtual std::string _card() const;
    virtual std::string _sidebar_bg() const;
    virtual std::string _text() const;
    virtual std::string _muted() const;
    virtual std::string _border() const;
    virtual std::string _accent() const;
    // `color` mixed into the card colour: t 0 gives the card, 1 the colour; lower-case
    // "#rrggbb". Throws std::invalid_argument for a colour without six hex digits.
    std::string _tint(const std::string& color, double t) const;
    // One "#rrggbb" for a plain Tk canvas: a [light, dark] pair gives the member of the
    // present appearance; anything that is not a "#" colour gives "#1f2937".
    std::string _bg_hex(const Record& color) const;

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
    Record _tkfont(double size, bool bold = false);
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
    // Opens the store for this computer's role. Until the network roles exist every
    // computer opens its own database.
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

    // ===== Receiving and label hooks (an edition that records more fills them) =====
    virtual void _recv_line_extra(Record& ln, const Record& it) const;
    virtual void _recv_item_extra(const Record& line, Record& item) const;
    virtual Record _recv_sig_extra(const Record& line) const;  // an empty list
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
};

}  // namespace varokan::app
