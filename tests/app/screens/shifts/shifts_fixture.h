// The window of the shifts tests: the retail main window with its own store in a temporary
// data folder, an administrator signed in (the store acting for them), the fake dialogs and
// network services; the window notes the shift reports it was asked for, its timed jobs,
// its side menu builds, and answers whether fiscal sending is on as the test says.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cash_desk/fiscal_desk.h"
#include "app/cash_desk/window_desk.h"
#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/main_window.h"
#include "app/screens/shifts/shifts_screen.h"
#include "devices/fiscal/fiscal_journal.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_net.h"
#include "tests/app/table_rows.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "tests/app/views_window.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"

namespace varokan::app::shifts_test {

using varokan::local_time;
using varokan::set_fake_now;

class ShiftsWindow;

// The window's cash desk with the shift reports it opens noted and fiscal sending as the
// test sets it.
class ShiftsDesk : public WindowDesk {
  public:
    explicit ShiftsDesk(ShiftsWindow& window);
    void _show_shift_report(const Record& shift, const Record& summ, bool final) override;
    bool _fiscal_on() override;

  private:
    ShiftsWindow& w_;
};

class ShiftsWindow : public varokan::testing::ViewsWindow {
  public:
    explicit ShiftsWindow(const std::string& mode) : ViewsWindow(mode) {
        set_desk(std::make_unique<ShiftsDesk>(*this));
    }
    bool _kiosk() const override { return kiosk_user.value_or(false); }
    std::string _schedule(const std::string& job, int ms, ui::Callback fn) override {
        scheduled.emplace_back(job, ms);
        return MainWindow::_schedule(job, ms, std::move(fn));
    }
    void _build_sidebar() override {
        ++sidebar_builds;
        MainWindow::_build_sidebar();
    }
    int times_scheduled(const std::string& job) const {
        int n = 0;
        for (const auto& [name, ms] : scheduled) n += name == job;
        return n;
    }
    int delay_of(const std::string& job) const {
        for (const auto& [name, ms] : scheduled)
            if (name == job) return ms;
        return -1;
    }

    struct Report {
        Record shift, summ;
        bool final = false;
    };
    std::optional<bool> kiosk_user;
    bool fiscal = false;
    int sidebar_builds = 0;
    std::vector<Report> reports;
    std::vector<std::pair<std::string, int>> scheduled;
};

inline ShiftsDesk::ShiftsDesk(ShiftsWindow& window) : WindowDesk(window), w_(window) {}

inline void ShiftsDesk::_show_shift_report(const Record& shift, const Record& summ, bool final) {
    w_.reports.push_back({shift, summ, final});
    WindowDesk::_show_shift_report(shift, summ, final);
}

inline bool ShiftsDesk::_fiscal_on() { return w_.fiscal; }

class ShiftsTest : public varokan::testing::ShellFixture<ShiftsWindow> {
  protected:
    ShiftsTest() : ShellFixture("1366x768") {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        net = &varokan::testing::install_fake_net(*window);
        open_own_store();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        sign_in("admin1", "Admin", "Administrator");
        window->_build_layout();
        loop::settle();
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        ShellFixture::TearDown();
    }
    // `username` signs in with the role's default views; the store acts for them.
    void sign_in(const std::string& username, const std::string& role, const std::string& full_name) {
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"role_name", role},
                                         {"full_name", full_name}});
        window->allowed = role_default_views(ROLE_VIEWS(), role);
        db().set_actor(username, full_name);
    }
    void open_shifts() {
        window->_navigate("shifts");
        loop::settle();
    }
    ShiftsScreen& screen() { return dynamic_cast<ShiftsScreen&>(*window->current_screen()); }
    StoreInterface& store() { return *window->shop_store(); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // A cash sale of `total` in shift `shift_id`.
    Record sell(const std::string& shift_id, double total, const std::string& method = "Nəğd") {
        const Record items = Record::array({Record{{"name", "Çörək"}, {"price", total}, {"quantity", 1}}});
        return store().add_sale(items, total, method, "Administrator", "admin1", shift_id);
    }
    // A closed shift of `username` with the stored figures `summary`, opened at `opened_at`.
    void closed_shift(const std::string& id, const Record& summary,
                      const std::string& opened_at = "2026-03-01T08:00:00",
                      const std::string& username = "admin1") {
        varokan::testing::insert_shift(db(), id,
                                       {{"status", "closed"},
                                        {"username", username},
                                        {"opened_at", opened_at},
                                        {"closed_at", "2026-03-01T20:00:00"},
                                        {"summary", summary.is_null() ? Record() : Record(summary.dump())}});
    }
    // `count` fiscal receipts that did not reach the register.
    void unsent_receipts(int count) {
        fiscal::FiscalJournal journal(dir.path().string());
        for (int i = 0; i < count; ++i) journal.log("sale" + std::to_string(i), "sale", "fail");
    }
    // The page shown now: the newest in the page area (the earlier ones go a little later).
    ui::Widget* page_now() { return window->content->children().back().get(); }
    // Types `typed` into the shift-opening panel shown now and presses "▶  Növbəni aç".
    void open_from_panel(const std::string& typed) {
        ui::Widget* panel = page_now();
        auto entries = varokan::testing::widgets_under<ui::Entry>(panel);
        ASSERT_EQ(entries.size(), 1u);
        entries[0]->erase("0", "end");
        if (!typed.empty()) entries[0]->insert("0", typed);
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(panel))
            if (b->cget("text") == "▶  Növbəni aç") b->invoke();
        loop::settle();
    }
    // Every text shown on the page: labels and buttons, in building order.
    Texts texts() { return varokan::testing::texts_under(screen().page()); }
    bool shows(const std::string& text) { return varokan::testing::shows_text(screen().page(), text); }
    ui::Button* button(const std::string& text, ui::Widget* under = nullptr) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(under ? under : screen().page()))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    // Presses `text` on the page; the test fails when the page has no such button.
    void press(const std::string& text) {
        ui::Button* b = button(text);
        ASSERT_NE(b, nullptr) << text;
        b->invoke();
        loop::settle();
    }
    // The closed-shift table's rows: their cells.
    std::vector<Texts> table_rows() { return varokan::testing::table_cells(screen().closed_table()); }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // Runs the window's timers until the closing's refresh has run.
    void let_rebuild_run() { loop::wait(300); }
    Records safe_moves(const std::string& shift_id) {
        return db().conn().query("SELECT * FROM safe_moves WHERE shift_id = ?", {shift_id});
    }
    Record shift_row(const std::string& id) {
        return db().conn().query_one("SELECT * FROM shifts WHERE id = ?", {id});
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FakeNet* net = nullptr;
};

}  // namespace varokan::app::shifts_test
