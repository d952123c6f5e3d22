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

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "store/record.h"
#include "ui/window.h"

namespace varokan {
class DataStore;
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

    // ===== Receiving and label hooks (an edition that records more fills them) =====
    virtual void _recv_line_extra(Record& ln, const Record& it) const;
    virtual void _recv_item_extra(const Record& line, Record& item) const;
    virtual Record _recv_sig_extra(const Record& line) const;  // an empty list
    virtual std::string _label_old_price(const Record& p) const;  // "": no old price
    virtual void _sd_sync() {}
    // Message of the receiving screens ("✓ ..." or "✗ ..."); shows nothing in this window
    // and is harmless after the receiving screen has closed.
    virtual void _recv_flash(const std::string& text, const std::string& color, int ms = 2500);

   protected:
    std::string mode_;
};

}  // namespace varokan::app
