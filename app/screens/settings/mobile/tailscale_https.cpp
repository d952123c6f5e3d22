/*
 * Drives the tailscale program and turns what it does into a record the window thread can act on.
 * The helpers report failure by throwing; tailscale_https_run catches this and returns it as
 * "err", so the caller handles a record and no exception. The two text functions make the user's
 * warnings from such outcomes.
 */
#include "app/screens/settings/mobile/tailscale_https.h"

#include <stdexcept>

#include "devices/child_program.h"
#include "store/installation.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr size_t SHOWN_ERROR_CHARS = 400;
const char* const ADMIN_DNS_PAGE = "https://login.tailscale.com/admin/dns";

// One command of the program; the error of a run that did not end well by itself.
devices::ProgramRun run(const std::string& program, std::vector<std::string> args, double limit_s) {
    // The argument list starts with the program itself, so callers pass its arguments alone.
    args.insert(args.begin(), program);
    devices::ProgramRun r = devices::run_program(args, "", limit_s);
    // Not starting is tested before the timeout; the exit code is left to the caller.
    if (!r.started) throw std::runtime_error("Tailscale başlamadı: " + r.error);
    if (r.timed_out)
        throw std::runtime_error("Tailscale " + std::to_string(static_cast<int>(limit_s)) + " saniyədə cavab vermədi");
    return r;
}

// A command whose exit code must be 0: else its output, or "kod N" when it wrote nothing.
void run_checked(const std::string& program, const std::vector<std::string>& args, double limit_s) {
    const devices::ProgramRun r = run(program, args, limit_s);
    if (r.exit_status == 0) return;
    // Both streams are joined, so the message is kept whichever one the program wrote to.
    const std::string said = trim(r.out + r.err);
    throw std::runtime_error(said.empty() ? "kod " + std::to_string(r.exit_status) : said);
}

}  // namespace

std::string tailscale_https_address(const std::string& status_json) {
    // An empty output becomes an empty object and ends in the "no name" error below. Parsing is
    // told not to throw, so broken JSON comes back discarded and gets the user's message.
    const Record status = trim(status_json).empty() ? Record::object() : Record::parse(status_json, nullptr, false);
    if (status.is_discarded() || !status.is_object())
        throw std::runtime_error("Tailscale cavabı oxunmadı: " + cut_chars(trim(status_json), 200));
    const Record self = member(status, "Self");
    std::string name = self.is_object() ? field(self, "DNSName") : "";
    while (!name.empty() && name.back() == '.') name.pop_back();
    if (name.empty()) throw std::runtime_error("Tailscale ünvanı tapılmadı (MagicDNS bağlıdır?)");
    return "https://" + name;
}

Record tailscale_https_run(bool on, int port, double limit_s) {
    const std::string program = devices::program_on_path("tailscale");
    if (program.empty()) return Record{{"missing", true}};
    try {
        if (!on) {
            // The address is cleared only when the program says the service is off.
            run_checked(program, {"serve", "--https=443", "off"}, limit_s);
            return Record{{"address", ""}};
        }
        run_checked(program, {"serve", "--bg", std::to_string(port)}, limit_s);
        // This run's exit code is not tested: its output must yield a name, or the parse throws.
        // With its own limit, the two commands may take 50 s together.
        return Record{{"address", tailscale_https_address(run(program, {"status", "--json"}, limit_s).out)}};
    } catch (const std::exception& e) {
        return Record{{"err", e.what()}};
    }
}

std::string tailscale_failure_text(const std::string& error) {
    // Cut because a command's whole output may land here.
    return "HTTPS qurulmadı:\n" + cut_chars(error, SHOWN_ERROR_CHARS) +
           "\n\nBir dəfəlik: Tailscale idarə panelində (" + ADMIN_DNS_PAGE +
           ") DNS bölməsində «MagicDNS» və «HTTPS Certificates» yandırın, sonra yenidən «Qur» basın.";
}

std::string tailscale_missing_text() {
    return "Bu kompüterdə Tailscale tapılmadı.\n\n" + MAKER_SITE() +
           " saytının «Faydalı proqramlar» bölməsindən Tailscale-i yükləyin, eyni hesabla daxil olun.";
}

}  // namespace varokan::app
