// Saving a file that support attached to a chat message, as the chat window runs it when
// the message's file button is pressed: the save dialog over the chat window, opened in the
// user's download folder with the attachment's name (made free there: "a (2).pdf" when
// "a.pdf" is taken), the download on a worker with its outcome handed back through a 300 ms
// timer of the main window, the status line, and the question "İndi açılsın?". A yes opens
// the file with the desktop's default program, unless opening could run it (a program, a
// script, a launcher: net::chat_file_may_run); then its folder is opened instead.
//
// The worker touches only the network and the chosen file; everything else runs on the
// window thread. Once the chat window is gone the outcome is dropped quietly (a file saved
// stays saved).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/background/background_work.h"
#include "store/record.h"
#include "ui/dialogs.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class Dialogs;
class Look;

// The worker's part: downloads the file of message `id` to `target`; empty on success,
// else the error text of the status line.
using ChatFileFetch = std::function<std::string(int64_t id, const std::string& target)>;

// The fetch from the maker's chat service with the request of op "file" (op, id, app,
// machine, token), the edition's "Varokan/" agent, its 120 s and 60 MiB limits.
ChatFileFetch chat_service_fetch(const std::string& mode, const std::string& token);

// The save dialog of `name` offered in `folder`: title "Faylı saxla", the name made free
// there, the name's extension as default with its own file type ("<ext> faylı"), every
// file ("Fayl") for a name without one.
ui::FileDialog chat_save_dialog(const ui::Widget* parent, const std::string& name, const std::string& folder);

struct ChatFileSaveHost {
    ui::Widget* parent = nullptr;  // the chat window: owns the dialogs
    Look* look = nullptr;          // the muted colour of the status line
    Dialogs* dialogs = nullptr;    // the question after a download, over `parent`
    // The chat window's status line: the text and its colour.
    std::function<void(const std::string& text, const std::string& color)> status;
    // Runs `fn` `ms` later on the main window's event loop (it outlives the chat window).
    std::function<void(int ms, std::function<void()> fn)> schedule;
    // Whether the chat window still exists.
    std::function<bool()> window_alive;
    // The rest have the system's defaults when empty: Tk's save dialog, the desktop's
    // opener for a file and for a folder, a worker thread.
    std::function<std::string(const ui::FileDialog&)> ask_save;
    std::function<bool(const std::string& path)> open_file;
    std::function<bool(const std::string& folder)> open_folder;
    std::function<std::shared_ptr<BackgroundJob>(BackgroundJob::Work)> start;
    // The folder the dialog opens in; the user's download folder when empty.
    std::string folder;
};

inline constexpr int CHAT_FILE_POLL_MS = 300;

// Runs the download of `message`'s file (its "id", 0 when missing; its "file" record's
// "name"); returns as soon as the worker runs, or at once when the dialog was cancelled
// (nothing is sent then and the status line is left as it was).
void chat_file_save(ChatFileSaveHost host, const Record& message, ChatFileFetch fetch);

}  // namespace varokan::app
