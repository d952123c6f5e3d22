// The label designer in the retail window over the label shop: what it opens with, clicks
// that store only the keys they change (every write to the settings table is logged by a
// trigger of the test's own), "Standart", a stored size and value that no choice offers,
// the test print off the window thread, the window closing while the store fails, and the
// label dialog's "✎  Forma" with its size following.
#include "app/screens/labels/label_designer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/look/colors.h"
#include "tests/app/pointer.h"
#include "tests/app/screens/labels/label_shop.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {
namespace {

class LabelDesignerTest : public testing::LabelShop {
  protected:
    void SetUp() override {
        LabelShop::SetUp();
        db().conn().run("CREATE TEMP TABLE meta_writes(key TEXT)");
        db().conn().run("CREATE TEMP TRIGGER meta_written AFTER INSERT ON main.meta BEGIN "
                        "INSERT INTO meta_writes(key) VALUES (NEW.key); END");
    }
    // The keys written since the last call, in order.
    Texts writes() {
        Texts out;
        for (const Record& r : db().conn().query("SELECT key FROM meta_writes ORDER BY rowid")) out.push_back(field(r, "key"));
        db().conn().run("DELETE FROM meta_writes");
        return out;
    }
    std::shared_ptr<LabelDesigner> open_designer(const Record& sample = nullptr) {
        saved_calls = 0;
        auto d = LabelDesigner::_label_designer(*window, sample, [this] { ++saved_calls; });
        loop::settle();
        return d;
    }
    // A real click on the segment `caption` of the row of `key`.
    static void click(LabelDesigner& d, const std::string& key, const std::string& caption) {
        ui::SegmentedButton* seg = d.segs.at(key).first;
        const auto& values = seg->values();
        const int i = static_cast<int>(std::find(values.begin(), values.end(), caption) - values.begin());
        ASSERT_LT(i, static_cast<int>(values.size())) << caption;
        const int x = seg->segment_span(i).first + 6;
        ui::Tk& tk = ui::Tk::get();
        tk.call({"event", "generate", seg->path(), "<Enter>", "-x", x, "-y", 8});
        tk.call({"event", "generate", seg->path(), "<ButtonPress-1>", "-x", x, "-y", 8, "-button", 1});
        tk.call({"event", "generate", seg->path(), "<ButtonRelease-1>", "-x", x, "-y", 8, "-button", 1});
        loop::settle();
    }
    int saved_calls = 0;
};

TEST_F(LabelDesignerTest, OpensOnTheStoredLookAndWritesNothingUntilAChange) {
    window->_set_meta("business_name", "Bizim market");
    writes();
    auto d = open_designer();
    ASSERT_TRUE(d);
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", d->win->path()}), "Etiketin forması");
    EXPECT_EQ(field(d->sample, "name"), "Mineral su 0.5 L");
    EXPECT_EQ(field(d->sample, "store"), "Bizim market");
    EXPECT_EQ(d->size_menu->values().size(), 7u);
    EXPECT_EQ(d->size_menu->get(), "30×20 mm");
    EXPECT_EQ(d->segs.size(), 12u);  // the clothing rows are left out
    EXPECT_FALSE(d->segs.count("label_price_bg"));
    EXPECT_EQ(field(d->cur, "label_price_bg"), "black");
    EXPECT_EQ(d->segs.at("label_name_font").first->get(), "Orta");
    EXPECT_EQ(text(d->warn), "Etiket: 30×20 mm");
    EXPECT_FALSE(d->image.empty());
    EXPECT_LE(d->image.width(), 460);
    loop::screenshot("label-designer", d->win->path());
    ui::Tk::get().call({d->body->canvas_path(), "yview", "moveto", "1"});
    loop::screenshot("label-designer-preview", d->win->path());
    EXPECT_TRUE(writes().empty());  // opening stores nothing
    // Escape closes, stores nothing, and tells the opener.
    ASSERT_TRUE(loop::give_focus(d->win->path()));
    ui::Tk::get().call({"event", "generate", d->win->path(), "<Escape>"});
    loop::settle();
    EXPECT_FALSE(LabelDesigner::open_now());
    EXPECT_EQ(saved_calls, 1);
    EXPECT_TRUE(writes().empty());
}

TEST_F(LabelDesignerTest, EachClickStoresOnlyWhatItChanged) {
    auto d = open_designer();
    click(*d, "label_name_font", "Böyük");
    EXPECT_EQ(writes(), Texts{"label_name_font"});
    EXPECT_EQ(meta("label_name_font"), "3");
    click(*d, "label_name_font", "Böyük");  // the chosen one again: nothing
    EXPECT_TRUE(writes().empty());
    d->pick_size("40×25 mm");
    EXPECT_EQ(writes(), (Texts{"label_w", "label_h"}));
    EXPECT_EQ(meta("label_w"), "40");
    EXPECT_EQ(meta("label_h"), "25");
    EXPECT_EQ(text(d->warn), "Etiket: 40×25 mm");
    click(*d, "label_azn", "Yazılmasın");
    click(*d, "label_align", "Mərkəzə");
    EXPECT_EQ(writes(), (Texts{"label_azn", "label_align"}));
    // "Standart" puts back the style only, and writes only what differs from the stored.
    d->reset();
    EXPECT_EQ(writes(), (Texts{"label_name_font", "label_align", "label_azn"}));
    EXPECT_EQ(meta("label_name_font"), "2");
    EXPECT_EQ(meta("label_w"), "40");
    EXPECT_EQ(d->segs.at("label_azn").first->get(), "Yazılsın");
    EXPECT_EQ(d->segs.at("label_name_font").first->get(), "Orta");
    d->save(true);
    EXPECT_TRUE(writes().empty());
    for (const char* k : {"label_printer", "label_lang", "label_kind", "label_gap"}) EXPECT_EQ(meta(k), "") << k;
}

TEST_F(LabelDesignerTest, AStoredSizeAndValueNoChoiceOffersAreKept) {
    window->_set_meta("label_w", "100");
    window->_set_meta("label_h", "50");
    window->_set_meta("label_name_font", "9");
    writes();
    auto d = open_designer();
    ASSERT_EQ(d->size_menu->values().size(), 8u);
    EXPECT_EQ(d->size_menu->values().front(), "100×50 mm");
    EXPECT_EQ(d->size_menu->get(), "100×50 mm");
    EXPECT_EQ(d->segs.at("label_name_font").first->get(), "Kiçik");
    EXPECT_EQ(field(d->cur, "label_name_font"), "9");
    EXPECT_EQ(text(d->warn).rfind("⚠  Etiketə sığmır", 0), std::string::npos);
    d->pick_size("40×25 mm");
    EXPECT_EQ(writes(), (Texts{"label_w", "label_h"}));  // the stored "9" stays until its row is clicked
    EXPECT_EQ(meta("label_name_font"), "9");
}

TEST_F(LabelDesignerTest, TheTestPrintGoesOffTheWindowThreadAsOneLabel) {
    auto held = std::make_unique<testing::HeldSpooler>();
    platform::Platform os = platform::system_platform();
    os.spooler = held.get();
    window->set_os(os);
    window->_set_meta("label_printer", "Xprinter");
    auto d = open_designer(Record{{"name", "Çay Azerçay"}, {"price", "4.20 AZN"}, {"barcode", "4760001000015"}, {"qty", 7}});
    d->pick_size("40×30 mm");
    d->test();
    EXPECT_TRUE(run_until([&] { return held->entered.load(); }, 5000));
    // The window is live, the button off until the spooler answers.
    loop::settle();
    EXPECT_EQ(text_of(d->test_btn->cget("state")), "disabled");
    EXPECT_TRUE(d->printing());
    d->test();  // a second press waits for the first
    held->release = true;
    EXPECT_TRUE(run_until([&] { return !d->printing(); }, 5000));
    EXPECT_EQ(text_of(d->test_btn->cget("state")), "normal");
    EXPECT_EQ(text(d->info), "✓ Sınaq etiketi çapa göndərildi");
    EXPECT_EQ(color(d->info), COLOR_EMERALD);
    ASSERT_EQ(held->jobs.size(), 1u);
    const std::string& job = held->jobs[0].bytes;
    EXPECT_EQ(job.rfind("SIZE 40 mm,30 mm\r\n", 0), 0u) << job.substr(0, 30);
    EXPECT_NE(job.find("PRINT 1,1"), std::string::npos);  // one copy, whatever the sample's count
    EXPECT_EQ(held->jobs[0].printer, "Xprinter");
    // Without a label printer the refusal is shown in red; the window stays.
    window->_set_meta("label_printer", "");
    d->test();
    EXPECT_TRUE(run_until([&] { return !d->printing(); }, 5000));
    EXPECT_EQ(text(d->info), "Etiket printeri seçilməyib (Parametrlər → Etiket çapı).");
    EXPECT_EQ(color(d->info), COLOR_RED);
    EXPECT_TRUE(LabelDesigner::open_now());
    d->save(true);
    window->set_os(platform::system_platform());
}

TEST_F(LabelDesignerTest, WithTheStoreFailingTheWindowStillCloses) {
    auto d = open_designer();
    // The settings table refuses every write, as a LAN client's store does while its
    // server is away.
    db().conn().run("CREATE TEMP TRIGGER meta_refused BEFORE INSERT ON main.meta BEGIN "
                    "SELECT RAISE(FAIL, 'server yoxdur'); END");
    click(*d, "label_bar_w", "Enli");
    const std::string said = text(d->info);
    ASSERT_EQ(said.rfind("Yadda saxlanmadı: ", 0), 0u) << said;
    const std::string reason = said.substr(std::string("Yadda saxlanmadı: ").size());
    EXPECT_EQ(color(d->info), COLOR_RED);
    EXPECT_EQ(field(d->cur, "label_bar_w"), "3");  // the preview shows the change all the same
    EXPECT_EQ(meta("label_bar_w"), "");
    loop::screenshot("label-designer-store-failed", d->win->path());
    d->save(true);
    loop::settle();
    EXPECT_FALSE(LabelDesigner::open_now());
    EXPECT_EQ(saved_calls, 1);
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0], "error|Etiketin forması|Etiketin forması yadda saxlanmadı:\n" + reason);
}

TEST_F(LabelDesignerTest, AStoreThatComesBackWritesWhatWasKept) {
    auto d = open_designer();
    db().conn().run("CREATE TEMP TRIGGER meta_refused BEFORE INSERT ON main.meta BEGIN "
                    "SELECT RAISE(FAIL, 'server yoxdur'); END");
    click(*d, "label_bar_w", "Enli");
    db().conn().run("DROP TRIGGER meta_refused");
    writes();
    click(*d, "label_top", "2 mm");
    EXPECT_EQ(writes(), (Texts{"label_bar_w", "label_top"}));
    EXPECT_EQ(text(d->info), "");
}

TEST_F(LabelDesignerTest, TheLabelDialogsFormButtonOpensItWithTheFirstLabel) {
    window->_set_meta("business_name", "Bizim market");
    auto dlg = open({{bread, 0}, {milk, 3}, {choco, 1}});
    ASSERT_TRUE(run_until([&] { return ui::grab_current() == dlg->win->path(); }, 2000));
    dlg->printer_menu->set("Zebra");
    loop::click_widget(dlg->design_btn);
    loop::settle();
    auto d = LabelDesigner::open_now();
    ASSERT_TRUE(d);
    EXPECT_EQ(meta("label_printer"), "Zebra");  // the dialog's choices were stored first
    EXPECT_EQ(field(d->sample, "name"), "Süd Atena 1L");
    EXPECT_EQ(field(d->sample, "store"), "Bizim market");
    // The designer takes the grab from the dialog and gives it back when it closes.
    EXPECT_TRUE(run_until([&] { return ui::grab_current() == d->win->path(); }, 2000));
    d->pick_size("58×40 mm");
    d->save(true);
    loop::settle();
    EXPECT_EQ(ui::grab_current(), dlg->win->path());
    EXPECT_EQ(dlg->size_menu->get(), "58×40 mm");
    EXPECT_TRUE(LabelDialog::open_now());
    loop::screenshot("label-dialog-with-form", dlg->win->path());
}

class ClothingLabelDesignerTest : public testing::LabelShop {
  protected:
    ClothingLabelDesignerTest() : LabelShop("geyim") {}
};

// The clothing edition shows the price box's rows under the shop-name row, and its test
// print is a clothing label only while the stored kind is the clothing one.
TEST_F(ClothingLabelDesignerTest, ThePriceBoxRowsAndTheClothingTestLabel) {
    window->_set_meta("label_printer", "Xprinter");
    window->_set_meta("label_kind", "geyim");
    auto d = LabelDesigner::_label_designer(*window);
    loop::settle();
    ASSERT_EQ(d->segs.size(), 14u);
    EXPECT_EQ(d->segs.at("label_price_bg").first->get(), "Qara fon, ağ rəqəm");
    EXPECT_EQ(d->segs.at("label_price_scale").first->values(), (Texts{"Normal", "20% kiçik", "30% kiçik"}));
    const auto grid_row = [](ui::Widget* w) {
        const std::string info = ui::Tk::get().call({"grid", "info", w->outer()});
        return std::stoi(info.substr(info.find("-row ") + 5));
    };
    EXPECT_LT(grid_row(d->segs.at("label_shop").first), grid_row(d->segs.at("label_price_bg").first));
    const auto kind_of_test_label = [&] {
        spooler->jobs.clear();
        d->test();
        EXPECT_TRUE(run_until([&] { return !d->printing(); }, 5000));
        return spooler->jobs.size() == 1 ? spooler->jobs[0].bytes : std::string();
    };
    const std::string clothing = kind_of_test_label();
    d->cur["label_kind"] = "price";
    const std::string barcode = kind_of_test_label();
    ASSERT_FALSE(clothing.empty());
    ASSERT_FALSE(barcode.empty());
    // The clothing label's price stands white on a black box; the barcode label has none.
    EXPECT_NE(clothing.find("REVERSE"), std::string::npos);
    EXPECT_EQ(barcode.find("REVERSE"), std::string::npos);
    loop::screenshot("label-designer-clothing", d->win->path());
    d->save(true);
}

}  // namespace
}  // namespace varokan::app
