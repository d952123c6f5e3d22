// The restaurant window on a temporary data folder, with its own store open and a user of
// the given base role signed in; warnings are recorded instead of shown, dialogs are
// answered by the fake (its questions with quick answers on the window's own question
// window), and the system's temporary folder is a folder of the test's own.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cash_desk/window_desk.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/tmpdir_guard.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::restaurant {

class RsTestWindow;

// The window's cash desk with its receipt text prints and drawer openings caught while the
// window's `catch_receipt_printer` is set.
class RsTestDesk : public app::WindowDesk {
  public:
    explicit RsTestDesk(RsTestWindow& window);
    bool _print_text(const std::string& text, const std::string& name,
                     ui::Widget* parent = nullptr) override;
    void _open_drawer(bool manual = false, ui::Widget* parent = nullptr) override;

  private:
    RsTestWindow& w_;
};

class RsTestWindow : public ZidezizaDev {
  public:
    explicit RsTestWindow(const std::string& = "restoran") {
        set_desk(std::make_unique<RsTestDesk>(*this));
    }
    // The views the signed-in user may open, in place of the role's when set.
    std::optional<Texts> allowed;
    std::vector<std::string> _allowed_views() const override {
        return allowed ? *allowed : ZidezizaDev::_allowed_views();
    }
    // Whether the window counts as full screen, in place of asking the window system.
    std::optional<bool> full_screen;
    bool _is_fullscreen() override {
        return full_screen ? *full_screen : ZidezizaDev::_is_fullscreen();
    }

    // A terminal computer's connection as the tests set it (a local store is never
    // offline): out of reach since `offline_since`, with `pending` (waiting, failed).
    bool offline = false;
    std::optional<std::chrono::system_clock::time_point> offline_since;
    std::pair<int64_t, int64_t> pending{0, 0};
    bool _store_offline() const override { return offline; }
    std::optional<std::chrono::system_clock::time_point> _store_offline_since() const override {
        return offline_since;
    }
    std::pair<int64_t, int64_t> _store_pending_counts() const override { return pending; }

    // The front office's prints, caught while `catch_prints` is set: each call of the print
    // path is kept in `prints` and answers `print_result` instead of printing.
    struct Print {
        std::vector<devices::EscposLine> lines;
        std::string name, printer;
    };
    bool catch_prints = false;
    bool print_result = true;
    std::vector<Print> prints;
    bool _rs_print(const std::vector<devices::EscposLine>& lines, const std::string& name,
                   const std::string& printer = "") override {
        if (!catch_prints) return ZidezizaDev::_rs_print(lines, name, printer);
        prints.push_back({lines, name, printer});
        return print_result;
    }
    // The receipt text prints and drawer openings, caught the same way while
    // `catch_receipt_printer` is set.
    bool catch_receipt_printer = false;
    std::vector<std::pair<std::string, std::string>> texts;  // (text, name)
    int drawer_opened = 0;
};

inline RsTestDesk::RsTestDesk(RsTestWindow& window) : WindowDesk(window), w_(window) {}

inline bool RsTestDesk::_print_text(const std::string& text, const std::string& name,
                                    ui::Widget* parent) {
    if (!w_.catch_receipt_printer) return WindowDesk::_print_text(text, name, parent);
    w_.texts.emplace_back(text, name);
    return w_.print_result;
}

inline void RsTestDesk::_open_drawer(bool manual, ui::Widget* parent) {
    if (!w_.catch_receipt_printer) return WindowDesk::_open_drawer(manual, parent);
    ++w_.drawer_opened;
}

class RsWindowTest : public testing::WindowFixture<RsTestWindow> {
  protected:
    RsWindowTest() : WindowFixture("restoran") {}
    void SetUp() override {
        WindowFixture::SetUp();
        tmpdir.emplace(temp_folder());
        on_window_questions(testing::install_fake_dialogs(*window));
        window->geometry("1200x750+0+0");
        open_own_store();
        window->settings = window->shop_store()->get_settings();
    }
    // The questions with quick answers open the window's own question window, which the
    // tests answer as a user would; every other box is answered by `fake`.
    void on_window_questions(testing::FakeDialogs& fake) {
        fake.quick_window = [w = window.get()](const std::string& title, const std::string& prompt,
                                               const std::string& initial, const Texts& quick,
                                               bool secret) {
            return w->_rs_ask_window(title, prompt, initial, quick, secret);
        };
    }
    // The warnings shown so far (title, message), as the window's fake dialogs noted them.
    std::vector<std::pair<std::string, std::string>> warnings() const {
        std::vector<std::pair<std::string, std::string>> out;
        const auto* fake = dynamic_cast<const testing::FakeDialogs*>(&window->dialogs());
        for (const std::string& m : fake ? fake->messages : Texts{}) {
            if (m.rfind("warning|", 0) != 0) continue;
            const size_t bar = m.find('|', 8);
            out.emplace_back(m.substr(8, bar - 8), bar == std::string::npos ? "" : m.substr(bar + 1));
        }
        return out;
    }
    // The test's own temporary folder: a print that reaches no printer leaves its file here.
    std::filesystem::path temp_folder() const { return dir.path() / "tmp"; }
    std::optional<testing::TmpdirGuard> tmpdir;

    // Signs in a user of `role` and builds the frame on the view `view`.
    void sign_in(const std::string& role, const std::string& view = "home") {
        window->set_signed_in_user(
            Record{{"username", "u1"}, {"role", role}, {"full_name", "Aysel Quliyeva"}});
        window->_build_layout();
        window->_navigate(view);
        app::loop::settle();
    }
    // The labels' texts under `w`, in tree order.
    static Texts label_texts(const ui::Widget& w) {
        Texts out;
        collect(w, "Label", out);
        return out;
    }
    static Texts button_texts(const ui::Widget& w) {
        Texts out;
        collect(w, "Button", out);
        return out;
    }
    static void collect(const ui::Widget& w, const std::string& kind, Texts& out) {
        for (const auto& child : w.children()) {
            if (child->kind() == kind) out.push_back(text_of(child->cget("text")));
            collect(*child, kind, out);
        }
    }
    static ui::Widget* find(ui::Widget& w, const std::string& kind, const std::string& text) {
        for (const auto& child : w.children()) {
            if (child->kind() == kind && text_of(child->cget("text")) == text) return child.get();
            if (ui::Widget* hit = find(*child, kind, text)) return hit;
        }
        return nullptr;
    }
    // Presses the button of `text` under `w`.
    void press(ui::Widget& w, const std::string& text) {
        auto* b = dynamic_cast<ui::Button*>(find(w, "Button", text));
        ASSERT_NE(b, nullptr) << text;
        b->invoke();
        app::loop::settle();
    }
};

}  // namespace varokan::restaurant
