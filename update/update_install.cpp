/*
 * Runs the questions and records around an install, replaces the process with the new program, and
 * tells where the running program lives. prepare_install comes before the install and
 * install_failed after a bad one, both acting only through the InstallSteps callbacks;
 * start_in_place follows a good one.
 */
#include "update/update_install.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "update/release_check.h"

namespace varokan::update {

namespace {
const std::string NOT_STARTED = "Quraşdırıcı işə düşmədi:\n";
}

bool prepare_install(const InstallSteps& steps, const std::string& running_version,
                     const std::string& new_version) {
    if (steps.holds_database) {
        try {
            steps.backup();
        } catch (const std::exception& e) {
            // A failed copy does not end the update by itself; the user may accept going on
            // without one.
            if (!steps.ask(std::string("Baza nüsxəsi alınmadı:\n") + e.what() +
                           "\n\nYenə də davam edilsin?"))
                return false;
        }
    }
    if (steps.cart_lines() > 0 &&
        !steps.ask("Səbətdə vurulmamış mallar var — itəcək.\n\nYenə də yenilənsin?"))
        return false;
    // The audit row is a condition of the install: when it cannot be written, the update stops
    // here.
    try {
        steps.audit("Proqram yenilənir", running_version + " → " + new_version);
    } catch (const std::exception& e) {
        steps.error(NOT_STARTED + e.what());
        return false;
    }
    return true;
}

void install_failed(const InstallSteps& steps, const std::string& new_version,
                    const std::string& why) {
    try {
        steps.audit("Yeniləmə alınmadı", new_version + ": " + why);
    } catch (const std::exception&) {
        // The error box below still tells the user; the journal row is only a record.
    }
    steps.error(NOT_STARTED + why);
}

void start_in_place(const std::vector<std::string>& argv) {
    if (argv.empty()) throw UpdateError("Yeni proqram tapılmadı");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv finds the end of the arguments by this null pointer. The other pointers borrow from
    // argv, which outlives the call.
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    // Reached only when execv failed, since on success it does not return.
    throw UpdateError(std::string("Yeni proqram işə düşmədi: ") + std::strerror(errno));
}

std::string running_program_path() {
    std::error_code ec;
    std::string p = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return "";
    const std::string gone = " (deleted)";
    // The strict comparison keeps a path that is nothing but the suffix from becoming empty.
    if (p.size() > gone.size() && p.compare(p.size() - gone.size(), gone.size(), gone) == 0)
        p.resize(p.size() - gone.size());
    return p;
}

bool installed_path(const std::string& program) {
    // "/usr/../home/x" would pass the prefix test below although it lies outside /usr/, so such
    // paths are refused.
    if (program.empty() || program.find("/../") != std::string::npos) return false;
    return program.rfind("/usr/", 0) == 0 || program.rfind("/opt/", 0) == 0;
}

}  // namespace varokan::update
