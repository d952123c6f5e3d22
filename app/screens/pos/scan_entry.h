// The scan and search entry of the sale screen: typing in it redraws the tiles once typing
// pauses; Enter takes the text apart in a fixed order (the not-found card, a coupon, a gift
// card, a box barcode, a product or scale barcode, a product name, a product the LAN server
// knows, a receipt number) and ends in a cart line, a return or a not-found report; the
// clear button, the kept text of a tile pick and the reset after a sale. With it the
// message line and the scan error with its not-found card, a code turned into a product
// through the barcode index, and the scanner's keys told from typing by hand.
//
// The entry works on the page the sale screen has built and asks the screen, through its
// `ScanEntryHost`, for what belongs to the rest of the till: the cart, coupons and gift
// cards, a receipt's return, the alert sound. Its sources:
//   scan_entry.cpp     typing, Enter's steps, a code only the LAN server knows, clearing
//   scan_feedback.cpp  the message line, the scan error and the not-found card
//   code_lookup.cpp    a code to a product, and a code told from a name
//   scan_keys.cpp      the scanner's keys in the search entry
//
// Window thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/kits/scan_capture.h"
#include "app/screens/pos/barcode_index.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Entry;
struct Event;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class BackgroundJob;
struct PosPage;
struct SaleLookup;
class TileGrid;
class TillHost;

// What the scan entry asks of the sale screen it sits in.
class ScanEntryHost {
  public:
    virtual ~ScanEntryHost() = default;
    // The widgets of the built page while its root still lives; null otherwise.
    virtual PosPage* live_page() = 0;
    virtual bool _pos_alive() const = 0;
    virtual void _focus_search() = 0;
    // The chip selected now ("" none): the name search looks in its goods.
    virtual const std::string& grid_chip() const = 0;
    // Product `pid` into the cart (`qty` a quantity or "box"); false when refused.
    virtual bool _add_to_cart(const std::string& pid, const Record& qty) = 0;
    // Pieces per box of `p` (above 1), or 0 when it has no box.
    virtual int _mk_box(const Record& p) = 0;
    // The return of a sale found by its receipt number.
    virtual void _receipt_return(const Record& sale) = 0;
    // The codes Enter hands on: a coupon, and a gift card (false: no card has the code)
    // while gift cards are in use.
    virtual void _apply_coupon(const std::string& code) = 0;
    virtual bool _gift_on_till() = 0;
    virtual bool _gift_scan(const std::string& code) = 0;
    // This computer's not-found sound, and a message cut to the room of the message line.
    virtual void _alert_sound() = 0;
    virtual std::string _pos_msg_fit(const std::string& text) = 0;
    // The product version the till has taken over (a server's answer brought the goods).
    virtual void note_products_version(int64_t version) = 0;
};

class ScanEntry {
  public:
    ScanEntry(AppContext& ctx, TillHost& till_host, TileGrid& grid, ScanEntryHost& host)
        : ctx_(ctx), till_host_(till_host), grid_(grid), host_(host) {}

    // ----- Typing and Enter -----
    void _on_search_key(const ui::Event& e);
    void _on_search_enter();
    // The redraw that typing asked for and that follows new search text.
    void _scan_redraw();
    // Drops a pending delayed redraw and draws the first page of tiles now.
    void _pos_redraw_grid();
    // Whether `typed`, the entry's text at this Enter, blanks around it taken off, is
    // exactly the code of the scanner's burst that the Enter ends (`_search_scanned`); a
    // text typed partly by hand is none. The watched keys are dropped either way.
    bool _search_typed_by_scanner(const std::string& typed);
    void _scan_empty_entry();
    // The product that Enter's steps before the name search find for `code`: a box barcode
    // (true, and the box added) or a product barcode, scale barcode or PLU.
    bool _scan_box(const std::string& code);
    std::pair<const Record*, double> _scan_resolve(const std::string& code);
    // The name search of a typed text: the only product it matches, or null after the
    // count of several matches was shown (`several` set) or when none matched.
    const Record* _scan_by_name(bool& several);
    // Enter's last steps for a code: the product added, a receipt's return, or not found.
    void _scan_finish(const std::string& code, const Record* product, double qty);
    // The return of the one sale the code names by its receipt number (true), or the
    // notice that it names several (true, the entry kept); false when it names none.
    // `empty_entry`: false when the entry was emptied before (the server's late answer).
    bool _scan_receipt(const std::string& code, const SaleLookup& found, bool empty_entry = true);
    void _scan_not_found(const std::string& code, bool empty_entry = true);
    // A LAN client that is online asks its server for a code its list lacks, off the
    // window thread; false when there is no server to ask.
    bool _scan_ask_server(const std::string& code);
    void _scan_server_wait(std::shared_ptr<BackgroundJob> job, StoreInterface* asked,
                           const std::string& code, int ms_left);

    // ----- Clear, kept text and reset -----
    void _pos_clear_search();
    bool _pos_search_kept() const;
    // Empties the search after a sale and forgets the text kept from a tile pick; the
    // callers redraw the grid themselves.
    void _pos_reset_search();
    void _select_search();

    // ----- The message line and the scan error -----
    void _flash(const std::string& text, const std::string& color);
    // The same, cleared after `ms` milliseconds.
    void _flash_for(const std::string& text, const std::string& color, int ms);
    static constexpr int FLASH_MS = 2500;
    // The blocking scan error `text` on the message line (red, "   (Enter — davam)" after
    // it), the entry's border red; with `popup` also the not-found card and its sound.
    void _scan_error(const std::string& text, bool popup = true);
    void _scan_popup_show(const std::string& text);
    void _scan_popup_hide();
    void _clear_scan_error();

    // ----- Codes -----
    // Whether a text typed or scanned into a search field is a code rather than a name.
    static bool _looks_like_barcode(const Record& text);
    // The product of a code (barcode, weight or price label, PLU, product code) and the
    // quantity the code carries; no product when none has it.
    std::pair<std::optional<Record>, double> _lookup_code(const std::string& text);
    // The product id of the exact barcode `code`; "" when no product has it.
    std::string _scan_lookup(const std::string& code);

    // ----- The scanner's keys -----
    // Watches the keys typed into the search entry `entry`, so that its Enter can tell a
    // scanner's code (a burst of fast keys) from a name typed by hand.
    void _scan_watch_search(ui::Entry* entry);
    // Asked while the search entry's Enter is handled: the code of the scanner's burst this
    // Enter ends (at least `min_len` letters, digits or dashes), none for typing by hand.
    // The watched keys are dropped either way.
    std::optional<ScannedCode> _search_scanned(std::size_t min_len = 6);

    // ----- What the entry keeps -----
    bool _scan_error_on = false;   // a blocking scan error is shown
    std::string _scan_error_code;  // the text whose look-up failed while the error shows
    // The trimmed search text the grid was last drawn with by the entry; non-empty while
    // the grid shows a filtered view.
    std::string _scan_grid_q;
    std::string _pos_kept_q;  // the search text left selected after a tile was picked
    KeyBurst _search_keys;

  private:
    StoreInterface& store() const;

    AppContext& ctx_;
    TillHost& till_host_;
    TileGrid& grid_;
    ScanEntryHost& host_;
    BarcodeIndex _barcodes;
    std::string _flash_job;  // clears the scan message
};

}  // namespace varokan::app
