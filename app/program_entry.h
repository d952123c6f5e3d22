// The program's entry, shared by the editions' executables: the splash first, then the
// installation, then the window, built unseen, which reveals itself when its first screen
// (the first-run setup or the login panel) stands.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace varokan {
struct Installation;
}

namespace varokan::app {

struct Edition;
class MainWindow;

// Runs the mode `mode` ("restoran", "market"...) with the values and tables of `edition`
// until its window closes; the data folder is argv[1] when given. Returns the process's
// exit status.
int run_program(const std::string& mode, Edition edition, int argc, char** argv);
// The same with the window an edition derives: `make_window` builds it once the
// installation and the widget modules stand.
int run_program(const std::string& mode,
                const std::function<std::unique_ptr<MainWindow>()>& make_window, int argc,
                char** argv);

// What a new installation tells the person who installs it: the first administrator's
// login and starting password and, when there is one, the service code. These exist in
// the clear only at this moment and are kept nowhere else.
std::string new_installation_notice(const Installation& inst);

// Writes the notice to `out` and flushes it at once, so that it reaches a terminal, a pipe
// or a file even when the program is stopped before it ends normally.
void tell_new_installation(const Installation& inst, std::ostream& out);

}  // namespace varokan::app
