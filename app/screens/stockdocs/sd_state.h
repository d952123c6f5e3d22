// The stock document being prepared in the stock documents editor, and the choices the
// editor remembers. It lives on the window (in its screen memory), not on the screen, so that
// a half-written document survives leaving the screen, switching tabs and rebuilding the
// form; nothing of it is written to disk. Other screens preset it before they open the
// editor (a supplier return prepared elsewhere, a stored document opened for correction).
//
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::app {

struct SdState {
    // The document's lines in table order, one per product: {product (a copy of the
    // catalogue record), qty or counted (texts as typed), cost (text), base (a corrected
    // stocktake's recorded stock)}.
    Records sd_lines;
    std::optional<std::string> sd_kind;  // none until the screen first opens
    std::string sd_tab;                  // "" until the screen first opens
    // The stored document under correction: {id, kind, no, created_at, note, supplier,
    // location}; null while a new document is prepared.
    Record _sd_editing;
    std::string _sd_last_supplier;
    std::string _sd_last_target;
    // Set by whoever prepared the document before opening the screen: the note to put into
    // the form's note entry and a message for the message line, used by the next build.
    std::optional<std::string> pending_note;
    std::optional<std::pair<std::string, std::string>> pending_flash;  // text, colour
    // Sends a checked transfer's items to another shop in place of the editor's own
    // sending (a test's or an edition's); empty: the editor sends them itself.
    std::function<void(const Record& items)> transfer;
    bool transfer_running = false;  // a transfer waits for the other shop's answer
};

}  // namespace varokan::app
