// The wish list: goods customers asked for at the till that the shop lacks.
//  - The entry dialog "Müştəri sorğusu" (Ctrl+Q at the till): the goods' name (the till's
//    search text when it is not a bare code) and a note; the store merges a name asked for
//    again into its entry and counts it.
//  - The list window "Müştəri sorğuları" for the Admin: most asked first, exported to a
//    spreadsheet, and the selected rows deleted when the goods have come.
//
// Both are modal over the main window. Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/reservations/reservation_services.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class WishAddDialog {
  public:
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<WishAddDialog> last;
    // Opens the dialog with `search` (the till's search text) as the name where it fits.
    static std::shared_ptr<WishAddDialog> open(AppContext& ctx, const std::string& search, ReservationServices services);
    void ok();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Entry *name = nullptr, *note = nullptr;
    ui::Label* error = nullptr;
    ui::Button* save = nullptr;

  private:
    WishAddDialog(AppContext& ctx, ReservationServices services) : ctx_(ctx), services_(std::move(services)) {}
    void build(const std::string& search);

    AppContext& ctx_;
    ReservationServices services_;
    std::shared_ptr<WishAddDialog> self_;
};

class WishListWindow {
  public:
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<WishListWindow> last;
    static std::shared_ptr<WishListWindow> open(AppContext& ctx);
    void fill();
    // Deletes the selected rows after a question.
    void delete_selected();
    void excel();
    void close();

    ui::Toplevel* win = nullptr;
    ListTable* tree = nullptr;
    ui::Button *close_button = nullptr, *export_button = nullptr, *delete_button = nullptr;

  private:
    explicit WishListWindow(AppContext& ctx) : ctx_(ctx) {}
    void build();

    AppContext& ctx_;
    std::shared_ptr<WishListWindow> self_;
};

}  // namespace varokan::app
