// Child widget references that may have ended.
#include "app/kits/widget_ref.h"

#include "ui/widget.h"

namespace varokan::app {

// The stored pointer is only compared, never dereferenced, as its object may have ended; the path
// is asked of the listed child.
ui::Widget* ref_object(const ui::Widget* parent, const WidgetRef& ref) {
    if (!parent || !ref.page) return nullptr;
    for (const auto& child : parent->children())
        if (child.get() == ref.page && child->path() == ref.path) return child.get();
    return nullptr;
}

// Also drops a child whose Tk window is gone.
ui::Widget* ref_live(const ui::Widget* parent, const WidgetRef& ref) {
    ui::Widget* child = ref_object(parent, ref);
    return child && child->exists() ? child : nullptr;
}

}  // namespace varokan::app
