#include "ui/dialogs.h"

#include <tcl.h>

#include <algorithm>
#include <filesystem>

#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::ui {

namespace {

// Tk's dialogs take their captions from its message catalogue. These are set for every
// locale Tk may pick, so that an English or Russian machine shows the same words.
const std::pair<const char*, const char*> CAPTIONS[] = {
    {"&OK", "&OK"},
    {"&Cancel", "&Ləğv et"},
    {"&Yes", "&Bəli"},
    {"&No", "&Xeyr"},
    {"&Retry", "&Təkrarla"},
    {"&Abort", "&Dayandır"},
    {"&Ignore", "&Keç"},
    {"Open", "Aç"},
    {"&Open", "&Aç"},
    {"Save As", "Yadda saxla"},
    {"&Save", "&Yadda saxla"},
    {"Choose Directory", "Qovluq seçin"},
    {"&Directory:", "&Qovluq:"},
    {"File &name:", "Fayl &adı:"},
    {"File &names:", "Fayl &adları:"},
    {"Files of &type:", "Fayl &növü:"},
    {"&Selection:", "&Seçim:"},
    {"Show &Hidden Files and Directories", "&Gizli faylları və qovluqları göstər"},
    {"Show &Hidden Directories", "&Gizli qovluqları göstər"},
    {"File \"%1$s\" already exists.\nDo you want to overwrite it?",
     "\"%1$s\" faylı artıq var.\nÜzərinə yazılsın?"},
    {"File \"%1$s\"  does not exist.", "\"%1$s\" faylı yoxdur."},
    {"Directory \"%1$s\" does not exist.", "\"%1$s\" qovluğu yoxdur."},
    {"Cannot change to the directory \"%1$s\".\nPermission denied.",
     "\"%1$s\" qovluğuna keçmək olmur.\nİcazə yoxdur."},
    {"Invalid file name \"%1$s\".", "Fayl adı yanlışdır: \"%1$s\"."},
};

void ensure_captions() {
    static int done_for = -1;
    if (done_for == Tk::generation()) return;
    Tk& tk = Tk::get();
    done_for = Tk::generation();
    try {
        // mcset files the text under the namespace it is called from: Tk's own.
        std::vector<std::string> locales = split_list(tk.call({"::msgcat::mcpreferences"}));
        if (locales.empty()) locales.emplace_back("");
        for (const auto& locale : locales)
            for (const auto& [key, text] : CAPTIONS)
                tk.call({"namespace", "eval", "::tk",
                         std::vector<std::string>{"::msgcat::mcset", locale, key, text}});
    } catch (const TclError& e) {
        // Without the catalogue Tk shows its English captions; the dialog still works.
        tk.report_error("dialogs", e.what());
    }
}

// The top-level window a dialog belongs to.
std::string parent_window(const Widget* parent) {
    if (!parent || !parent->exists()) return ".";
    try {
        return Tk::get().call({"winfo", "toplevel", parent->path()});
    } catch (const TclError&) {
        return ".";
    }
}

const char* icon_word(Icon icon) {
    switch (icon) {
        case Icon::Info:
            return "info";
        case Icon::Warning:
            return "warning";
        case Icon::Error:
            return "error";
        case Icon::Question:
            return "question";
    }
    return "info";
}

const char* choice_word(Choice c) {
    switch (c) {
        case Choice::Ok:
            return "ok";
        case Choice::Cancel:
            return "cancel";
        case Choice::Yes:
            return "yes";
        case Choice::No:
            return "no";
        case Choice::Retry:
            return "retry";
        case Choice::Abort:
            return "abort";
        case Choice::Ignore:
            return "ignore";
    }
    return "ok";
}

struct ButtonSet {
    const char* type;
    std::vector<Choice> choices;
    Choice cancel;  // what Escape and the close box give
};

ButtonSet button_set(Buttons b) {
    switch (b) {
        case Buttons::Ok:
            return {"ok", {Choice::Ok}, Choice::Ok};
        case Buttons::OkCancel:
            return {"okcancel", {Choice::Ok, Choice::Cancel}, Choice::Cancel};
        case Buttons::YesNo:
            return {"yesno", {Choice::Yes, Choice::No}, Choice::No};
        case Buttons::YesNoCancel:
            return {"yesnocancel", {Choice::Yes, Choice::No, Choice::Cancel}, Choice::Cancel};
        case Buttons::RetryCancel:
            return {"retrycancel", {Choice::Retry, Choice::Cancel}, Choice::Cancel};
        case Buttons::AbortRetryIgnore:
            return {
                "abortretryignore", {Choice::Abort, Choice::Retry, Choice::Ignore}, Choice::Abort};
    }
    return {"ok", {Choice::Ok}, Choice::Ok};
}

// A Tcl list of `items`, quoted by Tcl itself.
std::string tcl_list(const std::vector<std::string>& items) {
    Arg list(items);
    return Tcl_GetString(list.obj());
}

Words as_words(const std::vector<std::string>& words) { return Words(words.begin(), words.end()); }

std::string run_file_dialog(const std::string& command, const FileDialog& dialog) {
    ensure_captions();
    try {
        return Tk::get().call(as_words(file_dialog_words(command, dialog)));
    } catch (const TclError& e) {
        Tk::get().report_error(command, e.what());
        return "";
    }
}

}  // namespace

std::vector<std::string> message_box_words(const MessageBox& box) {
    const ButtonSet set = button_set(box.buttons);
    std::vector<std::string> words{"tk_messageBox", "-parent",           parent_window(box.parent),
                                   "-icon",         icon_word(box.icon), "-type",
                                   set.type,        "-message",          box.message};
    if (!box.title.empty()) words.insert(words.end(), {"-title", box.title});
    if (!box.detail.empty()) words.insert(words.end(), {"-detail", box.detail});
    if (box.default_choice &&
        std::find(set.choices.begin(), set.choices.end(), *box.default_choice) != set.choices.end())
        words.insert(words.end(), {"-default", choice_word(*box.default_choice)});
    return words;
}

Choice message_box(const MessageBox& box) {
    ensure_captions();
    const ButtonSet set = button_set(box.buttons);
    std::string answer;
    try {
        answer = Tk::get().call(as_words(message_box_words(box)));
    } catch (const TclError& e) {
        Tk::get().report_error("tk_messageBox", e.what());
        return set.cancel;
    }
    for (Choice c : set.choices)
        if (answer == choice_word(c)) return c;
    return set.cancel;
}

void show_info(const Widget* parent, const std::string& title, const std::string& message) {
    message_box({parent, title, message, "", Icon::Info, Buttons::Ok, std::nullopt});
}

void show_warning(const Widget* parent, const std::string& title, const std::string& message) {
    message_box({parent, title, message, "", Icon::Warning, Buttons::Ok, std::nullopt});
}

void show_error(const Widget* parent, const std::string& title, const std::string& message) {
    message_box({parent, title, message, "", Icon::Error, Buttons::Ok, std::nullopt});
}

bool ask_yes_no(const Widget* parent, const std::string& title, const std::string& message,
                Choice default_choice, Icon icon) {
    return message_box({parent, title, message, "", icon, Buttons::YesNo, default_choice}) ==
           Choice::Yes;
}

std::optional<bool> ask_yes_no_cancel(const Widget* parent, const std::string& title,
                                      const std::string& message, Choice default_choice,
                                      Icon icon) {
    const Choice c =
        message_box({parent, title, message, "", icon, Buttons::YesNoCancel, default_choice});
    if (c == Choice::Cancel) return std::nullopt;
    return c == Choice::Yes;
}

bool ask_retry_cancel(const Widget* parent, const std::string& title, const std::string& message,
                      Icon icon) {
    return message_box({parent, title, message, "", icon, Buttons::RetryCancel, Choice::Retry}) ==
           Choice::Retry;
}

bool ask_ok_cancel(const Widget* parent, const std::string& title, const std::string& message,
                   Choice default_choice, Icon icon) {
    return message_box({parent, title, message, "", icon, Buttons::OkCancel, default_choice}) ==
           Choice::Ok;
}

std::vector<std::string> file_dialog_words(const std::string& command, const FileDialog& dialog) {
    std::vector<std::string> words{command, "-parent", parent_window(dialog.parent)};
    if (!dialog.title.empty()) words.insert(words.end(), {"-title", dialog.title});
    if (!dialog.initialdir.empty()) {
        std::error_code ec;
        if (std::filesystem::is_directory(dialog.initialdir, ec))
            words.insert(words.end(), {"-initialdir", dialog.initialdir});
    }
    if (command == "tk_chooseDirectory") {
        words.insert(words.end(), {"-mustexist", "1"});
        return words;
    }
    if (!dialog.initialfile.empty())
        words.insert(words.end(), {"-initialfile", dialog.initialfile});
    if (!dialog.defaultextension.empty())
        words.insert(words.end(), {"-defaultextension", dialog.defaultextension});
    if (!dialog.filetypes.empty()) {
        std::vector<std::string> types;
        for (const auto& t : dialog.filetypes)
            types.push_back(tcl_list(
                {t.label,
                 tcl_list(t.patterns.empty() ? std::vector<std::string>{"*"} : t.patterns)}));
        words.insert(words.end(), {"-filetypes", tcl_list(types)});
    }
    return words;
}

FileDialog with_capital_patterns(FileDialog dialog) {
    for (FileType& type : dialog.filetypes) {
        std::vector<std::string> patterns;
        for (const std::string& p : type.patterns) {
            patterns.push_back(p);
            std::string upper = p;
            for (char& c : upper)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            if (upper != p && std::find(type.patterns.begin(), type.patterns.end(), upper) == type.patterns.end())
                patterns.push_back(upper);
        }
        type.patterns = std::move(patterns);
    }
    return dialog;
}

std::string ask_open_file(const FileDialog& dialog) {
    return run_file_dialog("tk_getOpenFile", with_capital_patterns(dialog));
}
std::string ask_save_file(const FileDialog& dialog) {
    return run_file_dialog("tk_getSaveFile", dialog);
}
std::string ask_directory(const FileDialog& dialog) {
    return run_file_dialog("tk_chooseDirectory", dialog);
}

void clipboard_set(const std::string& text) {
    Tk& tk = Tk::get();
    try {
        tk.call({"clipboard", "clear", "-displayof", "."});
        // "--" ends the options: a text that starts with "-" is still the text.
        tk.call({"clipboard", "append", "-displayof", ".", "--", text});
    } catch (const TclError& e) {
        // No main window any more (the program is closing): nothing to copy into.
        tk.report_error("clipboard", e.what());
    }
}

std::string clipboard_get() {
    Tk& tk = Tk::get();
    // UTF8_STRING first, so that text from other programs keeps its letters; STRING for
    // programs that offer nothing else.
    for (const char* type : {"UTF8_STRING", "STRING"}) {
        try {
            return tk.call({"clipboard", "get", "-displayof", ".", "-type", type});
        } catch (const TclError&) {
            // Empty, not text, or not in this form: try the next.
        }
    }
    return "";
}

}  // namespace varokan::ui
