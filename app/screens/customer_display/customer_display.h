// The customer display: a second window facing the customer, borderless over a monitor
// of its own or a framed window, that shows what the till pushes to it and never reads
// the store. While the cart is empty it greets the customer over the advert picture (or
// with the shop's name); with lines it lists the newest of them, the reductions and the
// total beside the advert; after a sale it thanks the customer with the amount paid and
// the change for eight seconds; the advert pictures of its folder take turns.
//
// One object is one opening: the window, its widgets, its timers and its pictures end
// with it. Every timer is the window's own, so closing the display cancels them all and
// a timer of an earlier opening can never drive a later one. Pictures are decoded and
// fitted on a worker, one at a time; its answer is dropped when the display has gone.
//
// Window thread only (the decoding worker touches no widget).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/customer_display/display_target.h"
#include "app/screens/customer_display/display_timing.h"
#include "app/screens/customer_display/display_view.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/tcl.h"

namespace varokan::ui {
class TkWidget;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class CustomerDisplay {
  public:
    // The display's delays; tests shorten them.
    using Timing = CustomerDisplayTiming;
    // `closed` runs (once the event loop is back) when the window manager asks to close
    // the window; the owner then ends this object. `focus_main` gives the keyboard back
    // to the till.
    struct Hooks {
        std::function<void()> closed;
        std::function<void()> focus_main;
    };

    // Opens the window over `owner` (the main window) at `target`, or framed without one,
    // with the settings `cfg` as read for this opening and the shop's name.
    CustomerDisplay(ui::Widget& owner, Record cfg, std::optional<cdisp::DisplayRect> target,
                    std::string shop, Hooks hooks, Timing timing);
    CustomerDisplay(const CustomerDisplay&) = delete;
    CustomerDisplay& operator=(const CustomerDisplay&) = delete;
    // Destroys the window with its widgets and timers.
    ~CustomerDisplay();

    // Whether the window still exists.
    bool alive() const;
    // The till's cart state ({lines: [{id, name, qty, price, unit}], total, discount,
    // bonus}) to show; drawn unless the same state is shown already, or `force`.
    void push(const Record& state, bool force);
    // The thank-you screen for the recorded `sale` ({total, change}); nothing before the
    // first layout.
    void thanks(const Record& sale);

    // What the window shows, for tests and benchmarks.
    ui::Toplevel* window() const { return win_; }
    const std::vector<std::string>& pictures() const { return imgs_; }
    size_t picture_index() const { return imgs_.empty() ? 0 : i_ % imgs_.size(); }
    // The picture the advert label shows ("" when none) and the box it was fitted to.
    const std::string& shown_picture() const { return shown_path_; }
    bool built() const { return built_; }
    int slide_steps() const { return steps_; }
    // How many fitted pictures were put on the advert label so far.
    int pictures_drawn() const { return drawn_; }
    bool thanks_up() const;
    ui::TkWidget* ad_label() const { return ad_; }
    ui::TkWidget* cart_panel() const { return side_; }
    ui::TkWidget* lines_frame() const { return list_; }
    ui::TkWidget* discount_label() const { return disc_; }
    ui::TkWidget* total_label() const { return total_; }
    ui::TkWidget* welcome_label() const { return welcome_; }
    ui::TkWidget* sub_label() const { return sub_; }
    // Builds the widgets for the window's size now (the timers do it by themselves).
    void layout();
    // One slide step now.
    void slide();

  private:
    struct Slide {
        std::string path;
        int w = 0, h = 0;
        bool operator==(const Slide&) const = default;
    };
    void build_widgets(int w, int h);
    void draw(bool force);
    void draw_welcome(int w, int h);
    void draw_cart(int w, int h);
    bool show_ad(int box_w, int box_h);
    void request(const Slide& slide);
    void decoded(const Slide& slide, const std::string& err, const ui::Pixels& px);
    void back_from_thanks();
    // The caption's own font back and no deadline.
    void end_thanks();
    int tk_int(const ui::Words& words) const;
    int line_height(int size, bool bold) const;
    // How many cart lines fit between the head and the totals of a window `h` high.
    int fitting_rows(int h, const cdisp::DisplayFonts& f) const;

    Record cfg_;
    std::string shop_;
    Hooks hooks_;
    Timing timing_;
    ui::Widget* owner_ = nullptr;
    ui::Toplevel* win_ = nullptr;
    std::string path_;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
    std::string photo_;  // the Tk photo of the advert, made on first use

    Record state_ = Record::object();  // the cart state pushed last
    std::string sig_;                  // what was drawn last; "" forces a draw
    bool built_ = false;
    int width_ = 0, height_ = 0, fz_ = 12;
    int rows_fit_ = 3;
    std::chrono::steady_clock::time_point thanks_until_{};
    std::string back_job_;

    std::vector<std::string> imgs_;
    size_t i_ = 0;
    int steps_ = 0;
    int drawn_ = 0;
    std::optional<Slide> shown_, pending_;
    std::optional<std::pair<Slide, ui::Pixels>> ready_;
    bool step_failed_ = false;  // a picture failed this step: the label keeps the last one
    std::string shown_path_;

    ui::TkWidget *ad_ = nullptr, *side_ = nullptr, *shop_label_ = nullptr, *list_ = nullptr,
                 *disc_ = nullptr, *total_ = nullptr, *welcome_ = nullptr, *sub_ = nullptr;
};

}  // namespace varokan::app
