// The quick search panel in its two homes: the blank start screen and the Ctrl+F popup.
#include "app/screens/home/blank_search.h"

namespace varokan::app {

std::shared_ptr<QuickSearch> _qs_build(AppContext& ctx, ui::Widget* parent, ui::Entry* entry) {
    return qs_build_panel(ctx, parent, entry, nullptr)->qs;
}

std::shared_ptr<QuickSearch> _qs_build_popup(AppContext& ctx, ui::Widget* parent, ui::Widget* popup) {
    return qs_build_panel(ctx, parent, nullptr, popup)->qs;
}

}  // namespace varokan::app
