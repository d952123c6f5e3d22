// The card's picture row on a small test form in the retail window: shown by the shop's
// setting, the stored picture and "Sil" only for a product that has one, a chosen file
// prepared in the background and previewed, a cancelled or failed choice changing nothing,
// removal marked, and a card closed while its picture is being prepared.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/screens/product_card/card_actions.h"
#include "app/screens/product_card/picture_thumb.h"
#include "app/till_port.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/product_card/test_pictures.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

using namespace varokan::testing;

// The text under a row nobody has touched yet; tests compare with it to show that neither opening
// the card nor cancelling a choice has changed the note.
constexpr const char* NOTE_START = "Şəkil (istəyə bağlı) — JPG / PNG, kvadrat yaxşıdır";

// Runs the picture row without the rest of the product card: open_card builds a CardForm holding
// just what the row needs and lets CardPicture fill it, and the tests then read the results back
// from form->thumb, form->ilbl, form->del_btn and form->img_state.
class CardPictureTest : public ScriptedShellFixture<MainWindow> {
  protected:
    CardPictureTest() : ScriptedShellFixture("1366x768") {}
    // The picture goes first because it was built on *form, and both go before the base class's
    // own teardown.
    void TearDown() override {
        picture.reset();
        form.reset();
        ScriptedShellFixture::TearDown();
    }
    // The cast is to a reference, so a store of another type throws std::bad_cast here and never
    // gives a null pointer.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    std::string add_product(const std::string& name) {
        return db().add_product(Record{{"name", name}, {"price", 2.5}, {"cost", 1.5}});
    }
    // Ids are compared as text. An id that isn't in the list gives a null Record, the same value
    // open_card uses for a new product.
    Record product(const std::string& pid) {
        for (const Record& p : *db().products())
            if (text_of(p["id"]) == pid) return p;
        return nullptr;
    }
    // A picture file of w x h in the data folder, blue on the left and `right` on the right.
    std::string picture_file(const std::string& name, int w, int h, int right = 0xf59e0b) {
        // The two halves meet at w / 2: in a file 300 wide, x from 0 to 149 is blue and 150
        // onwards takes `right`. A different `right` gives different image bytes, which choose()
        // depends on.
        const GdPicture im =
            draw_picture(w, h, [w, right](int x, int) { return x < w / 2 ? 0x2563eb : right; });
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(dir.file(name), std::ios::binary)
            << encode_picture(im.get(), PictureKind::Png);
        return dir.file(name);
    }
    // Puts a picture straight into the store, without the card: a 300 x 300 PNG is written, read
    // back as bytes, turned into a thumb and set for the product.
    void store_picture(const std::string& pid) {
        db().product_image_set(pid, Bytes{make_thumb_from_bytes(std::string([&] {
                                   // Binary mode and istreambuf_iterator take every byte as it is;
                                   // formatted reading would skip whitespace bytes and spoil the
                                   // image.
                                   std::ifstream in(picture_file("stored.png", 300, 300),
                                                    std::ios::binary);
                                   return std::string(std::istreambuf_iterator<char>(in), {});
                               }()))});
    }

    // The card's window with only the picture row, for the product `pid` ("" for a new one).
    void open_card(const std::string& pid, bool pictures_on = true) {
        db().set_meta("prod_images", pictures_on ? "1" : "0");
        // The till state holds its own value of this setting, so it is emptied after the write;
        // otherwise a value left by the previous case could decide whether the row is shown.
        window->till().till_state().pos_img_on.reset();
        form = std::make_unique<CardForm>();
        form->pid = pid;
        form->product = pid.empty() ? Record(nullptr) : product(pid);
        form->win = window->make<ui::Toplevel>();
        form->win->geometry("540x130+100+100");
        form->card = form->win->make<ui::Frame>(Record{{"fg_color", "#ffffff"}});
        form->card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 16}, {"pady", 16}});
        // Made only after pid, product, win and card are filled in, since build_row works from
        // this form.
        picture = std::make_unique<CardPicture>(*window, *form);
        picture->build_row(form->card);
        loop::settle();
    }
    // The row is found as the grandparent of the thumb widget. If the thumb were nested one level
    // more or less, this would name another widget and row_shown would test the wrong one.
    std::string row_path() {
        return tk({"winfo", "parent", tk({"winfo", "parent", form->thumb->path()})});
    }
    // Tk gives an empty manager name for a widget that was created but never packed, so a row can
    // exist with all its widgets and still count as hidden.
    bool row_shown() { return tk({"winfo", "manager", row_path()}) == "pack"; }
    // Both a null image option and an empty one mean that no picture is shown.
    bool thumb_has_picture() {
        return !form->thumb->cget("image").is_null() && text_of(form->thumb->cget("image")) != "";
    }
    std::string note() { return text_of(form->ilbl->cget("text")); }
    std::string note_colour() { return text_of(form->ilbl->cget("text_color")); }

    // Chooses `path` in the file dialog and waits for the prepared picture or a message.
    void choose(const std::string& path) {
        table_dialogs->open_answer = path;
        // The message count and the current data are taken before pick_img, because the outcome
        // arrives later through the event loop and is recognised only as a difference from these.
        const size_t messages = dialogs->messages.size();
        const std::optional<Bytes> before = form->img_state.data;
        picture->pick_img();
        // Either new data or a new message ends the wait. Choosing a picture whose prepared bytes
        // equal those already held would change neither and run into the 10-second limit. A failed
        // ASSERT here leaves only choose(); the calling test goes on.
        ASSERT_TRUE(run_until(
            [&] { return form->img_state.data != before || dialogs->messages.size() > messages; },
            10000));
        loop::settle();
    }

    std::unique_ptr<CardForm> form;
    std::unique_ptr<CardPicture> picture;
};

TEST_F(CardPictureTest, TheRowFollowsTheSettingAndTheStoredPicture) {
    const std::string with_picture = add_product("Şəkilli mal");
    store_picture(with_picture);
    const std::string lost_file = add_product("Faylı itmiş mal");
    store_picture(lost_file);
    // Only the file is deleted; the product's record still says it has a picture, which is why the
    // remove button is expected while the thumb falls back to the glyph.
    std::filesystem::remove(dir.path() / "images" / (lost_file + ".jpg"));
    const std::string plain = add_product("Şəkilsiz mal");
    struct Case {
        const char* name;
        std::string pid;
        bool on, shown, remove_button, stored_shown;
    };
    // In the last case the row is built but not packed: the button and the stored picture are
    // there, and only `shown` is false.
    const std::vector<Case> cases = {
        {"product with a picture", with_picture, true, true, true, true},
        {"its file gone: the glyph, still removable", lost_file, true, true, true, false},
        {"product without a picture", plain, true, true, false, false},
        {"new product", "", true, true, false, false},
        {"pictures switched off", with_picture, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_card(c.pid, c.on);
        EXPECT_EQ(row_shown(), c.shown);
        EXPECT_EQ(form->del_btn != nullptr, c.remove_button);
        EXPECT_EQ(thumb_has_picture(), c.stored_shown);
        EXPECT_EQ(text_of(form->thumb->cget("text")), c.stored_shown ? "" : "📷");
        EXPECT_EQ(note(), NOTE_START);
        EXPECT_FALSE(form->img_state.data);
        EXPECT_FALSE(form->img_state.remove);
        // The row's object is dropped before its window is destroyed, the same order as in
        // TearDown; the next open_card then replaces the form.
        picture.reset();
        form->win->destroy();
    }
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(CardPictureTest, ChoosingPreparesInTheBackgroundAndPreviewsWhatWillBeStored) {
    open_card(add_product("Alma"));
    const std::string path = picture_file("alma.png", 1600, 1200);
    table_dialogs->open_answer = path;
    picture->pick_img();
    ASSERT_EQ(table_dialogs->opened.size(), 1u);
    const ui::FileDialog& asked = table_dialogs->opened[0];
    EXPECT_EQ(asked.title, "Malın şəkli");
    EXPECT_EQ(asked.parent, form->win);
    ASSERT_EQ(asked.filetypes.size(), 2u);
    EXPECT_EQ(asked.filetypes[0].label, "Şəkil");
    EXPECT_EQ(asked.filetypes[0].patterns,
              (std::vector<std::string>{"*.jpg", "*.jpeg", "*.png", "*.webp", "*.bmp"}));
    EXPECT_EQ(asked.filetypes[1].label, "Hamısı");
    EXPECT_EQ(asked.filetypes[1].patterns, (std::vector<std::string>{"*.*"}));
    // The handler returned before the picture was made; a second press meanwhile is ignored.
    EXPECT_FALSE(form->img_state.data);
    picture->pick_img();
    EXPECT_EQ(table_dialogs->opened.size(), 1u);

    ASSERT_TRUE(run_until([&] { return form->img_state.data.has_value(); }, 10000));
    loop::settle();
    // The same file is prepared a second time directly, and the card's bytes must match it
    // exactly, so the preview is made from what a save would write.
    const std::string expected = _make_thumb(path);
    EXPECT_EQ(form->img_state.data->data, expected);
    EXPECT_FALSE(form->img_state.remove);
    EXPECT_TRUE(thumb_has_picture());
    EXPECT_EQ(text_of(form->thumb->cget("text")), "");
    // The size is whole kilobytes by integer division: 10239 bytes would read as 9 KB.
    EXPECT_EQ(note(), "Yeni şəkil: " + std::to_string(expected.size() / 1024) +
                          " KB — yadda saxlayanda yazılacaq");
    EXPECT_EQ(note_colour(), COLOR_EMERALD);
    EXPECT_TRUE(dialogs->messages.empty());
    loop::screenshot("card_picture_new", form->win->path());
}

TEST_F(CardPictureTest, ACancelledOrFailedChoiceLeavesTheRowAsItWas) {
    open_card(add_product("Armud"));
    // An empty path is what the scripted dialog returns for a choice that was cancelled.
    table_dialogs->open_answer = "";
    picture->pick_img();
    // There is no result to wait for, so a fixed pause gives a wrongly started preparation time to
    // show itself.
    loop::wait(300);
    EXPECT_FALSE(form->img_state.data);
    EXPECT_EQ(note(), NOTE_START);
    EXPECT_TRUE(dialogs->messages.empty());

    // A good choice comes first, so that the failing one has data, a note and a preview it could
    // damage.
    choose(picture_file("armud.png", 500, 300));
    const Bytes chosen = *form->img_state.data;
    const std::string chosen_note = note();

    // The name passes the dialog's *.jpg pattern but the content is plain text, so the failure
    // comes from decoding and not from the file type.
    std::ofstream(dir.file("qeyd.jpg")) << "bu şəkil deyil\n";
    choose(dir.file("qeyd.jpg"));
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "warning|Şəkil|Şəkil açılmadı: fayl şəkil deyil və ya bu növ oxunmur (JPG, PNG, "
              "WebP, BMP, GIF)");
    EXPECT_EQ(form->img_state.data, chosen);
    EXPECT_EQ(note(), chosen_note);
    EXPECT_TRUE(thumb_has_picture());
    // And the next choice works again.
    choose(picture_file("armud2.png", 300, 500, 0x16a34a));
    EXPECT_NE(form->img_state.data, chosen);
}

TEST_F(CardPictureTest, RemovingAndChoosingReplaceEachOther) {
    const std::string pid = add_product("Gilas");
    store_picture(pid);
    open_card(pid);
    ASSERT_TRUE(form->del_btn);
    loop::screenshot("card_picture_stored", form->win->path());
    // Pressing remove only sets a mark in img_state and changes the row.
    form->del_btn->invoke();
    EXPECT_FALSE(form->img_state.data);
    EXPECT_TRUE(form->img_state.remove);
    EXPECT_FALSE(thumb_has_picture());
    EXPECT_EQ(text_of(form->thumb->cget("text")), "📷");
    EXPECT_EQ(note(), "Şəkil silinəcək");
    EXPECT_EQ(note_colour(), COLOR_AMBER);
    loop::screenshot("card_picture_removal", form->win->path());

    // A new choice clears the removal mark, and removing again drops the chosen bytes, so data and
    // remove are never both set in the states checked here.
    choose(picture_file("gilas.png", 400, 400));
    EXPECT_TRUE(form->img_state.data);
    EXPECT_FALSE(form->img_state.remove);
    EXPECT_EQ(note_colour(), COLOR_EMERALD);

    form->del_btn->invoke();
    EXPECT_FALSE(form->img_state.data);
    EXPECT_TRUE(form->img_state.remove);
    // Nothing reached the store: the stored picture and its version stand.
    EXPECT_EQ(text_of(product(pid)["img"]), "1");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "images" / (pid + ".jpg")));
}

TEST_F(CardPictureTest, ACardClosedWhileItsPictureIsPreparedDropsTheResult) {
    open_card(add_product("Heyva"));
    // A large source, 3000 x 2000, makes it likely that the preparation is still running when the
    // card is closed 150 ms later.
    table_dialogs->open_answer = picture_file("heyva.png", 3000, 2000);
    picture->pick_img();
    loop::wait(150);
    loop::screenshot("card_picture_busy", "");
    picture.reset();
    form->win->destroy();
    // Long enough for a late result to arrive. One that still touched the destroyed widgets would
    // show up as a message or as an error counted by Tk.
    loop::wait(1500);
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
}

}  // namespace
}  // namespace varokan::app
