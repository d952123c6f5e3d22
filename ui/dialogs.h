// Tk's standard dialogs: message boxes, file and folder choosers, and the clipboard.
//
// Every value (title, message, file name, pattern...) reaches Tk as a word of its own, so
// text holding "[", "$" or "{" is shown as it is. The dialogs' own captions and buttons
// are in Azerbaijani whatever the locale of the machine.
//
// Message boxes and file dialogs are modal: the call runs a nested event loop and returns
// when the user has answered. Timers and other events keep running meanwhile.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varokan::ui {

class Widget;

enum class Icon { Info, Warning, Error, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Choice { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageBox {
    // The dialog sits over this widget's window; none or an ended one: the main window.
    const Widget* parent = nullptr;
    std::string title;
    std::string message;
    std::string detail;  // smaller text under the message
    Icon icon = Icon::Info;
    Buttons buttons = Buttons::Ok;
    // The button Enter presses. One that is not among `buttons` is ignored (Tk's first).
    std::optional<Choice> default_choice;
};

// Shows the box and returns the button pressed. Escape and the close box give the
// cancelling button of the set (Cancel, No for yes/no, Ok for a lone Ok, Abort).
Choice message_box(const MessageBox& box);

void show_info(const Widget* parent, const std::string& title, const std::string& message);
void show_warning(const Widget* parent, const std::string& title, const std::string& message);
void show_error(const Widget* parent, const std::string& title, const std::string& message);
// True for Yes.
bool ask_yes_no(const Widget* parent, const std::string& title, const std::string& message,
                Choice default_choice = Choice::Yes, Icon icon = Icon::Question);
// True for Yes, false for No, nothing for Cancel (and Escape or the close box).
std::optional<bool> ask_yes_no_cancel(const Widget* parent, const std::string& title,
                                      const std::string& message,
                                      Choice default_choice = Choice::Yes,
                                      Icon icon = Icon::Question);
// True for Retry.
bool ask_retry_cancel(const Widget* parent, const std::string& title, const std::string& message,
                      Icon icon = Icon::Warning);
// True for Ok.
bool ask_ok_cancel(const Widget* parent, const std::string& title, const std::string& message,
                   Choice default_choice = Choice::Ok, Icon icon = Icon::Question);

// One entry of a file dialog's type list: {"Cədvəllər", {".csv", ".xlsx"}}; no pattern
// means every file.
struct FileType {
    std::string label;
    std::vector<std::string> patterns;
};

struct FileDialog {
    const Widget* parent = nullptr;
    std::string title;
    std::vector<FileType> filetypes;
    std::string defaultextension;  // ".csv": added to a typed name without one
    std::string initialfile;
    std::string initialdir;  // one that does not exist starts in the working folder
};

// The chosen path, or "" when the dialog was cancelled. Tk matches patterns letter case
// and all on Linux, so each pattern's capital form is offered beside it ("QAIME.XLSX"
// shows under ".xlsx").
std::string ask_open_file(const FileDialog& dialog);
// `dialog` with the capital form of each pattern that has lower-case letters added after it.
FileDialog with_capital_patterns(FileDialog dialog);
// The path to write; Tk asks before an existing file is chosen. "" when cancelled.
std::string ask_save_file(const FileDialog& dialog);
// A folder (title, initialdir and parent are read; it must exist). "" when cancelled.
std::string ask_directory(const FileDialog& dialog);

// The words of each call, without running it (tests read them).
std::vector<std::string> message_box_words(const MessageBox& box);
std::vector<std::string> file_dialog_words(const std::string& command, const FileDialog& dialog);

// The clipboard of the display: set replaces what it holds by `text`; get gives its text,
// or "" when it holds none.
void clipboard_set(const std::string& text);
std::string clipboard_get();

}  // namespace varokan::ui
