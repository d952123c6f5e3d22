/*
 * Binds Return and keypad Enter on each listed field, so that the key hands the focus on or runs
 * the final action, and then stops there.
 */
#include "restaurant/screens/fo_setup/enter_chain.h"

#include "ui/entry.h"

namespace varokan::restaurant::fs {

void focus_all(ui::Entry* entry) {
    entry->focus();
    entry->select_all();
}

void enter_chain(const std::vector<ui::Entry*>& fields, ui::Callback on_last) {
    for (size_t i = 0; i < fields.size(); ++i) {
        // Null marks the last field, so a list of one field runs the action straight away.
        ui::Entry* next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
        ui::EventCallback step = [next, on_last](const ui::Event&) {
            if (next) {
                focus_all(next);
            } else {
                const ui::Callback run = on_last;  // the dialog may end while it runs
                run();
            }
            return ui::Flow::Break;
        };
        for (const char* key : {"<Return>", "<KP_Enter>"}) fields[i]->bind(key, step);
    }
}

}  // namespace varokan::restaurant::fs
