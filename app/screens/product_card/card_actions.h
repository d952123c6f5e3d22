// The product card's actions on its form state, one class per concern: the price
// arithmetic, the barcodes and PLU, the category field and the picture. The card makes one
// of each over its form and wires its widgets' events to them; none of them writes to the
// store (the save does).
//
// Window thread only; each lives as long as its card.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/product_card/card_form.h"
#include "store/record.h"
#include "ui/images.h"
#include "ui/widget.h"

namespace varokan::app {

class AppContext;

// Cost, markup and sale price following each other as they are typed.
class CardPrices {
  public:
    CardPrices(AppContext& ctx, CardForm& form) : ctx_(ctx), f_(form) {}
    void on_cost();
    void price_from_mk();
    void mk_from_prices();

  private:
    // Whether the text of `e` (0 cost, 1 markup, 2 price) differs from when the rules last
    // ran; always before the first run.
    bool changed(const ui::Entry* e, int which) const;
    void remember();
    // The rules themselves, with no test of a change.
    void follow_cost();
    void price_rule();
    void markup_rule();

    AppContext& ctx_;
    CardForm& f_;
    std::optional<std::array<std::string, 3>> seen_;  // cost, markup and price texts
};

// In-store barcodes, extra barcodes scanned one after another, scan feedback, weighed goods
// and their PLU.
class CardCodes {
  public:
    CardCodes(AppContext& ctx, CardForm& form) : ctx_(ctx), f_(form) {}
    void gen_barcode();
    // Puts the extra barcodes' caption and entry in place of the button.
    void show_alts(bool focus);
    // Enter in the extra barcodes' entry; the key goes no further.
    ui::Flow alt_scan();
    void on_plu_typed();
    void on_weighed();
    // A scanned code moved into the barcode field: the feedback under its caption.
    void on_code(const std::string& code);

  private:
    // The label barcode and the info line of the PLU in force; `user` when the user's own
    // change of the PLU or of the weighed box asked for it (the opening keeps a barcode).
    void show_plu(bool user);
    // Puts an ordinary code that the label barcode replaces among the extra barcodes.
    void keep_as_extra(const std::string& code);

    AppContext& ctx_;
    CardForm& f_;
    bool weighed_seen_ = false;  // on_weighed has run once (the first run of a weighed
                                 // product is the card's opening)
};

// The category entry's suggestions.
class CardCategory {
  public:
    CardCategory(AppContext& ctx, CardForm& form) : ctx_(ctx), f_(form) {}
    // Attaches the suggestions to `cat_e`; Enter there takes a suggestion first.
    void attach();
    // The categories matching `q` (trimmed, lower case): those beginning with it, then
    // those containing it, each in list order; all of them for an empty `q`.
    std::vector<Record> cat_suggest(const std::string& q) const;
    // Writes the picked suggestion's category into the entry.
    void cat_pick(const Record& item);

  private:
    AppContext& ctx_;
    CardForm& f_;
    Texts cats_;  // the shop's category list, read once when the card opens
};

// The picture row: its preview, note and buttons, and the picture change for the save.
class CardPicture {
  public:
    CardPicture(AppContext& ctx, CardForm& form) : ctx_(ctx), f_(form) {}
    // Builds the row into `parent` (packed there only when the shop shows pictures).
    void build_row(ui::Widget* parent);
    void pick_img();
    void del_img();

  private:
    void build_thumb(ui::Widget* row);
    void build_buttons(ui::Widget* column);
    // The picture stored for the product, or the glyph when it has none or it is unreadable.
    void show_stored();
    void show_glyph();
    void show_picture(const ui::ThemedImage& picture);
    void set_note(const std::string& text, const std::string& color);
    // Prepares the file at `path` in the background under the busy window.
    void prepare(const std::string& path);
    // The prepared picture (or the failure) handed back from the background.
    void take_prepared(const Record& result);

    AppContext& ctx_;
    CardForm& f_;
    ui::ThemedImage preview_;  // what `thumb` shows, kept as long as it shows it
    bool preparing_ = false;   // a chosen file is being prepared; another choice waits
    // Expires with this object: a picture prepared after the card has gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace varokan::app
