// The Tcl/Tk interpreter of the window thread and the way C++ talks to it.
//
// Every Tcl command is built as a list of separate words (`Tcl_EvalObjv`), each value its
// own Tcl object: a product name holding "[", "$", "{" or "\" reaches Tk as plain text
// and runs nothing. No code here pastes a value into a script.
//
// C++ callbacks become Tcl commands bound to std::function. An exception thrown inside a
// callback never ends the program: it goes to the error hook (the main window logs it).
// The interpreter belongs to the thread that made it; it is not thread safe.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

struct Tcl_Interp;
struct Tcl_Obj;

namespace varokan::ui {

// A Tcl command failed; what() is Tcl's own message.
class TclError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One word of a Tcl command. Holds its own reference to a Tcl object.
class Arg {
  public:
    Arg(const std::string& text);
    Arg(const char* text);
    Arg(std::string_view text);
    Arg(int value);
    Arg(long value);
    Arg(long long value);
    Arg(double value);
    Arg(const std::vector<std::string>& list);  // a Tcl list
    Arg(const Arg& other);
    Arg& operator=(const Arg& other);
    ~Arg();
    Tcl_Obj* obj() const { return obj_; }

  private:
    Tcl_Obj* obj_;
};

using Words = std::vector<Arg>;

// What a bound callback answers: `Go` lets later bindings run, `Break` stops them (Tk's
// "break", which skips the remaining bind tags of the event).
enum class Flow { Go, Break };

// The fields of an event as Tk reports them (screen pixels; X11 modifier bits).
struct Event {
    std::string widget;          // path name of the widget that got the event
    int x = 0, y = 0;            // inside that widget
    int x_root = 0, y_root = 0;  // on the screen
    std::string keysym;          // "Return", "a", "F5"...
    std::string text;            // the character typed, UTF-8; empty for other keys
    int keycode = 0;
    int state = 0;  // X11 modifier mask: Shift 1, Lock 2, Control 4, Mod1 (Alt) 8
    int delta = 0;  // wheel steps (X11 sends wheels as buttons 4 and 5; see ScrollableFrame)
    int width = 0, height = 0;  // <Configure>
    int button = 0;

    bool shift() const { return state & 1; }
    bool control() const { return state & 4; }
    bool alt() const { return state & 8; }
};

using Callback = std::function<void()>;
using EventCallback = std::function<Flow(const Event&)>;
using CommandProc = std::function<std::string(const std::vector<std::string>& args)>;
using ErrorHook = std::function<void(const std::string& where, const std::string& what)>;

// A failure inside a callback as the error report sees it.
struct CallbackError {
    std::string where;        // the callback (Tcl command) or the Tk facility that failed
    std::string kind;         // the exception's type ("varokan::ValidationError", "TclError"...)
    std::string what;         // its message
    std::string detail = "";  // for the error log only: the database library's own text
};
using ErrorReport = std::function<void(const CallbackError&)>;

class Tk {
  public:
    // The interpreter of this process, made with Tk on first use. Needs a display.
    static Tk& get();
    static bool exists();
    // Ends the interpreter and every window (tests make a fresh one per case).
    static void shutdown();
    // Counts the interpreters made so far; caches of Tk names compare it to know when
    // their names belong to an interpreter that is gone.
    static int generation();

    Tcl_Interp* interp() const { return interp_; }

    // Runs one command, each word separate; returns its result. Throws TclError.
    std::string call(const Words& words);
    std::string call(std::initializer_list<Arg> words) { return call(Words(words)); }
    // The same, but a failure is only reported to the error hook (for clean-up paths).
    bool try_call(const Words& words);
    // Runs a script of our own source text (never user text). Throws TclError.
    std::string eval_script(const std::string& script);

    // A new Tcl command that runs `proc`; returns its name. Delete it with `forget`.
    std::string command(CommandProc proc, const std::string& hint = "cb");
    std::string command(Callback fn, const std::string& hint = "cb");
    // A command for `bind`: gets the event fields (see bind_script) and may break.
    std::string event_command(EventCallback fn, const std::string& hint = "ev");
    void forget(const std::string& name);
    // The script to give `bind` for an event command made above.
    static std::string bind_script(const std::string& command_name);

    // Timers of Tk's event loop; each runs once. Ids are Tk's own ("after#12").
    std::string after(int ms, Callback fn);
    std::string after_idle(Callback fn);
    void after_cancel(const std::string& id);

    void update_idletasks();
    void update();  // handles every pending event
    // Runs the event loop until `quit` is called or the last window closes.
    void mainloop();
    void quit();
    // Whether the main window "." still exists (destroying it ends the program's windows).
    bool main_window_alive() const;
    // Runs events until `done` answers true (a dialog waiting for its answer).
    void wait_until(const std::function<bool()>& done);

    // Where exceptions from callbacks and Tcl background errors go. By default they are
    // written to standard error.
    void set_error_hook(ErrorHook hook) { error_hook_ = std::move(hook); }
    // The same with the error's kind (the main window's error log uses it); it takes
    // precedence over the plain hook.
    void set_error_report(ErrorReport report) { error_report_ = std::move(report); }
    void report_error(const std::string& where, const std::string& what,
                      const std::string& kind = "", const std::string& detail = "");
    // Runs `fn` as a callback runs: an exception goes to the error hook (for handlers
    // called straight from Tk's C code, where none may escape).
    void run_guarded(const std::string& where, const std::function<void()>& fn);
    // How many callback errors were reported (tests read it).
    int64_t errors_reported() const { return errors_reported_; }

    // Idle-task guard: while held, the widget layer itself does not force idle passes
    // (page builds hold it so that nothing half-built is shown).
    void block_idle() { ++idle_block_; }
    void unblock_idle() {
        if (idle_block_ > 0) --idle_block_;
    }
    bool idle_blocked() const { return idle_block_ > 0; }
    // The widget layer's own idle pass: skipped while the guard is held.
    void layer_update_idletasks();

    Tk(const Tk&) = delete;
    Tk& operator=(const Tk&) = delete;

  private:
    Tk();
    ~Tk();
    std::string new_name(const std::string& hint);

    Tcl_Interp* interp_ = nullptr;
    ErrorHook error_hook_;
    ErrorReport error_report_;
    int64_t counter_ = 0;
    int64_t errors_reported_ = 0;
    int idle_block_ = 0;
    bool quit_ = false;
};

// Holds the idle-task guard for one scope.
class IdleBlock {
  public:
    IdleBlock() { Tk::get().block_idle(); }
    ~IdleBlock() { Tk::get().unblock_idle(); }
    IdleBlock(const IdleBlock&) = delete;
    IdleBlock& operator=(const IdleBlock&) = delete;
};

// Text Tcl gives back, in standard UTF-8 (Tcl 8.6 may hand emoji over as two halves).
std::string standard_utf8(const char* s, size_t len);

// Splits a Tcl list into its elements.
std::vector<std::string> split_list(const std::string& list);

// The whole number a Tk answer starts with ("12", "12.5" -> 12); `fallback` when it starts
// with none.
inline int to_int(const std::string& text, int fallback = 0) {
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The display's bell: the till's short "no" to a key it refuses.
inline void bell() { Tk::get().try_call({"bell"}); }

}  // namespace varokan::ui
