// The maker's panel of the main window: the panel window behind the "VR" tiles, the blink
// of the tile while something is new, and the amount owed to the maker. Opening the panel
// stores this computer's seen marks and restarts the blink, so the tile settles.
//
// The news pictures are fetched in the background into this user's cache
// (news_pictures.h). A news item with a picture newer than what this computer saw and what
// the shop was already shown opens the panel by itself once, for an administrator: the
// shop's popped mark is raised before anything is shown.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/maker_panel.h"
#include "app/screens/maker_panel/maker_news.h"
#include "app/screens/maker_panel/news_pictures.h"

namespace varokan::app {

class MainWindow;
struct MakerPanelContext;

class ShopMakerPanel final : public MakerPanel {
  public:
    explicit ShopMakerPanel(MainWindow& window);

    void _vr_panel(const std::optional<std::string>& tab = std::nullopt) override;
    void _vr_blink(int phase = 0) override;
    // The debt record for an administrator of a computer that holds the shop's database;
    // null for anyone else, and after any error.
    Record _vr_debt_shown() override;
    void _news_mark_popped() override;
    void _news_popup() override;
    // Fetches the missing pictures of the stored news, then runs `on_done` on the window
    // thread; with nothing missing at the next turn, or not at all when `only_if_new`.
    void _news_prefetch(const std::function<void()>& on_done, bool only_if_new = false) override;
    NewsPrefetcher& prefetcher() { return prefetcher_; }

    // The news as the window reads it.
    NewsContext news_context();
    // The update on offer for an administrator; null for others and after any error.
    Record offer();
    // Shows the amount owed and how to settle it.
    void _vr_debt_dialog();

    // The support chat and the problem video: the unread count (the window's net services
    // when null), the chat window (the window's `chat_window_opener` when null; the chat
    // row and strip are left out while both are), the problem video (the window's).
    std::function<int()> chat_unread;
    std::function<void()> open_chat;
    std::function<void(ui::Widget* parent)> record_problem;

  private:
    MainWindow& w_;
    // The unread chat replies; 0 when they cannot be read.
    int64_t unread() const;
    std::string shop_name() const;
    // WhatsApp to the maker's support phone; null when none is known.
    std::function<void(const std::string&)> support_wa();
    void add_contact_ways(MakerPanelContext& panel);
    NewsPrefetcher prefetcher_;
    void store_seen_marks(const NewsList& list, const Record& upd);
};

}  // namespace varokan::app
