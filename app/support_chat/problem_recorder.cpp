#include "app/support_chat/problem_recorder.h"

#include <sys/stat.h>

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "platform/program_start.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Whether a program file stands at `path` (one that cannot run is told when it is started).
bool installed(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string edition_title(const std::string& mode) {
    const auto it = APP_TITLES.find(mode);
    return it == APP_TITLES.end() ? APP_TITLES.at("market") : it->second;
}

const char* DOWNLOAD_QUESTION =
    "Bunun üçün pulsuz \"Varokan Ekran yazısı\" proqramı lazımdır.\n\n"
    "İndi saytdan yüklənsin? Quraşdırandan sonra bu düyməni yenidən basın.";

}  // namespace

Texts recorder_paths() {
    Texts paths;
    if (!RECORDER_PATH().empty()) paths.push_back(RECORDER_PATH());
    for (const std::string& p : EKRAN_PATHS()) paths.push_back(p);
    return paths;
}

Texts recorder_arguments(const std::string& shop_name, const std::string& mode) {
    return {"--destek", "--shop", cut_chars(trim(shop_name), RECORDER_SHOP_CHARS), "--app",
            edition_title(mode) + " " + app_version(mode)};
}

void record_problem(ProblemRecorderHost host) {
    if (host.paths.empty()) host.paths = recorder_paths();
    if (!host.start) host.start = [](const std::string& p, const Texts& a) { return platform::start_detached(p, a); };
    std::string program;
    for (const std::string& p : host.paths)
        if (installed(p)) {
            program = p;
            break;
        }
    if (program.empty()) {
        if (host.dialogs->ask_yes_no(RECORDER_TITLE, DOWNLOAD_QUESTION) && host.open_web)
            host.open_web(MAKER_SITE() + std::string(EKRAN_DOWNLOAD_PAGE));
        return;
    }
    if (const std::string why = host.start(program, recorder_arguments(host.shop_name, host.mode)); !why.empty()) {
        host.dialogs->error(RECORDER_TITLE, "Proqram açılmadı:\n" + why);
        return;
    }
    if (!host.store) return;
    try {
        host.store->audit(RECORDER_TITLE, "Ekran yazısı açıldı");
    } catch (const std::exception&) {
        // The recorder runs; a journal that cannot be written now does not stop it.
    }
}

}  // namespace varokan::app
