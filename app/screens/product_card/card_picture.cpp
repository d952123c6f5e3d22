// The card's picture row and its actions. A chosen file is prepared in the background (a
// large photo takes a while to decode and resample) and only its result changes the row;
// nothing is written to the store before the card is saved.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/window_kits.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_card/card_actions.h"
#include "app/screens/product_card/picture_thumb.h"
#include "app/till_port.h"
#include "store/store_interface.h"
#include "ui/dialogs.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Shared by the square, the label and the decoding of both stored and new pictures, so that a
// preview fits its place.
constexpr int THUMB_PX = 64;
constexpr const char* GLYPH = "📷";
constexpr const char* NOTE_START = "Şəkil (istəyə bağlı) — JPG / PNG, kvadrat yaxşıdır";
constexpr const char* NOTE_REMOVE = "Şəkil silinəcək";
constexpr const char* FAILED = "Şəkil açılmadı: ";

// Whether the shop shows product pictures; read once and kept with the sale screen's
// choices, as the tiles read it.
bool pictures_on(AppContext& ctx) {
    // A reference into the till's state: the value read below stays there, and later calls do not
    // ask for the setting again. Only the text "1" turns pictures on.
    std::optional<bool>& on = ctx.till().till_state().pos_img_on;
    if (!on) on = ctx._get_meta("prod_images") == Record("1");
    return *on;
}

bool has_stored_picture(const Record& product) {
    // A new product's record is null, so the object test has to come before the lookup by key.
    return product.is_object() && truth_of(product.value("img", Record(0)));
}

std::string note_new(size_t bytes) {
    // Integer division rounds down: 2047 bytes read as 1 KB, and anything under 1024 bytes as 0
    // KB.
    return "Yeni şəkil: " + std::to_string(bytes / 1024) + " KB — yadda saxlayanda yazılacaq";
}

bool alive(const ui::Widget* w) { return w && ui::window_exists(w->path()); }

}  // namespace

// The row is built even when the shop hides pictures; only the final packing is skipped, so
// `thumb` and `ilbl` exist for the other methods either way. The thumb must be built before
// `show_stored`, which configures it.
void CardPicture::build_row(ui::Widget* parent) {
    auto* row = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    build_thumb(row);
    auto* column = row->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    column->pack(Record{{"side", "left"}, {"padx", Record::array({12, 0})}, {"anchor", "w"}});
    f_.ilbl = column->make<ui::Label>(Record{{"text", NOTE_START},
                                             {"font", font_spec(12)},
                                             {"text_color", ctx_.look()._muted()},
                                             {"anchor", "w"}});
    f_.ilbl->pack(Record{{"anchor", "w"}});
    build_buttons(column);
    show_stored();
    if (pictures_on(ctx_)) row->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});
}

void CardPicture::build_thumb(ui::Widget* row) {
    // A label asks for room around its picture; the square holds it to 64 x 64 whatever
    // it shows, so the note beside it never moves.
    auto* square = row->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"width", THUMB_PX}, {"height", THUMB_PX}});
    square->pack_propagate(false);
    square->pack(Record{{"side", "left"}});
    f_.thumb = square->make<ui::Label>(Record{{"text", GLYPH},
                                              {"width", THUMB_PX},
                                              {"height", THUMB_PX},
                                              {"corner_radius", 10},
                                              {"fg_color", ctx_.look()._bg()},
                                              {"font", font_spec(22)},
                                              {"text_color", ctx_.look()._muted()}});
    f_.thumb->pack(Record{{"fill", "both"}, {"expand", true}});
}

void CardPicture::build_buttons(ui::Widget* column) {
    auto* line = column->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    line->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 0})}});
    line->make<ui::Button>(Record{{"text", "📷  Şəkil seç"},
                                  {"fg_color", COLOR_BLUE},
                                  {"width", 0},
                                  {"height", 30},
                                  {"corner_radius", 8},
                                  {"font", font_spec(12)}},
                           [this] { pick_img(); })
        ->pack(Record{{"side", "left"}});
    // Without a stored picture `del_btn` stays null. Choosing a new file does not add the button
    // later.
    if (!has_stored_picture(f_.product)) return;
    f_.del_btn = line->make<ui::Button>(Record{{"text", "Sil"},
                                               {"width", 50},
                                               {"height", 30},
                                               {"fg_color", "transparent"},
                                               {"border_width", 1},
                                               {"border_color", ctx_.look()._border()},
                                               {"text_color", COLOR_RED},
                                               {"hover_color", ctx_.look()._bg()}},
                                        [this] { del_img(); });
    f_.del_btn->pack(Record{{"side", "left"}, {"padx", Record::array({6, 0})}});
}

// Every early return leaves the glyph that `build_thumb` put there. `img_state` is not touched, so
// showing the stored picture does not count as a change for the save.
void CardPicture::show_stored() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !has_stored_picture(f_.product)) return;
    try {
        const std::optional<Bytes> bytes =
            store->product_image_get(f_.product.value("id", Record("")));
        // Empty bytes count as no picture: the save removes a picture by writing exactly that.
        if (!bytes || bytes->empty()) return;
        const ui::ThemedImage picture =
            ui::ThemedImage::from_bytes(bytes->data, THUMB_PX, THUMB_PX);
        if (picture) show_picture(picture);
    } catch (const std::exception&) {
        // An unreadable stored picture leaves the glyph, with no message.
    }
}

void CardPicture::show_glyph() {
    // The label lets go of the image before `preview_` releases it; the other order would drop a
    // picture still on show.
    f_.thumb->configure(Record{{"image", nullptr}, {"text", GLYPH}});
    preview_ = {};
}

void CardPicture::show_picture(const ui::ThemedImage& picture) {
    // The label moves to the new picture first, and only then does `preview_` give up the old one.
    f_.thumb->configure(Record{{"image", picture.option_for(*f_.thumb)}, {"text", ""}});
    preview_ = picture;
}

void CardPicture::set_note(const std::string& text, const std::string& color) {
    f_.ilbl->configure(Record{{"text", text}, {"text_color", color}});
}

void CardPicture::pick_img() {
    if (preparing_) return;
    ui::FileDialog dialog;
    dialog.parent = f_.win;
    dialog.title = "Malın şəkli";
    dialog.filetypes = {{"Şəkil", {"*.jpg", "*.jpeg", "*.png", "*.webp", "*.bmp"}},
                        {"Hamısı", {"*.*"}}};
    const std::string path = ctx_.tables().dialogs()._table_open_dialog(dialog);
    if (path.empty()) return;
    // Set only once a file has been chosen, so a cancelled dialog does not block the next attempt.
    preparing_ = true;
    try {
        prepare(path);
    } catch (...) {
        // If the preparation cannot be started, its completion callback will not clear the flag;
        // left set, it would make `pick_img` ignore each later click.
        preparing_ = false;
        throw;
    }
}

void CardPicture::prepare(const std::string& path) {
    std::weak_ptr<int> card_open = alive_;
    // The work step captures only its own copy of the path and touches no widget or member, since
    // it runs in the background. What it makes reaches the card through the second callback.
    ctx_.kits().dialog_kit()._busy_run(
        "Şəkil hazırlanır",
        [path] {
            const std::string jpeg = _make_thumb(path);
            // The image is raw bytes, so it travels as a binary value and not as text.
            return Record{
                {"jpeg", Record::binary(std::vector<std::uint8_t>(jpeg.begin(), jpeg.end()))}};
        },
        [this, card_open](const Record& result) {
            // This test must stay ahead of any use of a member: once the card has gone, `this` no
            // longer points to a live object. The weak pointer is captured by value, so it can be
            // checked even then.
            if (card_open.expired()) return;
            // Cleared before the result is looked at, so another file can be chosen even when this
            // one failed.
            preparing_ = false;
            take_prepared(result);
        });
}

// A result carrying `err`, or bytes that give no picture, ends in a warning and leaves the
// preview, the note and the pending change as they were. A choice made earlier therefore survives
// a failed one.
void CardPicture::take_prepared(const Record& result) {
    if (!alive(f_.thumb) || !alive(f_.ilbl)) return;
    if (result.contains("err")) {
        ctx_.dialogs().warning("Şəkil", FAILED + text_of(result["err"]));
        return;
    }
    try {
        const auto& binary = result["jpeg"].get_binary();
        Bytes jpeg{std::string(binary.begin(), binary.end())};
        // The preview is made from the prepared bytes: it shows exactly what will be stored.
        const ui::ThemedImage picture = ui::ThemedImage::from_bytes(jpeg.data, THUMB_PX, THUMB_PX);
        if (!picture) throw ThumbError("hazır şəkil oxunmadı");
        show_picture(picture);
        // The size has to be read before the next line moves the bytes away.
        set_note(note_new(jpeg.data.size()), COLOR_EMERALD);
        // Replaces the whole pending change, so a removal asked for earlier is cancelled by the
        // new picture.
        f_.img_state = CardPictureChange{std::move(jpeg), false};
    } catch (const std::exception& e) {
        ctx_.dialogs().warning("Şəkil", FAILED + std::string(e.what()));
    }
}

void CardPicture::del_img() {
    // Drops bytes chosen earlier as well: the last action decides what the save does. The picture
    // in the store stays until then.
    f_.img_state = CardPictureChange{std::nullopt, true};
    show_glyph();
    set_note(NOTE_REMOVE, COLOR_AMBER);
}

}  // namespace varokan::app
