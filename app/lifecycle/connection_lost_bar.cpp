#include "app/lifecycle/connection_lost_bar.h"

#include "app/background/background_work.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/pos/font_spec.h"
#include "net/offline_paths.h"
#include "store/clock.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr const char* FIRST_RED_TEXT = "⚠  Mağaza ilə əlaqə yoxdur — yenidən qoşulur...";
constexpr const char* BUTTON_COLOR = "#991b1b";
constexpr const char* BUTTON_HOVER = "#7f1d1d";

// Whether the open store works offline from a box of its own: the bar then tells the
// offline line.
bool has_offline_box(MainWindow& w) { return dynamic_cast<net::OfflineSide*>(w.shop_store()) != nullptr; }

}  // namespace

std::string unanswered_text(const std::string& hh_mm_ss) {
    return "⚠  Mağaza ilə əlaqə yoxdur — " + hh_mm_ss + "-da yenidən yoxlanıldı";
}

ConnectionLostBar::ConnectionLostBar(ui::Widget* window, MainWindow& main, Check check,
                                     std::function<void()> back)
    : ui::Frame(window, Record{{"corner_radius", 10}}),
      w_(main),
      check_(std::move(check)),
      back_(std::move(back)) {
    offline_ = has_offline_box(w_);
    const std::string color = offline_ ? COLOR_AMBER : COLOR_RED;
    configure(Record{{"fg_color", color}});
    label = make<ui::Label>(Record{{"text", offline_ ? w_._offline_text() : FIRST_RED_TEXT},
                                   {"font", font_spec(14, true)},
                                   {"text_color", "#ffffff"},
                                   {"fg_color", color}});
    label->pack(Record{{"side", "left"}, {"padx", {16, 10}}, {"pady", 8}});
    button = make<ui::Button>(Record{{"text", "İndi yoxla"},
                                     {"width", 100},
                                     {"height", 30},
                                     {"fg_color", BUTTON_COLOR},
                                     {"hover_color", BUTTON_HOVER}},
                              [this] { try_now(); });
    button->pack(Record{{"side", "left"}, {"padx", {0, 10}}, {"pady", 8}});
    place(Record{{"relx", 0.5}, {"y", 8}, {"anchor", "n"}});
    lift();
    w_._net_down = true;
    w_._net_lbl = label;
    after(FIRST_TRY_MS, [this] { try_now(); });
}

void ConnectionLostBar::try_now() {
    if (job_) return;  // a press while a check runs changes nothing
    job_ = std::make_shared<BackgroundJob>([check = check_] {
        check();
        return Record(true);
    });
    after(POLL_MS, [this] { poll(); });
}

void ConnectionLostBar::poll() {
    if (job_->running()) {
        after(POLL_MS, [this] { poll(); });
        return;
    }
    const bool ok = job_->result() == Record(true);
    job_.reset();
    ok ? answered() : unanswered();
}

void ConnectionLostBar::unanswered() {
    try {
        label->configure(Record{{"text", offline_ ? w_._offline_text()
                                                  : unanswered_text(format_local(now(), "%H:%M:%S"))}});
    } catch (const std::exception&) {
        // The line keeps its last text; the next check writes it again.
    }
    after(RETRY_MS, [this] { try_now(); });
}

// The server answers: the bar goes, and with a user in the program the screen shown is
// built again from the server's data; the live sale screen only redraws its product tiles
// a moment later, so the sale in hand is not disturbed.
void ConnectionLostBar::answered() {
    MainWindow& w = w_;
    const std::function<void()> back = back_;
    w._net_down = false;
    w._net_lbl = nullptr;
    destroy();  // `this` is gone from here on
    if (back) back();
    if (!w.signed_in_user().is_object()) return;
    if (w.current_view == "pos" && w.till()._pos_alive()) {
        w.after(GRID_REDRAW_MS, [&w] {
            if (w.current_view == "pos" && w.till()._pos_alive() && w.current_screen())
                w.current_screen()->products_changed();
        });
        return;
    }
    w._invalidate_views();
    w._navigate(w.current_view);
}

}  // namespace varokan::app
