// The currency converter "Valyuta konvertoru": a modal window over the main window with one
// card per currency of the card list (`_fx_cards`), each with a large amount field. Typing
// into any field recomputes every other card at once, always through the manat, by the
// central bank's rates that the home cache held when the window opened; the window keeps
// that snapshot for its life and asks the network nothing. A picker with "＋" adds a
// currency, "✕" removes one, and a card's star puts its currency among the home page's rate
// chips or takes it off. Every edit is stored at once (`fx_cards`, `home_currs`, shop-wide
// meta keys); closing saves nothing. Its place is remembered under "fx".
//
// The object lives as long as its window and ends with it (Escape or the close box).
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/screens/home/home_cache.h"

namespace varokan::ui {
class Button;
class ComboBox;
class Entry;
class Frame;
class Label;
class ScrollableFrame;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

inline constexpr const char* FX_HOME_CURRS_KEY = "home_currs";
// The most currencies the home page's rate line takes.
inline constexpr std::size_t FX_HOME_MAX = 8;
// The picker's text at opening and after every add.
inline constexpr const char* FX_PICK_TEXT = "Valyutanı axtar / seç";
inline constexpr const char* FX_NO_RATES =
    "Məzənnə hələ yüklənməyib (internet bağlantısını yoxlayın).";
inline constexpr const char* FX_CARDS_FULL = "Ən çox 12 kart.";
inline constexpr const char* FX_HOME_FULL = "Əsas səhifədə ən çox 8 valyuta göstərmək olar.";
inline constexpr const char* FX_STAR_ON = "★ əsas səhifədə";
inline constexpr const char* FX_STAR_OFF = "☆ əsas səhifəyə";

// What the converter asks of the home page it was opened from.
struct FxWindowHooks {
    // The home page's currencies in display order (`_home_currs`), read at every rebuild.
    std::function<Texts()> home_currs;
    // Repaints the home rate display the window was opened from (`_home_info_set` of the
    // chips holder), after a star change.
    std::function<void()> repaint;
};

class FxWindow {
  public:
    // One card as built: its code, place in the grid and widgets (`remove` and `star` are
    // null on the manat's card).
    struct Card {
        std::string code;
        int row = 0, column = 0;
        ui::Frame* frame = nullptr;
        ui::Label* badge = nullptr;
        ui::Label* name = nullptr;
        ui::Entry* entry = nullptr;
        ui::Label* rate_line = nullptr;
        ui::Button* remove = nullptr;
        ui::Button* star = nullptr;
    };

    // Opens the converter over the main window, or, when the home cache holds no rate,
    // says so in an information box and opens nothing (null). `label` is the home rate
    // display it was opened from (may be null); a star change repaints it through `hooks`.
    static std::shared_ptr<FxWindow> open(AppContext& ctx, ui::Widget* label, FxWindowHooks hooks);

    // Manat per unit of `code`: 1 for AZN, 0 for a code without a usable rate (missing,
    // zero, negative or not finite).
    double rate(const std::string& code) const;
    // Reads the amount typed into the card of `src_code` and rewrites every other card
    // that has a rate from it; a text that is no number changes nothing.
    void recalc(const std::string& src_code);
    // Destroys and makes again every card from the card list, the home list and the rates,
    // and fills every amount from the kept manat amount.
    void build();
    // Adds the currency the picker's text names; a text naming several narrows the
    // picker's list to them.
    void add();
    void remove(const std::string& code);
    void toggle_home(const std::string& code);
    // Stores the card list `lst` in `fx_cards`.
    void save(const Texts& lst);
    // Destroys the window (and so this object, once its last holder lets go). Once the window
    // has gone, however it went, the operations above do nothing.
    void close();

    ui::Toplevel* window() const { return win_; }
    ui::ComboBox* picker() const { return pick_; }
    ui::Button* add_button() const { return plus_; }
    ui::ScrollableFrame* grid() const { return grid_; }
    const std::vector<Card>& cards() const { return cards_; }
    // The amount field of `code`'s card, null when it has none.
    ui::Entry* field(const std::string& code) const;
    // The picker's full list: "USD — ABŞ dolları" for each currency of the rates.
    const Texts& avail() const { return avail_; }
    double amount_azn() const { return amt_azn_; }
    bool busy() const { return busy_; }

  private:
    FxWindow(AppContext& ctx, ui::Widget* label, FxWindowHooks hooks,
             std::shared_ptr<const HomeRates> rates);
    void make_window();
    void make_header();
    void make_card(int place, const std::string& code, bool starred);
    void fill();
    void repaint_home();
    // Drops every widget pointer once the window is going (however it goes).
    void forget_widgets();
    std::string name_of(const std::string& code) const;

    AppContext& ctx_;
    std::string label_path_;  // the home rate display's Tk path, "" when opened without one
    FxWindowHooks hooks_;
    std::shared_ptr<const HomeRates> rates_;  // the snapshot taken at opening
    Texts codes_;                             // its currencies, ascending
    std::map<std::string, std::string> names_;
    Texts avail_;
    std::string txt_, mut_, acc_;

    ui::Toplevel* win_ = nullptr;
    ui::ComboBox* pick_ = nullptr;
    ui::Button* plus_ = nullptr;
    ui::ScrollableFrame* grid_ = nullptr;
    std::vector<Card> cards_;
    std::vector<std::pair<std::string, ui::Entry*>> ents_;  // the amount fields, in card order
    bool busy_ = false;                                     // the window itself is writing amounts
    double amt_azn_ = 1.0;
    std::shared_ptr<FxWindow> self_;  // held while the window lives
};

// Opens the converter (FxWindow::open); the window, or null when it did not open.
std::shared_ptr<FxWindow> _home_fx_window(AppContext& ctx, ui::Widget* label, FxWindowHooks hooks);

}  // namespace varokan::app
