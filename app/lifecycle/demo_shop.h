// The demo shop: from the login panel the program builds the demo database (or reuses one
// built in the last 7 days), puts it in the place of the shop's own store, which stays
// open aside, signs in the demo administrator and shows a badge that leads back. Nothing
// done in the demo reaches the shop's own database.
//
// The demo database is built on a worker with connections of its own; its progress is
// handed to the window thread, which shows it and then opens the finished file. One entry
// runs at a time. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Widget;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// What the demo shop asks of the window it runs in.
class DemoHost {
  public:
    virtual ~DemoHost() = default;
    // Puts `next` in the place of the store of this process and gives back the one it
    // replaced; the window then reads the settings again, forgets the built pages and
    // titles itself for the store in force.
    virtual std::unique_ptr<StoreInterface> demo_swap_store(
        std::unique_ptr<StoreInterface> next) = 0;
    // Enters the program for `user` (the demo administrator).
    virtual void demo_sign_in(const Record& user) = 0;
    virtual void demo_show_login() = 0;
    // Empties the cart of the sale screen.
    virtual void demo_clear_cart() = 0;
    // Centres a dialog of `width` x `height` logical pixels on the screen.
    virtual void demo_center(ui::Window* win, int width, int height) = 0;
};

class DemoShop {
  public:
    static constexpr int DEMO_BADGE_MS = 1500;
    static constexpr int DEMO_RAISE_MS = 2000;

    // `window` holds the progress window and the badge; the store, the edition and the
    // dialogs come from `ctx`.
    DemoShop(ui::Widget& window, AppContext& ctx, DemoHost& host);
    virtual ~DemoShop();
    DemoShop(const DemoShop&) = delete;
    DemoShop& operator=(const DemoShop&) = delete;

    // Opens the demo (the progress window shows meanwhile) and signs in its administrator,
    // or shows its login panel when that fails; a failed build is shown in an error box.
    // Nothing happens while an entry is under way or the demo is open.
    void _demo_enter();
    // Leaves the demo: the shop's store back, the badge gone, the login panel shown.
    void _demo_exit();
    // Asks first; a yes empties the cart and leaves.
    void _demo_exit_ask();
    // The badge at the lower right corner that leads back, in a row of its own under the
    // page area, kept above the other widgets.
    void _demo_badge();
    void _demo_badge_raise();
    // The badge while it is shown, else null.
    ui::Widget* badge() const;
    // Makes the demo file ready on a worker thread: built when it is missing, damaged or
    // older than 7 days. Takes the mode, the file and the progress callback (called on the
    // worker); must not touch the window or this object.
    using Preparer = std::function<void(const std::string&, const std::string&,
                                        const std::function<void(double, const std::string&)>&)>;
    virtual Preparer _demo_preparer() const;

    // The shop's own store while the demo is open.
    std::unique_ptr<StoreInterface> _demo_real;
    bool _demo_opening = false;  // an entry is under way: a second press does nothing

  private:
    struct Entry;
    bool in_demo() const;
    void show_progress_window(Entry& entry);
    void poll_entry(std::shared_ptr<Entry> entry);
    void finish_entry(Entry& entry);
    void switch_to(std::unique_ptr<StoreInterface> demo);

    ui::Widget& window_;
    AppContext& ctx_;
    DemoHost& host_;
    ui::Widget* badge_ = nullptr;
    std::string badge_path_;  // with the pointer, tells the live badge from a new widget
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for the entry's timer
};

}  // namespace varokan::app
