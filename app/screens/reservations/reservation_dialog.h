// The new reservation dialog "Yeni bron": the product (given, or picked from a type-ahead
// over the product list), the quantity, for how many days the goods are held, the customer
// (typed, or picked from a type-ahead over the customers), the deposit and how it was
// taken, and a note. The line under the form tells the stock, what is reserved already and
// the end day. "📌  Bron et" records the reservation through the store, whose refusals
// stand in that line in red while the dialog stays open; after a record the till's map is
// read again, the drawer opens for a cash deposit, the dialog closes, the till is told and
// `on_done` runs.
//
// Window thread only.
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
class SegmentedButton;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class ReserveDialog {
  public:
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<ReserveDialog> last;
    // Opens the dialog (for `product` when it is a record) and returns at once.
    static std::shared_ptr<ReserveDialog> open(AppContext& ctx, const Record& product, std::function<void()> on_done,
                                               ReservationServices services);

    // The type-ahead providers and picks.
    Records p_sugg(const std::string& q);
    void p_pick(const Record& item);
    Records c_sugg(const std::string& q);
    void c_pick(const Record& item);
    // The end day for the chosen number of days.
    std::string until();
    // Refreshes the line under the form.
    void info();
    // Records the reservation.
    void save();
    void close();

    ui::Toplevel* win = nullptr;
    ui::Entry *product = nullptr, *qty = nullptr, *name = nullptr, *phone = nullptr, *deposit = nullptr,
              *note = nullptr;
    ui::SegmentedButton *days = nullptr, *method = nullptr;
    ui::Label* msg = nullptr;
    ui::Button* ok = nullptr;
    Record st{{"p", nullptr}, {"cust", nullptr}};

  private:
    ReserveDialog(AppContext& ctx, std::function<void()> on_done, ReservationServices services)
        : ctx_(ctx), on_done_(std::move(on_done)), services_(std::move(services)) {}
    void build();
    void refuse(const std::string& text);

    AppContext& ctx_;
    std::function<void()> on_done_;
    ReservationServices services_;
    std::shared_ptr<ReserveDialog> self_;
};

}  // namespace varokan::app
