// The payment dialog's bonus row in a bare window, over a fake dialog and host: its four
// states, the typed amount (empty, comma, above the most, refused), "Ləğv et", and the
// customer pickers for the bonus and for credit, also when the dialog closed meanwhile.
#include <map>

#include "app/screens/pos/payment_bonus_row.h"
#include "store/money.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

// The bonus row's width in the payment dialog.
constexpr int ROW_WIDTH = 376;

// Stands in for the payment dialog: the row's calls are counted rather than acted on, and the due
// it pushes through set_total() lands in `total`. Tests reset it by assigning a new FakeDialog to
// the same object, so a row built over `dialog` is checked against fresh counters.
class FakeDialog : public PaymentDialogPort {
  public:
    bool alive() override { return open; }
    void set_total(double t) override { total = t; }
    void calc() override { ++calcs; }
    void show() override { ++shows; }
    void grab() override { ++grabs; }
    void release_grab() override { ++releases; }
    void bell() override { ++bells; }
    // Handed out by reference so that a customer pick can fill the context in place; an empty
    // optional means the sale has no credit part.
    std::optional<CreditContext>& credit() override { return credit_ctx; }

    // The answer to alive(). Clearing it plays a closed window whose dialog object still exists,
    // which differs from destroying the object.
    bool open = true;
    double total = 0.0;
    int calcs = 0, shows = 0, grabs = 0, releases = 0, bells = 0;
    std::optional<CreditContext> credit_ctx;
};

// Stands in for the payment's host. No picker window opens: pick_customer() keeps the two
// callbacks, and the test later plays the cashier's choice with choose().
class FakeHost : public PaymentHost {
  public:
    FakeHost(MainWindow& w, Dialogs& d) : window_(w), dialogs_(d) {}
    ui::RootWindow& main_window() override { return window_; }
    Look& look() override { return window_.look(); }
    Dialogs& dialogs() override { return dialogs_; }
    bool is_admin() override { return true; }
    void pick_customer(const std::string& heading, std::function<void(const Record&)> on_pick,
                       std::function<void()> on_close) override {
        headings.push_back(heading);
        picked = std::move(on_pick);
        closed = std::move(on_close);
    }
    Record sale_customer() override { return customer; }
    void set_sale_customer(const Record& c) override { customer = c; }
    Record fetch_customer(const Record& id) override {
        // With `store_down` the read throws; an id that is merely unknown gives a default Record
        // instead, so failure and absence stay distinct.
        if (store_down) throw std::runtime_error("server yoxdur");
        auto it = stored.find(text_of(id));
        return it == stored.end() ? Record() : it->second;
    }
    // Runs the job inside the call, ignoring its name and delay, so tests need not wait for
    // timers.
    void schedule(const std::string&, int, std::function<void()> fn) override { fn(); }
    void refocus_till() override {}
    // The picker closes with `c` chosen (null: closed without a choice).
    void choose(const Record& c) {
        // Copies are called, not the members: a callback that opened another picker would
        // overwrite `picked` and `closed` while one of them is running.
        auto pick = picked;
        auto close = closed;
        // The close callback runs before the pick callback, and it runs for a cancelled picker
        // too; a null `c` skips only the pick.
        if (close) close();
        if (!c.is_null() && pick) pick(c);
    }

    Record customer;
    std::map<std::string, Record> stored;
    bool store_down = false;
    Texts headings;
    std::function<void(const Record&)> picked;
    std::function<void()> closed;

  private:
    MainWindow& window_;
    Dialogs& dialogs_;
};

// Builds the real row widgets in a bare window over the two fakes. A test sets `host->customer`
// and the dialog first, then calls make_row(), since the row's first state comes from them.
class BonusRow : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        host = std::make_unique<FakeHost>(*window, *dialogs);
        win = window->make<ui::Toplevel>();
        card = win->make<ui::Frame>();
        card->pack(Record{{"fill", "both"}, {"expand", true}});
    }
    // A row over a cart of 30.00 with `dep` of deposit (what recalc takes off).
    void make_row(double cur = 0.0, double dep = 0.0) {
        // `bon` is the applied bonus shared with the row, which changes it on apply and cancel;
        // the context gets `cur` as passed, without money().
        bon = money(cur);
        // The first function caps the usable bonus at the cart: a balance of 50.00 gives 30.00.
        // The second gives the due, never below zero: with a deposit of 5.00, no bonus leaves
        // 25.00, and a bonus of 30.00 gives -5.00, held at 0.00.
        BonusContext ctx{cur,
                         [](const Record& c) { return std::min(number_of(member(c, "bonus"), 0.0), 30.0); },
                         [dep](double b) { return std::max(0.0, 30.0 - b - dep); }};
        row = std::make_unique<PaymentBonusRow>(*host, dialog, ctx, bon);
        row->build(card, ROW_WIDTH);
        loop::settle();
    }
    std::string label() { return text_of(row->blbl); }
    std::string action() { return text_of(row->bbtn); }
    // The entry is hidden by unpacking it, so it still exists and only its geometry manager tells
    // whether it is on screen.
    bool entry_shown() { return row->bent->manager() == "pack"; }
    void type(const std::string& text) {
        // Only the text changes and no key event is sent; the amount is applied by bapply() or by
        // Return in the entry.
        row->bent->erase("0");
        row->bent->insert("0", text);
    }

    // Members are destroyed in reverse order, so the row goes before the `bon`, dialog and host it
    // was built over.
    std::unique_ptr<FakeHost> host;
    FakeDialog dialog;
    ui::Toplevel* win = nullptr;
    ui::Frame* card = nullptr;
    double bon = 0.0;
    std::unique_ptr<PaymentBonusRow> row;
};

TEST_F(BonusRow, TheFourStates) {
    struct Case {
        std::string what;
        Record customer;
        double cur;
        std::string label, action, state;
        bool entry;
    };
    // The label shows the whole balance, 50.00, although the cart lets only 30.00 be used. Both
    // 0.004 rows pin the lower edge: less than half a qəpik counts as nothing, whether it is the
    // balance or the bonus already applied.
    const std::vector<Case> cases = {
        {"no customer", nullptr, 0.0, "🎁  Bonus — müştəri seçilməyib", "👤  Müştəri seç", "normal", false},
        {"usable bonus", Record{{"id", "c1"}, {"bonus", 50.0}}, 0.0, "🎁  Bonus: 50.00 ₼", "Bonusdan ödə",
         "normal", true},
        {"zero balance", Record{{"id", "c1"}, {"bonus", 0.0}}, 0.0, "🎁  Bonus: 0.00 ₼", "Bonusdan ödə",
         "disabled", false},
        {"usable 0.004 is nothing", Record{{"id", "c1"}, {"bonus", 0.004}}, 0.0, "🎁  Bonus: 0.00 ₼",
         "Bonusdan ödə", "disabled", false},
        {"bonus applied", Record{{"id", "c1"}, {"bonus", 50.0}}, 12.5, "🎁  Bonusla: −12.50 ₼", "Ləğv et",
         "normal", false},
        {"a bonus of 0.004 is none", Record{{"id", "c1"}, {"bonus", 50.0}}, 0.004, "🎁  Bonus: 50.00 ₼",
         "Bonusdan ödə", "normal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->customer = c.customer;
        make_row(c.cur);
        EXPECT_EQ(label(), c.label);
        EXPECT_EQ(action(), c.action);
        EXPECT_EQ(row->bbtn->cget("state"), c.state);
        EXPECT_EQ(entry_shown(), c.entry);
        // Removes this case's widgets; otherwise the next make_row() would add a second row to the
        // same card.
        row->brow->destroy();
    }
}

TEST_F(BonusRow, TypedAmountsApplyOrRingTheBell) {
    struct Case {
        std::string typed;
        double bonus;  // 0: refused
        double due;
    };
    // Empty text takes the most usable, 30.00, and 80 is cut to it. A comma works as the decimal
    // point: 12,5 leaves 30.00 - 12.50 = 17.50. Zero, negatives and non-numbers are refused; "nan"
    // is listed because common number parsers accept it.
    const std::vector<Case> cases = {
        {"", 30.0, 0.0},   {"12,5", 12.5, 17.5}, {" 7.25 ", 7.25, 22.75}, {"80", 30.0, 0.0},
        {"0", 0.0, 30.0},  {"-5", 0.0, 30.0},    {"abc", 0.0, 30.0},      {"nan", 0.0, 30.0},
    };
    host->customer = Record{{"id", "c1"}, {"bonus", 50.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog = FakeDialog();
        // The due starts at the full cart, so a refused amount must leave exactly 30.00 behind.
        dialog.total = 30.0;
        make_row();
        type(c.typed);
        row->bapply();
        EXPECT_DOUBLE_EQ(bon, c.bonus);
        EXPECT_DOUBLE_EQ(dialog.total, c.due);
        // Each attempt ends in exactly one of two ways: a bell with nothing recalculated, or one
        // recalculation without a bell.
        EXPECT_EQ(dialog.bells, c.bonus > 0 ? 0 : 1);
        EXPECT_EQ(dialog.calcs, c.bonus > 0 ? 1 : 0);
        if (c.bonus > 0) {
            EXPECT_EQ(label(), "🎁  Bonusla: −" + fmt_money(c.bonus));
            EXPECT_FALSE(entry_shown());
        }
        row->brow->destroy();
    }
}

TEST_F(BonusRow, EnterInTheEntryAppliesAndCancelRestoresTheDue) {
    host->customer = Record{{"id", "c1"}, {"bonus", 50.0}};
    dialog.total = 25.0;
    make_row(0.0, 5.0);  // a deposit of 5.00 pays first
    ASSERT_TRUE(entry_shown());
    // Tk delivers generated key events to the window with the focus, so the entry must have it
    // before Return is sent.
    loop::give_focus(row->bent->entry_path());
    ui::Tk::get().call({"event", "generate", row->bent->entry_path(), "<KeyPress>", "-keysym", "Return"});
    loop::settle();
    // The untouched entry applies the cart's 30.00, not the 25.00 still due; the deposit does not
    // lower the cap.
    EXPECT_DOUBLE_EQ(bon, 30.0);
    EXPECT_DOUBLE_EQ(dialog.total, 0.0);
    // The same button now cancels. The due returns to 25.00 rather than 30.00 because it is
    // recomputed with the deposit still taken off.
    row->bbtn->invoke();  // "Ləğv et"
    EXPECT_DOUBLE_EQ(bon, 0.0);
    EXPECT_DOUBLE_EQ(dialog.total, 25.0);
    EXPECT_EQ(action(), "Bonusdan ödə");
    EXPECT_TRUE(entry_shown());
}

TEST_F(BonusRow, TheBonusPickerSetsTheCustomerAndTheCreditWhenThereIsOne) {
    struct Case {
        std::string what;
        bool credit, store_down;
        double debt;
    };
    // The debt shows which record was used: 12.00 comes from the store, 3.00 from the picker's own
    // record when the store read throws.
    const std::vector<Case> cases = {
        {"no credit context", false, false, 0.0},
        {"with a credit context, read afresh", true, false, 12.0},
        {"the store fails: the picker's record", true, true, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->customer = nullptr;
        host->store_down = c.store_down;
        host->stored["c1"] = Record{{"id", "c1"}, {"bonus", 40.0}, {"debt", 12.0}, {"credit_limit", 100.0}};
        dialog = FakeDialog();
        if (c.credit) {
            dialog.credit_ctx = CreditContext{};
            // Set beforehand to prove that filling in the customer updates the existing context
            // instead of replacing it with a new one.
            dialog.credit_ctx->offline = true;
        }
        make_row();
        row->bbtn->invoke();  // "👤  Müştəri seç"
        EXPECT_EQ(host->headings.back(), "Bonus — müştərini seçin");
        // The payment dialog has to let go of its grab, or the picker could not receive the
        // cashier's clicks.
        EXPECT_EQ(dialog.releases, 1);
        host->choose(Record{{"id", "c1"}, {"bonus", 40.0}, {"debt", 3.0}});
        EXPECT_EQ(host->customer["id"], "c1");
        // Picking for the bonus must not create a credit context where there was none.
        EXPECT_EQ(dialog.credit_ctx.has_value(), c.credit);
        if (c.credit) {
            EXPECT_EQ(dialog.credit_ctx->cust["id"], "c1");
            EXPECT_DOUBLE_EQ(dialog.credit_ctx->debt, c.debt);
            EXPECT_TRUE(dialog.credit_ctx->offline) << "an offline mark stays";
        }
        EXPECT_EQ(label(), "🎁  Bonus: 40.00 ₼");
        EXPECT_GE(dialog.grabs, 1);
        EXPECT_EQ(dialog.shows, 1);
        row->brow->destroy();
    }
}

TEST_F(BonusRow, TheCreditPickerAndALateCallBack) {
    host->stored["c2"] = Record{{"id", "c2"}, {"name", "Rəşad"}, {"debt", 5.0}, {"credit_limit", nullptr}};
    dialog.credit_ctx = CreditContext{};
    pick_credit_customer(*host, dialog);
    EXPECT_EQ(host->headings.back(), "Nisyə — müştərini seçin");
    // The picked record has only an id, so the name and debt checked below can come only from the
    // store.
    host->choose(Record{{"id", "c2"}});
    EXPECT_EQ(dialog.credit_ctx->cust["name"], "Rəşad");
    EXPECT_DOUBLE_EQ(dialog.credit_ctx->debt, 5.0);
    // Tests that no limit is present: a null limit must stay unset, and a limit of 0.00 would fail
    // here.
    EXPECT_FALSE(dialog.credit_ctx->limit);
    EXPECT_EQ(dialog.shows, 1);

    // Closed without a choice: the grab comes back, nothing else changes.
    const int grabs = dialog.grabs;
    pick_credit_customer(*host, dialog);
    host->choose(nullptr);
    EXPECT_EQ(dialog.grabs, grabs + 1);
    EXPECT_EQ(dialog.shows, 1);

    // The dialog object gone before the picker calls back: the sale keeps the customer.
    auto gone = std::make_unique<FakeDialog>();
    gone->credit_ctx = CreditContext{};
    pick_credit_customer(*host, *gone);
    gone.reset();
    // Cleared so that the check below can pass only if the late callback itself stored the
    // customer.
    host->customer = nullptr;
    host->choose(Record{{"id", "c2"}});
    EXPECT_EQ(host->customer["id"], "c2");

    // The dialog window closed (its object still there): the context is set, nothing redrawn.
    dialog.open = false;
    pick_credit_customer(*host, dialog);
    host->choose(Record{{"id", "c2"}, {"debt", 1.0}});
    EXPECT_EQ(dialog.shows, 1);
    EXPECT_EQ(dialog.credit_ctx->cust["id"], "c2");
}

// In each state the label and the button fit side by side in the dialog's row: the label
// steps down or wraps rather than pushing the button's text out of it.
TEST_F(BonusRow, LabelAndButtonShareTheRowWithoutCutting) {
    const std::vector<Record> customers = {nullptr, Record{{"id", "c1"}, {"bonus", 50.0}}};
    for (const Record& customer : customers) {
        SCOPED_TRACE(customer.dump());
        host->customer = customer;
        make_row();
        auto req = [](ui::Widget* w) {
            // Tk reports the requested width in screen pixels; dividing by the scaling gives the
            // units of ROW_WIDTH, so at 1.5 a request of 564 pixels counts as 376.
            return std::stoi(ui::Tk::get().call({"winfo", "reqwidth", w->path()})) / w->scaling();
        };
        // Requested widths are summed because a squeezed widget's actual width would hide the cut
        // text. The entry counts only while it is packed.
        const double used = req(row->blbl) + req(row->bbtn) + (entry_shown() ? req(row->bent) : 0.0);
        EXPECT_LE(used, ROW_WIDTH);
        row->brow->destroy();
    }
}

// A suite name of its own lets the picture run be selected or left out with a test filter.
class BonusRowPictures : public BonusRow {};

TEST_F(BonusRowPictures, TheStatesInLightAndDark) {
    const std::vector<std::pair<std::string, Record>> states = {
        {"none", nullptr}, {"usable", Record{{"id", "c1"}, {"bonus", 50.0}}}};
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        for (const auto& [name, customer] : states) {
            host->customer = customer;
            make_row();
            win->geometry(std::to_string(ROW_WIDTH + 40) + "x80+0+0");
            loop::wait(150);
            loop::screenshot(std::string("payment_bonus_row_") + name + "_" + mode, win->path());
            row->brow->destroy();
        }
        host->customer = Record{{"id", "c1"}, {"bonus", 50.0}};
        // The applied state needs a current bonus, which the table of states above cannot express,
        // so it is drawn separately.
        make_row(12.5);
        loop::wait(150);
        loop::screenshot(std::string("payment_bonus_row_applied_") + mode, win->path());
        row->brow->destroy();
    }
    // The appearance mode is not tied to this fixture's window, so it is put back for the tests
    // that follow.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
