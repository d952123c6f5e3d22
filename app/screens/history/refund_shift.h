// The shift that pays a refund back: the user's own open shift, else the only open shift
// (after the user agreed to pay from that cashier's drawer), else one the user chooses.
#pragma once

#include <optional>
#include <vector>

#include "app/app_context.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Toplevel;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

// A shift id; null when no shift is open and the user agreed to go on (the store books into
// the sale's own shift); none when the user declined, on which the caller stops.
std::optional<Record> choose_refund_shift(AppContext& ctx, const Record& sale);

// The chooser "Hansı kassadan?" over `owner`: one button per open shift (`shifts`, newest
// first) and "Ləğv et". Modal; gives the chosen shift's id, or none for "Ləğv et", Escape
// and the close box.
std::optional<Record> ask_refund_shift(ui::Window& owner, Look& look, const Records& shifts);

// The parts of the chooser open now (tests drive them); all null while none is open.
struct RefundShiftChooser {
    ui::Toplevel* win = nullptr;
    std::vector<ui::Button*> shifts;
    ui::Button* cancel = nullptr;
};
RefundShiftChooser& open_refund_shift_chooser();

// A shift's opening time as the chooser shows it: "05.03 09:07" (the stored text as it is
// when it cannot be read as a time).
std::string shift_opened_short(const Record& opened_at);

}  // namespace varokan::app
