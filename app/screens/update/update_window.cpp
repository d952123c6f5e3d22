/*
 * Shows a release download from the first request to the handover to the installer. The
 * constructor builds the widgets, starts the job and begins polling; each tick reads the job's
 * shared box and either draws progress or ends the polling with success or failure. The window and
 * the job talk through that box alone: the job puts its progress and result there, the window its
 * wish to cancel. Timers can outlast the window, so they check a shared life mark before touching
 * it.
 */
#include "app/screens/update/update_window.h"

#include <exception>
#include <optional>
#include <utility>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "update/release_check.h"

namespace varokan::app {

namespace {

constexpr int WIN_W = 480;
constexpr int WIN_H = 250;
constexpr int GRAB_AFTER_MS = 100;

}  // namespace

// 0 stands for an unknown size, whether the field is missing or cannot be read as one.
std::uint64_t offered_size(const Record& rel) {
    const auto it = rel.find("size");
    if (it == rel.end()) return 0;
    return update::release_size(*it).value_or(0);
}

// The base class is initialised first, so `host.look` is read before `host` is moved from.
UpdateWindow::UpdateWindow(ui::Widget* owner, UpdateWindowHost host, Record rel)
    : ui::Toplevel(owner, Record{{"fg_color", host.look._bg()}}),
      host_(std::move(host)),
      rel_(std::move(rel)) {
    title(UPDATE_WINDOW_TITLE);
    transient(*owner);
    build();
    // A weak reference does not keep the mark alive, so it expires together with the window.
    std::weak_ptr<bool> alive = alive_;
    after(GRAB_AFTER_MS, [this, alive] {
        if (!alive.expired() && exists()) grab_set();
    });
    // The box must exist before schedule(), which copies it into the timer, and before the button
    // can be pressed.
    box_ = host_.start(host_.ask, host_.known_size);
    schedule();
    DialogKit::_center_dialog(this, WIN_W, WIN_H);
}

// Clears the mark for a holder that has locked it at this moment.
UpdateWindow::~UpdateWindow() { *alive_ = false; }

void UpdateWindow::build() {
    Look& look = host_.look;
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    header_ = card->make<ui::Label>(
        Record{{"text", "⬆  " + host_.edition_title + " " + field(rel_, "version")},
               {"font", font_spec(18, true)},
               {"text_color", look._text()}});
    header_->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 4})}});
    status_ = card->make<ui::Label>(Record{{"text", ASKING_TEXT},
                                           {"font", font_spec(13)},
                                           {"text_color", look._muted()},
                                           {"wraplength", 420},
                                           {"justify", "left"},
                                           {"anchor", "w"}});
    status_->pack(Record{{"anchor", "w"}, {"padx", 20}});
    bar_ = card->make<ui::ProgressBar>(
        Record{{"height", 12}, {"progress_color", COLOR_EMERALD}});
    bar_->set(0);
    bar_->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({12, 6})}});
    button_ = card->make<ui::Button>(Record{{"text", "Dayandır"},
                                            {"height", 36},
                                            {"corner_radius", 10},
                                            {"fg_color", look._bg()},
                                            {"hover_color", look._border()},
                                            {"text_color", look._text()}},
                                     [this] { stop_or_close(); });
    button_->pack(Record{{"anchor", "e"}, {"padx", 20}, {"pady", Record::array({6, 16})}});
}

void UpdateWindow::show_status(const std::string& text) {
    status_->configure(Record{{"text", text}, {"text_color", host_.look._muted()}});
}

void UpdateWindow::stop_or_close() {
    // A result means the job is over and the button closes the window. While it runs, the press
    // just asks it to stop; the window stays until a tick finds the result.
    if (box_->result()) {
        destroy();
        return;
    }
    box_->cancel = true;
}

void UpdateWindow::schedule() {
    std::weak_ptr<bool> alive = alive_;
    // The timer holds its own share of the box, so it can cancel the job after the window is gone.
    std::shared_ptr<update::UpdateBox> box = box_;
    host_.after(UPDATE_POLL_MS, [this, alive, box] {
        // The window closed by its title bar: the job stops at its next cancel query and
        // its result is dropped.
        if (alive.expired() || !*alive.lock() || !exists()) {
            box->cancel = true;
            return;
        }
        if (tick()) schedule();
    });
}

// Returns true while the job still runs and another poll is needed.
bool UpdateWindow::tick() {
    const std::optional<update::UpdateResult> res = box_->result();
    if (!res) {
        // Read once, so the bar and the text show the same figures even if the job moves on.
        const std::uint64_t size = box_->size, got = box_->got;
        // Without a known size there is no fraction to show, and the earlier text stays.
        if (box_->downloading && size != 0) {
            bar_->set(update::download_fraction(got, size));
            show_status(update::download_status(got, size));
        }
        return true;
    }
    if (!res->ok) {
        failed(res->text);
        return false;
    }
    bar_->set(1);
    status_->configure(Record{{"text", CHECKED_TEXT}, {"text_color", COLOR_EMERALD}});
    // The result handed over is a local copy, and no member is used after this call.
    host_.install(*this, *res);
    return false;
}

void UpdateWindow::failed(const std::string& message) {
    status_->configure(Record{{"text", "✗ " + message}, {"text_color", COLOR_RED}});
    // The box holds a result by now, so the same button closes the window, as its new text says.
    button_->configure(Record{{"text", "Bağla"}});
    try {
        host_.audit("Yeniləmə alınmadı",
                    update::failure_details(field(rel_, "version"), message));
    } catch (const std::exception&) {
        // The window still tells the user; the journal row is only a record.
    }
}

}  // namespace varokan::app
