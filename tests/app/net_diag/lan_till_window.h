// The main window of a LAN till for window tests: the program's network services, a shop
// server on the loopback, and the window's store the client store of that server.
#pragma once

#include <memory>
#include <string>

#include "app/lifecycle/connection_lost_bar.h"
#include "app/screens/offline_band/offline_band.h"
#include "net/remote_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/lan_server_window.h"
#include "tests/net/loopback_server.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/textbox.h"

namespace varokan::testing {

class LanTillWindow : public LanServerWindow {
  protected:
    void SetUp() override {
        LanServerWindow::SetUp();
        dialogs = &install_fake_dialogs(*window);
    }
    void TearDown() override {
        window->replace_store(nullptr);
        LanServerWindow::TearDown();
    }
    // The window works through the client store of `server` from now on.
    net::RemoteStore& connect(LoopbackServer& server, net::HeartbeatTimes beat = {}) {
        net::LinkTimes times;
        times.ping_s = 2;
        auto store = std::make_unique<net::RemoteStore>(server.findable_target(),
                                                        std::make_shared<net::MemoryPairingBook>(),
                                                        times, beat);
        net::RemoteStore& client = *store;
        window->replace_store(std::move(store));
        return client;
    }
    // The window's child of type W, or null.
    template <class W>
    W* child() {
        for (const auto& c : window->children())
            if (auto* w = dynamic_cast<W*>(c.get())) return w;
        return nullptr;
    }
    app::ConnectionLostBar* bar() { return child<app::ConnectionLostBar>(); }
    template <class W>
    int count() {
        int n = 0;
        for (const auto& c : window->children()) n += dynamic_cast<W*>(c.get()) != nullptr;
        return n;
    }
    std::string bar_text() { return bar() ? text_of(bar()->label->cget("text")) : ""; }
    FakeDialogs* dialogs = nullptr;
};

}  // namespace varokan::testing
