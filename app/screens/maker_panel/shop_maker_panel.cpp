#include "app/screens/maker_panel/shop_maker_panel.h"

#include <algorithm>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/net_services.h"
#include "app/screens/maker_panel/debt_dialog.h"
#include "app/screens/maker_panel/maker_panel_window.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/screens/maker_panel/release_notes.h"
#include "app/shell/side_menu.h"
#include "net/client_link.h"
#include "platform/browser.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/money.h"
#include "store/panel_reply.h"
#include "store/store_interface.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

std::string edition_title(const std::string& mode) {
    const auto it = APP_TITLES.find(mode);
    return it == APP_TITLES.end() ? "Varokan" : it->second;
}

}  // namespace

ShopMakerPanel::ShopMakerPanel(MainWindow& window)
    : w_(window),
      prefetcher_(NewsPrefetcher::Host{
          [&window](int ms, std::function<void()> fn) { window.after(ms, std::move(fn)); }, {}}) {
    record_problem = [&window](ui::Widget* parent) { window._record_problem(parent); };
}

int64_t ShopMakerPanel::unread() const {
    try {
        return chat_unread ? chat_unread() : w_.net_services()._chat_unread();
    } catch (const std::exception&) {
        return 0;
    }
}

void ShopMakerPanel::_news_prefetch(const std::function<void()>& on_done, bool only_if_new) {
    std::vector<std::string> urls;
    for (const Record& item : vr_news(news_context()).news)
        if (news_has_picture(item)) urls.push_back(item["image"].get<std::string>());
    prefetcher_.prefetch(urls, "Varokan/" + app_version(w_.mode()), on_done, only_if_new);
}

NewsContext ShopMakerPanel::news_context() {
    MainWindow& w = w_;
    return NewsContext{
        [&w](const std::string& key, const Record& fallback) {
            StoreInterface* s = w.shop_store();
            return s ? s->get_meta(key, fallback) : fallback;
        },
        [&w](const std::string& key, const Record& value) {
            if (StoreInterface* s = w.shop_store()) s->set_meta(key, value);
        },
        [&w] { return w._is_admin(); },
        [&w] { return w._upd_target(); },
        [this] { return unread(); }};
}

Record ShopMakerPanel::offer() {
    try {
        return w_._is_admin() ? w_._upd_target() : Record();
    } catch (const std::exception&) {
        return Record();
    }
}

Record ShopMakerPanel::_vr_debt_shown() {
    try {
        if (!w_._is_admin()) return nullptr;
        auto* own = dynamic_cast<DataStore*>(w_.shop_store());
        if (!own) return nullptr;
        return debt_notice_of(own->get_meta("vr_debt", ""));
    } catch (const std::exception&) {
        return nullptr;
    }
}

void ShopMakerPanel::_news_mark_popped() { news_mark_popped(news_context()); }

void ShopMakerPanel::_news_popup() {
    if (!w_._is_admin()) return;
    if (!news_to_pop(news_context())) return;
    // Marked before anything is shown: these items never bring the panel up again.
    _news_mark_popped();
    _news_prefetch([this] { _vr_panel(); });
}

void ShopMakerPanel::_vr_panel(const std::optional<std::string>& tab) {
    const NewsContext ctx = news_context();
    const NewsList list = vr_news(ctx);
    const Record upd = offer();
    MainWindow& w = w_;
    MakerPanelContext panel{
        w.look(),
        edition_title(w.mode()),
        app_version(w.mode()),
        net::machine_id(),
        list,
        upd,
        _vr_debt_shown(),
        [&w](const std::string& url) {
            if (w.os().browser) w.os().browser->open_url(url);
        },
        [&w](const Record& rel) { w._update_start(rel); },
        [this] { _vr_debt_dialog(); },
        [](const std::string& url, int width) { return news_img(url, width); },
        [this](std::function<void()> redraw) { _news_prefetch(redraw, true); },
        current_notes(app_version(w.mode()), news_context().get_meta)};
    add_contact_ways(panel);
    w.make<MakerPanelWindow>(std::move(panel), tab.value_or(""));
    store_seen_marks(list, upd);
    if (!w._vr_blink_job.empty()) {
        try {
            w.after_cancel(w._vr_blink_job);
        } catch (const std::exception&) {
            // The step has run already.
        }
        w._vr_blink_job.clear();
    }
    _vr_blink();
}

void ShopMakerPanel::store_seen_marks(const NewsList& list, const Record& upd) {
    try {
        StoreInterface* s = w_.shop_store();
        if (!s) return;
        if (!list.news.empty()) {
            int64_t top = 0;
            for (const Record& item : list.news) top = std::max(top, news_id(item));
            s->set_meta(NEWS_SEEN_KEY, std::to_string(top));
        }
        if (upd.is_object())
            s->set_meta(UPDATE_SEEN_KEY, upd.contains("version") && upd["version"].is_string()
                                             ? upd["version"].get<std::string>()
                                             : std::string());
    } catch (const std::exception&) {
        // A mark not written now is written at the next opening.
    }
}

void ShopMakerPanel::_vr_blink(int phase) {
    if (phase == 0) w_._dash_chat_paint();
    const WidgetRef ref = w_.bars()._vr_logo;
    if (!ref.page || ui::find_live_widget(w_, ref.path) != ref.page) return;
    bool is_new = false;
    try {
        is_new = vr_has_new(news_context());
    } catch (const std::exception&) {
        is_new = false;
    }
    const SideMenu::MakerColors& c = w_.side_menu()._vr_base;
    const BlinkPalette palette{c.fill, c.bright, c.light};
    const BlinkStep step = blink_step(is_new, phase, palette, w_._tint(palette.edge, 0.85));
    ref.page->configure(Record{{"fg_color", step.fill}, {"border_color", step.border}});
    const int next = step.next_phase;
    w_._vr_blink_job = w_.after(step.next_ms, [this, next] { _vr_blink(next); });
}

void ShopMakerPanel::_vr_debt_dialog() {
    const Record debt = _vr_debt_shown();
    if (!debt.is_object()) return;
    w_.make<DebtDialog>(w_.look(), debt, debt_message(shop_name(), debt, net::machine_id()), support_wa());
}

std::string ShopMakerPanel::shop_name() const {
    const Record& settings = w_.settings;
    return settings.is_object() ? text_of(settings.value("business_name", Record(""))) : "";
}

std::function<void(const std::string&)> ShopMakerPanel::support_wa() {
    const std::string number = _wa_number(Record(MAKER_CONTACT().phone));
    if (number.empty()) return nullptr;
    MainWindow& w = w_;
    return [&w, number](const std::string& text) {
        try {
            _wa_open(w, number, text);
        } catch (const WhatsAppOpenError&) {
            // Nothing is counted on this message: a browser that did not start needs no box.
        }
    };
}

void ShopMakerPanel::add_contact_ways(MakerPanelContext& panel) {
    MainWindow& w = w_;
    panel.contact = MAKER_CONTACT();
    panel.hello = "Salam! " + shop_name() + " — " + panel.edition_title + " " + panel.version + ". ";
    panel.admin = w._is_admin();
    panel.wa = support_wa();
    panel.open_app = [&w](const std::string& link) {
        if (w.os().browser) w.os().browser->open_app_link(link);
    };
    panel.chat_unread = [this] { return static_cast<int>(std::max<int64_t>(0, unread())); };
    panel.open_chat = open_chat ? open_chat : w.chat_window_opener;
    panel.record_problem = record_problem;
}

}  // namespace varokan::app
