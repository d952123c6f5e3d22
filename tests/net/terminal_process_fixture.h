// Restaurant terminals as the real program: a restaurant server in a process of its own on
// the loopback, and the restaurant edition started from its executable as a client of that
// server on a private virtual screen, driven through its own Tcl interpreter (Tk's `send`)
// the way a person's taps would drive it. Each terminal has a data folder and network file
// of its own; the server's database is read after each step.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing::terminal_process {

using namespace std::chrono_literals;

// The name of the test's own interpreter, so that the programs' are told from it.
inline constexpr const char* DRIVER = "varokan-driver";
// What the test program reads when it is started again as the server process.
inline constexpr const char* SERVE_DIR = "VAROKAN_TERMINAL_SERVE_DIR";
inline constexpr const char* SERVE_PORT = "VAROKAN_TERMINAL_SERVE_PORT";
inline constexpr const char* REPORT_FD = "VAROKAN_TERMINAL_REPORT_FD";
inline constexpr const char* WAITER_PIN = "1357";
inline constexpr const char* PROCESS_MANAGER_PIN = "2468";
inline constexpr const char* CASHIER_USER = "kassa1";
inline constexpr const char* CASHIER_PASSWORD = "kassa-7531";

// What the program says when the server refuses the reads it makes before anyone logs in
// (the shop's settings): a server that does not serve them to a computer without a session.
inline constexpr const char* START_REFUSED = "Xəta: İcazə yoxdur";
// The band of the window while the terminal works without its server.
inline constexpr const char* OFFLINE_BAND = "📴  OFLAYN — serverlə əlaqə yoxdur*";

// The rice of one portion of Plov, and the rice in stock before service.
inline constexpr double RICE_PER_PLOV = 0.2;
inline constexpr double RICE_STOCK = 10.0;

std::string shop_db(const std::string& folder);

// The restaurant's database before its server first starts: a cashier who logs in on the
// terminals, a waiter with a PIN, one hall with two tables, two dishes (Plov made of the
// stocked rice) and the front-office shift opened.
void make_shop(const std::string& folder);

// A condition on what a program shows: some widget shows `text` (a pattern with "-glob").
std::string shows(const std::string& text, const std::string& match = "-exact");

// Waits until `done` holds, at most `limit`.
bool wait_for(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Starts `exe` with `argv_text`, this environment and `extra_env`, its output into `log`;
// descriptors without close-on-exec (a report pipe) are inherited. The process id, or -1.
pid_t spawn(const std::string& exe, std::vector<std::string> argv_text,
            const std::vector<std::string>& extra_env, const std::string& log);
void end_process(pid_t& pid);

// The restaurant server as a process of its own.
class ServerProcess {
  public:
    explicit ServerProcess(std::string folder) : folder_(std::move(folder)) {}
    ~ServerProcess() { end_process(pid_); }

    // The port it serves on, 0 when it did not start: a free one at first, the same one
    // when it is started again, as the server computer's program would.
    int start();
    void kill() { end_process(pid_); }

  private:
    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// A terminal program, and its Tcl interpreter reached through Tk's `send`.
class TerminalProgram {
  public:
    // Writes the network file of a terminal named `name` in `folder`.
    TerminalProgram(std::string folder, int port, const std::string& name = "Terminal 1");
    ~TerminalProgram();
    TerminalProgram(const TerminalProgram&) = delete;
    TerminalProgram& operator=(const TerminalProgram&) = delete;

    // Starts the program; true once its interpreter is seen on the display, false when it
    // did not come up within a minute or ended first.
    bool start();
    // Teaches the program's interpreter the driving procedures and waits for the login
    // panel (its two entries); false when the program ended first or the panel never came.
    bool login_panel_up();
    bool ended();
    // Holds the program still (SIGSTOP) and lets it go on (SIGCONT): its own hand-over then
    // waits while another terminal's goes first.
    void hold();
    void go_on();
    // Evaluates `script` in the program's interpreter; its error comes back as a TclError.
    std::string eval(const std::string& script);
    // True once `script` gives "1", within `limit`.
    bool until(const std::string& script, std::chrono::milliseconds limit = 20s);
    // What the program's widgets show, for a failure's message.
    std::string texts();
    // The errors the program wrote (its other output names the new installation's
    // starting codes, which a test report does not repeat).
    std::string log() const;

  private:
    // The program's interpreter among those of the display: not the driver's, and not one
    // another terminal of this test already took.
    std::string interp();

    std::string folder_;
    std::string app_;
    pid_t pid_ = -1;
};

class TerminalProcess : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // A picture of the screen, with `front`'s window and its dialogs raised over the others
    // when given.
    void screenshot(const std::string& name, TerminalProgram* front = nullptr);
    // One row of the server's database (its process stopped or not).
    Record server_row(const std::string& sql, const Params& params = {});
    int64_t server_count(const std::string& from_where);

    // The program started as the terminal `t`, its cashier logged in and the waiter signed
    // in by PIN on the floor; false, with the failure reported, when any step failed (the
    // server refusing the window's start-up reads among them).
    bool on_the_floor(std::unique_ptr<TerminalProgram>& t, const std::string& folder,
                      const std::string& name, const std::string& picture = "");
    // The first terminal, in `terminal`.
    bool on_the_floor();
    // A tap on the table opens its bill (a new one on a free table).
    void open_bill(TerminalProgram& t, const std::string& table);
    // The table's bill opened; two taps on the dish; the lines sent to the kitchen.
    void take_order(TerminalProgram& t, const std::string& table, const std::string& dish,
                    const std::string& total);
    // The payment dialog: cash (its first choice), the amount handed over, no receipt printer.
    void pay(TerminalProgram& t, const std::string& given, const std::string& picture,
             const std::string& closed);
    // "←  Zal" of the order screen: back on the floor, the bill left for others.
    void back_to_floor(TerminalProgram& t);
    // The server back on its port: `t` finds it and hands over everything that waits.
    void handed_over(TerminalProgram& t);

    // One virtual screen for the whole test program: its Tk stays on the screen it opened.
    static bool on_a_screen();

    TempDir shop, terminal_dir;
    ServerProcess server{shop.path().string()};
    int port = 0;
    std::unique_ptr<TerminalProgram> terminal;
};

// A bill of the server paid in cash by the waiter: its status, its total and its sale's,
// the payment's kind and cash part, and the waiter who took it.
void expect_cash_bill(const Record& bill, double total);

}  // namespace varokan::testing::terminal_process
