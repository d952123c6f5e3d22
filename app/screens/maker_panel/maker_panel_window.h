// The maker's panel window "Varokan": a header with the monogram and the edition, the strip
// of an amount owed to the maker (administrators of the shop's own computer), a bar of
// three tabs and the selected tab's body: the news with the update offer, the maker's
// products, and how to reach the maker.
//
// The counters and everything the tabs draw come from the values read at opening: a reply
// stored while the window is open shows at the next opening. Links that come from the
// maker's reply are opened only when they are web addresses (http or https).
//
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/maker_panel/maker_news.h"
#include "store/installation.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/window.h"

namespace varokan::ui {
class Frame;
class ScrollableFrame;
class SegmentedButton;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

struct MakerPanelContext {
    Look& look;
    std::string edition_title;  // APP_TITLES of the edition
    std::string version;        // the edition's version text
    std::string computer_code;  // how the maker tells this computer apart
    NewsList news;              // the news and this computer's seen mark before this opening
    Record upd;                 // the update on offer (administrators), null when none
    Record debt;                // the debt notice that may be shown, null when none
    // Hands a web link to the browser; the window checks the scheme before it calls.
    std::function<void(const std::string& url)> open_web;
    // The update card's button: opens the update window for the offered release.
    std::function<void(const Record& release)> update_start;
    // The debt strip's button, after the panel has closed.
    std::function<void()> debt_dialog;
    // The cached picture of an address at most `width` wide; empty while it is not cached.
    std::function<ui::ThemedImage(const std::string& url, int width)> picture;
    // Fetches the missing pictures, then runs `redraw` (only when some were missing).
    std::function<void(std::function<void()> redraw)> prefetch;
    // The notes of the running version (release_notes.h), shown while nothing newer is on
    // offer; null when none.
    Record notes;
    // The contact tab and the header's help block: the maker's support contacts (an empty
    // one offers nothing that way), the greeting typed into a WhatsApp message, the user's
    // role, and the ways out of the panel; a null way leaves its row out.
    MakerContact contact;
    std::string hello;
    bool admin = false;
    std::function<int()> chat_unread;      // unread chat replies, 0 when unknown
    std::function<void()> open_chat;       // the support chat window
    std::function<void(ui::Widget* parent)> record_problem;  // the problem video, its dialogs over `parent`
    std::function<void(const std::string& text)> wa;        // a message to the support phone
    std::function<void(const std::string& link)> open_app;  // a "tel:" or "mailto:" link
};

// One clickable row of the panel's tabs: icon tile, title, the line under it, its action.
struct IconRow {
    std::string icon, title, subtitle, tile;
    std::function<void()> action;
};

// The contact tab's rows for `ctx` with `unread` chat replies, in their order: the support
// chat (administrators), WhatsApp, the problem video, a call, the web site, e-mail. A row
// whose way is not known here (no phone, no e-mail, no chat or recorder yet) is left out.
// The actions call the context's hooks; `close_panel` runs before the chat opens, the
// problem video's dialogs stand over `parent`.
std::vector<IconRow> contact_rows(const MakerPanelContext& ctx, int unread, const std::function<void()>& close_panel,
                                  ui::Widget* parent = nullptr);
// "tel:" and the support phone in international form ("+994..."); empty for no phone.
std::string support_tel_link(const std::string& phone);

// One product of the maker: icon, name, description, path on the maker's site, tile colour.
struct MakerProduct {
    std::string icon, name, about, path, tile;
};
extern const std::vector<MakerProduct> MAKER_PRODUCTS;

inline constexpr const char* NEWS_TAB = "✨  Yeniliklər";
inline constexpr const char* PRODUCTS_TAB = "📦  Məhsullar";
inline constexpr const char* CONTACT_TAB = "💬  Əlaqə";
inline constexpr const char* NEW_BADGE = "YENİ";

// The number of news items above the seen mark, plus one for an update offer.
int64_t unseen_count(const NewsList& list, const Record& upd);
// The three tab labels, the News one with its counter and the Contact one with the unread
// chat replies when above 0.
std::vector<std::string> panel_tab_labels(int64_t n_new, int64_t chat_n = 0);
// The strip over the tabs while support's replies wait.
std::string chat_strip_text(int64_t chat_n);
// The index of the first tab for `tab`: "products" 1, "contact" 2, anything else 0.
int first_tab(const std::string& tab);

class MakerPanelWindow : public ui::Toplevel {
  public:
    MakerPanelWindow(ui::Widget* owner, MakerPanelContext ctx, const std::string& tab);
    ~MakerPanelWindow() override;

    // Empties the body and draws the selected tab again.
    void show();
    // For tests.
    ui::ScrollableFrame* body() const { return body_; }
    ui::SegmentedButton* tab_bar() const { return tabs_bar_; }
    const std::vector<std::string>& tabs() const { return tabs_; }
    void select(int index);

  private:
    MakerPanelContext ctx_;
    std::vector<std::string> tabs_;
    ui::Frame* card_ = nullptr;
    ui::ScrollableFrame* body_ = nullptr;
    ui::SegmentedButton* tabs_bar_ = nullptr;
    std::vector<ui::ThemedImage> pictures_;  // shown by the news cards now
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void build_header();
    // A strip over the tabs: its fill and border, the label of `label`, a button at its
    // right that closes the panel and then runs `next`.
    struct StripLook {
        std::string fill, border, button, accent, hover;
        std::function<void()> next;
    };
    ui::Frame* strip(const StripLook& look, const Record& label);
    void build_debt_strip();
    // The strip of unread chat replies (administrators, while the chat can be opened).
    void build_chat_strip();
    // Closes the panel; `next` runs once the click that asked has finished.
    void close_then(std::function<void()> next);
    int chat_n_ = 0;  // unread chat replies at opening
    ui::Frame* row_card(bool border = false);
    void open_link(const std::string& url);
    void draw_news();
    // The dark green card of the offer and of the running version's notes: the card and the
    // text column beside its icon.
    struct GreenCard {
        int border_width;
        std::string border, icon;
        int icon_size, gap, top_pad;
    };
    std::pair<ui::Frame*, ui::Frame*> green_card(const GreenCard& look);
    void draw_update_card();
    void draw_notes_card();
    void draw_checked_lines(ui::Widget* parent, const Texts& lines, const std::string& color);
    void draw_news_card(const Record& item);
    void draw_picture(ui::Widget* col, const Record& item);
    // A card with an icon tile, a title and a line under it; a click anywhere on it runs the
    // row's action; the line wraps rather than being cut. `arrow`: with the "»" at its right.
    void icon_card(const IconRow& row, bool arrow);
    // The card of `p` that opens `p.path` on the maker's site.
    void link_card(const MakerProduct& p, bool arrow);
    void build_help_block(ui::Widget* head);
    void draw_products();
    void draw_contact();
};

}  // namespace varokan::app
