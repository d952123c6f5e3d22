// An edition's program (the retail one unless said) started as a computer of the shop of its own (a till or the shop's
// server): a data folder of its own with the installation file and the network file the
// test gives it, on the tests' virtual screen, and driven through its Tcl interpreter with
// Tk's `send` from the test's own interpreter.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/network_config.h"
#include "platform/screen_capture.h"
#include "store/file_bytes.h"
#include "store/installation.h"
#include "store/record.h"
#include "tests/edition_programs.h"
#include "tests/store/store_fixture.h"
#include "tests/ui/screenshot_folder.h"
#include "ui/tcl.h"

namespace varokan::testing {

// Procedures the test puts into a till's interpreter: the mapped entry fields with their
// "-show" option, every text the window shows (labels, buttons and canvas text items), and
// the mapped widget whose text is `text`.
inline constexpr const char* TILL_PROBES = R"TCL(
proc probe_walk {w fn} {
    foreach c [winfo children $w] {
        if {![winfo ismapped $c]} continue
        $fn $c
        probe_walk $c $fn
    }
}
proc probe_entries {} {
    set ::probe_out {}
    proc probe_entry {c} {
        if {[winfo class $c] eq "Entry"} {lappend ::probe_out [list $c [$c cget -show]]}
    }
    probe_walk . probe_entry
    return $::probe_out
}
proc probe_text_of {c} {
    set out {}
    if {[winfo class $c] eq "Canvas"} {
        foreach i [$c find all] {
            if {[$c type $i] eq "text"} {lappend out [$c itemcget $i -text]}
        }
    } elseif {[winfo class $c] in {Label Button Message TLabel TButton} && [$c cget -text] ne ""} {
        lappend out [$c cget -text]
    }
    return $out
}
proc probe_texts {} {
    set ::probe_out {}
    proc probe_text {c} {lappend ::probe_out {*}[probe_text_of $c]}
    foreach t [wm stackorder .] {lappend ::probe_out {*}[probe_text_of $t]}
    probe_walk . probe_text
    return [join $::probe_out \n]
}
proc probe_field {which} {
    set fields [probe_entries]
    if {[llength $fields] < 1} {return ""}
    return [lindex $fields $which 0]
}
# The key is handed to the focus window of the program: Tk drops a key event while it
# thinks no window of the program has the focus. Another program on the same screen (the
# other till) may take the focus during the update, so the focus is taken again right
# before the key, with nothing between them that could lose it.
proc probe_press {e key} {
    focus -force $e
    update
    focus -force $e
    event generate $e <KeyPress-$key> -when now
}
# The key pressed in the mapped entry field `which` (0 the first, "end" the last).
proc probe_key {key {which 0}} {
    set e [probe_field $which]
    if {$e eq ""} {return 0}
    probe_press $e $key
    return 1
}
# `text` typed over what the entry field `which` holds, then Enter.
proc probe_type_enter {text {which 0}} {
    set e [probe_field $which]
    if {$e eq ""} {return 0}
    $e delete 0 end
    $e insert 0 $text
    probe_press $e Return
    return 1
}
proc probe_find_boxes {w} {
    set out {}
    foreach c [winfo children $w] {
        if {[string match *__tk__messagebox $c]} {lappend out $c}
        lappend out {*}[probe_find_boxes $c]
    }
    return $out
}
# Answers every message box shown with its OK button; how many there were.
proc probe_dismiss_boxes {} {
    set boxes [probe_find_boxes .]
    foreach b $boxes {catch {$b.ok invoke}}
    return [llength $boxes]
}
proc probe_login {user password} {
    set u [probe_field 0]
    set p [probe_field 1]
    if {$u eq "" || $p eq "" || $u eq $p} {return 0}
    $u delete 0 end
    $u insert 0 $user
    $p delete 0 end
    $p insert 0 $password
    probe_press $p Return
    return 1
}
)TCL";

class TillProgram {
  public:
    // A computer whose network file is `network` (the installation file is the tests' one),
    // running the edition's program `exe` (the retail one unless said).
    explicit TillProgram(const Record& network, std::string exe = market_program()) : exe_(std::move(exe)) {
        write_file_atomic(dir_.file(INSTALLATION_FILE), installation_text());
        write_network(network);
    }
    ~TillProgram() { stop(); }
    TillProgram(const TillProgram&) = delete;
    TillProgram& operator=(const TillProgram&) = delete;

    // Starts the program on the folder, its output going to a file of the folder.
    bool start() {
        std::vector<std::string> env_text = environment_without("VAROKAN_INSTALL_FILE");
        std::vector<char*> env;
        for (std::string& e : env_text) env.push_back(e.data());
        env.push_back(nullptr);
        std::string exe = exe_, folder = dir_.path().string();
        char* argv[] = {exe.data(), folder.data(), nullptr};
        const std::string out = dir_.file("program.out");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, env.data());
        posix_spawn_file_actions_destroy(&actions);
        interp_.clear();
        return rc == 0;
    }
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // Waits for the program's interpreter to appear on the screen, and gives it the probes.
    bool wait_for_interpreter(std::chrono::seconds limit) {
        return wait_until([&] { return find_interpreter(); }, limit);
    }
    // Runs `script` in the program's interpreter; its result.
    std::string send(const std::string& script) {
        return ui::Tk::get().call({"send", interp_, script});
    }
    // Starts `script` in the program's interpreter without waiting for it: for a key or a
    // button whose handler may open a dialog that waits for the user. It runs from the
    // program's event loop, not inside the handling of the request: a dialog's own loop
    // would otherwise hold back the requests that came with it.
    void post(const std::string& script) {
        ui::Tk::get().call({"send", "-async", interp_, "after 0 " + ui::Tk::get().call({"list", script})});
    }
    // The same, "" when the script fails or the program does not answer.
    std::string try_send(const std::string& script) {
        try {
            return send(script);
        } catch (const ui::TclError&) {
            return "";
        }
    }
    std::string texts() { return try_send("probe_texts"); }
    // A picture of the screen named `name`, with the program's window brought to the front.
    void shoot(const std::string& name) {
        try_send("raise .; update");
        platform::capture_png(0, (screenshot_folder() / (name + ".png")).string());
    }
    bool shows(const std::string& part) { return texts().find(part) != std::string::npos; }

    // Waits for `done`, checking every 100 ms, at most `limit`; `done` then.
    static bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            ui::Tk::get().update();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    pid_t pid() const { return pid_; }
    std::string folder() const { return dir_.path().string(); }
    std::string output() const {
        try {
            return read_file_bytes(dir_.file("program.out"));
        } catch (const std::exception&) {
            return "";
        }
    }
    std::string net_log() const {
        try {
            return read_file_bytes(dir_.file("net_cache/net_log.txt"));
        } catch (const std::exception&) {
            return "";
        }
    }
    Record network_file() const { return Record::parse(read_file_bytes(dir_.file("network.json"))); }
    // The network file the next start reads.
    void write_network(const Record& network) {
        write_file_atomic(dir_.file("network.json"), network.dump(2));
    }
    // The file `name` of the program's data folder.
    std::string file(const std::string& name) const { return dir_.file(name); }

  private:
    // The installation of the tests' stores (their database key and starting users).
    static std::string installation_text() {
        const Installation inst = test_installation(true);
        Record users = Record::array();
        for (const StartingUser& u : inst.starting_users)
            users.push_back({{"username", u.username}, {"password", u.password}, {"role", u.role},
                             {"full_name", u.full_name}});
        return Record{{"db_secret", inst.db_secret_hex}, {"starting_users", users}}.dump();
    }
    bool find_interpreter() {
        ui::Tk& tk = ui::Tk::get();
        std::string names;
        try {
            names = tk.call({"winfo", "interps"});
        } catch (const ui::TclError&) {
            return false;
        }
        const std::string count = tk.call({"llength", names});
        for (int i = 0; i < std::stoi(count); ++i) {
            const std::string name = tk.call({"lindex", names, std::to_string(i)});
            try {
                if (tk.call({"send", name, "pid"}) != std::to_string(pid_)) continue;
                interp_ = name;
                send(TILL_PROBES);
                return true;
            } catch (const ui::TclError&) {
            }
        }
        return false;
    }

    std::string exe_;
    TempDir dir_;
    pid_t pid_ = -1;
    std::string interp_;
};

}  // namespace varokan::testing
