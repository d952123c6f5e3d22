#include "app/screens/maker_panel/maker_panel_window.h"

#include <algorithm>
#include <cmath>

#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receipt/whatsapp.h"
#include "platform/browser.h"
#include "store/installation.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

const std::vector<MakerProduct> MAKER_PRODUCTS = {
    {"🛒", "Varokan Market", "market, mağaza — barkod, tərəzi, anbar, nisyə, vergi kassası", "/", "#14532d"},
    {"🍽", "Varokan Restoran", "restoran, kafe — zallar, stollar, mətbəx çeki, kalkulyasiya", "/restoran/", "#7c2d12"},
    {"🧕", "Varokan Ravaz", "butik, ayaqqabı — model × rəng × ölçü, dəyişdirmə", "/", "#701a75"},
    {"💊", "Varokan Aptek", "aptek — seriya və son tarix, qutu / ədəd satışı, analoqlar, resept", "/", "#1e3a8a"},
    {"📲", "Varokan Telefon", "telefon və aksesuar — IMEI, zəmanət, planşetdən satış", "/", "#713f12"},
    {"📱", "Varokan Online", "telefonda kassa — dönərxana, kafe, köşk", "/kassa/", "#334155"},
    {"▦", "Varokan Masa", "masadan sifariş, şəkilli menyu, 3 dil", "/masa/", "#0f766e"},
    {"🖨", "Varokan Texnika", "çek və barkod printerləri, skanerlər, tərəzilər", "/", "#3f3f46"},
};

namespace {

constexpr int WIN_W = 680;
constexpr int WIN_H = 640;
constexpr std::size_t NEWS_CARDS = 15;
const Record CLEAR{{"fg_color", "transparent"}};

std::string field(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key)) return "";
    const Record& v = r[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    return "";
}

std::string news_icon(const std::string& kind) {
    if (kind == "mehsul") return "🆕";
    if (kind == "aksiya") return "🎁";
    if (kind == "xeber") return "📣";
    return "✨";
}

// The maker's web site by its host name.
std::string maker_site_host() {
    const std::string& site = MAKER_SITE();
    const std::size_t at = site.find("://");
    return at == std::string::npos ? site : site.substr(at + 3);
}

void bind_click(const std::vector<ui::Widget*>& widgets, const std::function<void()>& fn) {
    for (ui::Widget* w : widgets) {
        ui::Tk::get().call({w->path(), "configure", "-cursor", "hand2"});
        w->bind("<Button-1>", [fn](const ui::Event&) {
            fn();
            return ui::Flow::Go;
        });
    }
}

}  // namespace

int64_t unseen_count(const NewsList& list, const Record& upd) {
    int64_t n = 0;
    for (const Record& item : list.news)
        if (news_id(item) > list.seen) ++n;
    return n + (upd.is_null() ? 0 : 1);
}

std::vector<std::string> panel_tab_labels(int64_t n_new, int64_t chat_n) {
    std::string news = NEWS_TAB, contact = CONTACT_TAB;
    if (n_new > 0) news += "  (" + std::to_string(n_new) + ")";
    if (chat_n > 0) contact += "  (" + std::to_string(chat_n) + ")";
    return {news, PRODUCTS_TAB, contact};
}

std::string chat_strip_text(int64_t chat_n) {
    return "💬  Varokan sizə cavab yazıb (" + std::to_string(chat_n) + ")";
}

int first_tab(const std::string& tab) {
    if (tab == "products") return 1;
    if (tab == "contact") return 2;
    return 0;
}

std::string support_tel_link(const std::string& phone) {
    const std::string digits = _wa_number(Record(phone));
    return digits.empty() ? "" : "tel:+" + digits;
}

std::vector<IconRow> contact_rows(const MakerPanelContext& ctx, int unread, const std::function<void()>& close_panel,
                                  ui::Widget* parent) {
    std::vector<IconRow> rows;
    if (ctx.admin && ctx.open_chat) {
        std::string title = "Varokan-ya yaz";
        if (unread > 0) title += "  •  " + std::to_string(unread) + " yeni cavab";
        rows.push_back({"✉", title, "proqramdan birbaşa yazışma — cavab da burada gəlir, ekran şəklini əlavə etmək olar",
                        "#0e7490", [close_panel, open = ctx.open_chat] {
                            if (close_panel) close_panel();
                            open();
                        }});
    }
    const std::string phone = ctx.contact.phone;
    if (!phone.empty() && ctx.wa)
        rows.push_back({"💬", "WhatsApp", phone + " — sual, sifariş", COLOR_EMERALD,
                        [wa = ctx.wa, hello = ctx.hello] { wa(hello); }});
    if (ctx.record_problem)
        rows.push_back({"🎥", "Problemi videoya çək", "ekranda göstərin — video WhatsApp ilə bizə gedir", "#7f1d1d",
                        [record = ctx.record_problem, parent] { record(parent); }});
    if (const std::string tel = support_tel_link(phone); !tel.empty() && ctx.open_app)
        rows.push_back({"📞", "Zəng", phone, "#334155", [open = ctx.open_app, tel] { open(tel); }});
    rows.push_back({"🌐", maker_site_host(), "proqramlar, Varokan Masa, avadanlıq, yeniliklər", "#334155",
                    [open = ctx.open_web] {
                        if (open) open(MAKER_SITE() + "/");
                    }});
    if (const std::string mail = ctx.contact.email; !mail.empty() && ctx.open_app)
        rows.push_back({"✉", "E-poçt", mail, "#334155", [open = ctx.open_app, mail] { open("mailto:" + mail); }});
    return rows;
}

MakerPanelWindow::MakerPanelWindow(ui::Widget* owner, MakerPanelContext ctx, const std::string& tab)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look._bg()}}), ctx_(std::move(ctx)) {
    title("Varokan");
    transient(*owner);
    Look& look = ctx_.look;
    card_ = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card_->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    build_header();
    if (ctx_.debt.is_object()) build_debt_strip();
    chat_n_ = ctx_.admin && ctx_.chat_unread ? std::max(0, ctx_.chat_unread()) : 0;
    if (chat_n_ > 0 && ctx_.open_chat) build_chat_strip();
    tabs_ = panel_tab_labels(unseen_count(ctx_.news, ctx_.upd), chat_n_);
    tabs_bar_ = card_->make<ui::SegmentedButton>(
        Record{{"values", tabs_},
               {"height", 38},
               {"font", font_spec(13, true)},
               {"fg_color", look._bg()},
               {"selected_color", look._border()},
               {"selected_hover_color", look._border()},
               {"unselected_color", look._bg()},
               {"unselected_hover_color", look._card()},
               {"text_color", look._text()}},
        [this](const std::string&) { after(0, [this] { show(); }); });
    tabs_bar_->set(tabs_[static_cast<std::size_t>(first_tab(tab))]);
    tabs_bar_->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({16, 8})}});
    body_ = card_->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}, {"height", 430}});
    body_->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", Record::array({0, 6})}});
    show();
    if (ctx_.prefetch) {
        std::weak_ptr<bool> alive = alive_;
        ctx_.prefetch([this, alive] {
            // Drawn again only while this window lives and shows the news.
            if (alive.expired() || !exists() || tabs_bar_->get() != tabs_[0]) return;
            show();
        });
    }
    DialogKit::_center_dialog(this, WIN_W, WIN_H);
    bind("<Escape>", [this](const ui::Event&) {
        after(0, [this] { destroy(); });
        return ui::Flow::Go;
    });
}

MakerPanelWindow::~MakerPanelWindow() { alive_.reset(); }

void MakerPanelWindow::select(int index) {
    tabs_bar_->set(tabs_.at(static_cast<std::size_t>(index)));
    show();
}

void MakerPanelWindow::show() {
    while (!body_->children().empty()) body_->children().back()->destroy();
    pictures_.clear();
    const std::string chosen = tabs_bar_->get();
    const auto at = std::find(tabs_.begin(), tabs_.end(), chosen);
    const long index = at == tabs_.end() ? 0 : at - tabs_.begin();
    if (index == 1)
        draw_products();
    else if (index == 2)
        draw_contact();
    else
        draw_news();
}

void MakerPanelWindow::build_header() {
    Look& look = ctx_.look;
    auto* head = card_->make<ui::Frame>(CLEAR);
    head->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({18, 0})}});
    auto* logo = head->make<ui::Frame>(Record{{"width", 54},
                                              {"height", 54},
                                              {"corner_radius", 14},
                                              {"fg_color", "#0b0e0c"},
                                              {"border_width", 1},
                                              {"border_color", "#2a2f2b"}});
    logo->pack_propagate(false);
    logo->pack(Record{{"side", "left"}});
    auto* letters = logo->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    letters->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    for (auto [letter, color] : {std::pair<const char*, std::string>{"V", "white"}, {"R", COLOR_BRAND_LIGHT}})
        letters->make<ui::Label>(Record{{"text", letter}, {"font", font_spec(23, true)}, {"text_color", color}})
            ->pack(Record{{"side", "left"}});
    auto* titles = head->make<ui::Frame>(CLEAR);
    titles->pack(Record{{"side", "left"}, {"padx", 14}});
    titles->make<ui::Label>(Record{{"text", "Varokan"}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    titles->make<ui::Label>(Record{{"text", ctx_.edition_title + " " + ctx_.version},
                                   {"font", font_spec(12)},
                                   {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}});
    if (!ctx_.contact.phone.empty() && ctx_.wa) build_help_block(head);
}

void MakerPanelWindow::build_help_block(ui::Widget* head) {
    Look& look = ctx_.look;
    auto* help = head->make<ui::Frame>(CLEAR);
    help->pack(Record{{"side", "right"}});
    auto* caption = help->make<ui::Label>(
        Record{{"text", "Kömək"}, {"font", font_spec(11)}, {"text_color", look._muted()}, {"anchor", "e"}, {"justify", "right"}});
    caption->pack(Record{{"anchor", "e"}});
    auto* phone = help->make<ui::Label>(
        Record{{"text", ctx_.contact.phone}, {"font", font_spec(15, true)}, {"text_color", look._text()}, {"anchor", "e"}});
    phone->pack(Record{{"anchor", "e"}});
    bind_click({help, caption, phone}, [wa = ctx_.wa, hello = ctx_.hello] { wa(hello); });
}

ui::Frame* MakerPanelWindow::strip(const StripLook& look, const Record& label) {
    auto* frame = card_->make<ui::Frame>(Record{{"fg_color", look.fill},
                                                {"corner_radius", 12},
                                                {"border_width", 1},
                                                {"border_color", look.border}});
    frame->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({12, 0})}});
    frame->make<ui::Label>(label)->pack(Record{{"side", "left"}, {"padx", 14}, {"pady", 10}});
    frame->make<ui::Button>(Record{{"text", look.button},
                                   {"width", 80},
                                   {"height", 30},
                                   {"corner_radius", 8},
                                   {"fg_color", look.accent},
                                   {"hover_color", look.hover}},
                            [this, next = look.next] { close_then(next); })
        ->pack(Record{{"side", "right"}, {"padx", 10}});
    return frame;
}

void MakerPanelWindow::build_debt_strip() {
    Look& look = ctx_.look;
    std::string text = "⚠  Varokan-ya borc: " + fmt_money(ctx_.debt.value("amount", Record(0)));
    if (const std::string note = field(ctx_.debt, "note"); !note.empty()) text += "  —  " + note;
    strip({look._tint(COLOR_RED, 0.14), look._tint(COLOR_RED, 0.5), "Ətraflı", COLOR_RED, "#b91c1c", ctx_.debt_dialog},
          Record{{"text", text},
                 {"font", font_spec(13, true)},
                 {"text_color", COLOR_RED},
                 {"anchor", "w"},
                 {"wraplength", 520},
                 {"justify", "left"}});
}

void MakerPanelWindow::close_then(std::function<void()> next) {
    parent()->after(0, [next = std::move(next)] {
        if (next) next();
    });
    destroy();
}

void MakerPanelWindow::build_chat_strip() {
    Look& look = ctx_.look;
    strip({look._tint(COLOR_EMERALD, 0.16), COLOR_EMERALD, "Oxu", COLOR_EMERALD, COLOR_EMERALD_HOVER, ctx_.open_chat},
          Record{{"text", chat_strip_text(chat_n_)},
                 {"font", font_spec(14, true)},
                 {"text_color", look._text()},
                 {"anchor", "w"}});
}

ui::Frame* MakerPanelWindow::row_card(bool border) {
    auto* card = body_->make<ui::Frame>(Record{{"fg_color", ctx_.look._bg()},
                                               {"corner_radius", 12},
                                               {"border_width", border ? 1 : 0},
                                               {"border_color", COLOR_EMERALD}});
    card->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", 4}});
    return card;
}

void MakerPanelWindow::open_link(const std::string& url) {
    // The reply's links come from outside: only web addresses reach the browser.
    if (url.empty() || !platform::is_web_address(url) || !ctx_.open_web) return;
    ctx_.open_web(url);
}

void MakerPanelWindow::draw_news() {
    if (!ctx_.upd.is_null()) draw_update_card();
    else if (ctx_.notes.is_object()) draw_notes_card();
    Records news = ctx_.news.news;
    std::stable_sort(news.begin(), news.end(),
                     [](const Record& a, const Record& b) { return news_id(a) > news_id(b); });
    if (news.empty() && ctx_.upd.is_null() && !ctx_.notes.is_object()) {
        body_->make<ui::Label>(Record{{"text", "Hələ xəbər yoxdur.\nİnternet olanda Varokan yenilikləri burada görünəcək."},
                                      {"font", font_spec(13)},
                                      {"text_color", ctx_.look._muted()}})
            ->pack(Record{{"pady", 40}});
    }
    for (std::size_t i = 0; i < news.size() && i < NEWS_CARDS; ++i) draw_news_card(news[i]);
    body_->make<ui::Label>(Record{{"text", "Yeni xəbər gələndə VR loqosu yaşıl yanıb-sönür"},
                                  {"font", font_spec(11)},
                                  {"text_color", ctx_.look._muted()}})
        ->pack(Record{{"pady", Record::array({10, 0})}});
}

std::pair<ui::Frame*, ui::Frame*> MakerPanelWindow::green_card(const GreenCard& look) {
    auto* card = body_->make<ui::Frame>(Record{{"fg_color", "#0f2a1b"},
                                               {"corner_radius", 16},
                                               {"border_width", look.border_width},
                                               {"border_color", look.border}});
    card->pack(Record{{"fill", "x"}, {"padx", 6}, {"pady", Record::array({4, 8})}});
    auto* top = card->make<ui::Frame>(CLEAR);
    top->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({look.top_pad, 0})}});
    top->make<ui::Label>(Record{{"text", look.icon}, {"font", font_spec(look.icon_size)}, {"text_color", "white"}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, look.gap})}});
    auto* col = top->make<ui::Frame>(CLEAR);
    col->pack(Record{{"side", "left"}, {"fill", "both"}, {"expand", true}});
    return {card, col};
}

void MakerPanelWindow::draw_update_card() {
    const Record& upd = ctx_.upd;
    const Record rel = upd.is_object() && upd.contains("release") ? upd["release"] : Record();
    const auto [card, col] = green_card({2, COLOR_EMERALD, "🎉", 40, 12, 16});
    col->make<ui::Label>(Record{{"text", "Yeni versiya hazırdır!"}, {"font", font_spec(22, true)}, {"text_color", "white"}})
        ->pack(Record{{"anchor", "w"}});
    auto* versions = col->make<ui::Frame>(CLEAR);
    versions->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 0})}});
    versions->make<ui::Label>(Record{{"text", " " + ctx_.version + " "},
                                     {"font", font_spec(13)},
                                     {"text_color", "#9fb8a9"},
                                     {"fg_color", "#1b3a28"},
                                     {"corner_radius", 8}})
        ->pack(Record{{"side", "left"}});
    versions->make<ui::Label>(Record{{"text", "  »  "}, {"font", font_spec(14, true)}, {"text_color", COLOR_BRAND_LIGHT}})
        ->pack(Record{{"side", "left"}, {"padx", 8}});
    versions->make<ui::Label>(Record{{"text", " " + field(upd, "version") + " "},
                                     {"font", font_spec(14, true)},
                                     {"text_color", "#06210F"},
                                     {"fg_color", COLOR_BRAND_LIGHT},
                                     {"corner_radius", 8}})
        ->pack(Record{{"side", "left"}});
    if (rel.is_object() && !field(rel, "id").empty() && field(rel, "id") != "0") {
        auto* row = card->make<ui::Frame>(CLEAR);
        row->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", Record::array({14, 16})}});
        row->make<ui::Button>(Record{{"text", "⬇   Yüklə və yenilə"},
                                     {"height", 46},
                                     {"width", 230},
                                     {"corner_radius", 12},
                                     {"fg_color", COLOR_EMERALD},
                                     {"hover_color", COLOR_EMERALD_HOVER},
                                     {"font", font_spec(15, true)}},
                              [this, rel] {
                                  std::function<void(const Record&)> start = ctx_.update_start;
                                  parent()->after(0, [start, rel] {
                                      if (start) start(rel);
                                  });
                                  destroy();
                              })
            ->pack(Record{{"side", "left"}});
    } else {
        card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 16}})->pack(Record::object());
    }
}

void MakerPanelWindow::draw_checked_lines(ui::Widget* parent, const Texts& lines, const std::string& color) {
    for (std::size_t i = 0; i < lines.size() && i < 14; ++i) {
        auto* row = parent->make<ui::Frame>(CLEAR);
        row->pack(Record{{"fill", "x"}, {"pady", 1}});
        row->make<ui::Label>(Record{{"text", "✓"}, {"font", font_spec(14, true)}, {"text_color", COLOR_BRAND_LIGHT}, {"width", 22}})
            ->pack(Record{{"side", "left"}, {"anchor", "n"}});
        row->make<ui::Label>(Record{{"text", lines[i]},
                                    {"font", font_spec(13)},
                                    {"text_color", color},
                                    {"wraplength", 520},
                                    {"justify", "left"},
                                    {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"fill", "x"}});
    }
}

void MakerPanelWindow::draw_notes_card() {
    const Record& notes = ctx_.notes;
    const auto [card, col] = green_card({1, "#1f5a38", "✨", 30, 10, 14});
    col->make<ui::Label>(Record{{"text", ctx_.edition_title + " " + field(notes, "version") + " — bu versiyada yeniliklər"},
                                {"font", font_spec(17, true)},
                                {"text_color", "white"}})
        ->pack(Record{{"anchor", "w"}});
    std::string state = "✓ Proqramınız ən son versiyadadır";
    if (const std::string date = field(notes, "date"); !date.empty()) state += "  •  " + date;
    col->make<ui::Label>(Record{{"text", state}, {"font", font_spec(12)}, {"text_color", "#9fb8a9"}})
        ->pack(Record{{"anchor", "w"}});
    auto* box = card->make<ui::Frame>(CLEAR);
    box->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({10, 14})}});
    Texts lines;
    if (notes.contains("lines") && notes["lines"].is_array())
        for (const Record& l : notes["lines"]) lines.push_back(l.is_string() ? l.get<std::string>() : "");
    draw_checked_lines(box, lines, "#eaf5ee");
}

void MakerPanelWindow::draw_news_card(const Record& item) {
    Look& look = ctx_.look;
    const bool unseen = news_id(item) > ctx_.news.seen;
    ui::Frame* card = row_card(unseen);
    auto* inner = card->make<ui::Frame>(CLEAR);
    inner->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 10}});
    inner->make<ui::Label>(Record{{"text", news_icon(field(item, "kind"))}, {"font", font_spec(24)}, {"width", 36}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}, {"anchor", "n"}});
    auto* col = inner->make<ui::Frame>(CLEAR);
    col->pack(Record{{"side", "left"}, {"fill", "both"}, {"expand", true}, {"padx", Record::array({8, 0})}});
    auto* line = col->make<ui::Frame>(CLEAR);
    line->pack(Record{{"fill", "x"}});
    line->make<ui::Label>(Record{{"text", field(item, "title")},
                                 {"font", font_spec(14, true)},
                                 {"text_color", look._text()},
                                 {"wraplength", 420},
                                 {"justify", "left"}})
        ->pack(Record{{"side", "left"}});
    if (unseen) {
        line->make<ui::Label>(Record{{"text", std::string(" ") + NEW_BADGE + " "},
                                     {"font", font_spec(10, true)},
                                     {"text_color", "#06210F"},
                                     {"fg_color", COLOR_EMERALD},
                                     {"corner_radius", 6}})
            ->pack(Record{{"side", "right"}});
    } else if (const std::string date = field(item, "date"); !date.empty()) {
        line->make<ui::Label>(Record{{"text", date}, {"font", font_spec(11)}, {"text_color", look._muted()}})
            ->pack(Record{{"side", "right"}});
    }
    if (const std::string text = field(item, "body"); !text.empty())
        col->make<ui::Label>(Record{{"text", text},
                                    {"font", font_spec(12)},
                                    {"text_color", look._muted()},
                                    {"wraplength", 500},
                                    {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({3, 0})}});
    if (!field(item, "image").empty()) draw_picture(col, item);
    if (const std::string url = field(item, "url"); !url.empty())
        col->make<ui::Button>(Record{{"text", "Ətraflı »"},
                                     {"height", 26},
                                     {"width", 80},
                                     {"corner_radius", 8},
                                     {"fg_color", "transparent"},
                                     {"hover_color", look._border()},
                                     {"text_color", COLOR_EMERALD},
                                     {"anchor", "w"}},
                              [this, url] { open_link(url); })
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 0})}});
}

void MakerPanelWindow::draw_picture(ui::Widget* col, const Record& item) {
    const ui::ThemedImage img = ctx_.picture ? ctx_.picture(field(item, "image"), 520) : ui::ThemedImage();
    if (img.empty()) {
        col->make<ui::Label>(Record{{"text", "🖼  Şəkil yüklənir…"}, {"font", font_spec(11)}, {"text_color", ctx_.look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"pady", Record::array({6, 0})}});
        return;
    }
    pictures_.push_back(img);
    auto* label = col->make<ui::Label>(Record{{"text", ""}, {"image", img.option_for(*col)}});
    label->pack(Record{{"anchor", "w"}, {"pady", Record::array({8, 2})}});
    if (const std::string url = field(item, "url"); !url.empty())
        bind_click({label}, [this, url] { open_link(url); });
}

void MakerPanelWindow::icon_card(const IconRow& r, bool arrow) {
    Look& look = ctx_.look;
    ui::Frame* card = row_card();
    auto* row = card->make<ui::Frame>(CLEAR);
    row->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", 10}});
    auto* tile = row->make<ui::Frame>(Record{{"width", 44}, {"height", 44}, {"corner_radius", 12}, {"fg_color", r.tile}});
    tile->pack_propagate(false);
    tile->pack(Record{{"side", "left"}});
    auto* icon = tile->make<ui::Label>(Record{{"text", r.icon}, {"font", font_spec(arrow ? 21 : 20)}, {"text_color", "white"}});
    icon->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    auto* col = row->make<ui::Frame>(CLEAR);
    col->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 12}});
    auto* name = col->make<ui::Label>(
        Record{{"text", r.title}, {"font", font_spec(14, true)}, {"text_color", look._text()}, {"anchor", "w"}});
    name->pack(Record{{"anchor", "w"}});
    auto* about = col->make<ui::Label>(Record{{"text", r.subtitle},
                                              {"font", font_spec(12)},
                                              {"text_color", look._muted()},
                                              {"anchor", "w"},
                                              {"wraplength", 430},
                                              {"justify", "left"}});
    about->pack(Record{{"anchor", "w"}});
    std::vector<ui::Widget*> clickable{card, row, tile, icon, col, name, about};
    if (arrow) {
        auto* mark = row->make<ui::Label>(Record{{"text", "»"}, {"font", font_spec(18, true)}, {"text_color", COLOR_EMERALD}});
        mark->pack(Record{{"side", "right"}});
        clickable.push_back(mark);
    }
    bind_click(clickable, r.action);
}

void MakerPanelWindow::link_card(const MakerProduct& p, bool arrow) {
    const std::string url = MAKER_SITE() + p.path;
    icon_card({p.icon, p.name, p.about, p.tile, [this, url] { open_link(url); }}, arrow);
}

void MakerPanelWindow::draw_products() {
    for (const MakerProduct& p : MAKER_PRODUCTS) link_card(p, true);
}

void MakerPanelWindow::draw_contact() {
    const int unread = ctx_.admin && ctx_.chat_unread ? std::max(0, ctx_.chat_unread()) : 0;
    // The chat row closes the panel first; the close runs after the click has finished.
    ui::Widget* owner = parent();
    auto close_panel = [this, owner] {
        std::weak_ptr<bool> alive = alive_;
        owner->after(0, [this, alive] {
            if (!alive.expired() && exists()) destroy();
        });
    };
    for (const IconRow& row : contact_rows(ctx_, unread, close_panel, this)) icon_card(row, false);
    body_->make<ui::Label>(Record{{"text", "Kompüter kodu: " + ctx_.computer_code},
                                  {"font", font_spec(11)},
                                  {"text_color", ctx_.look._muted()}})
        ->pack(Record{{"pady", Record::array({10, 0})}});
}

}  // namespace varokan::app
