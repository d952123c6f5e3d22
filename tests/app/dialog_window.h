// Fixtures of the tests of the shared dialogs, prompts, form keys and busy window, and
// the helpers that drive a modal dialog while its caller waits: `DialogKitTest` builds
// the dialog kit on a bare window with a fake look, `DialogWindowTest` opens the main
// window for what goes through it (its prompts, messages and closing).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/widget_dialogs.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "platform/screen_capture.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_look.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::kit_testing {

template <class Window>
class DialogFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        apply_design("");
        ui::set_appearance_mode("light");
        window = std::make_unique<Window>();
        window->geometry("1200x800+100+50");
        settle();
    }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        before_window_ends();
        window.reset();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
        apply_design("");
    }

    virtual void before_window_ends() {}

    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    static int tk_int(const ui::Words& words) { return std::atoi(tk(words).c_str()); }
    static void settle() {
        ui::Tk::get().update();
        ui::Tk::get().update_idletasks();
    }
    // Runs the event loop for `ms` milliseconds (timers fire meanwhile).
    static void wait(int ms) { loop::wait(ms); }

    // A window's place and size on the screen as Tk has applied them, in screen pixels.
    struct Rect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    static Rect screen_rect(const std::string& path) {
        settle();
        return Rect{tk_int({"winfo", "rootx", path}), tk_int({"winfo", "rooty", path}),
                    tk_int({"winfo", "width", path}), tk_int({"winfo", "height", path})};
    }
    // What the window manager was asked for: "WxH+X+Y" in screen pixels.
    static std::string wm_geometry(const std::string& path) {
        settle();
        return tk({"wm", "geometry", path});
    }

    // Presses a key in the Tk window `path` (an entry's inner entry), focus given first.
    // The path is a copy: the key may end the widget that held it.
    static void key(const std::string path, const std::string& keysym) {
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        settle();
        if (tk({"winfo", "exists", path}) == "1")
            tk({"event", "generate", path, "<KeyRelease>", "-keysym", keysym});
        settle();
    }
    // The close box of a top-level window, as the window manager would press it.
    static void close_box(const std::string& path) {
        const std::string command = tk({"wm", "protocol", path, "WM_DELETE_WINDOW"});
        ui::Tk::get().eval_script(command);
        settle();
    }

    // Runs `steps` once a modal dialog has opened and settled (`after_ms`); `open` tells
    // whether the dialog is still up and `close` ends it. A dialog the steps leave open
    // is closed after three seconds with a failure, so that no test waits for ever.
    static void while_open(std::function<void()> steps, std::function<bool()> open,
                           std::function<void()> close, int after_ms = 250) {
        ui::Tk::get().after(after_ms, [steps, open, close] {
            steps();
            ui::Tk::get().after(3000, [open, close] {
                if (open()) {
                    ADD_FAILURE() << "the dialog stayed open";
                    close();
                }
            });
        });
    }

    // A PNG of the X window `path` (0: the whole screen) under the screenshot folder.
    static std::string shoot(const std::string& path, const std::string& name) {
        return loop::screenshot(name, path);
    }

    std::unique_ptr<Window> window;
};

// The main window, for what goes through it.
using DialogWindowTest = DialogFixture<MainWindow>;

// The dialog kit of a bare window, painted with a fake look; `dialogs` are the widget
// layer's dialogs over that window, asking the kit's prompt window.
class DialogKitTest : public DialogFixture<ui::RootWindow> {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        kit = std::make_unique<DialogKit>(*window, look);
        dialogs = std::make_unique<WidgetDialogs>(
            *window, [this](const std::string& title, const std::string& prompt,
                            const std::string& show, const std::string& initial) {
                return kit->_prompt_window(title, prompt, show, initial);
            });
    }
    void before_window_ends() override {
        dialogs.reset();
        kit.reset();
    }

    varokan::testing::FakeLook look;
    std::unique_ptr<DialogKit> kit;
    std::unique_ptr<WidgetDialogs> dialogs;
};

}  // namespace varokan::app::kit_testing
