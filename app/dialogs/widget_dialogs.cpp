// The dialogs' shared defaults and the widget layer's dialogs.
#include "app/dialogs/widget_dialogs.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/window_kits.h"
#include "store/text_fold.h"
#include "ui/dialogs.h"
#include "ui/widget.h"

namespace varokan::app {

// What every kind of dialogs shares: the question with quick answers asked as the plain
// prompt, and the dialogs over another window answered as these.
std::optional<std::string> Dialogs::ask_quick(const std::string& title, const std::string& prompt,
                                              const std::string& initial,
                                              const std::vector<std::string>&, bool secret) {
    // The list of quick answers is dropped here, since neither prompt takes one.
    const std::optional<std::string> typed =
        secret ? ask_secret(title, prompt, "•", initial) : ask_value(title, prompt, initial);
    // A closed prompt stays none, while a confirmed blank text goes on to the trim and comes back
    // as an empty string, so callers can tell the two apart.
    if (!typed) return std::nullopt;
    return trim_ascii(*typed);
}

Dialogs& Dialogs::over(const ui::Widget*) { return *this; }

void WidgetDialogs::info(const std::string& title, const std::string& message) {
    ui::show_info(box_parent(), title, message);
}

void WidgetDialogs::warning(const std::string& title, const std::string& message) {
    ui::show_warning(box_parent(), title, message);
}

void WidgetDialogs::error(const std::string& title, const std::string& message) {
    ui::show_error(box_parent(), title, message);
}

bool WidgetDialogs::ask_yes_no(const std::string& title, const std::string& message) {
    return ui::ask_yes_no(box_parent(), title, message, ui::Choice::No);
}

std::optional<bool> WidgetDialogs::ask_yes_no_cancel(const std::string& title,
                                                     const std::string& message) {
    return ui::ask_yes_no_cancel(box_parent(), title, message, ui::Choice::Cancel);
}

bool WidgetDialogs::ask_retry_cancel(const std::string& title, const std::string& message) {
    return ui::ask_retry_cancel(box_parent(), title, message);
}

std::optional<std::string> WidgetDialogs::ask_value(const std::string& title,
                                                    const std::string& prompt,
                                                    const std::string& initial) {
    // Shares one prompt function with ask_secret. It receives only the texts, so `parent_path_`
    // steers the message boxes but not this window. Unlike `quick_` it has no fallback: calling it
    // empty throws std::bad_function_call.
    return prompt_(title, prompt, "", initial);
}

std::optional<std::string> WidgetDialogs::ask_secret(const std::string& title,
                                                     const std::string& prompt,
                                                     const std::string& show,
                                                     const std::string& initial) {
    return prompt_(title, prompt, show, initial);
}

std::optional<std::string> WidgetDialogs::ask_quick(const std::string& title,
                                                    const std::string& prompt,
                                                    const std::string& initial,
                                                    const std::vector<std::string>& quick,
                                                    bool secret) {
    // The qualified name runs the base version; a plain call would come back here without end. The
    // base then asks through the virtual ask_value or ask_secret, and so still ends in `prompt_`.
    if (!quick_) return Dialogs::ask_quick(title, prompt, initial, quick, secret);
    return quick_(title, prompt, initial, quick, secret);
}

WidgetDialogs::PromptWindow kit_prompt_window(AppContext& ctx) {
    // Holds `ctx` by reference, so the context must outlive the function and its copies. The kit
    // is looked up at each prompt, not when the function is made.
    return [&ctx](const std::string& title, const std::string& prompt, const std::string& show,
                  const std::string& initial) {
        return ctx.kits().dialog_kit()._prompt_window(title, prompt, show, initial);
    };
}

Dialogs& WidgetDialogs::over(const ui::Widget* parent) {
    if (!parent || parent == &owner_) return *this;
    // The first request for a path adds a null entry that the next line fills; a second request
    // for that path finds it and gets the same object. Entries are not erased here, so references
    // already handed out stay valid.
    std::unique_ptr<WidgetDialogs>& kept = over_[parent->path()];
    // Plain `new`, because std::make_unique cannot reach the private constructor.
    if (!kept) kept.reset(new WidgetDialogs(owner_, parent->path(), prompt_, quick_));
    return *kept;
}

const ui::Widget* WidgetDialogs::box_parent() const {
    if (parent_path_.empty()) return &owner_;
    // The cast is needed because the lookup takes a non-const widget; what it finds is passed on
    // as const again.
    const ui::Widget* live = ui::find_live_widget(const_cast<ui::Widget&>(owner_), parent_path_);
    return live ? live : &owner_;
}

}  // namespace varokan::app
