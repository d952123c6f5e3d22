// Emptying whole data groups from the technician page: the confirmation window in which the
// technician types SIL, then a forced backup of the database and, only when that copy was
// made, one store wipe per group in order. A group the store refuses ends the run; the
// groups before it stay wiped (each is its own transaction). The result is shown and the
// technician page built again.
//
// Window thread only: the store runs on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Entry;
class Label;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The hover shade of the wipe's red buttons and boxes.
inline constexpr const char* WIPE_RED_HOVER = "#dc2626";

// Whether the typed word confirms: trimmed and upper-cased by the default Unicode mapping
// (both small i's give I, the dotted capital İ stays), it reads SIL or SİL.
bool wipe_word_ok(const std::string& typed);

// What one run did: the backup made first, the labels of the groups wiped, in order, and
// the refusal that ended it ("" when every group was wiped).
struct WipeOutcome {
    std::string backup;
    std::vector<std::string> wiped;
    std::string error;
};

// The run itself: on a store of this computer the forced backup first (a failure wipes
// nothing and is the refusal); then each group. A LAN client's store refuses the wipe
// itself. A store error other than a refusal is thrown, with the groups before it wiped.
WipeOutcome run_wipe(StoreInterface& store, const std::vector<std::string>& keys,
                     const std::vector<std::string>& labels);

// The result message: (title, text, is_error).
struct WipeMessage {
    std::string title, text;
    bool error = false;
};
WipeMessage wipe_message(const std::vector<std::string>& keys, const std::vector<std::string>& labels,
                         const WipeOutcome& outcome);

// The confirmation window over the main window. `done` runs after a completed run (the
// technician page is built again there).
class WipeDialog {
  public:
    // Over the main window of `over` (a widget of the page that asks).
    WipeDialog(AppContext& ctx, ui::Widget* over, std::vector<std::string> keys,
               std::vector<std::string> labels, std::function<void()> done);
    ~WipeDialog();
    // The "Sil" button.
    void confirm();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Entry* word = nullptr;
    ui::Label* refusal = nullptr;
    ui::Label* message = nullptr;
    int height = 0;

  private:
    void fit_content(ui::Widget* card);
    AppContext& ctx_;
    std::vector<std::string> keys_, labels_;
    std::function<void()> done_;
};

// Opens the confirmation for one group or several (only for the service login; nothing
// for an empty list). The window lives until cancelled or the run ends.
std::shared_ptr<WipeDialog> _service_wipe(AppContext& ctx, ui::Widget* over,
                                          const std::vector<std::string>& keys,
                                          const std::vector<std::string>& labels,
                                          std::function<void()> done);

}  // namespace varokan::app
