// The notice of an amount the shop owes the maker: the amount, the maker's note, a hint, and
// a WhatsApp message to the maker composed when the dialog opens. It only informs; it blocks
// nothing and opens only from the maker panel's debt strip.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"
#include "ui/window.h"

namespace varokan::app {

class Look;

// The note line of a debt record: the maker's note (a standard sentence when it has none),
// with "(qeyd: <date>)" on a line of its own when the record gives a date.
std::string debt_note_text(const Record& debt);
// The message to the maker: the greeting with the shop's name, the amount and this
// computer's code.
std::string debt_message(const std::string& shop_name, const Record& debt, const std::string& computer_code);

class DebtDialog : public ui::Toplevel {
  public:
    // `send_wa` opens WhatsApp to the maker's support phone with the given text; null
    // leaves its button out (no support phone known).
    DebtDialog(ui::Widget* owner, Look& look, const Record& debt, std::string message,
               std::function<void(const std::string&)> send_wa);

    static constexpr int WIDTH = 460, HEIGHT = 330, GRAB_MS = 100;

  private:
    std::string message_;
    std::function<void(const std::string&)> send_wa_;
};

}  // namespace varokan::app
