// A sale screen as the window sees it through its till port: live when the test says so;
// its search focus and messages are noted ("text|color"), and showing a message fails
// while `flash_fails`.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/till_port.h"
#include "tests/app/install_fake.h"

namespace varokan::testing {

class FakeTill final : public app::TillPort {
  public:
    bool _pos_alive() const override { return alive; }
    void _focus_search() override { ++search_focused; }
    void _flash(const std::string& text, const std::string& color) override {
        if (flash_fails) throw std::runtime_error("Satış ekranı bağlıdır");
        flashes.push_back(text + "|" + color);
    }
    void _recv_flash(const std::string& text, const std::string& color, int) override {
        recv_flashes.push_back(text + "|" + color);
    }
    app::TillState& till_state() override { return till; }

    bool alive = false, flash_fails = false;
    int search_focused = 0;
    std::vector<std::string> flashes, recv_flashes;
    app::TillState till;
};

// Puts a fake in place of the window's till port; the window owns it.
template <class Window>
FakeTill& install_fake_till(Window& window) {
    return install_fake<FakeTill>(window, &Window::set_till);
}

}  // namespace varokan::testing
