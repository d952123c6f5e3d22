#include "ui/variable.h"

#include <tcl.h>

#include <cstring>

#include "ui/tcl.h"

namespace varokan::ui {

namespace {
int64_t g_vars = 0;
}

std::string var_get(const std::string& name) {
    const char* v = Tcl_GetVar2(Tk::get().interp(), name.c_str(), nullptr, TCL_GLOBAL_ONLY);
    return v ? standard_utf8(v, std::strlen(v)) : "";
}

void var_set(const std::string& name, const std::string& value) {
    Tcl_Obj* obj = Tcl_NewStringObj(value.data(), static_cast<int>(value.size()));
    Tcl_IncrRefCount(obj);
    Tcl_Obj* done = Tcl_SetVar2Ex(Tk::get().interp(), name.c_str(), nullptr, obj,
                                  TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
    Tcl_DecrRefCount(obj);
    if (!done) throw TclError(Tcl_GetStringResult(Tk::get().interp()));
}

Variable::Variable(const std::string& initial)
    : name_("::vr_var" + std::to_string(++g_vars)), generation_(Tk::generation()) {
    var_set(name_, initial);
}

Variable::~Variable() {
    if (Tk::exists() && Tk::generation() == generation_)
        Tcl_UnsetVar2(Tk::get().interp(), name_.c_str(), nullptr, TCL_GLOBAL_ONLY);
}

std::string Variable::get() const { return var_get(name_); }
void Variable::set(const std::string& value) { var_set(name_, value); }

bool Variable::on() const {
    std::string v = get();
    return !(v.empty() || v == "0" || v == "false" || v == "no" || v == "off");
}

}  // namespace varokan::ui
