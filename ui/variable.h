// Tk variables (the value a entry, switch or segmented button shows), read and written
// from C++ without scripts.
#pragma once

#include <string>

namespace varokan::ui {

class Variable {
  public:
    // A new global Tcl variable with a unique name and `initial` as its value.
    explicit Variable(const std::string& initial = "");
    // Unsets the Tcl variable.
    ~Variable();
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

    const std::string& name() const { return name_; }
    std::string get() const;
    void set(const std::string& value);
    // Boolean form used by switches and check boxes: "1" / "0".
    bool on() const;
    void set_on(bool on) { set(on ? "1" : "0"); }

  private:
    std::string name_;
    int generation_ = 0;
};

// Reads and writes a global Tcl variable by name.
std::string var_get(const std::string& name);
void var_set(const std::string& name, const std::string& value);

}  // namespace varokan::ui
