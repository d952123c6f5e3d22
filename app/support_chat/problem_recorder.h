// The problem video: starts the maker's screen-recording program "Varokan Ekran yazısı"
// for a problem the user wants to show support, telling it who asks (the shop) and from
// where (edition and version); when it is not installed, offers its download page.
//
// The program is looked for at the installation's `recorder_path` when one is set, then in
// its usual place (EKRAN_PATHS). It runs on its own (platform/program_start.h); a start
// writes one audit row for the signed-in user.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class Dialogs;

inline constexpr const char* RECORDER_TITLE = "Problemi videoya çək";
inline constexpr std::size_t RECORDER_SHOP_CHARS = 60;

// Where the recorder is looked for, in order.
Texts recorder_paths();
// The recorder's arguments after its name: "--destek", "--shop", the shop name trimmed and
// cut to 60 characters (empty stays one empty argument), "--app", the edition's title, a
// space and its version.
Texts recorder_arguments(const std::string& shop_name, const std::string& mode);

struct ProblemRecorderHost {
    Dialogs* dialogs = nullptr;  // standing over the window that asked (the maker panel)
    StoreInterface* store = nullptr;  // the audit row; none without a store
    std::function<void(const std::string& url)> open_web;  // the download page
    std::string shop_name, mode;
    // Starts the program; empty on success, else the system's error text. The system's
    // detached start when empty.
    std::function<std::string(const std::string& program, const Texts& args)> start;
    Texts paths;  // recorder_paths() when empty
};

void record_problem(ProblemRecorderHost host);

}  // namespace varokan::app
