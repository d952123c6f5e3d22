// A restaurant terminal as the real program: a restaurant server in a process of its own on
// the loopback, and the restaurant edition started from its executable as a client of that
// server on a private virtual screen, driven through its own Tcl interpreter (Tk's `send`)
// the way a person's taps would drive it. The server's database is read after each step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/screen_capture.h"
#include "platform/virtual_display.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "store/editions.h"
#include "tests/edition_programs.h"
#include "tests/net/loopback_server.h"
#include "tests/store/store_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/tcl.h"

extern char** environ;

namespace varokan::testing::terminal_process {
namespace {

using namespace std::chrono_literals;

// The name of this test's own interpreter, so that the program's is told from it.
constexpr const char* DRIVER = "varokan-driver";
constexpr const char* SERVE_DIR = "VAROKAN_TERMINAL_SERVE_DIR";
constexpr const char* SERVE_PORT = "VAROKAN_TERMINAL_SERVE_PORT";
constexpr const char* REPORT_FD = "VAROKAN_TERMINAL_REPORT_FD";
constexpr const char* WAITER_PIN = "1357";
constexpr const char* PROCESS_MANAGER_PIN = "2468";
constexpr const char* CASHIER_USER = "kassa1";
constexpr const char* CASHIER_PASSWORD = "kassa-7531";

// What the program says when the server refuses the reads it makes before anyone logs in
// (the shop's settings): a server that does not serve them to a computer without a session.
constexpr const char* START_REFUSED = "Xəta: İcazə yoxdur";
// The band of the window while the terminal works without its server.
constexpr const char* OFFLINE_BAND = "📴  OFLAYN — serverlə əlaqə yoxdur*";

std::string shop_db(const std::string& folder) { return folder + "/varokan_restoran.db"; }

// The restaurant's database before its server first starts: a cashier who logs in on the
// terminal, a waiter with a PIN, one hall with two tables, two dishes and the front-office
// shift opened.
void make_shop(const std::string& folder) {
    restaurant::register_restoran_store();
    set_data_dir(folder);
    auto store = open_store("restoran", shop_db(folder));
    auto& rs = dynamic_cast<restaurant::RestoranStore&>(*store);
    store->save_settings(Record{{"business_name", "Çinar"}});
    store->add_user(CASHIER_USER, CASHIER_PASSWORD, "Kassir", "Leyla Kassir");
    rs.rs_save_staff("Nigar Əliyeva", "waiter", WAITER_PIN);
    const std::string hall = rs.rs_save_hall("Zal");
    rs.rs_save_table(hall, "Masa 1");
    rs.rs_save_table(hall, "Masa 2");
    for (const auto& [name, price] : {std::pair{"Plov", 8.5}, std::pair{"Çay", 2.0}}) {
        const std::string id = store->add_product({{"name", name}, {"unit", "porsiya"}});
        store->conn().run(
            "UPDATE products SET rs_kind = 'dish', rs_menu = 1, price = ?, category = 'Menyu', "
            "rs_station = 'kitchen' WHERE id = ?",
            {price, id});
    }
    rs.reload_products();
    // Waiters take payments in this restaurant, so the waiter's PIN is enough at the till.
    rs.rs_save_fo_settings(false, true, false);
    rs.rs_save_staff("Kamran Quliyev", "manager", PROCESS_MANAGER_PIN);
    rs.rs_open_fo_shift(rs.rs_staff_login(PROCESS_MANAGER_PIN), 50);
}

// The server process itself: this test program started again with the variables above
// serves the folder's restaurant database until it is killed.
TEST(TerminalServerProcess, Serve) {
    const char* folder = std::getenv(SERVE_DIR);
    if (!folder) GTEST_SKIP() << "runs only as the server process of the terminal tests";
    // A test program that ends, however it ends, takes its server with it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    init_store_module(true);
    restaurant::register_restoran_store();
    set_data_dir(folder);
    WindowThread window;
    net::MainThreadInvoker invoker([&](std::function<void()> fn) { window.post(std::move(fn)); });
    std::unique_ptr<DataStore> store;
    std::unique_ptr<net::LanServer> server;
    net::LanServerOptions o;
    o.bind_address = "127.0.0.1";
    o.join_code = LOOPBACK_JOIN_CODE;
    o.data_folder = folder;
    o.port = std::atoi(std::getenv(SERVE_PORT));
    invoker.call([&] {
        store = open_store("restoran", shop_db(folder));
        server = std::make_unique<net::LanServer>(*store, invoker, o);
        return Record();
    });
    server->start();
    const std::string line = std::to_string(server->port()) + "\n";
    const int fd = std::atoi(std::getenv(REPORT_FD));
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    for (;;) ::pause();
}

// What the test defines in the program's interpreter to find and tap what a person sees.
// The program's widgets draw their texts on canvases; the newest widget showing a text is
// the one on top (the front office lies over the window's pages).
const char* const DRIVING_PROCS = R"tcl(
proc ::vt_texts_of {c} {
    set out {}
    if {[winfo class $c] ne "Canvas"} {return $out}
    foreach i [$c find all] { if {[$c type $i] eq "text"} { lappend out [$c itemcget $i -text] } }
    return $out
}
proc ::vt_texts {w} {
    set out {}
    foreach c [winfo children $w] {
        if {![winfo ismapped $c]} continue
        lappend out {*}[::vt_texts_of $c] {*}[::vt_texts $c]
    }
    return $out
}
proc ::vt_find {w text} {
    foreach c [lreverse [winfo children $w]] {
        if {![winfo ismapped $c]} continue
        set found [::vt_find $c $text]
        if {$found ne ""} {return $found}
        if {[lsearch -exact [::vt_texts_of $c] $text] >= 0} {return $c}
    }
    return ""
}
proc ::vt_press {text} {
    set w [::vt_find . $text]
    if {$w eq ""} {error "nothing shows $text"}
    set x [expr {[winfo width $w] / 2}]
    set y [expr {[winfo height $w] / 2}]
    event generate $w <Enter> -x $x -y $y
    event generate $w <ButtonPress-1> -x $x -y $y
    if {[winfo exists $w]} { event generate $w <ButtonRelease-1> -x $x -y $y }
    update
}
proc ::vt_entries {} {
    set out {}
    set todo [list .]
    while {[llength $todo]} {
        set w [lindex $todo 0]
        set todo [lrange $todo 1 end]
        if {[winfo class $w] eq "Entry" && [winfo ismapped $w]} { lappend out $w }
        lappend todo {*}[winfo children $w]
    }
    return $out
}
proc ::vt_log_in {user password} {
    lassign [::vt_entries] name secret
    $name delete 0 end
    $name insert 0 $user
    $secret delete 0 end
    $secret insert 0 $password
    focus -force $secret
    event generate $secret <Return>
    update
}
)tcl";

// A condition on what the program shows: some widget shows `text` (a pattern with "-glob").
std::string shows(const std::string& text, const std::string& match = "-exact") {
    return "expr {[lsearch " + match + " [::vt_texts .] {" + text + "}] >= 0}";
}

// Every variable of this process's environment but the installation file's, which would
// make the started program share the tests' installation.
std::vector<std::string> own_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("VAROKAN_INSTALL_FILE=", 0) != 0) env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Starts `exe` with `argv_text`, this environment and `extra_env`, its output into `log`;
// descriptors without close-on-exec (a report pipe) are inherited. The process id, or -1.
pid_t spawn(const std::string& exe, std::vector<std::string> argv_text,
            const std::vector<std::string>& extra_env, const std::string& log) {
    std::vector<std::string> env_text = own_environment(extra_env);
    std::vector<char*> argv, env;
    argv_text.insert(argv_text.begin(), exe);
    for (std::string& a : argv_text) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void end_process(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// The restaurant server as a process of its own.
class ServerProcess {
  public:
    explicit ServerProcess(std::string folder) : folder_(std::move(folder)) {}
    ~ServerProcess() { end_process(pid_); }

    // The port it serves on, 0 when it did not start: a free one at first, the same one
    // when it is started again, as the server computer's program would.
    int start() {
        int report[2];
        if (::pipe(report) != 0) return 0;
        pid_ = spawn("/proc/self/exe", {"--gtest_filter=TerminalServerProcess.Serve"},
                     {std::string(SERVE_DIR) + "=" + folder_,
                      std::string(SERVE_PORT) + "=" + std::to_string(port_),
                      std::string(REPORT_FD) + "=" + std::to_string(report[1])},
                     folder_ + "/server.log");
        ::close(report[1]);
        std::string line;
        pollfd p{report[0], POLLIN, 0};
        char c;
        while (line.empty() || line.back() != '\n') {
            if (::poll(&p, 1, 30000) <= 0 || ::read(report[0], &c, 1) != 1) break;
            line.push_back(c);
        }
        ::close(report[0]);
        return port_ = std::atoi(line.c_str());
    }
    void kill() { end_process(pid_); }

  private:
    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// Waits until `done` holds, at most `limit`.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(200ms);
    }
    return done();
}

// The terminal program, and its Tcl interpreter reached through Tk's `send`.
class TerminalProgram {
  public:
    TerminalProgram(std::string folder, int port) : folder_(std::move(folder)) {
        std::ofstream(folder_ + "/network.json") << Record{
            {"role", "client"},
            {"host", "127.0.0.1"},
            {"port", port},
            {"token", LOOPBACK_JOIN_CODE},
            {"terminal", "Terminal 1"}}.dump(2);
    }
    ~TerminalProgram() { end_process(pid_); }

    // Starts the program; true once its interpreter is seen on the display, false when it
    // did not come up within a minute or ended first.
    bool start() {
        pid_ = spawn(restoran_program(), {folder_}, {}, folder_ + "/program.log");
        if (pid_ <= 0) return false;
        wait_for([&] { return ended() || !(app_ = interp()).empty(); }, 60s);
        return !app_.empty();
    }
    // Teaches the program's interpreter the driving procedures and waits for the login
    // panel (its two entries); false when the program ended first or the panel never came.
    bool login_panel_up() {
        const bool up = wait_for(
            [&] {
                if (ended()) return true;
                try {
                    eval(DRIVING_PROCS);
                    return eval("llength [::vt_entries]") == "2";
                } catch (const std::exception&) {
                    return false;
                }
            },
            60s);
        return up && !ended();
    }
    bool ended() {
        if (pid_ <= 0) return true;
        if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }
    // Evaluates `script` in the program's interpreter; its error comes back as a TclError.
    std::string eval(const std::string& script) {
        return ui::Tk::get().call({"send", app_, script});
    }
    // True once `script` gives "1", within `limit`.
    bool until(const std::string& script, std::chrono::milliseconds limit = 20s) {
        return wait_for(
            [&] {
                try {
                    return eval(script) == "1";
                } catch (const std::exception&) {
                    return false;
                }
            },
            limit);
    }
    // The errors the program wrote (its other output names the new installation's
    // starting codes, which a test report does not repeat).
    std::string log() const {
        std::ifstream in(folder_ + "/program.log");
        std::string line, errors;
        while (std::getline(in, line))
            if (line.rfind("Xəta", 0) == 0) errors += line + "\n";
        return errors;
    }

  private:
    // The program's interpreter among those of the display.
    std::string interp() {
        std::string found;
        try {
            const std::string names = ui::Tk::get().call({"winfo", "interps"});
            for (const std::string& n : ui::split_list(names))
                if (n != DRIVER) found = n;
        } catch (const std::exception&) {
        }
        return found;
    }

    std::string folder_;
    std::string app_;
    pid_t pid_ = -1;
};

class TerminalProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(on_a_screen());
        init_store_module(true);
        make_shop(shop.path().string());
        set_data_dir(terminal_dir.path().string());
        port = server.start();
        ASSERT_GT(port, 0) << "the server process did not start";
        ui::Tk::get().call({"tk", "appname", DRIVER});
        ui::Tk::get().call({"wm", "withdraw", "."});
    }
    void TearDown() override {
        terminal.reset();
        server.kill();
    }
    void screenshot(const std::string& name) {
        platform::capture_png(0, (screenshot_folder() / (name + ".png")).string());
    }
    Record server_row(const std::string& sql, const Params& params = {}) {
        set_data_dir(shop.path().string());
        auto store = open_store("restoran", shop_db(shop.path().string()));
        Record row = store->conn().query_one(sql, params);
        set_data_dir(terminal_dir.path().string());
        return row;
    }

    bool on_the_floor();
    void take_order(const std::string& table, const std::string& dish, const std::string& total);
    void pay(const std::string& given, const std::string& picture, const std::string& closed);

    // One virtual screen for the whole test program: its Tk stays on the screen it opened.
    static bool on_a_screen() {
        if (const char* d = std::getenv("VAROKAN_TEST_DISPLAY"))
            return setenv("DISPLAY", d, 1) == 0;
        static platform::VirtualDisplay* display = new platform::VirtualDisplay;
        return display->running() || display->start();
    }

    TempDir shop, terminal_dir;
    ServerProcess server{shop.path().string()};
    int port = 0;
    std::unique_ptr<TerminalProgram> terminal;
};

// The program started as the terminal, its cashier logged in and the waiter signed in by
// PIN on the floor. False, the test skipped, when the server does not let the window start.
bool TerminalProcess::on_the_floor() {
    terminal = std::make_unique<TerminalProgram>(terminal_dir.path().string(), port);
    EXPECT_TRUE(terminal->start()) << terminal->log();
    const bool up = terminal->login_panel_up();
    if (!up && terminal->log().find(START_REFUSED) != std::string::npos) return false;
    EXPECT_TRUE(up) << terminal->log();
    EXPECT_EQ(terminal->eval("string match {*Çinar*} [wm title .]"), "1")
        << "the shop's name comes from the server: " << terminal->eval("wm title .");

    // The cashier of the terminal computer logs in, and the front office is entered.
    terminal->eval(std::string("::vt_log_in ") + CASHIER_USER + " " + CASHIER_PASSWORD);
    EXPECT_TRUE(terminal->until(shows("Front office"))) << terminal->log();
    terminal->eval("::vt_press {Front office}");
    EXPECT_TRUE(terminal->until(shows("PIN kodunuzu daxil edin")));
    screenshot("terminal_process_pin");

    // The waiter's PIN, checked by the server: the hall floor with its tables.
    for (const char digit : std::string(WAITER_PIN))
        terminal->eval(std::string("::vt_press ") + digit);
    EXPECT_TRUE(terminal->until(shows("Masa 2")));
    EXPECT_EQ(terminal->eval(shows("Nigar Əliyeva")), "1") << "signed in as the waiter";
    return true;
}

// A tap on the table opens its bill; two taps on the dish; the lines sent to the kitchen.
void TerminalProcess::take_order(const std::string& table, const std::string& dish,
                                 const std::string& total) {
    // Tapped from the program's own event loop: a refusal's dialog then does not hold the
    // driving call, and the texts shown say what stood in the way.
    terminal->eval("after 10 {::vt_press {" + table + "}}");
    ASSERT_TRUE(terminal->until(shows("Ödəniş"))) << terminal->eval("::vt_texts .");
    for (int tap = 0; tap < 2; ++tap) terminal->eval("::vt_press {" + dish + "}");
    ASSERT_TRUE(terminal->until(shows(total)));
    terminal->eval("::vt_press {Mətbəxə göndər  (1)}");
    ASSERT_TRUE(terminal->until(shows("Göndərilib  ✓")));
}

// The payment dialog: cash (its first choice), the amount handed over, no receipt printer.
void TerminalProcess::pay(const std::string& given, const std::string& picture,
                          const std::string& closed) {
    terminal->eval("after 10 {::vt_press Ödəniş}");
    ASSERT_TRUE(terminal->until(shows("Ödənişi təsdiqlə")));
    terminal->eval("::vt_press {Çek çap olunsun}");
    ASSERT_TRUE(terminal->until(shows(given)));
    terminal->eval("::vt_press {" + given + "}");
    screenshot(picture);
    terminal->eval("after 10 {::vt_press {Ödənişi təsdiqlə}}");
    ASSERT_TRUE(terminal->until(shows(closed))) << terminal->eval("::vt_texts .");
}

// A bill of the server paid in cash by the waiter: its status, its total and its sale's,
// the payment's kind and cash part, and the waiter who took it.
void expect_cash_bill(const Record& bill, double total) {
    EXPECT_EQ(bill["status"], "paid");
    EXPECT_DOUBLE_EQ(number_of(bill["total"]), total);
    EXPECT_DOUBLE_EQ(number_of(bill["sale_total"]), total);
    EXPECT_EQ(bill["payment"], "Nağd");
    EXPECT_DOUBLE_EQ(number_of(bill["cash_part"]), total);
    EXPECT_EQ(bill["waiter_name"], "Nigar Əliyeva");
}

TEST_F(TerminalProcess, AWaitersOrderIsTakenAndPaidOnTheTerminalAndBookedOnTheServer) {
    if (!on_the_floor())
        GTEST_SKIP() << "the server refuses the window's start-up reads before a login";
    ASSERT_FALSE(HasFailure());
    screenshot("terminal_process_floor");
    ASSERT_NO_FATAL_FAILURE(take_order("Masa 1", "Plov\n8.50 ₼", "17.00 ₼"));
    screenshot("terminal_process_order");
    ASSERT_NO_FATAL_FAILURE(pay("20", "terminal_process_payment",
                                "✓ Masa 1 bağlandı — 17.00 ₼  ·  qalıq 3.00 ₼"));
    screenshot("terminal_process_floor_after");

    // The server goes away: the terminal's floor says it works on its own.
    server.kill();
    EXPECT_TRUE(terminal->until(shows(OFFLINE_BAND, "-glob"), 30s))
        << terminal->eval("::vt_texts .");
    screenshot("terminal_process_floor_offline");
    terminal.reset();
    const Record bill = server_row(
        "SELECT o.status, o.total, o.payment, o.cash_part, o.waiter_name, o.sale_id, "
        "s.total AS sale_total, s.payment_method, s.shift_id, "
        "(SELECT COUNT(*) FROM sales) AS sales, "
        "(SELECT SUM(qty) FROM rs_order_items WHERE order_id = o.id AND sent = 1) AS sent "
        "FROM rs_orders o JOIN sales s ON s.id = o.sale_id");
    ASSERT_TRUE(bill.is_object()) << "no paid bill on the server";
    expect_cash_bill(bill, 17.0);
    EXPECT_EQ(number_of(bill["sales"]), 1) << "one sale for the one payment";
    EXPECT_DOUBLE_EQ(number_of(bill["sent"]), 2.0) << "both portions sent to the kitchen";
    EXPECT_FALSE(text_of(bill["shift_id"]).empty()) << "booked under the front-office shift";
}

// The server away: the waiter opens a free table, takes the order, sends it and takes cash,
// all on the terminal alone; the server back, the terminal hands the bill over once.
TEST_F(TerminalProcess, ABillOpenedAndPaidWhileTheServerIsAwayReachesItOnceWhenItReturns) {
    if (!on_the_floor())
        GTEST_SKIP() << "the server refuses the window's start-up reads before a login";
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(take_order("Masa 1", "Plov\n8.50 ₼", "17.00 ₼"));
    ASSERT_NO_FATAL_FAILURE(pay("20", "terminal_offline_first_payment",
                                "✓ Masa 1 bağlandı — 17.00 ₼  ·  qalıq 3.00 ₼"));

    server.kill();
    ASSERT_TRUE(terminal->until(shows(OFFLINE_BAND, "-glob"), 30s))
        << terminal->eval("::vt_texts .");
    screenshot("terminal_offline_floor");
    ASSERT_NO_FATAL_FAILURE(take_order("Masa 2", "Çay\n2.00 ₼", "4.00 ₼"));
    screenshot("terminal_offline_bill");
    ASSERT_NO_FATAL_FAILURE(pay("5", "terminal_offline_payment",
                                "✓ Masa 2 bağlandı — 4.00 ₼  ·  qalıq 1.00 ₼"));
    EXPECT_TRUE(terminal->until(shows("*gözləyir*", "-glob")))
        << "the offline writes wait on the terminal: " << terminal->eval("::vt_texts .");
    screenshot("terminal_offline_floor_paid");

    // The server back on its port: the terminal finds it and sends what waits, in order.
    ASSERT_EQ(server.start(), port);
    EXPECT_TRUE(terminal->until(
        "expr {[lsearch [::vt_texts .] {Masa 2}] >= 0 && "
        "[lsearch -glob [::vt_texts .] {*Oflayn*}] < 0 && "
        "[lsearch -glob [::vt_texts .] {*gözləyir*}] < 0}",
        40s))
        << "the floor says it is online with nothing waiting: " << terminal->eval("::vt_texts .");
    const auto paid_bills = [&] {
        return number_of(server_row("SELECT COUNT(*) AS n FROM rs_orders WHERE status = 'paid'")["n"]);
    };
    ASSERT_TRUE(wait_for([&] { return paid_bills() == 2; }, 30s)) << "paid bills: " << paid_bills();
    terminal.reset();

    const Record bill = server_row(
        "SELECT o.status, o.total, o.payment, o.cash_part, o.waiter_name, s.total AS sale_total, "
        "s.shift_id, "
        "(SELECT COUNT(*) FROM rs_orders WHERE table_name = 'Masa 2') AS bills, "
        "(SELECT COUNT(*) FROM sales WHERE id = o.sale_id) AS payments, "
        "(SELECT COUNT(*) FROM sales) AS sales, "
        "(SELECT COUNT(*) FROM rs_pay_clashes) AS clashes, "
        "(SELECT COUNT(*) FROM rs_order_items WHERE order_id = o.id) AS lines, "
        "(SELECT SUM(qty) FROM rs_order_items WHERE order_id = o.id) AS portions, "
        "(SELECT COUNT(*) FROM rs_order_items WHERE order_id = o.id AND sent = 1 "
        "   AND sent_at IS NOT NULL) AS sent_lines, "
        "(SELECT name FROM rs_order_items WHERE order_id = o.id) AS dish "
        "FROM rs_orders o JOIN sales s ON s.id = o.sale_id WHERE o.table_name = 'Masa 2'");
    ASSERT_TRUE(bill.is_object()) << "the offline bill did not reach the server paid";
    EXPECT_EQ(number_of(bill["bills"]), 1) << "the table's bill once";
    expect_cash_bill(bill, 4.0);
    EXPECT_EQ(number_of(bill["payments"]), 1) << "its payment once";
    EXPECT_EQ(number_of(bill["sales"]), 2) << "one sale for each of the two bills";
    EXPECT_EQ(number_of(bill["clashes"]), 0);
    EXPECT_EQ(bill["dish"], "Çay");
    EXPECT_EQ(number_of(bill["lines"]), 1) << "two taps on one dish make one line";
    EXPECT_DOUBLE_EQ(number_of(bill["portions"]), 2.0);
    EXPECT_EQ(number_of(bill["sent_lines"]), 1) << "the line sent to the kitchen once";
    EXPECT_FALSE(text_of(bill["shift_id"]).empty()) << "booked under the front-office shift";
}

}  // namespace
}  // namespace varokan::testing::terminal_process
