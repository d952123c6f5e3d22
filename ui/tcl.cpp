#include "ui/tcl.h"

#include <cxxabi.h>
#include <tcl.h>
#include <tk.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

#include "store/errors.h"

namespace varokan::ui {

// ---- Arg ----

namespace {
Tcl_Obj* hold(Tcl_Obj* obj) {
    Tcl_IncrRefCount(obj);
    return obj;
}
}  // namespace

Arg::Arg(const std::string& text)
    : obj_(hold(Tcl_NewStringObj(text.data(), static_cast<int>(text.size())))) {}
Arg::Arg(const char* text) : obj_(hold(Tcl_NewStringObj(text, -1))) {}
Arg::Arg(std::string_view text)
    : obj_(hold(Tcl_NewStringObj(text.data(), static_cast<int>(text.size())))) {}
Arg::Arg(int value) : obj_(hold(Tcl_NewIntObj(value))) {}
Arg::Arg(long value) : obj_(hold(Tcl_NewWideIntObj(value))) {}
Arg::Arg(long long value) : obj_(hold(Tcl_NewWideIntObj(value))) {}
Arg::Arg(double value) : obj_(hold(Tcl_NewDoubleObj(value))) {}
Arg::Arg(const std::vector<std::string>& list) : obj_(hold(Tcl_NewListObj(0, nullptr))) {
    for (const auto& item : list)
        Tcl_ListObjAppendElement(nullptr, obj_,
                                 Tcl_NewStringObj(item.data(), static_cast<int>(item.size())));
}
Arg::Arg(const Arg& other) : obj_(hold(other.obj_)) {}
Arg& Arg::operator=(const Arg& other) {
    if (this != &other) {
        Tcl_Obj* old = obj_;
        obj_ = hold(other.obj_);
        Tcl_DecrRefCount(old);
    }
    return *this;
}
Arg::~Arg() { Tcl_DecrRefCount(obj_); }

// Tcl 8.6 keeps characters beyond U+FFFF (emoji) as two surrogate halves, and text it
// built itself (an entry's text, the clipboard) comes back with each half written as its
// own 3-byte sequence. Tcl's utf-8 encoding writes the standard 4-byte form.
std::string standard_utf8(const char* s, size_t len) {
    std::string text(s, len);
    if (text.find('\xED') == std::string::npos) return text;  // no byte that starts a half
    Tcl_Encoding utf8 = Tcl_GetEncoding(nullptr, "utf-8");
    if (!utf8) return text;
    Tcl_DString out;
    Tcl_DStringInit(&out);
    Tcl_UtfToExternalDString(utf8, text.data(), static_cast<int>(text.size()), &out);
    std::string result(Tcl_DStringValue(&out), static_cast<size_t>(Tcl_DStringLength(&out)));
    Tcl_DStringFree(&out);
    Tcl_FreeEncoding(utf8);
    return result;
}

// ---- callbacks as Tcl commands ----

namespace {

Tk* g_tk = nullptr;

struct ProcBox {
    CommandProc proc;
    std::string name;
};

struct EventBox {
    EventCallback fn;
    std::string name;
};

std::string obj_text(Tcl_Obj* obj) {
    int len = 0;
    const char* s = Tcl_GetStringFromObj(obj, &len);
    return standard_utf8(s, static_cast<size_t>(len));
}

int to_int(Tcl_Obj* obj) {
    Tcl_WideInt v = 0;
    if (Tcl_GetWideIntFromObj(nullptr, obj, &v) != TCL_OK) return 0;  // Tk's "??"
    return static_cast<int>(v);
}

// The readable type name of an exception ("varokan::ValidationError").
std::string kind_name(const std::exception& e) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return out;
}

// Runs a callback; an exception goes to the error hook and the event goes on as handled.
template <class F>
int guarded(const std::string& where, F&& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const DbError*>(&e);
        Tk::get().report_error(where, e.what(), kind_name(e), db ? db->sqlite_text() : "");
    } catch (...) {
        Tk::get().report_error(where, "naməlum xəta", "unknown");
    }
    return TCL_OK;
}

int run_proc(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* box = static_cast<ProcBox*>(data);
    std::vector<std::string> args;
    args.reserve(objc > 0 ? objc - 1 : 0);
    for (int i = 1; i < objc; ++i) args.push_back(obj_text(objv[i]));
    return guarded(box->name, [&] {
        std::string result = box->proc(args);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(result.data(), static_cast<int>(result.size())));
        return TCL_OK;
    });
}

// The fields bind_script passes, in this order.
constexpr const char* EVENT_FIELDS = " %W %x %y %X %Y %K %A %k %s %D %w %h %b";

int run_event(ClientData data, Tcl_Interp*, int objc, Tcl_Obj* const objv[]) {
    auto* box = static_cast<EventBox*>(data);
    Event ev;
    if (objc >= 14) {
        ev.widget = obj_text(objv[1]);
        ev.x = to_int(objv[2]);
        ev.y = to_int(objv[3]);
        ev.x_root = to_int(objv[4]);
        ev.y_root = to_int(objv[5]);
        ev.keysym = obj_text(objv[6]);
        if (ev.keysym == "??") ev.keysym.clear();
        ev.text = obj_text(objv[7]);
        if (ev.text == "??") ev.text.clear();
        ev.keycode = to_int(objv[8]);
        ev.state = to_int(objv[9]);
        ev.delta = to_int(objv[10]);
        ev.width = to_int(objv[11]);
        ev.height = to_int(objv[12]);
        ev.button = to_int(objv[13]);
    }
    return guarded(box->name, [&] { return box->fn(ev) == Flow::Break ? TCL_BREAK : TCL_OK; });
}

void free_proc(ClientData data) { delete static_cast<ProcBox*>(data); }
void free_event(ClientData data) { delete static_cast<EventBox*>(data); }

}  // namespace

// ---- Tk ----

Tk& Tk::get() {
    if (!g_tk) g_tk = new Tk();
    return *g_tk;
}

bool Tk::exists() { return g_tk != nullptr; }

namespace {
int g_generation = 0;

// Tk's standard fonts, held while the interpreter lives. A Tk widget first takes its
// font option's default (TkDefaultFont, TkTextFont...) and only then the font it was
// given; a font that no widget holds is built anew each time, a fontconfig search of
// about a millisecond per widget made.
const char* const STANDARD_FONTS[] = {"TkDefaultFont", "TkTextFont",    "TkFixedFont",
                                      "TkMenuFont",    "TkHeadingFont", "TkCaptionFont",
                                      "TkTooltipFont"};
std::vector<Tk_Font> g_held_fonts;

void hold_standard_fonts(Tcl_Interp* interp) {
    for (const char* name : STANDARD_FONTS) {
        Tcl_Obj* obj = Tcl_NewStringObj(name, -1);
        Tcl_IncrRefCount(obj);
        if (Tk_Font f = Tk_AllocFontFromObj(interp, Tk_MainWindow(interp), obj))
            g_held_fonts.push_back(f);
        Tcl_DecrRefCount(obj);
    }
    Tcl_ResetResult(interp);
}

void release_standard_fonts() {
    // Once the main window is gone Tk has dropped its font tables with it; the handles
    // then point at nothing and must only be forgotten.
    if (Tk_GetNumMainWindows() > 0)
        for (Tk_Font f : g_held_fonts) Tk_FreeFont(f);
    g_held_fonts.clear();
}
}  // namespace

int Tk::generation() { return g_generation; }

void Tk::shutdown() {
    delete g_tk;
    g_tk = nullptr;
}

Tk::Tk() {
    Tcl_FindExecutable(nullptr);
    interp_ = Tcl_CreateInterp();
    if (Tcl_Init(interp_) != TCL_OK || Tk_Init(interp_) != TCL_OK) {
        std::string why = Tcl_GetStringResult(interp_);
        Tcl_DeleteInterp(interp_);
        interp_ = nullptr;
        throw TclError("Pəncərə sistemi açılmadı: " + why);
    }
    g_tk = this;
    ++g_generation;
    // Points are 1/72 inch at 96 dots per inch whatever the X server claims, so that
    // fonts have one size on every screen and under the test server.
    call({"tk", "scaling", 96.0 / 72.0});
    hold_standard_fonts(interp_);
    // Errors raised inside Tk's own event handling reach the same hook.
    std::string hook = command(
        [this](const std::vector<std::string>& args) {
            report_error("bgerror", args.empty() ? std::string() : args[0], "TclError");
            return std::string();
        },
        "bgerror");
    call({"rename", hook, "::bgerror"});
}

Tk::~Tk() {
    if (interp_) {
        Tcl_Preserve(interp_);
        release_standard_fonts();
        Tcl_Eval(interp_, "catch {destroy .}");
        Tcl_DeleteInterp(interp_);
        Tcl_Release(interp_);
    }
}

std::string Tk::new_name(const std::string& hint) {
    return "::vr_" + hint + std::to_string(++counter_);
}

std::string Tk::call(const Words& words) {
    std::vector<Tcl_Obj*> objv;
    objv.reserve(words.size());
    for (const auto& w : words) objv.push_back(w.obj());
    int code = Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
    std::string result = obj_text(Tcl_GetObjResult(interp_));
    if (code == TCL_ERROR) throw TclError(result);
    return result;
}

bool Tk::try_call(const Words& words) {
    try {
        call(words);
        return true;
    } catch (const TclError& e) {
        report_error(words.empty() ? std::string() : obj_text(words[0].obj()), e.what(),
                     "TclError");
        return false;
    }
}

std::string Tk::eval_script(const std::string& script) {
    int code = Tcl_EvalEx(interp_, script.data(), static_cast<int>(script.size()), TCL_EVAL_GLOBAL);
    std::string result = Tcl_GetStringResult(interp_);
    if (code == TCL_ERROR) throw TclError(result);
    return result;
}

std::string Tk::command(CommandProc proc, const std::string& hint) {
    auto* box = new ProcBox{std::move(proc), new_name(hint)};
    Tcl_CreateObjCommand(interp_, box->name.c_str(), run_proc, box, free_proc);
    return box->name;
}

void Tk::run_guarded(const std::string& where, const std::function<void()>& fn) {
    guarded(where, [&] {
        fn();
        return TCL_OK;
    });
}

std::string Tk::command(Callback fn, const std::string& hint) {
    return command(
        [fn = std::move(fn)](const std::vector<std::string>&) {
            fn();
            return std::string();
        },
        hint);
}

std::string Tk::event_command(EventCallback fn, const std::string& hint) {
    auto* box = new EventBox{std::move(fn), new_name(hint)};
    Tcl_CreateObjCommand(interp_, box->name.c_str(), run_event, box, free_event);
    return box->name;
}

void Tk::forget(const std::string& name) {
    if (interp_) Tcl_DeleteCommand(interp_, name.c_str());
}

std::string Tk::bind_script(const std::string& command_name) { return command_name + EVENT_FIELDS; }

std::string Tk::after(int ms, Callback fn) {
    // The command deletes itself after its one run.
    auto name = std::make_shared<std::string>();
    *name = command(
        [this, name, fn = std::move(fn)] {
            std::string self = *name;
            Callback keep = fn;  // the command and this closure go away with forget()
            forget(self);
            keep();
        },
        "after");
    return call({"after", std::max(ms, 0), *name});
}

std::string Tk::after_idle(Callback fn) {
    auto name = std::make_shared<std::string>();
    *name = command(
        [this, name, fn = std::move(fn)] {
            std::string self = *name;
            Callback keep = fn;
            forget(self);
            keep();
        },
        "idle");
    return call({"after", "idle", *name});
}

void Tk::after_cancel(const std::string& id) {
    if (id.empty()) return;
    try {
        // Free the waiting command too, so a cancelled timer leaves nothing behind.
        auto info = split_list(call({"after", "info", id}));
        call({"after", "cancel", id});
        if (!info.empty()) forget(info[0]);
    } catch (const TclError&) {
        // Already ran or never existed: nothing to cancel.
    }
}

void Tk::update_idletasks() { call({"update", "idletasks"}); }

void Tk::layer_update_idletasks() {
    if (!idle_blocked()) update_idletasks();
}

void Tk::update() { call({"update"}); }

void Tk::mainloop() {
    quit_ = false;
    while (!quit_ && Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(0);
}

void Tk::quit() { quit_ = true; }

bool Tk::main_window_alive() const { return Tk_GetNumMainWindows() > 0; }

void Tk::wait_until(const std::function<bool()>& done) {
    while (!done() && Tk_GetNumMainWindows() > 0) Tcl_DoOneEvent(0);
}

void Tk::report_error(const std::string& where, const std::string& what, const std::string& kind,
                      const std::string& detail) {
    ++errors_reported_;
    if (error_report_) {
        try {
            error_report_(CallbackError{where, kind, what, detail});
            return;
        } catch (...) {
            // A failing report must not take the program down; fall through to stderr.
        }
    }
    if (error_hook_) {
        try {
            error_hook_(where, what);
            return;
        } catch (...) {
            // A failing hook must not take the program down; fall through to stderr.
        }
    }
    std::cerr << "UI xətası (" << where << "): " << what << "\n";
}

std::vector<std::string> split_list(const std::string& list) {
    std::vector<std::string> out;
    Tcl_Obj* obj = hold(Tcl_NewStringObj(list.data(), static_cast<int>(list.size())));
    int n = 0;
    Tcl_Obj** items = nullptr;
    if (Tcl_ListObjGetElements(nullptr, obj, &n, &items) == TCL_OK)
        for (int i = 0; i < n; ++i) out.push_back(obj_text(items[i]));
    Tcl_DecrRefCount(obj);
    return out;
}

}  // namespace varokan::ui
