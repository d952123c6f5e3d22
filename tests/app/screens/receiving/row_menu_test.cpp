// The receipt table's right-click menu and Ctrl+C: which rows the menu acts on, what it
// holds with and without the product card, its entries run through the Tk menu, and the
// names put on the clipboard.
#include "tests/app/screens/receiving/table_tools_fixture.h"

#include "ui/dialogs.h"

namespace varokan::app::receiving_test {
namespace {

class RecvRowMenu : public TableToolsTest {
  protected:
    // The screen's menu, its posting noted instead of shown.
    RowMenu& menu() {
        RowMenu& m = tools().row_menu;
        m.post = [this](ui::Widget* shown, int, int) {
            posted = shown;
            ++posts;
        };
        return m;
    }
    // A right click in the middle of the row `iid`.
    void right_click(const std::string& iid) {
        const Texts box = ui::split_list(tree().call("bbox", {iid}));
        ASSERT_EQ(box.size(), 4u) << iid;
        const int y = std::stoi(box[1]) + std::stoi(box[3]) / 2;
        menu();
        ui::Tk::get().call({"event", "generate", tree().path(), "<Button-3>", "-x", 60, "-y", y});
        loop::settle();
    }
    Texts entry_texts() {
        Texts out;
        for (const RowMenuEntry& e : menu().entries) out.push_back(e.text);
        return out;
    }
    // Runs the entry `text` through the Tk menu posted last.
    void choose(const std::string& text) {
        ASSERT_NE(posted, nullptr);
        const std::string index = posted->call("index", {text});
        posted->call("invoke", {index});
        loop::settle();
    }
    ui::Widget* posted = nullptr;
    int posts = 0;
};

TEST_F(RecvRowMenu, AClickOutsideTheSelectionActsOnThatLineAndInsideOnAllOfIt) {
    const Texts k = open_three();
    std::vector<LabelRequests> printed;
    recv().label_print = [&printed](const LabelRequests& items) { printed.push_back(items); };
    select({k[1], k[2]});
    right_click(k[0]);
    EXPECT_EQ(tree().selection(), Texts{k[0]});
    // The retail edition copies a product at once, so the clone entry stands without a card.
    EXPECT_EQ(entry_texts(), (Texts{"🏷  Etiket çap et", "⧉  Eynisini yarat (adın kopyası ilə yeni mal)", "",
                                    "📋  Adı köçür (Ctrl+C)", "🗑  Sətri sil (Delete)"}));
    choose("🏷  Etiket çap et");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].size(), 1u);

    select({k[1], k[2]});
    right_click(k[2]);
    EXPECT_EQ(tree().selection(), (Texts{k[1], k[2]}));
    EXPECT_EQ(entry_texts()[0], "🏷  Etiket çap et  (2 mal)");
    choose("🏷  Etiket çap et  (2 mal)");
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(text_of(printed[1][0].product["id"]), id_of(bread));
    EXPECT_EQ(text_of(printed[1][1].product["id"]), id_of(sugar));
    // Delete asks, then takes the whole selection.
    dialogs->answers = {true};
    choose("🗑  Sətri sil (Delete)");
    EXPECT_EQ(row_ids(), Texts{k[0]});
    // Below the last row: no menu, and the click goes on.
    const int before = posts;
    ui::Event below;
    below.y = 700;
    EXPECT_EQ(menu()._recv_row_menu(below), ui::Flow::Go);
    EXPECT_EQ(posts, before);
}

TEST_F(RecvRowMenu, TheCardAndCloneEntriesComeWithTheirFunctionsAndActOnTheClickedLine) {
    std::vector<std::string> opened, cloned;
    recv().product_form = [&opened](const ProductFormRequest& r, ProductSaved) { opened.push_back(r.pid); };
    recv().label_print = [](const LabelRequests&) {};
    const Texts k = open_three();
    menu().clone = [&cloned](const ReceivingLine& ln) { cloned.push_back(line_pid(ln)); };
    select({k[0], k[1]});
    right_click(k[1]);
    EXPECT_EQ(entry_texts(), (Texts{"🏷  Etiket çap et  (2 mal)", "⧉  Eynisini yarat (adın kopyası ilə yeni mal)", "",
                                    "📋  Adı köçür (Ctrl+C)", "✎  Mal kartı", "🗑  Sətri sil (Delete)"}));
    choose("✎  Mal kartı");
    choose("⧉  Eynisini yarat (adın kopyası ilə yeni mal)");
    EXPECT_EQ(opened, Texts{id_of(bread)});
    EXPECT_EQ(cloned, Texts{id_of(bread)});
}

TEST_F(RecvRowMenu, WithoutALabelWindowTheMenuOffersNoLabels) {
    recv().label_print = nullptr;  // the window's own label window taken away
    const Texts k = open_three();
    right_click(k[0]);
    EXPECT_FALSE(contains(entry_texts(), "🏷  Etiket çap et"));
    EXPECT_TRUE(contains(entry_texts(), "📋  Adı köçür (Ctrl+C)"));
}

TEST_F(RecvRowMenu, CtrlCCopiesTheSelectedNamesInTableOrderOrLeavesTheClipboard) {
    const Record long_name = product("Şokolad Alpen Gold süd və fındıq ilə, böyük qutu 24 ədəd", "4760004000015", 1, 2);
    const Texts k = open_with({milk, bread, long_name});
    ui::clipboard_set("əvvəlki");
    select({});
    press_key(tree().path(), "c", "4");
    EXPECT_EQ(ui::clipboard_get(), "əvvəlki");
    select({k[2], k[0]});
    press_key(tree().path(), "c", "4");
    EXPECT_EQ(ui::clipboard_get(), "Süd Atena 1L\nŞokolad Alpen Gold süd və fındıq ilə, böyük qutu 24 ədəd");
    EXPECT_EQ(message()->cget("text"), "📋 Köçürüldü: Süd Atena 1L (+1)");
    select({k[2]});
    right_click(k[2]);
    choose("📋  Adı köçür (Ctrl+C)");
    EXPECT_EQ(ui::clipboard_get(), "Şokolad Alpen Gold süd və fındıq ilə, böyük qutu 24 ədəd");
    EXPECT_EQ(message()->cget("text"), "📋 Köçürüldü: Şokolad Alpen Gold süd və fındıq ilə, bö");
}

TEST_F(RecvRowMenu, ScrollingToARowClampsTheIndexToTheRowsThereAre) {
    Records goods;
    for (int i = 0; i < 30; ++i) goods.push_back(product("Mal " + std::to_string(i), "47600050000" + std::to_string(10 + i), 1, 2));
    const Texts k = open_with(goods);
    auto visible = [this](const std::string& iid) {
        loop::settle();
        return !tree().call("bbox", {iid}).empty();
    };
    ASSERT_FALSE(visible(k.back()));
    menu()._recv_scroll_to(99);
    EXPECT_TRUE(visible(k.back()));
    EXPECT_FALSE(visible(k.front()));
    menu()._recv_scroll_to(-5);
    EXPECT_TRUE(visible(k.front()));
    recv().recv_lines.clear();
    open_with({});
    menu()._recv_scroll_to(3);  // an empty table: nothing to do
}

}  // namespace
}  // namespace varokan::app::receiving_test
