// The whole checkout of a 20-line cart on the retail sale screen with a shop-sized
// catalogue (50,000 products) in the real window: from the pay key to the recorded sale,
// the emptied cart and its totals and the receipt window drawn, with the payment answered
// at once in cash and nothing printed. The cashier closes the receipt window before the
// next sale; here that happens between the rounds, outside the measured part.
//
// It is printed beside a floor measured in the same run (each figure the median of five
// runs), the sum of two parts: the same sale rows (the sale, its 20 lines and their stock)
// written by plain SQL in one transaction, and a plain Tk redraw of the same widgets: 20
// cart rows of plain frames and labels taken out of their list and the empty-cart text
// put in, the four total texts and the two buttons' states written, and a plain Tk
// toplevel holding the rows, texts and buttons of the real receipt window, placed and
// laid out.
//
// The checkout is measured again with fiscal sending on, against a fake API v2 register
// that answers at once and one that answers after five seconds: the sale is handed to the
// register in the background, so the till is free for the next sale as soon as the cart
// is emptied, whatever the register takes. The register's own receipt is the customer's:
// no receipt window opens. After the rounds against the quick register the benchmark
// waits for every sale to be registered, and fails when one is not.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/edition.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/receipt/receipt_window.h"
#include "plain_cart_row.h"
#include "retail_bench_window.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "tests/devices/fiscal/fake_v2_register.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 20;

// The sale till with the payment dialog answered at once: the amount due in cash.
class InstantPayTill : public app::SaleTill {
  public:
    using SaleTill::SaleTill;
    std::optional<app::PaymentResult> _pay_dialog(const app::PaymentRequest& request) override {
        app::PaymentResult paid;
        paid.method = PaymentMethod::Cash;
        paid.cash = request.total;
        return paid;
    }
};

app::Edition instant_pay_edition() {
    app::Edition edition = app::retail_edition();
    edition.make_till = [](app::AppContext& ctx, app::TillHost& host) -> std::unique_ptr<app::TillPort> {
        return std::make_unique<InstantPayTill>(ctx, host);
    };
    return edition;
}

// One row of the receipt window's body as the floor draws it: a text of its own, a text on
// the left with an amount on the right, or a rule.
struct ReceiptRow {
    enum Kind { TEXT, PAIR, RULE } kind = TEXT;
    std::string left, right;
};

// What the receipt window of the benchmark's sale holds: its body rows and its buttons.
struct ReceiptShape {
    std::vector<ReceiptRow> rows;
    std::vector<std::string> buttons;
};

std::string text_option(const ui::Widget& w) {
    const Record text = w.cget("text");
    return text.is_string() ? text.get<std::string>() : std::string();
}

struct Till : RetailBenchWindow {
    Till() : RetailBenchWindow("checkout_bench", fill, instant_pay_edition()) {
        window->_navigate("pos");
        settle();
    }
    app::SaleTill& till() { return dynamic_cast<app::SaleTill&>(window->till()); }
    void settle() { ui::Tk::get().update(); }
    // The 20 cart lines, goods from across the catalogue.
    Record lines() {
        const ProductList list = window->shop_store()->products();
        Record cart = Record::array();
        for (int l = 0; l < LINES; ++l)
            cart.push_back(Record{{"product", (*list)[static_cast<size_t>(l) * (PRODUCTS / LINES) + 11]},
                                  {"quantity", 1 + l % 3},
                                  {"disc", nullptr}});
        return cart;
    }
    // The 20 lines in the cart, drawn, with the timers that fell due run.
    void fill_cart() {
        till().cart().lines = cart_of(lines());
        till()._refresh_cart();
        settle();
    }
    // The receipt window the last checkout opened, or null.
    app::ReceiptWindow* receipt() {
        for (const auto& child : window->children())
            if (auto* r = dynamic_cast<app::ReceiptWindow*>(child.get())) return r;
        return nullptr;
    }
    // Closes the receipt window as the cashier does before the next sale.
    void close_receipt() {
        while (app::ReceiptWindow* r = receipt()) r->close();
        settle();
    }
    // One checkout of the 20 lines, for the rows and buttons of its receipt window.
    ReceiptShape receipt_shape() {
        fill_cart();
        till()._checkout();
        settle();
        ReceiptShape shape;
        if (app::ReceiptWindow* r = receipt()) {
            for (const auto& child : r->body->children()) shape.rows.push_back(row_of(*child));
            for (const ui::Widget* b : {r->print_button, r->other_button, r->text_button, r->close_button})
                if (b) shape.buttons.push_back(text_option(*b));
        }
        close_receipt();
        return shape;
    }

  private:
    static ReceiptRow row_of(const ui::Widget& w) {
        const auto& parts = w.children();
        if (parts.size() >= 2) return {ReceiptRow::PAIR, text_option(*parts[1]), text_option(*parts[0])};
        if (w.kind() == "frame" || dynamic_cast<const ui::Frame*>(&w)) return {ReceiptRow::RULE, "", ""};
        return {ReceiptRow::TEXT, text_option(w), ""};
    }
    static void fill(DataStore& store) { fill_bench_goods(store, PRODUCTS, 1000000); }
};

Till* g_till = nullptr;
ReceiptShape g_shape;

void BM_Checkout20(benchmark::State& state) {
    app::SaleTill& till = g_till->till();
    for (auto _ : state) {
        state.PauseTiming();
        g_till->close_receipt();
        g_till->fill_cart();  // timers that fell due run here, not inside the measured part
        state.ResumeTiming();
        till._checkout();
        ui::Tk::get().update_idletasks();
    }
    if (!till.cart().empty()) state.SkipWithError("the sale was not recorded");
    if (!g_till->receipt()) state.SkipWithError("the receipt window did not open");
    g_till->close_receipt();
}

// The fake register the fiscal rounds send to, and the window's fiscal settings pointed at
// it with a token it knows (so that the document is the one exchange that waits).
fiscal::testing::FakeV2Register* g_register = nullptr;

void fiscal_sending(bool on, double answer_delay_s) {
    {
        std::lock_guard<std::mutex> hold(g_register->lock());
        g_register->answer_delay_s = answer_delay_s;
        g_register->valid_tokens.insert("T-bench");
    }
    StoreInterface& store = *g_till->window->shop_store();
    store.set_meta("fiscal_on", on ? "1" : "");
    store.set_meta("fiscal_ip", "127.0.0.1");
    store.set_meta("fiscal_port", std::to_string(g_register->port()));
    store.set_meta("fiscal_pass", "kassa-sirri");
    store.set_meta("fiscal_token", "T-bench");
}

size_t registered() {
    std::lock_guard<std::mutex> hold(g_register->lock());
    return g_register->documents.size();
}

// The checkout with fiscal sending on, the register answering after `state.range(0)` ms.
void BM_CheckoutFiscal(benchmark::State& state) {
    app::SaleTill& till = g_till->till();
    const size_t before = registered();
    fiscal_sending(true, static_cast<double>(state.range(0)) / 1000.0);
    int64_t sales = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g_till->close_receipt();
        g_till->fill_cart();  // the answers of earlier sales come back here
        state.ResumeTiming();
        till._checkout();
        ui::Tk::get().update_idletasks();
        ++sales;
        if (!till.cart().empty()) state.SkipWithError("the till was not free after the sale");
    }
    if (state.range(0) == 0) {
        // Every sale registered once, within ten seconds of the last.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (registered() < before + static_cast<size_t>(sales) && std::chrono::steady_clock::now() < until)
            g_till->settle();
        if (registered() != before + static_cast<size_t>(sales)) state.SkipWithError("a sale was not registered");
    }
    state.counters["registered"] = static_cast<double>(registered() - before);
    fiscal_sending(false, 0);
    g_till->close_receipt();
}

// The floor's first part: the sale row, its 20 lines and their stock written by plain SQL.
void BM_PlainSqlSale(benchmark::State& state) {
    Database& db = g_till->db().conn();
    const Record cart = g_till->lines();
    for (auto _ : state) {
        db.transaction([&] {
            const std::string id = uid();
            db.run("INSERT INTO sales(id, created_at, total, payment_method, status, cash_part) "
                   "VALUES (?, '2025-03-01T12:00:00', 100, 'Nəğd', 'completed', 100)",
                   {id});
            for (const Record& line : cart) {
                const Record& p = line["product"];
                db.run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, net) "
                       "VALUES (?,?,?,?,?,?)",
                       {id, p["id"], p["name"], p["price"], line["quantity"], p["price"]});
                db.run("UPDATE products SET stock = stock - ? WHERE id = ?", {line["quantity"], p["id"]});
            }
        });
    }
}

// A plain Tk cart of 20 rows of the same widgets as the sale screen's (the row and its top
// line, name and sum, three sub-line labels, the controls line with its seven labels, the
// separator), its empty-cart text, the four total texts and the two buttons, placed over
// the window.
struct PlainCart {
    ui::Widget* panel = nullptr;
    ui::Widget* empty = nullptr;
    std::vector<ui::Widget*> rows, totals, buttons;

    explicit PlainCart(ui::Widget* parent) {
        const std::string font = ui::plain_font(12, false, 1.0);
        panel = parent->make<ui::TkWidget>("frame");
        panel->place(Record{{"x", 0}, {"y", 0}, {"width", 420}, {"relheight", 1.0}});
        auto* list = panel->make<ui::TkWidget>("frame");
        list->pack(Record{{"fill", "both"}, {"expand", true}});
        empty = list->make<ui::TkWidget>("label", ui::Words{"-text", "Səbət boşdur", "-font", font});
        for (int l = 0; l < LINES; ++l) {
            auto* row = list->make<ui::TkWidget>("frame");
            fill_plain_cart_row(row, "Məhsul " + std::to_string(l), font);
            rows.push_back(row);
        }
        for (int i = 0; i < 4; ++i) {
            totals.push_back(panel->make<ui::TkWidget>("label", ui::Words{"-text", "0", "-font", font}));
            totals.back()->pack(Record{{"side", "bottom"}, {"anchor", "e"}});
        }
        for (const char* t : {"Ödəniş", "Endirim"}) {
            buttons.push_back(panel->make<ui::TkWidget>("button", ui::Words{"-text", t, "-font", font}));
            buttons.back()->pack(Record{{"side", "bottom"}, {"fill", "x"}});
        }
    }
    // The 20 rows shown, as before a checkout.
    void show_rows() {
        ui::Tk::get().call({"pack", "forget", empty->path()});
        for (ui::Widget* row : rows) ui::Tk::get().call({"pack", row->path(), "-fill", "x"});
        for (ui::Widget* b : buttons) ui::Tk::get().call({b->path(), "configure", "-state", "normal"});
    }
    // The emptied cart: the rows out, the empty text in, the totals and buttons written.
    void empty_out() {
        for (ui::Widget* row : rows) ui::Tk::get().call({"pack", "forget", row->path()});
        ui::Tk::get().call({"pack", empty->path(), "-pady", 40});
        const char* texts[] = {"0", "0.00 ₼", "—", "0.00 ₼"};
        for (size_t i = 0; i < totals.size(); ++i)
            ui::Tk::get().call({totals[i]->path(), "configure", "-text", texts[i]});
        for (ui::Widget* b : buttons) ui::Tk::get().call({b->path(), "configure", "-state", "disabled"});
    }
};

// A plain Tk toplevel with the rows, texts and buttons of the real receipt window, placed
// in the middle of the screen; returned for the caller to destroy.
ui::Widget* plain_receipt(ui::Widget* parent, const ReceiptShape& shape) {
    const std::string font = ui::plain_font(13, false, 1.0);
    auto* top = parent->make<ui::TkWidget>("toplevel");
    ui::Tk& tk = ui::Tk::get();
    tk.call({"wm", "title", top->path(), "Çek"});
    tk.call({"wm", "transient", top->path(), "."});
    auto* bar = top->make<ui::TkWidget>("frame");
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}});
    for (size_t i = 0; i < shape.buttons.size(); ++i)
        bar->make<ui::TkWidget>("button", ui::Words{"-text", shape.buttons[i], "-font", font})
            ->grid(Record{{"row", 0}, {"column", static_cast<int>(i)}, {"sticky", "ew"}});
    auto* body = top->make<ui::TkWidget>("frame");
    body->pack(Record{{"fill", "both"}, {"expand", true}});
    for (const ReceiptRow& r : shape.rows) {
        if (r.kind == ReceiptRow::TEXT) {
            body->make<ui::TkWidget>("label", ui::Words{"-text", r.left, "-font", font, "-wraplength", 330})
                ->pack(Record{{"padx", 12}});
        } else if (r.kind == ReceiptRow::RULE) {
            body->make<ui::TkWidget>("frame", ui::Words{"-height", 1, "-bg", "#e5e7eb"})
                ->pack(Record{{"fill", "x"}, {"padx", 12}});
        } else {
            auto* row = body->make<ui::TkWidget>("frame");
            row->pack(Record{{"fill", "x"}, {"padx", 12}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", r.right, "-font", font})
                ->pack(Record{{"side", "right"}});
            row->make<ui::TkWidget>("label", ui::Words{"-text", r.left, "-font", font, "-wraplength", 230})
                ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
        }
    }
    tk.call({"wm", "geometry", top->path(), "400x700+483+14"});
    return top;
}

// The floor's second part: the plain Tk cart emptied and its totals written, and the
// plain Tk receipt window opened and laid out.
void BM_PlainTkRedraw(benchmark::State& state) {
    PlainCart cart(g_till->window.get());
    for (auto _ : state) {
        state.PauseTiming();
        cart.show_rows();
        g_till->settle();
        state.ResumeTiming();
        cart.empty_out();
        ui::Widget* receipt = plain_receipt(g_till->window.get(), g_shape);
        ui::Tk::get().update_idletasks();
        state.PauseTiming();
        receipt->destroy();
        state.ResumeTiming();
    }
    cart.panel->destroy();
    g_till->settle();
    state.counters["receipt_rows"] = static_cast<double>(g_shape.rows.size());
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_till = new Till();
    g_shape = g_till->receipt_shape();
    if (g_shape.rows.empty()) {
        std::fprintf(stderr, "the receipt window of a checkout did not open\n");
        return 1;
    }
    // The window's figures move with what else the computer runs: each is the median of five runs.
    using Round = void (*)(benchmark::State&);
    const std::pair<const char*, Round> rounds[] = {{"checkout_20_lines_50000", BM_Checkout20},
                                                     {"plain_sql_sale_20_lines", BM_PlainSqlSale},
                                                     {"plain_tk_redraw", BM_PlainTkRedraw}};
    for (const auto& [name, fn] : rounds)
        in_ms(name, fn)->Repetitions(5)->ReportAggregatesOnly(true);
    g_register = new fiscal::testing::FakeV2Register();
    in_ms("checkout_20_lines_fiscal_quick", BM_CheckoutFiscal)
        ->Arg(0)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    // Few rounds: the sales are registered one at a time, five seconds each.
    in_ms("checkout_20_lines_fiscal_slow", BM_CheckoutFiscal)->Arg(5000)->Iterations(5);
    const MeanReporter& reporter = run.run();
    const double checkout = reporter.ms("checkout_20_lines_50000");
    const double sql = reporter.ms("plain_sql_sale_20_lines"), tk = reporter.ms("plain_tk_redraw");
    if (checkout > 0 && sql > 0 && tk > 0)
        std::printf("checkout of 20 lines %.3f ms; floor (plain SQL sale rows %.3f ms + plain Tk redraw %.3f ms) "
                    "%.3f ms: checkout/floor = %.2fx\n",
                    checkout, sql, tk, sql + tk, checkout / (sql + tk));
    for (const char* name : {"checkout_20_lines_fiscal_quick", "checkout_20_lines_fiscal_slow"})
        if (const double ms = reporter.ms(name); ms > 0 && sql > 0 && tk > 0)
            std::printf("%s %.3f ms; floor %.3f ms: %.2fx\n", name, ms, sql + tk, ms / (sql + tk));
    delete g_till;
    delete g_register;
    return 0;
}
