#include "app/lifecycle/start_focus.h"

#include "ui/widget.h"

namespace varokan::app {

namespace {

const int FOCUS_RETRIES_MS[] = {150, 400, 900};

}  // namespace

void focus_at_start(ui::Widget* field) {
    field->focus();
    for (int ms : FOCUS_RETRIES_MS) {
        field->after(ms, [field] {
            try {
                field->focus_force();
                field->focus();
            } catch (const ui::TclError&) {
            }
        });
    }
}

}  // namespace varokan::app
