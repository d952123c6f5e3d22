#include "tests/net/terminal_process_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <thread>

#include "platform/screen_capture.h"
#include "platform/virtual_display.h"
#include "restaurant/store/restoran_store.h"
#include "store/editions.h"
#include "tests/edition_programs.h"
#include "tests/net/loopback_server.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/tcl.h"

extern char** environ;

namespace varokan::testing::terminal_process {

namespace {

// What the test defines in a program's interpreter to find and tap what a person sees.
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

// The interpreters the terminals of this test program have taken, so that a second
// terminal is not mistaken for the first.
std::set<std::string>& taken_interps() {
    static std::set<std::string> taken;
    return taken;
}

// Every variable of this process's environment but the installation file's, which would
// make the started program share the tests' installation.
std::vector<std::string> own_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env = environment_without("VAROKAN_INSTALL_FILE");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

}  // namespace

std::string shop_db(const std::string& folder) { return folder + "/varokan_restoran.db"; }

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
    std::string plov;
    for (const auto& [name, price] : {std::pair{"Plov", 8.5}, std::pair{"Çay", 2.0}}) {
        const std::string id = store->add_product({{"name", name}, {"unit", "porsiya"}});
        store->conn().run(
            "UPDATE products SET rs_kind = 'dish', rs_menu = 1, price = ?, category = 'Menyu', "
            "rs_station = 'kitchen' WHERE id = ?",
            {price, id});
        if (std::string(name) == "Plov") plov = id;
    }
    // Plov is made of rice the restaurant keeps in stock: each portion paid takes its rice.
    const std::string rice = store->add_product({{"name", "Düyü"}, {"unit", "kq"}, {"cost", 2.0}});
    store->conn().run("UPDATE products SET rs_kind = 'raw', stock = ? WHERE id = ?",
                      {RICE_STOCK, rice});
    store->conn().run(
        "INSERT INTO rs_recipe_items (product_id, ingredient_id, qty_gross, qty_net, sort) "
        "VALUES (?, ?, ?, ?, 0)",
        {plov, rice, RICE_PER_PLOV, RICE_PER_PLOV});
    rs.reload_products();
    // Waiters take payments in this restaurant, so the waiter's PIN is enough at the till.
    rs.rs_save_fo_settings(false, true, false);
    rs.rs_save_staff("Kamran Quliyev", "manager", PROCESS_MANAGER_PIN);
    rs.rs_open_fo_shift(rs.rs_staff_login(PROCESS_MANAGER_PIN), 50);
}

std::string shows(const std::string& text, const std::string& match) {
    return "expr {[lsearch " + match + " [::vt_texts .] {" + text + "}] >= 0}";
}

bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(200ms);
    }
    return done();
}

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

// ----- The server process -----

int ServerProcess::start() {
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

// ----- A terminal program -----

TerminalProgram::TerminalProgram(std::string folder, int port, const std::string& name)
    : folder_(std::move(folder)) {
    std::ofstream(folder_ + "/network.json") << Record{{"role", "client"},
                                                       {"host", "127.0.0.1"},
                                                       {"port", port},
                                                       {"token", LOOPBACK_JOIN_CODE},
                                                       {"terminal", name}}
                                                    .dump(2);
}

TerminalProgram::~TerminalProgram() {
    end_process(pid_);
    taken_interps().erase(app_);
}

bool TerminalProgram::start() {
    pid_ = spawn(restoran_program(), {folder_}, {}, folder_ + "/program.log");
    if (pid_ <= 0) return false;
    wait_for([&] { return ended() || !(app_ = interp()).empty(); }, 60s);
    if (!app_.empty()) taken_interps().insert(app_);
    return !app_.empty();
}

bool TerminalProgram::login_panel_up() {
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

bool TerminalProgram::ended() {
    if (pid_ <= 0) return true;
    if (::waitpid(pid_, nullptr, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
}

void TerminalProgram::hold() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void TerminalProgram::go_on() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

std::string TerminalProgram::eval(const std::string& script) {
    return ui::Tk::get().call({"send", app_, script});
}

bool TerminalProgram::until(const std::string& script, std::chrono::milliseconds limit) {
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

std::string TerminalProgram::texts() {
    try {
        return eval("::vt_texts .");
    } catch (const std::exception& e) {
        return e.what();
    }
}

std::string TerminalProgram::log() const {
    std::ifstream in(folder_ + "/program.log");
    std::string line, errors;
    while (std::getline(in, line))
        if (line.rfind("Xəta", 0) == 0) errors += line + "\n";
    return errors;
}

std::string TerminalProgram::interp() {
    std::string found;
    try {
        const std::string names = ui::Tk::get().call({"winfo", "interps"});
        for (const std::string& n : ui::split_list(names))
            if (n != DRIVER && !taken_interps().count(n)) found = n;
    } catch (const std::exception&) {
    }
    return found;
}

// ----- The fixture -----

void TerminalProcess::SetUp() {
    ASSERT_TRUE(on_a_screen());
    init_store_module(true);
    make_shop(shop.path().string());
    set_data_dir(terminal_dir.path().string());
    port = server.start();
    ASSERT_GT(port, 0) << "the server process did not start";
    ui::Tk::get().call({"tk", "appname", DRIVER});
    ui::Tk::get().call({"wm", "withdraw", "."});
}

void TerminalProcess::TearDown() {
    terminal.reset();
    server.kill();
}

void TerminalProcess::screenshot(const std::string& name, TerminalProgram* front) {
    if (front) {
        try {
            // The window, and over it the dialogs it has open (the payment's among them).
            front->eval(
                "raise .; foreach t [winfo children .] { if {[winfo toplevel $t] eq $t && "
                "[winfo ismapped $t]} { raise $t } }; update");
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(300ms);
    }
    platform::capture_png(0, (screenshot_folder() / (name + ".png")).string());
}

Record TerminalProcess::server_row(const std::string& sql, const Params& params) {
    set_data_dir(shop.path().string());
    auto store = open_store("restoran", shop_db(shop.path().string()));
    Record row = store->conn().query_one(sql, params);
    set_data_dir(terminal_dir.path().string());
    return row;
}

int64_t TerminalProcess::server_count(const std::string& from_where) {
    return static_cast<int64_t>(
        number_of(server_row("SELECT COUNT(*) AS n FROM " + from_where)["n"]));
}

bool TerminalProcess::on_the_floor(std::unique_ptr<TerminalProgram>& t, const std::string& folder,
                                   const std::string& name, const std::string& picture) {
    t = std::make_unique<TerminalProgram>(folder, port, name);
    EXPECT_TRUE(t->start()) << t->log();
    if (!t->login_panel_up()) {
        ADD_FAILURE() << (t->log().find(START_REFUSED) != std::string::npos
                              ? "the server refused the window's start-up reads: "
                              : "the login panel did not come up: ")
                      << t->log();
        return false;
    }
    EXPECT_EQ(t->eval("string match {*Çinar*} [wm title .]"), "1")
        << "the shop's name comes from the server: " << t->eval("wm title .");

    // The cashier of the terminal computer logs in, and the front office is entered.
    t->eval(std::string("::vt_log_in ") + CASHIER_USER + " " + CASHIER_PASSWORD);
    EXPECT_TRUE(t->until(shows("Front office"))) << t->log();
    t->eval("::vt_press {Front office}");
    EXPECT_TRUE(t->until(shows("PIN kodunuzu daxil edin")));
    if (!picture.empty()) screenshot(picture, t.get());

    // The waiter's PIN, checked by the server: the hall floor with its tables.
    for (const char digit : std::string(WAITER_PIN)) t->eval(std::string("::vt_press ") + digit);
    EXPECT_TRUE(t->until(shows("Masa 2")));
    EXPECT_EQ(t->eval(shows("Nigar Əliyeva")), "1") << "signed in as the waiter";
    return !::testing::Test::HasFailure();
}

bool TerminalProcess::on_the_floor() {
    return on_the_floor(terminal, terminal_dir.path().string(), "Terminal 1",
                        "terminal_process_pin");
}

void TerminalProcess::open_bill(TerminalProgram& t, const std::string& table) {
    // Tapped from the program's own event loop: a refusal's dialog then does not hold the
    // driving call, and the texts shown say what stood in the way.
    t.eval("after 10 {::vt_press {" + table + "}}");
    ASSERT_TRUE(t.until(shows("Ödəniş"))) << t.texts();
}

void TerminalProcess::take_order(TerminalProgram& t, const std::string& table,
                                 const std::string& dish, const std::string& total) {
    ASSERT_NO_FATAL_FAILURE(open_bill(t, table));
    for (int tap = 0; tap < 2; ++tap) t.eval("::vt_press {" + dish + "}");
    ASSERT_TRUE(t.until(shows(total)));
    t.eval("::vt_press {Mətbəxə göndər  (1)}");
    ASSERT_TRUE(t.until(shows("Göndərilib  ✓")));
}

void TerminalProcess::pay(TerminalProgram& t, const std::string& given, const std::string& picture,
                          const std::string& closed) {
    t.eval("after 10 {::vt_press Ödəniş}");
    ASSERT_TRUE(t.until(shows("Ödənişi təsdiqlə"))) << t.texts();
    t.eval("::vt_press {Çek çap olunsun}");
    ASSERT_TRUE(t.until(shows(given)));
    t.eval("::vt_press {" + given + "}");
    screenshot(picture, &t);
    t.eval("after 10 {::vt_press {Ödənişi təsdiqlə}}");
    ASSERT_TRUE(t.until(shows(closed))) << t.texts();
}

void TerminalProcess::back_to_floor(TerminalProgram& t) {
    t.eval("after 10 {::vt_press {←  Zal}}");
    ASSERT_TRUE(t.until("expr {[lsearch -exact [::vt_texts .] {Ödəniş}] < 0 && "
                        "[lsearch -exact [::vt_texts .] {Masa 2}] >= 0}"))
        << t.texts();
}

void TerminalProcess::handed_over(TerminalProgram& t) {
    EXPECT_TRUE(t.until("expr {[lsearch [::vt_texts .] {Masa 2}] >= 0 && "
                        "[lsearch -glob [::vt_texts .] {*Oflayn*}] < 0 && "
                        "[lsearch -glob [::vt_texts .] {*gözləyir*}] < 0}",
                        40s))
        << "the floor says it is online with nothing waiting: " << t.texts();
}

bool TerminalProcess::on_a_screen() {
    if (const char* d = std::getenv("VAROKAN_TEST_DISPLAY")) return setenv("DISPLAY", d, 1) == 0;
    static platform::VirtualDisplay* display = new platform::VirtualDisplay;
    return display->running() || display->start();
}

void expect_cash_bill(const Record& bill, double total) {
    EXPECT_EQ(bill["status"], "paid");
    EXPECT_DOUBLE_EQ(number_of(bill["total"]), total);
    EXPECT_DOUBLE_EQ(number_of(bill["sale_total"]), total);
    EXPECT_EQ(bill["payment"], "Nağd");
    EXPECT_DOUBLE_EQ(number_of(bill["cash_part"]), total);
    EXPECT_EQ(bill["waiter_name"], "Nigar Əliyeva");
}

}  // namespace varokan::testing::terminal_process
