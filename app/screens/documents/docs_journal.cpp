// The journal's refresh as other windows call it, and its replacements.
#include "app/screens/documents/docs_journal.h"

#include <map>
#include <utility>

#include "app/screens/documents/documents_screen.h"

namespace varokan::app {
namespace {

std::map<const AppContext*, std::function<void()>>& overrides() {
    static std::map<const AppContext*, std::function<void()>> of;
    return of;
}

}  // namespace

void _docs_refresh(AppContext& ctx) {
    const auto it = overrides().find(&ctx);
    if (it != overrides().end() && it->second) {
        const std::function<void()> refresh = it->second;  // may end the replacement
        refresh();
        return;
    }
    if (DocumentsScreen* screen = DocumentsScreen::live(ctx)) screen->_docs_refresh();
}

DocsRefreshOverride::DocsRefreshOverride(AppContext& ctx, std::function<void()> refresh) : ctx_(ctx) {
    auto& of = overrides();
    if (const auto it = of.find(&ctx); it != of.end()) before_ = it->second;
    of[&ctx] = std::move(refresh);
}

DocsRefreshOverride::~DocsRefreshOverride() {
    if (before_)
        overrides()[&ctx_] = std::move(before_);
    else
        overrides().erase(&ctx_);
}

}  // namespace varokan::app
