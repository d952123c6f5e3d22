// The program's folder among the user's own data (the XDG data folder, else ~/.local/share):
// what this computer keeps for its user alone, such as the label scales' maker files.
//
// Threads: any thread; reads the environment only.
#pragma once

#include <string>

namespace varokan::devices {

// XDG_DATA_HOME/Varokan when that is an absolute path, else $HOME/.local/share/Varokan.
// Neither made nor checked.
std::string user_data_folder();

}  // namespace varokan::devices
