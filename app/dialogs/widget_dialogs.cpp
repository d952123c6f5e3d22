#include "app/dialogs/widget_dialogs.h"

#include "ui/dialogs.h"

namespace varokan::app {

void WidgetDialogs::info(const std::string& title, const std::string& message) {
    ui::show_info(&owner_, title, message);
}

void WidgetDialogs::warning(const std::string& title, const std::string& message) {
    ui::show_warning(&owner_, title, message);
}

void WidgetDialogs::error(const std::string& title, const std::string& message) {
    ui::show_error(&owner_, title, message);
}

bool WidgetDialogs::ask_yes_no(const std::string& title, const std::string& message) {
    return ui::ask_yes_no(&owner_, title, message, ui::Choice::No);
}

std::optional<bool> WidgetDialogs::ask_yes_no_cancel(const std::string& title,
                                                     const std::string& message) {
    return ui::ask_yes_no_cancel(&owner_, title, message, ui::Choice::Cancel);
}

std::optional<std::string> WidgetDialogs::ask_value(const std::string& title,
                                                    const std::string& prompt,
                                                    const std::string& initial) {
    return prompt_(title, prompt, "", initial);
}

std::optional<std::string> WidgetDialogs::ask_secret(const std::string& title,
                                                     const std::string& prompt,
                                                     const std::string& show,
                                                     const std::string& initial) {
    return prompt_(title, prompt, show, initial);
}

}  // namespace varokan::app
