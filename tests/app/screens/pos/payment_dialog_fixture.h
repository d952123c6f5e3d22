// The payment dialog driven as the cashier does, over a host of the test's own: the
// retail window under it, the fake dialogs answering its questions and prompts, the
// customer pickers and the timers it asks for noted. The dialog is opened without a
// nested wait; keys go to its widgets as Tk events.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/pos/payment_dialog_window.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::pos_test {

// What the dialog asks of the window, noted and answered by the test.
class FakePaymentHost final : public PaymentHost {
  public:
    explicit FakePaymentHost(PosWindow& w) : w_(w) {}
    ui::RootWindow& main_window() override { return w_; }
    Look& look() override { return w_.look(); }
    Dialogs& dialogs() override { return w_.dialogs(); }
    bool is_admin() override { return admin; }
    void pick_customer(const std::string& heading, std::function<void(const Record&)> on_pick,
                       std::function<void()> on_close) override {
        picks.push_back(heading);
        pick = std::move(on_pick);
        closed = std::move(on_close);
    }
    Record sale_customer() override { return customer; }
    void set_sale_customer(const Record& c) override { customer = c; }
    Record fetch_customer(const Record&) override { return fresh; }
    void schedule(const std::string& job, int ms, std::function<void()> fn) override {
        scheduled.emplace_back(job, ms);
        w_._schedule(job, ms, std::move(fn));
    }
    void refocus_till() override { ++refocused; }

    bool admin = true;
    Record customer, fresh;
    std::vector<std::string> picks;            // the headings of the pickers opened
    std::function<void(const Record&)> pick;   // the last picker's callbacks
    std::function<void()> closed;
    std::vector<std::pair<std::string, int>> scheduled;
    int refocused = 0;

  private:
    PosWindow& w_;
};

class PaymentDialogTest : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        host = std::make_unique<FakePaymentHost>(*window);
    }
    void TearDown() override {
        if (d && d->alive()) d->cancel();
        d.reset();
        loop::settle();
        PosTest::TearDown();
    }
    PaymentDialog& open_dialog(const PaymentRequest& r) {
        if (d && d->alive()) d->cancel();
        d = PaymentDialog::make(*host, r);
        d->open();
        loop::settle();
        return *d;
    }
    static PaymentRequest sale(double total) {
        PaymentRequest r;
        r.total = total;
        return r;
    }
    static PaymentRequest sale_on_credit(double total, const CreditContext& c) {
        PaymentRequest r = sale(total);
        r.credit = c;
        return r;
    }
    static PaymentRequest refund(double total) {
        PaymentRequest r = sale(total);
        r.is_return = true;
        return r;
    }
    static CreditContext customer_credit(double debt, std::optional<double> limit) {
        CreditContext c;
        c.cust = Record{{"id", 7}, {"name", "Rəşad Əliyev"}};
        c.debt = debt;
        c.limit = limit;
        return c;
    }
    // A return whose goods cost `full` and which prices them under a percent rule.
    PaymentRequest refund_with_discount(double full) {
        PaymentRequest r = refund(full);
        r.return_disc = [this, full](const Record& rule) {
            rules_asked.push_back(rule);
            const double pct = rule.is_object() ? rule["value"].get<double>() : 0.0;
            return full * (100 - pct) / 100;
        };
        return r;
    }
    // The amount entry's text replaced by `text`, then a key release as typing leaves.
    void type(const std::string& text) {
        d->amt->erase("0");
        d->amt->insert("0", text);
        tk({"event", "generate", d->amt->entry_path(), "<KeyRelease>", "-keysym", "Shift_L"});
        loop::settle();
    }
    // A key pressed and released in `path` (the amount entry when empty), focused first.
    void press(const std::string& keysym, std::string path = "") {
        if (path.empty()) path = d->amt->entry_path();
        press_key(path, keysym);
    }
    // A click in the middle of segment `value` of `seg`.
    void click(ui::SegmentedButton* seg, const std::string& value) {
        const auto& values = seg->values();
        const int i = static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
        ASSERT_LT(i, static_cast<int>(values.size())) << value;
        const auto [from, to] = seg->segment_span(i);
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            tk({"event", "generate", seg->path(), ev, "-x", (from + to) / 2, "-y", 10});
        loop::settle();
    }
    void click(ui::Button* b) {
        ASSERT_NE(b, nullptr);
        b->invoke();
        loop::settle();
    }
    // The open payment window titled `title` under the main window; null when none.
    ui::Toplevel* payment_window(const std::string& title) {
        for (ui::Toplevel* w : all<ui::Toplevel>(window.get()))
            if (w->exists() && w->title() == title) return w;
        return nullptr;
    }
    std::string out() { return text_of(d->out); }
    std::string out_color() { return d->out->cget("text_color").get<std::string>(); }
    std::string note() { return text_of(d->note); }
    // The logical size the window was given, "WxH".
    std::string size() {
        const std::string g = d->win->geometry();
        return g.substr(0, g.find('+'));
    }
    // The packed children of `w`, in packing order.
    std::vector<std::string> packed(ui::Widget* w) {
        return ui::split_list(tk({"pack", "slaves", w->inner()}));
    }
    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // A picture of the open dialog.
    std::string dialog_picture(const std::string& name) {
        loop::wait(150);
        return loop::screenshot(name, d->win->path());
    }

    std::unique_ptr<FakePaymentHost> host;
    std::shared_ptr<PaymentDialog> d;
    std::vector<Record> rules_asked;
};

}  // namespace varokan::app::pos_test
