#include "app/main_window.h"

#include <gtest/gtest.h>

#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_till.h"
#include "tests/app/window_fixture.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

using AppWindow = testing::WindowFixture<MainWindow>;

TEST_F(AppWindow, FreshWindowStartsAtTheStateDefaults) {
    EXPECT_EQ(window->mode(), "market");
    AppContext& ctx = *window;
    EXPECT_EQ(ctx.memory().whm_dir, "out");
    EXPECT_EQ(ctx.memory().recv_loc_last, "Anbar");
    EXPECT_EQ(ctx.memory().sd_loc_last, "Mağaza");
    EXPECT_FALSE(ctx.till().till_state().cart_codes);
    EXPECT_TRUE(ctx.till().till_state().cart_gift.is_null());
    EXPECT_FALSE(window->state.pal.has_value());
    EXPECT_FALSE(window->state.wh_cache.has_value());
    EXPECT_EQ(window->edition().DEFAULT_THEME, "dark");
    EXPECT_TRUE(window->edition().LOGIN_STYLE.is_null());
    EXPECT_TRUE(window->edition().HAS_SCALE);
    EXPECT_EQ(window->edition().RECV_TITLE, "Mal qəbulu");
}

// What the stock and receiving screens keep is the window's own: a sale screen put in
// place (as the edition's till, or a test's) neither carries nor drops it.
TEST_F(AppWindow, TheScreensMemoryOutlivesTheTillPutInPlace) {
    window->memory().sd_loc_last = "Anbar";
    window->memory().inv_preset = "Tükənmiş";
    window->memory().whm_lines = Record::array({Record{{"qty", 2}}});
    testing::install_fake_till(*window);
    EXPECT_EQ(window->memory().sd_loc_last, "Anbar");
    EXPECT_EQ(window->memory().inv_preset.value_or(""), "Tükənmiş");
    ASSERT_TRUE(window->memory().whm_lines.has_value());
    EXPECT_EQ(window->memory().whm_lines->size(), 1u);
}

TEST_F(AppWindow, HooksLeaveLinesAndItemsAsTheyWere) {
    const Edition& edition = window->edition();
    Record line{{"pid", "p1"}, {"qty", 2}}, item{{"name", "Çay"}};
    const Record line0 = line, item0 = item;
    edition._recv_line_extra(line, item);
    edition._recv_item_extra(line, item);
    EXPECT_EQ(line, line0);
    EXPECT_EQ(item, item0);
    EXPECT_EQ(edition._recv_sig_extra(line), Record::array());
    EXPECT_EQ(edition._label_old_price(Record{{"price", 5}}), "");
    EXPECT_NO_THROW(window->till()._recv_flash("✓ Qəbul edildi", "#16a34a"));
}

// An edition that changes only an edition value, as the restaurant edition may: the
// window made with it answers it to every reader, the context included.
TEST_F(AppWindow, AnEditionValueIsReadThroughTheWindow) {
    Edition other = retail_edition();
    other.RECV_TITLE = "Qəbul";
    window.reset();
    window = std::make_unique<MainWindow>("restoran", other);
    const AppContext& base = *window;
    EXPECT_EQ(base.edition().RECV_TITLE, "Qəbul");
    EXPECT_EQ(base.mode(), "restoran");
}

// The window's own messages, questions and prompts and what a screen asks through its
// context all reach the dialogs put in place, in the order asked, with the script's answers.
TEST_F(AppWindow, MessagesQuestionsAndPromptsGoThroughTheDialogsInPlace) {
    testing::FakeDialogs& fake = testing::install_fake_dialogs(*window);
    fake.answers = {false};
    fake.values = {"12,5", std::nullopt};
    AppContext& ctx = *window;
    EXPECT_EQ(&ctx.dialogs(), &fake);
    window->closing()._on_close();
    EXPECT_FALSE(window->closing().closed());  // "Xeyr" keeps the program open
    EXPECT_TRUE(
        ctx.dialogs().ask_yes_no("Sil", "Silinsin?"));  // the script used up: the standing answer
    window->_manual_backup();  // no store is open
    window->report_callback_exception({"::vr_cb1", "std::runtime_error", "Alınmadı"});
    EXPECT_EQ(ctx.dialogs().ask_value("Məbləğ", "Məbləği yazın:", "0"),
              std::optional<std::string>("12,5"));
    EXPECT_EQ(ctx.dialogs().ask_secret("Kod", "Kodu yazın:"), std::nullopt);
    EXPECT_EQ(ctx.dialogs().ask_secret("Kod", "Kodu yazın:"), std::nullopt);  // nothing left: closed
    EXPECT_EQ(fake.questions,
              (std::vector<std::string>{"Proqramı bağla|Proqram bağlansın?", "Sil|Silinsin?"}));
    ASSERT_EQ(fake.messages.size(), 2u);
    EXPECT_EQ(fake.messages[0], "warning|Ehtiyat nüsxə|Verilənlər bazası açıq deyil.");
    EXPECT_EQ(fake.messages[1].rfind(
                  "error|Xəta|Gözlənilməz xəta baş verdi:\n\nstd::runtime_error: Alınmadı", 0),
              0u)
        << fake.messages[1];
    EXPECT_EQ(fake.prompts, (std::vector<std::string>{"Məbləğ|Məbləği yazın:|0", "Kod|Kodu yazın:|",
                                                      "Kod|Kodu yazın:|"}));
}

}  // namespace
}  // namespace varokan::app
