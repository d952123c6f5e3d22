#include "app/a4/a4_open.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "app/a4/a4_page_file.h"
#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/editions.h"

namespace varokan::app {

namespace {

constexpr int A4_MIN_PX = 6;
constexpr int A4_MAX_PX = 72;

std::string setting(AppContext& ctx, const char* key) { return text_of(ctx._get_meta(key, "")); }

// The stored logo's PNG bytes when the shop prints its logo on A4 pages; else empty.
std::string a4_logo(AppContext& ctx) {
    if (setting(ctx, "logo_a4") != "1") return {};
    return base64_decode_lenient(setting(ctx, "logo_png"));
}

// A font size of the stored style in whole pixels within what a page can hold; `fallback`
// for a value that is no number.
int font_px(const Record& v, int fallback) {
    const double px = number_of(v, fallback);
    if (!std::isfinite(px)) return fallback;
    return static_cast<int>(std::clamp(px, double(A4_MIN_PX), double(A4_MAX_PX)));
}

void open_page(AppContext& ctx, const std::string& path) {
    platform::Browser* browser = ctx.os().browser;
    if (!browser || !browser->open_local_page(path))
        throw std::runtime_error("Səhifəni açan proqram (xdg-open) işə düşmədi: " + path);
}

}  // namespace

A4Shop a4_shop(AppContext& ctx) {
    A4Shop shop;
    shop.name = setting(ctx, "business_name");
    shop.address = setting(ctx, "business_address");
    shop.phone = setting(ctx, "business_phone");
    shop.voen = setting(ctx, "business_voen");
    shop.logo_png = a4_logo(ctx);
    const Record style = a4_style(setting(ctx, "a4_style"));
    shop.signs = truth_of(member(style, "signs"));
    shop.family = a4_family(style);
    shop.size = font_px(member(style, "size"), shop.size);
    shop.title_size = font_px(member(style, "title"), shop.title_size);
    shop.printed_at = format_local(now(), "%d.%m.%Y %H:%M");
    shop.program = "Varokan v" + app_version(ctx.mode());
    return shop;
}

void _a4_open(AppContext& ctx, const A4Request& req, const std::string& root) {
    const std::string page = a4_page(req, a4_shop(ctx));
    try {
        open_page(ctx, write_a4_page(root.empty() ? a4_pages_root() : root, req.fname, page));
    } catch (const std::exception& e) {
        ctx.dialogs().error("A4 çap", std::string("Sənədi açmaq alınmadı:\n") + e.what());
    }
}

}  // namespace varokan::app
