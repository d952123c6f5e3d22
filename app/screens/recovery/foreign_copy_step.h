// The step that opens a copy made under another installation (a lost computer's site copy,
// its stick on a new computer), which this installation cannot read: the user is asked
// whether it came from another computer, picks that computer's installation file, and the
// copy is written again under this installation's key into a private folder. The recovery
// centre and the backups page take it before they refuse a file as unreadable; a file that
// did not open this way is never installed.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

namespace varokan::app {

class Dialogs;

struct ForeignCopyStep {
    Dialogs& dialogs;
    // The installation file the user chose, "" when cancelled.
    std::function<std::string()> pick_installation;
};

// Tk's chooser of an installation file; "" when cancelled.
std::string pick_installation_file();

// For `path`, a file this installation cannot read: when it may be another installation's
// copy and the user agrees and picks that installation's file, the path of the copy written
// again under this installation's key (remove it with drop_site_copy). "" otherwise: `err`
// then holds the failure to show, or stays empty when the user declined or cancelled, or
// the file is no such copy.
std::string open_foreign_copy(ForeignCopyStep& step, const std::string& path, std::string& err);

}  // namespace varokan::app
