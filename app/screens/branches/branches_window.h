// The branches window "Filiallar": a row of tab names over one body frame. A store outside
// any network sees only "Ayarlar" (create a network, join by invitation code or by network
// code and key); a member sees "Panel", "Köçürmələr", "Bulud nüsxəsi", "Cihazlar" (at the
// centre only) and "Ayarlar". Only an administrator opens it.
//
// Every relay exchange that a button starts runs on a worker thread while the window keeps
// answering; the buttons that would start another one are disabled until it ends. The
// window's timers are its own, so closing it drops every late reply.
//
// Window thread only; the workers touch the network and their own result holder.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/filial/membership.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}


namespace varokan::ui {
class Button;
class Frame;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class Dialogs;
class Look;
class TableKit;

// What the branches window reaches beyond itself.
struct BranchesContext {
    StoreInterface* store = nullptr;
    Look* look = nullptr;
    Dialogs* dialogs = nullptr;
    TableKit* tables = nullptr;
    ui::Widget* root = nullptr;  // the main window
    bool admin = false;
    // Starts a branch sync; `on_done` gets its outcome (null when none ran).
    std::function<void(std::function<void(const Record&)>)> sync;
    // Starts a cloud copy now: progress (parts sent, parts in all) and the end (ok, error).
    std::function<void(std::function<void(long long, long long)>, std::function<void(bool, const std::string&)>)>
        backup;
    // Gives a window its remembered place under a key, else the default size.
    std::function<void(ui::Window*, const std::string&, const std::string&)> remember;
    // Puts text on the clipboard; may throw.
    std::function<void(const std::string&)> clipboard;
    // The signed-in user (`full_name`, `username`) that transfers are sent under.
    std::function<Record()> user;
    // The last sync's transfer lists ("incoming", "transfers"; empty before one) and the
    // change of one after an accept or a reject here (ref, new status).
    std::function<Record(const std::string&)> transfer_list;
    std::function<void(const std::string&, const std::string&)> settle_transfer;
};

inline constexpr const char* BR_TITLE = "Filiallar";
inline constexpr const char* BR_TAB_PANEL = "Panel";
inline constexpr const char* BR_TAB_TRANSFERS = "Köçürmələr";
inline constexpr const char* BR_TAB_BACKUP = "Bulud nüsxəsi";
inline constexpr const char* BR_TAB_DEVICES = "Cihazlar";
inline constexpr const char* BR_TAB_SETTINGS = "Ayarlar";

class BranchesWindow : public std::enable_shared_from_this<BranchesWindow> {
  public:
    static constexpr int POLL_MS = 300;

    // Opens the window on `tab` (the first of its tabs when it has no such tab), closing
    // one that is open. A user who is not an administrator gets the notice only (null).
    static std::shared_ptr<BranchesWindow> open(BranchesContext ctx, const std::string& tab);
    // The window open now, or null.
    static std::shared_ptr<BranchesWindow> current();

    // The tab names this store's configuration gives.
    static std::vector<std::string> tabs_for(const Record& c);
    // The tab shown first when `asked` is asked for ("Ümumi hesabat" is "Panel"): that tab
    // when the store has it, else its first.
    static std::string first_tab(const std::vector<std::string>& names, const std::string& asked);
    // The window's header: "🏬  Filiallar", and " — " with the network's name when it has one.
    static std::string header_text(const Record& c);

    void show(const std::string& tab);
    void close();
    bool is_open() const { return win != nullptr; }
    const std::string& tab_now() const { return tab_; }

    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* seg = nullptr;
    ui::Frame* body = nullptr;
    BranchesContext ctx;
    // The shown tab's own state, dropped with the tab.
    std::shared_ptr<void> tab_state;

    // Runs `fn` on this window `ms` later, not once it has closed.
    void later(int ms, std::function<void()> fn);
    // Sends `step` to the relay on a worker: its `finish` runs on the window thread once the
    // reply is in, also when this window has closed meanwhile (what the relay did is kept),
    // and `then` gets the outcome while the window stands. A worker that failed, or a finish
    // that threw, comes back as a failed reply whose error is the message.
    void relay(filial::RelayStep step, std::function<void(const Record&)> then);

  private:
    explicit BranchesWindow(BranchesContext c) : ctx(std::move(c)) {}
    void build(const std::vector<std::string>& names);
    void make_body();
    std::string tab_;
    std::shared_ptr<BranchesWindow> self_;
};

// The tabs, each built into `body` of window `w`.
void build_settings_tab(BranchesWindow& w, ui::Frame* body);
void build_devices_tab(BranchesWindow& w, ui::Frame* body);
void build_backup_tab(BranchesWindow& w, ui::Frame* body);
// An invitation asked for: the branch's name as typed (trimmed) and the relay request for
// its code. Null when the prompt was cancelled or left empty, or the request could not be
// made (the error is shown).
struct InviteAsk {
    std::string name;
    filial::RelayStep step;
};
std::optional<InviteAsk> invite_ask(BranchesWindow& w);
// The invitation dialog over the window for the relay's `reply` to the request of `name`
// (an error box instead when it was refused); `on_done` runs once the join request is seen.
void open_invite_dialog(BranchesWindow& w, const std::string& name, const Record& reply,
                        std::function<void()> on_done);
// The join waiting window over the branches window, showing `check`.
void open_join_wait(BranchesWindow& w, const std::string& check);

// The corner notice over the main window: `text`, and "Bax" running `action` when given;
// it closes by itself after 15 s.
inline constexpr int TOAST_MS = 15000;
ui::Toplevel* branch_toast(Look& look, ui::Widget* root, const std::string& text, std::function<void()> action);

// Texts of the window, kept apart so that they are checked without a display.
// A time stamp's age: ("indicə", false), ("N dəq əvvəl", N > 25), ("N saat əvvəl", true),
// ("N gün əvvəl", true); ("—", true) when empty, the text itself (stale) when unreadable.
std::pair<std::string, bool> br_ago(const std::string& iso);
// The settings tab's last contact line for `last_sync` (ISO local time to the second):
// "Son əlaqə: 05.03 14:07", or "Hələ əlaqə olmayıb" when empty or too short to read.
std::string last_contact_text(const std::string& last_sync);
// The countdown text of `rem` whole seconds left ("⏱ 14:59 qalıb"), or the expiry text.
std::string invite_left_text(long rem);
// The digits of a typed invitation code.
std::string code_digits(const std::string& typed);
// What the invitation's QR code holds: "varokan-filial:" and the code, without a space.
std::string invite_qr_text(const std::string& code);
// "482917" shown as "482 917".
std::string grouped_code(const std::string& code);
// The devices in the tab's order: active first, then by branch name by code point.
Record sorted_devices(const Record& items);
// A copy's name "YYYYMMDD_HHMMSS" as "DD.MM.YYYY HH:MM" (empty when too short).
std::string copy_time_text(const std::string& name);
// A size in bytes as "12.0 MB".
std::string copy_size_text(double bytes);

}  // namespace varokan::app
