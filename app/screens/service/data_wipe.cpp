/*
 * Empties data groups behind a typed confirmation. _service_wipe checks the login and the lists
 * and creates a WipeDialog; its confirm passes the typed text through wipe_word_ok, hands the
 * groups to run_wipe and shows what wipe_message makes of the outcome. Keys and labels travel as
 * two parallel lists, so the same index must mean the same group in both, and neither may be
 * empty. A refusal comes back inside the WipeOutcome, while an exception from a store's wipe
 * passes through to the caller.
 */
#include "app/screens/service/data_wipe.h"

#include <exception>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/busy_cursor.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "net/client_store.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/tcl.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {


// Puts `sep` between the items and `before` ahead of each one: with separator ", " and no prefix,
// A and B give "A, B". An empty list gives an empty string.
std::string joined(const std::vector<std::string>& items, const std::string& sep,
                   const std::string& before = "") {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + before + items[i];
    return out;
}

// Reads front() of both lists, so neither may be empty. The key "stock" has its own sentence
// because that group sets quantities to 0 and keeps the products.
std::string wipe_text(const std::vector<std::string>& keys, const std::vector<std::string>& labels) {
    std::string first;
    if (keys.size() > 1)
        first = "Bu bölmələrdəki bütün qeydlər silinəcək:\n" + joined(labels, "\n", "  • ") + "\n";
    else if (keys.front() == "stock")
        first = "Bütün malların qalığı 0 olacaq (mallar, qiymətlər və barkodlar qalır).\n";
    else
        first = "«" + labels.front() + "» bölməsindəki bütün qeydlər silinəcək.\n";
    return first + "Bu əməliyyat geri qaytarılmır.\n\nTəsdiq üçün aşağıya SIL yazın:";
}

// One code point of `s` from byte `i` on, `i` moved past it; 0 at a broken sequence.
char32_t next_code_point(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the sequence length. İ is the bytes C4 B0: C4 >> 5 is 6, so n
    // is 2; the mask 0x7f >> 2 leaves 4, and (4 << 6) | 0x30 is 0x130. A stray continuation byte
    // matches no pattern and gives n = 0.
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) {
        // Moving to the end also stops the caller's loop; the returned 0 matches no letter in
        // wipe_word_ok, so the word is refused.
        i = s.size();
        return 0;
    }
    char32_t c = n == 1 ? b : b & (0x7f >> n);
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    i += n;
    return c;
}

}  // namespace

bool wipe_word_ok(const std::string& typed) {
    const std::string t = trim(typed);
    // Only letters whose default upper case is S, I, İ or L can spell the word; any other
    // character makes some other word.
    std::string upper;
    // There is no step in the loop header because next_code_point moves `i` by one whole
    // character. "sıl" and "sil" both build "SIL", while "silin" is refused at its n.
    for (size_t i = 0; i < t.size();) {
        switch (next_code_point(t, i)) {
            case U's': case U'S': case U'\u017f': upper += "S"; break;
            case U'i': case U'I': case U'\u0131': upper += "I"; break;
            case U'\u0130': upper += "İ"; break;
            case U'l': case U'L': upper += "L"; break;
            default: return false;
        }
    }
    // An empty or blank entry leaves `upper` empty and fails here, as do partial words such as
    // "SI".
    return upper == "SIL" || upper == "SİL";
}

WipeOutcome run_wipe(StoreInterface& store, const std::vector<std::string>& keys,
                     const std::vector<std::string>& labels) {
    WipeOutcome out;
    // Nothing is emptied without a copy to go back to; a LAN client's store refuses the
    // wipe itself, and its server's copies are the server's own.
    if (!net::client_link(&store)) {
        try {
            out.backup = store.backup(true);
        } catch (const std::exception& e) {
            // A failed backup becomes an ordinary refusal here, so the caller shows a message
            // instead of handling an exception.
            out.error = std::string("Ehtiyat nüsxə alınmadı, heç nə silinmədi: ") + e.what();
            return out;
        }
        // An empty result counts as no copy, just like an exception.
        if (out.backup.empty()) {
            out.error = "Ehtiyat nüsxə alınmadı, heç nə silinmədi";
            return out;
        }
    }
    // Labels are added only after their group's wipe succeeded. If the second of three groups is
    // refused, `wiped` holds the first label, `error` names the second and the third is not tried.
    for (size_t i = 0; i < keys.size(); ++i) {
        const Record refused = store.wipe(keys[i]);
        // A null record means the wipe succeeded; anything else is the reason for the refusal.
        if (!refused.is_null()) {
            out.error = "«" + labels[i] + "»: " + text_of(refused);
            return out;
        }
        out.wiped.push_back(labels[i]);
    }
    return out;
}

WipeMessage wipe_message(const std::vector<std::string>& keys, const std::vector<std::string>& labels,
                         const WipeOutcome& outcome) {
    // The error is tested first because a run can fail after some groups were emptied; the text
    // then also lists those, so the technician knows what is gone.
    if (!outcome.error.empty()) {
        std::string text = outcome.error;
        if (!outcome.wiped.empty()) text += "\n\nSilinənlər: " + joined(outcome.wiped, ", ");
        return {"Xəta", text, true};
    }
    if (keys.size() > 1) return {"Silindi", "Silindi:\n" + joined(outcome.wiped, "\n", "  • "), false};
    if (keys.front() == "stock") return {"Silindi", "Malların stoku sıfırlandı.", false};
    return {"Silindi", "«" + labels.front() + "» silindi.", false};
}

WipeDialog::WipeDialog(AppContext& ctx, ui::Widget* over, std::vector<std::string> keys,
                       std::vector<std::string> labels, std::function<void()> done)
    : ctx_(ctx), keys_(std::move(keys)), labels_(std::move(labels)), done_(std::move(done)) {
    Look& look = ctx.look();
    ui::Window* main = over->window();
    win = main->make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win->title("Təsdiq");
    // The text has one line per group when there are several, so the window grows by 22 for each:
    // three groups give 320 + 66 = 386.
    height = keys_.size() > 1 ? 320 + 22 * static_cast<int>(keys_.size()) : 300;
    DialogKit::_center_dialog(win, 480, height);
    win->transient(*main);
    const std::string path = win->path();
    ui::Toplevel* w = win;
    // The grab waits until the window has had time to appear, since Tk refuses a grab on a window
    // that is not viewable. The dialog may be closed within those 100 ms, so the callback tests
    // the copied path before it touches the pointer.
    ui::Tk::get().after(100, [w, path] {
        if (ui::window_exists(path)) w->grab_set();
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    card->make<ui::Label>(Record{{"text", "⚠  Diqqət"}, {"font", font_spec(18, true)},
                                 {"text_color", COLOR_RED}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", pad(18, 4)}});
    message = card->make<ui::Label>(Record{{"text", wipe_text(keys_, labels_)},
                                           {"font", font_spec(13)},
                                           {"text_color", look._text()},
                                           {"justify", "left"},
                                           {"anchor", "w"},
                                           {"wraplength", 400}});
    message->pack(Record{{"anchor", "w"}, {"padx", 20}});
    // The buttons first, so that they keep their place at the bottom.
    auto* buttons = card->make<ui::Frame>(TRANSPARENT);
    buttons->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 20}, {"pady", 16}});
    // The shared "uniform" group keeps the two buttons equally wide whatever their texts need.
    buttons->columnconfigure(0, Record{{"weight", 1}, {"uniform", "wipe"}});
    buttons->columnconfigure(1, Record{{"weight", 1}, {"uniform", "wipe"}});
    buttons->make<ui::Button>(Record{{"text", "Ləğv et"},
                                     {"height", 40},
                                     {"corner_radius", 12},
                                     {"fg_color", look._bg()},
                                     {"hover_color", look._border()},
                                     {"text_color", look._text()}},
                              [this] { close(); })
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", pad(0, 5)}});
    buttons->make<ui::Button>(Record{{"text", "Sil"},
                                     {"height", 40},
                                     {"corner_radius", 12},
                                     {"fg_color", COLOR_RED},
                                     {"hover_color", WIPE_RED_HOVER},
                                     {"font", font_spec(14, true)}},
                              [this] { confirm(); })
        ->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", pad(5, 0)}});
    word = card->make<ui::Entry>(Record{{"height", 40},
                                        {"corner_radius", 10},
                                        {"fg_color", look._bg()},
                                        {"border_color", COLOR_RED},
                                        {"text_color", look._text()}});
    word->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 12}});
    refusal = card->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED}});
    refusal->pack(Record{{"anchor", "w"}, {"padx", 20}});
    // Measured after everything is packed, so that the required height includes the entry and the
    // refusal line.
    fit_content(card);
    ui::Entry* e = word;
    const std::string entry_path = word->path();
    // Runs after the grab at 100 ms, with the same path test in case the dialog has been closed
    // meanwhile.
    ui::Tk::get().after(150, [e, entry_path] {
        if (ui::window_exists(entry_path)) e->focus_force();
    });
}

// The window keeps its given height unless its content needs more: the word's entry must
// never be cut off by larger fonts or scaling.
void WipeDialog::fit_content(ui::Widget* card) {
    try {
        ui::Tk& tk = ui::Tk::get();
        // Tk works out requested sizes when idle; without this, reqheight could be read before the
        // new widgets are counted.
        tk.update_idletasks();
        const int need = std::stoi(tk.call({"winfo", "reqheight", card->path()}));
        const std::string geometry = tk.call({"wm", "geometry", win->path()});
        // The geometry reads like "480x300+100+50"; the part after the x is "300+100+50", and stoi
        // stops at the plus sign, giving 300.
        const int have = std::stoi(geometry.substr(geometry.find('x') + 1));
        // The 28 covers the card's outer padding of 14 above and below. A card needing 280 in a
        // window of 300 makes 308, so the window is fitted again.
        if (need + 28 > have) DialogKit::_fit_dialog(win, card, 480);
    } catch (const std::exception&) {
        // The window keeps the size it was given.
    }
}

WipeDialog::~WipeDialog() { close(); }

// May be called repeatedly: by the cancel button, by confirm and by the destructor. The existence
// test covers a window already destroyed by other means, and clearing `win` turns later calls into
// no-ops.
void WipeDialog::close() {
    if (win && ui::window_exists(win->path())) win->release_and_destroy();
    win = nullptr;
}

// A wrong word only sets the refusal text and leaves the window open for another try. Otherwise
// the run happens here, on the window thread, and returns only when it has finished.
void WipeDialog::confirm() {
    if (!wipe_word_ok(word->get())) {
        refusal->configure(Record{{"text", "Təsdiq üçün SIL yazın"}});
        return;
    }
    // Declared outside the block so that it outlives the busy cursor, which ends with the block
    // before any message is shown.
    WipeOutcome outcome;
    {
        BusyCursor busy(ctx_);
        ui::Toplevel* cover = ctx_.kits().dialog_kit()._busy_win(
            "Məlumatların silinməsi", "Ehtiyat nüsxə alınır və silinir");
        // The path is taken while the cover surely exists; later it is used to ask whether the
        // cover is still there before destroying it.
        const std::string cover_path = cover ? cover->path() : "";
        try {
            outcome = run_wipe(*ctx_.shop_store(), keys_, labels_);
        } catch (...) {
            // The cover must go before the exception leaves, or it would stay on the screen. The
            // confirmation window stays open in this case and done_ is not called.
            if (cover && ui::window_exists(cover_path)) cover->destroy();
            throw;
        }
        if (cover && ui::window_exists(cover_path)) cover->destroy();
    }
    // Closes the window and its grab before the message opens. The object itself lives on, so
    // keys_, labels_ and done_ are still usable below.
    close();
    const WipeMessage m = wipe_message(keys_, labels_, outcome);
    if (m.error)
        ctx_.dialogs().error(m.title, m.text);
    else
        ctx_.dialogs().info(m.title, m.text);
    // Called after a refusal too, because groups before it may have been emptied and the page's
    // counts would be out of date.
    if (done_) done_();
}

std::shared_ptr<WipeDialog> _service_wipe(AppContext& ctx, ui::Widget* over,
                                          const std::vector<std::string>& keys,
                                          const std::vector<std::string>& labels,
                                          std::function<void()> done) {
    // The lists must have equal length, since run_wipe indexes labels with the index of keys. A
    // null result means that no window was opened.
    if (!ctx._is_service() || !over || keys.empty() || keys.size() != labels.size()) return nullptr;
    // The buttons capture the raw `this`, so the caller has to hold the pointer while the window
    // is open; dropping the last reference closes the window through the destructor.
    return std::make_shared<WipeDialog>(ctx, over, keys, labels, std::move(done));
}

}  // namespace varokan::app
