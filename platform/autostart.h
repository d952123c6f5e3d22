// Starting a program by itself when the user logs in: one entry per name, for this user
// only. Where the entry is kept is the platform's affair; on Linux it is an XDG autostart
// file, $XDG_CONFIG_HOME/autostart/<name>.desktop (~/.config/autostart by default).
//
// Threads: window thread (the settings that switch it); the entry is a file, and the facility
// keeps no state.
#pragma once

#include <string>
#include <vector>

namespace varokan::platform {

// The absolute path of the running executable.
std::string running_program();

// The command line that starts `argv` as the entry holds it: each word in double quotes,
// with the characters the platform's quoting gives a meaning escaped, so that the words
// reach the program exactly and nothing else is run. Throws std::invalid_argument for an
// empty command or a word that cannot be written safely (a control character).
std::string autostart_command(const std::vector<std::string>& argv);

// Whether an entry named `name` starts something at login. An entry that cannot be read
// counts as none.
bool autostart_enabled(const std::string& name);
// Writes the entry `name` to start `argv`, replacing an earlier one of that name.
// Throws std::runtime_error (std::filesystem::filesystem_error included) on failure.
void autostart_enable(const std::string& name, const std::vector<std::string>& argv);
// Removes the entry `name`; a missing entry is no error. Throws on any other failure.
void autostart_disable(const std::string& name);

// The same facility as the window reaches it, so that another platform's way of keeping
// the entry (or a test's fake) takes its place. The system's one answers with the
// functions above.
class Autostart {
  public:
    virtual ~Autostart() = default;
    virtual std::string running_program() const = 0;
    virtual std::string command(const std::vector<std::string>& argv) const = 0;
    virtual bool enabled(const std::string& name) const = 0;
    virtual void enable(const std::string& name, const std::vector<std::string>& argv) = 0;
    virtual void disable(const std::string& name) = 0;
};

}  // namespace varokan::platform
