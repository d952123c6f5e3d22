// The frame of the branches window's screen tests: the retail main window with fake dialogs,
// the test relay as a process on the loopback, and a centre and a branch linked by
// invitation, each with its own database. The branches window opens over the main window
// on either store, with a sync double that counts its calls and answers at once.
#pragma once

#include <gtest/gtest.h>

#include "app/screens/branches/branches_window.h"
#include "net/filial/branch_config.h"
#include "net/filial/relay_client.h"
#include "net/filial/sync_cycle.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/filial/relay_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::testing {

class BranchScreenFixture : public ShellFixture<ViewsWindow> {
  protected:
    BranchScreenFixture() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &install_fake_dialogs(*window);
        relay = std::make_unique<RelayProcess>();
        centre = std::make_unique<Shop>("Mərkəz");
        branch = std::make_unique<Shop>("Nərimanov");
        link_shops(*centre, *branch);
    }
    void TearDown() override {
        if (auto w = app::BranchesWindow::current()) w->close();
        app::loop::settle();
        centre.reset();
        branch.reset();
        relay.reset();
        filial::set_relay_settings(std::nullopt);
        ShellFixture::TearDown();
    }
    Record sync_of(Shop& s) {
        const Record r = filial::sync(*s.store, "Admin");
        EXPECT_EQ(r["ok"], true) << r.dump();
        return r;
    }
    // Centre, branch, centre: both figures pushed, the catalogue across, the names known.
    void sync_all() {
        for (Shop* s : {centre.get(), branch.get(), centre.get()}) sync_of(*s);
    }
    app::BranchesContext context(Shop& s) {
        app::BranchesContext c;
        c.store = s.store.get();
        c.look = &window->look();
        c.dialogs = dialogs;
        c.tables = &window->tables();
        c.root = window.get();
        c.admin = true;
        c.sync = [this](std::function<void(const Record&)> done) {
            ++syncs;
            if (done) done(Record());
        };
        c.user = [] { return Record{{"username", "admin1"}, {"full_name", "Aysel Quliyeva"}}; };
        return c;
    }
    std::shared_ptr<app::BranchesWindow> open_on(app::BranchesContext c, const std::string& tab) {
        auto w = app::BranchesWindow::open(std::move(c), tab);
        tk({"wm", "geometry", w->win->path(), "1240x780"});
        app::loop::settle();
        return w;
    }
    // The buttons under `at` whose text begins with `prefix`.
    std::vector<ui::Button*> buttons_under(ui::Widget* at, const std::string& prefix) {
        std::vector<ui::Button*> out;
        for (ui::Button* b : widgets_under<ui::Button>(at))
            if (b->cget("text").get<std::string>().rfind(prefix, 0) == 0) out.push_back(b);
        return out;
    }
    double stock(Shop& s, const std::string& name) {
        for (const Record& p : *s.store->products())
            if (field(p, "name") == name) return number_of(p["stock"]);
        return -1;
    }

    FakeDialogs* dialogs = nullptr;
    std::unique_ptr<RelayProcess> relay;
    std::unique_ptr<Shop> centre, branch;
    int syncs = 0;
};

}  // namespace varokan::testing
