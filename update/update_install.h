// The installation of a downloaded, checked release, as a sequence apart from any window:
// a forced database copy (asked about when it fails), the question about an unsold cart, the
// audit row "Proqram yenilənir", then the install itself on a worker, and after a failed
// install the audit row "Yeniləmə alınmadı" beside the error box. What the sequence needs of
// the program comes in through `InstallSteps`.
//
// Threads: `prepare_install` and `install_failed` on the window thread; the install between
// them (install_package) on a worker.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace varokan::update {

inline constexpr const char* INSTALL_TITLE = "Yeniləmə";

struct InstallSteps {
    bool holds_database = true;                 // false on a LAN client: no copy here
    std::function<std::string()> backup;        // the forced copy; throws on failure
    std::function<bool(const std::string& question)> ask;  // yes/no titled INSTALL_TITLE
    std::function<std::size_t()> cart_lines;    // lines of the sale screen's unsold cart
    // An audit row as the session's user; throws on failure.
    std::function<void(const std::string& action, const std::string& details)> audit;
    std::function<void(const std::string& text)> error;    // error box titled INSTALL_TITLE
};

// Steps before the install: true when it may go on; false when the user stopped it or the
// audit row could not be written (the error box then shown).
bool prepare_install(const InstallSteps& steps, const std::string& running_version,
                     const std::string& new_version);

// After an install that failed with `why`: the audit row "Yeniləmə alınmadı" (a failure to
// write it is dropped) and the error box "Quraşdırıcı işə düşmədi:\n" + why.
void install_failed(const InstallSteps& steps, const std::string& new_version,
                    const std::string& why);

// After a good install, with the store closed: the installed program `argv` (its path first)
// takes the place of this process, which ends without its usual shutdown. Returns only when
// the program could not be started, with UpdateError.
void start_in_place(const std::vector<std::string>& argv);

// The running program's file as the system names it, without the " (deleted)" it gains once
// a package has put a new file in its place; "" when it cannot be read.
std::string running_program_path();
// Whether `program` is an installed program (under /usr/ or /opt/, where the package puts it)
// rather than one run from a build folder: only the installed one updates itself.
bool installed_path(const std::string& program);

}  // namespace varokan::update
