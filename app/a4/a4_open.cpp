#include "app/a4/a4_open.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/a4/a4_page_file.h"
#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "ui/widget.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/editions.h"

namespace varokan::app {

namespace {

std::string setting(AppContext& ctx, const char* key) { return text_of(ctx._get_meta(key, "")); }

// The stored logo's PNG bytes when the shop prints its logo on A4 pages; else empty.
std::string a4_logo(AppContext& ctx) {
    if (setting(ctx, "logo_a4") != "1") return {};
    return base64_decode_lenient(setting(ctx, "logo_png"));
}

constexpr const char* A4_TITLE = "A4 çap";
constexpr const char* NOT_OPENED = "Sənədi açmaq alınmadı:\n";
// How long the opener is watched for a failure, and how often.
constexpr int WATCH_MS = 8000;
constexpr int WATCH_STEP_MS = 100;

std::string not_opened(const std::string& path) {
    return "Səhifəni açan proqram (xdg-open) işə düşmədi: " + path;
}

// Looks at the opener every WATCH_STEP_MS until it is done or WATCH_MS passed: an opener
// that ends with an error (no program for the page on this computer) is told in the box
// "A4 çap" as a refusal at once is.
void watch_opener(AppContext& ctx, std::shared_ptr<platform::PageOpening> opening, const std::string& path,
                  int left_ms) {
    using State = platform::PageOpening::State;
    if (opening->state() == State::Failed) {
        ctx.dialogs().error(A4_TITLE, NOT_OPENED + std::string("Bu kompüterdə səhifəni açan proqram yoxdur və ya "
                                                               "səhifəni aça bilmədi.\nSəhifə: ") +
                                          path);
        return;
    }
    if (opening->state() == State::Opened || left_ms <= 0) return;
    ui::Widget* root = nullptr;
    try {
        root = &ctx.tables().root();
    } catch (const std::logic_error&) {
        return;  // a context without a window has no timers: the opener is not watched
    }
    // On the window's root, so that the watch ends with the window.
    root->after(WATCH_STEP_MS, [&ctx, opening, path, left_ms] {
        watch_opener(ctx, opening, path, left_ms - WATCH_STEP_MS);
    });
}

}  // namespace

void open_page(AppContext& ctx, const std::string& path) {
    platform::Browser* browser = ctx.os().browser;
    std::shared_ptr<platform::PageOpening> opening = browser ? browser->open_local_page_watched(path) : nullptr;
    if (!opening || (opening->state() == platform::PageOpening::State::Failed))
        throw std::runtime_error(not_opened(path));
    watch_opener(ctx, std::move(opening), path, WATCH_MS);
}

A4Shop a4_shop(AppContext& ctx) {
    A4Shop shop;
    shop.name = setting(ctx, "business_name");
    shop.address = setting(ctx, "business_address");
    shop.phone = setting(ctx, "business_phone");
    shop.voen = setting(ctx, "business_voen");
    shop.logo_png = a4_logo(ctx);
    shop.style = a4_current_style(ctx);
    shop.printed_at = format_local(now(), "%d.%m.%Y %H:%M");
    shop.version = app_version(ctx.mode());
    return shop;
}

Record a4_current_style(AppContext& ctx) { return a4_style(setting(ctx, "a4_style")); }

void _a4_open(AppContext& ctx, const A4Request& req, const std::string& root) {
    const std::string page = a4_page(req, a4_shop(ctx));
    try {
        open_page(ctx, write_a4_page(root.empty() ? a4_pages_root() : root, req.fname, page));
    } catch (const std::exception& e) {
        ctx.dialogs().error(A4_TITLE, NOT_OPENED + std::string(e.what()));
    }
}

}  // namespace varokan::app
