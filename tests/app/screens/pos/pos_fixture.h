// The window of the sale screen tests: the retail main window with its own store in a
// temporary data folder, the classic side menu, an administrator signed in with an open
// shift and a few goods; the messages go to the fake dialogs. `open_pos` opens the view and
// settles; `till()` is the window's sale till.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "app/cash_desk/fiscal_desk.h"
#include "app/cash_desk/window_desk.h"
#include "app/edition.h"
#include "app/main_window.h"
#include "app/screens/pos/sale_till.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_desk.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/variable.h"

namespace varokan::app::pos_test {

// A sale till of the test's own (one that notes what it is asked), made by the window in
// place of the retail edition's while this is set; the test sets it before its SetUp and
// empties it afterwards.
inline std::function<std::unique_ptr<TillPort>(AppContext&, TillHost&)> pos_test_till;

inline Edition pos_test_edition() {
    Edition edition = retail_edition();
    if (pos_test_till) edition.make_till = pos_test_till;
    return edition;
}

// The dialog's answer paid by the method of stored word `method`, with its cash and card parts.
inline PaymentResult payment_of(const std::string& method, double cash, double card) {
    const std::optional<PaymentMethod> m = payment_method_of(method);
    if (!m) ADD_FAILURE() << "no payment method " << method;
    return payment_result(m.value_or(PaymentMethod::Cash), cash, card);
}

// A sale till whose payment dialog answers at once: through `answer` when a test set it
// (none: cancelled), otherwise the whole amount due paid with the method asked for at
// opening (cash when none). Every request the dialog got is noted.
class ScriptedPayTill : public SaleTill {
  public:
    using SaleTill::SaleTill;
    std::optional<PaymentResult> _pay_dialog(const PaymentRequest& request) override {
        requests.push_back(request);
        if (answer) return answer(request);
        return paid_in_full(request);
    }
    static PaymentResult paid_in_full(const PaymentRequest& request) {
        PaymentResult paid = payment_of(request.initial.value_or("Nəğd"), 0.0, 0.0);
        if (is_card(paid.method))
            paid.card = request.total;
        else if (paid.method == PaymentMethod::Credit)
            paid.credit = request.total;
        else
            paid.cash = request.total;
        if (request.bonus) paid.bonus = request.bonus->cur;
        return paid;
    }
    std::vector<PaymentRequest> requests;
    std::function<std::optional<PaymentResult>(const PaymentRequest&)> answer;
};

inline std::unique_ptr<TillPort> make_scripted_pay_till(AppContext& ctx, TillHost& host) {
    return std::make_unique<ScriptedPayTill>(ctx, host);
}

class PosWindow;

// The window's cash desk with the receipt window that follows a sale only noted, so that
// no modal window stands over the till; a test that looks at it sets `real_receipts`.
class PosDesk : public WindowDesk {
  public:
    explicit PosDesk(PosWindow& pos);
    void _show_receipt(const Record& sale) override;

  private:
    PosWindow& pos_;
};

// The main window with the rights the test gives its user.
class PosWindow : public MainWindow {
  public:
    PosWindow(const std::string& mode, Edition edition) : MainWindow(mode, std::move(edition)) {
        set_desk(std::make_unique<PosDesk>(*this));
    }
    PosWindow() : PosWindow("market", retail_edition()) {}
    explicit PosWindow(const std::string& mode) : PosWindow(mode, pos_test_edition()) {}
    std::vector<std::string> _allowed_views() const override { return allowed; }
    bool _kiosk() const override { return kiosk_user.value_or(MainWindow::_kiosk()); }
    // Every timed job is noted (name and delay) before it goes to the window's timer.
    std::string _schedule(const std::string& job, int ms, ui::Callback fn) override {
        scheduled.emplace_back(job, ms);
        return MainWindow::_schedule(job, ms, std::move(fn));
    }
    // How many times the job `job` was asked for.
    int times_scheduled(const std::string& job) const {
        int n = 0;
        for (const auto& [name, ms] : scheduled) n += name == job;
        return n;
    }
    // The cash desk the screens reach: the test's fake while one is set.
    CashDesk& desk() override { return fake_desk ? *fake_desk : MainWindow::desk(); }
    Records receipts;
    bool real_receipts = false;
    Texts allowed;
    std::optional<bool> kiosk_user;
    varokan::testing::FakeDesk* fake_desk = nullptr;
    std::vector<std::pair<std::string, int>> scheduled;
};

inline PosDesk::PosDesk(PosWindow& pos) : WindowDesk(pos), pos_(pos) {}

inline void PosDesk::_show_receipt(const Record& sale) {
    pos_.receipts.push_back(sale);
    if (pos_.real_receipts) WindowDesk::_show_receipt(sale);
}

class PosTest : public varokan::testing::ShellFixture<PosWindow> {
  protected:
    explicit PosTest(std::string geometry = "1366x768") : ShellFixture(std::move(geometry)) {}
    void SetUp() override {
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->set_signed_in_user(Record{{"username", "admin1"},
                                         {"role", "Admin"},
                                         {"role_name", "Admin"},
                                         {"full_name", "Aysel Quliyeva"}});
        window->allowed = role_default_views(ROLE_VIEWS(), "Admin");
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        add_goods();
        window->_build_layout();
        loop::settle();
    }
    // Three goods with barcodes and stock.
    virtual void add_goods() {
        using varokan::testing::add_product_with;
        plov = add_product_with(db(), Record{{"name", "Çörək"}, {"price", 0.8}, {"barcode", "4760001000011"},
                                             {"category", "Çörək"}},
                                Record{{"stock", 50}});
        milk = add_product_with(db(), Record{{"name", "Süd 1 L"}, {"price", 2.35}, {"barcode", "4760001000028"},
                                             {"category", "Süd"}},
                                Record{{"stock", 20}});
        tea = add_product_with(db(), Record{{"name", "Çay Azərçay 100 q"}, {"price", 3.9},
                                            {"barcode", "4760001000035"}, {"category", "Çay"}},
                               Record{{"stock", 12}});
    }
    // Opens the user's shift with no cash in the drawer.
    void open_shift() { store().open_shift("admin1", "Aysel Quliyeva", 0.0); }
    // Writes this computer's sale screen layout into its network file.
    void set_layout(const std::string& key) {
        std::ofstream(dir.path() / "network.json") << Record{{"pos_layout", key}}.dump();
        window->shell_choice()._lay_cache.reset();
    }
    // Opens the sale screen and waits until it has settled: the navigation's cover comes down
    // at least 150 ms later and hands the search entry the keyboard 10 ms after that, and the
    // screen itself does so 100 ms after it is built. On a loaded machine those moments may come
    // after the test has opened a dialog, whose keys they would take.
    void open_pos() {
        window->_navigate("pos");
        loop::settle();
        run_until([this] { return !window->page_cover()._freeze_cov; }, 3000, 1);
        loop::wait(20);
        run_until(
            [this] {
                PosPage* p = page();
                return p && p->search_entry &&
                       ui::Tk::get().call({"focus"}) == p->search_entry->entry_path();
            },
            1000, 1);
    }
    SaleTill& till() { return dynamic_cast<SaleTill&>(window->till()); }
    PosPage* page() { return till().live_page(); }
    StoreInterface& store() { return *window->shop_store(); }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // `keysym` pressed and released in the widget `path`, given the focus first, as the
    // keyboard sends it; the release only while the widget still stands. The path is a
    // copy: the key may end the widget that held it.
    static void press_key(std::string path, const std::string& keysym) {
        const auto tk = [](const ui::Words& words) { return ui::Tk::get().call(words); };
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        loop::settle();
        if (tk({"winfo", "exists", path}) == "1")
            tk({"event", "generate", path, "<KeyRelease>", "-keysym", keysym});
        loop::settle();
    }
    // Types `text` into the search entry and presses Enter there, as a scanner does.
    void scan(const std::string& text) {
        page()->search_var->set(text);
        till().scan()._on_search_enter();
        loop::settle();
    }
    std::string text_of(ui::Widget* w) { return w->cget("text").get<std::string>(); }
    // Every widget under `w` of kind T, in building order.
    template <class T>
    std::vector<T*> all(ui::Widget* w) {
        return varokan::testing::widgets_under<T>(w);
    }
    // The first button under `w` whose text is `text`; null when none.
    ui::Button* button(ui::Widget* w, const std::string& text) {
        for (ui::Button* b : all<ui::Button>(w))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    // A cashier (no administrator) signs in.
    void sign_in_cashier() {
        window->set_signed_in_user(Record{{"username", "kassir1"}, {"role", "Kassir"},
                                         {"role_name", "Kassir"}, {"full_name", "Leyla Məmmədova"}});
    }
    // The audit rows of `action`, oldest first.
    Records audit_rows(const std::string& action) {
        Records out;
        for (const Record& r : store().list_audit())
            if (r.value("action", std::string()) == action) out.push_back(r);
        return out;
    }
    // The same once it has stayed put for `quiet` ms (2 s at most): on a loaded machine the
    // events that end a dialog and the till's delayed refocus come later than their timers.
    std::string focus_settled(int quiet = 150) {
        using clock = std::chrono::steady_clock;
        const auto end = clock::now() + std::chrono::seconds(2);
        std::string last = focus_asked();
        auto since = clock::now();
        while (clock::now() < end) {
            loop::settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const std::string now = focus_asked();
            if (now != last) {
                last = now;
                since = clock::now();
            } else if (clock::now() - since >= std::chrono::milliseconds(quiet)) {
                break;
            }
        }
        return last;
    }
    // A PNG of the main window in the screenshot folder.
    std::string picture(const std::string& name) { return loop::screenshot(name); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::string plov, milk, tea;
};

}  // namespace varokan::app::pos_test
