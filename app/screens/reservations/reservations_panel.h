// The reservations panel "Bronlar": the active, the expired (still open, end day passed,
// waiting for an Admin's decision) and the closed reservations, a new reservation started
// from it, and the closing of the selected active one with its deposit paid back (any
// user, from the user's own open shift) or, by an Admin, left with the shop. Every refill
// reads the store and the till's reservation map again.
//
// Modal over the main window. Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/screens/reservations/reservation_services.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class ReservationsPanel {
  public:
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<ReservationsPanel> last;
    // Opens the panel and returns at once; `new_reservation` opens the new reservation
    // dialog with the refill to run after a record.
    static std::shared_ptr<ReservationsPanel> open(AppContext& ctx, ReservationServices services,
                                                   std::function<void(std::function<void()>)> new_reservation);

    void fill();
    // The record of the first selected row; null when none.
    Record sel();
    // Closes the selected reservation as `refunded` or `kept`.
    void close_reservation(const std::string& action);
    void close();

    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* segment = nullptr;
    ListTable* tree = nullptr;
    ui::Label* summary = nullptr;
    ui::Button *refund = nullptr, *keep = nullptr, *add = nullptr;  // keep: null for a non-Admin
    std::map<std::string, Record> rows;

  private:
    ReservationsPanel(AppContext& ctx, ReservationServices services,
                      std::function<void(std::function<void()>)> new_reservation)
        : ctx_(ctx), services_(std::move(services)), new_reservation_(std::move(new_reservation)) {}
    void build();

    AppContext& ctx_;
    ReservationServices services_;
    std::function<void(std::function<void()>)> new_reservation_;
    std::shared_ptr<ReservationsPanel> self_;
};

}  // namespace varokan::app
