/*
 * Runs one attachment download as a chain of timer callbacks, so the window thread does not wait
 * for the network. chat_file_save asks for the target path, starts the fetch on a job and
 * schedules wait_for, which schedules itself again until the job has ended. No object keeps state
 * between two steps: the host, job, name and path travel by value inside the scheduled closure.
 */
#include "app/support_chat/chat_file_save.h"

#include <filesystem>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "net/chat_download.h"
#include "net/client_link.h"
#include "platform/browser.h"
#include "platform/user_dirs.h"
#include "store/editions.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

int64_t message_id(const Record& message) {
    // Integers are taken as they are and a fractional number is cut, so 7.9 gives 7. A missing id,
    // or one held as a string, gives 0.
    if (!message.is_object() || !message.contains("id")) return 0;
    const Record& id = message["id"];
    if (id.is_number_integer()) return id.get<int64_t>();
    if (id.is_number()) return static_cast<int64_t>(id.get<double>());
    return 0;
}

// Fills just the members the caller left empty, so a caller can replace one and keep the rest.
// status, schedule, look and dialogs get no default here and have to be set, because the code
// below uses them unchecked.
void fill_defaults(ChatFileSaveHost& host) {
    if (!host.ask_save) host.ask_save = [](const ui::FileDialog& d) { return ui::ask_save_file(d); };
    if (!host.open_file) host.open_file = [](const std::string& p) { return platform::open_local_page(p); };
    if (!host.open_folder) host.open_folder = [](const std::string& p) { return platform::open_local_folder(p); };
    if (!host.start)
        host.start = [](BackgroundJob::Work work) { return std::make_shared<BackgroundJob>(std::move(work)); };
    if (host.folder.empty()) host.folder = platform::user_dir("DOWNLOAD", "Downloads").string();
}

// The question after a saved download; a yes opens the file, or its folder when opening
// the file could run it. A failure to open shows nothing.
void offer_to_open(const ChatFileSaveHost& host, const std::string& name, const std::string& path) {
    Dialogs& ask = host.dialogs->over(host.parent);
    if (!ask.ask_yes_no("Fayl", name + " yükləndi.\n\nİndi açılsın?")) return;
    if (net::chat_file_may_run(path))
        host.open_folder(fs::path(path).parent_path().string());
    else
        host.open_file(path);
}

void wait_for(ChatFileSaveHost host, std::shared_ptr<BackgroundJob> job, std::string name, std::string path) {
    if (job->running()) {
        // Copied out first because host is moved into the closure in the same call; calling
        // host.schedule directly could use a function that has already been moved away.
        auto schedule = host.schedule;
        schedule(CHAT_FILE_POLL_MS, [host = std::move(host), job, name = std::move(name), path = std::move(path)] {
            wait_for(host, job, name, path);
        });
        return;
    }
    // Checked before the status line and the question, since both belong to the chat window. A
    // host without window_alive counts as still open.
    if (host.window_alive && !host.window_alive()) return;
    const Record& r = job->result();
    std::string error;
    // "err" is given a prefix here, while "error" holds the fetch's own text and is shown as it
    // is. An empty "error" means success.
    if (r.contains("err")) error = "Yüklənmədi: " + text_of(r["err"]);
    else if (r.contains("error")) error = text_of(r["error"]);
    if (!error.empty()) {
        host.status("✗ " + error, COLOR_RED);
        return;
    }
    host.status("✓ Saxlanıldı: " + path, COLOR_EMERALD);
    offer_to_open(host, name, path);
}

}  // namespace

ChatFileFetch chat_service_fetch(const std::string& mode, const std::string& token) {
    // The machine id and agent are worked out when the fetch is made, so the closure that later
    // runs on the worker carries plain copies.
    const std::string machine = net::machine_id();
    const std::string agent = "Varokan/" + app_version(mode);
    return [mode, token, machine, agent](int64_t id, const std::string& target) {
        Record request = Record::object();
        request["op"] = "file";
        request["id"] = id;
        request["app"] = mode;
        request["machine"] = machine;
        request["token"] = token;
        return net::chat_file_download(request, agent, target);
    };
}

ui::FileDialog chat_save_dialog(const ui::Widget* parent, const std::string& name, const std::string& folder) {
    const std::string ext = net::chat_extension(name);
    ui::FileDialog d;
    d.parent = parent;
    d.title = "Faylı saxla";
    d.filetypes = ext.empty() ? std::vector<ui::FileType>{{"Fayl", {}}}
                              : std::vector<ui::FileType>{{ext + " faylı", {ext}}};
    d.defaultextension = ext;
    // chat_fresh_path works on the whole path, but the dialog takes the folder separately, so just
    // the file name is kept.
    d.initialfile = fs::path(net::chat_fresh_path(folder, name)).filename().string();
    d.initialdir = folder;
    return d;
}

void chat_file_save(ChatFileSaveHost host, const Record& message, ChatFileFetch fetch) {
    fill_defaults(host);
    const std::string name = net::chat_suggested_name(message);
    const std::string path = host.ask_save(chat_save_dialog(host.parent, name, host.folder));
    if (path.empty()) return;
    host.status("Yüklənir: " + name + "…", host.look->_muted());
    const int64_t id = message_id(message);
    // The job captures the fetch, id and path but not the host, which keeps widgets and dialogs
    // out of the worker's reach.
    std::shared_ptr<BackgroundJob> job = host.start([fetch = std::move(fetch), id, path] {
        Record out = Record::object();
        out["error"] = fetch(id, path);
        return out;
    });
    auto schedule = host.schedule;
    schedule(CHAT_FILE_POLL_MS, [host = std::move(host), job, name, path] { wait_for(host, job, name, path); });
}

}  // namespace varokan::app
