// The reorder list in the retail window: opened from the stock screen's button with the
// store's lines, an order entered by keyboard (Space, Enter, typed quantities moving down,
// a refused quantity, Escape), the delayed search and the check box, and the outputs: the
// clipboard read back byte for byte, the TXT file, the A4 page written and opened, the
// print job and a store that cannot answer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/screens/inventory/inventory_screen.h"
#include "app/screens/inventory/reorder_dialog.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/screens/inventory/stock_windows_fixture.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::stock_test {
namespace {

namespace fs = std::filesystem;

class ReorderDialogTest : public StockWindowsTest {
  protected:
    void SetUp() override {
        StockWindowsTest::SetUp();
        db().set_meta("business_name", "Bravo Market");
        milk = add("Süd 1L", 2, 5, {{"barcode", "4760001"}});
        bread = add("çörək", 0, 3);
        tea = add("Çay", 1.5, 3);
        salt = add("Duz", 0, 0);      // no minimum, never sold: hidden at first
        sugar = add("Şəkər", 0, 0);   // no minimum, sold lately
        add("Un", 9, 3);              // above its minimum
        receipt("r1", "Zeta", milk);
        receipt("r2", "alfa", tea);
        receipt("r3", "Zeta", bread);
        db().conn().run("INSERT INTO sales(id, created_at, total, status) VALUES ('s1', ?, 1, 'completed')",
                        {iso_micro(now())});
        db().conn().run("INSERT INTO sale_items(sale_id, product_id, name, price, quantity) VALUES ('s1', ?, 'x', 1, 1)",
                        {sugar});
    }
    void receipt(const std::string& id, const std::string& supplier, const std::string& pid) {
        db().conn().run("INSERT INTO receipts(id, created_at, supplier, status) VALUES (?, '2026-01-02T10:00:00', ?, "
                        "'completed')",
                        {id, supplier});
        db().conn().run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost) VALUES (?, ?, 'x', 1, 1)",
                        {id, pid});
    }
    ReorderDialog& open_from_screen() {
        window->_navigate("inventory");
        loop::settle();
        auto& screen = dynamic_cast<InventoryScreen&>(*window->current_screen());
        for (auto& [text, b] : screen.buttons)
            if (text == "📋  Sifariş") b->invoke();
        loop::settle();
        auto d = ReorderDialog::open_now();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    ui::Button* button(ReorderDialog& d, const std::string& text) {
        for (auto& [t, b] : d.buttons)
            if (t == text) return b;
        return nullptr;
    }
    // Types `text` into the open quantity editor and presses `key` there.
    void type_in_editor(ReorderDialog& d, const std::string& text, const std::string& key = "Return") {
        ui::Widget* editor = d.tree->live_editor();
        ASSERT_NE(editor, nullptr);
        editor->call("delete", {0, "end"});
        editor->call("insert", {0, text});
        key_on(editor->path(), key);
    }
    static std::string info(ReorderDialog& d) { return text_of(d.info->cget("text")); }
    static std::string msg(ReorderDialog& d) { return text_of(d.msg->cget("text")); }
    std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string milk, bread, tea, salt, sugar;
};

TEST_F(ReorderDialogTest, OpensFromTheStockScreenWithTheStoresLines) {
    ReorderDialog& d = open_from_screen();
    // Named suppliers by character code, the unknown group last; within, the product order.
    EXPECT_EQ(d.tree->items(), (Texts{milk, bread, tea, sugar}));
    EXPECT_EQ(d.tree->values(milk), (Texts{"☑", "Zeta", "Süd 1L", "2 ədəd", "5", "8 ədəd"}));
    EXPECT_EQ(d.tree->values(tea), (Texts{"☑", "alfa", "Çay", "1.5 ədəd", "3", "5 ədəd"}));
    EXPECT_EQ(d.tree->values(sugar)[1], "Firma məlum deyil");
    EXPECT_EQ(info(d), "4 mal  •  sifarişdə: 4  •  minimumu olmayan 1 tükənmiş mal gizlədilib");
    d.all_box->toggle();
    loop::settle();
    EXPECT_EQ(d.tree->items(), (Texts{milk, bread, tea, salt, sugar}));
    EXPECT_EQ(info(d), "5 mal  •  sifarişdə: 5");
    // Escape on the window closes it.
    key_on(d.tree->path(), "Escape");
    EXPECT_EQ(ReorderDialog::open_now(), nullptr);
}

TEST_F(ReorderDialogTest, AnOrderEnteredByKeyboardGoesOutByteForByte) {
    ReorderDialog& d = open_from_screen();
    d.tree->select_only(milk);
    loop::settle();
    key_on(d.tree->path(), "space");
    EXPECT_EQ(d.tree->values(milk)[0], "☐");
    EXPECT_EQ(d.tree->values(milk)[5], "");
    EXPECT_EQ(ui::split_list(d.tree->call("item", {milk, "-tags"})), Texts{"off"});
    // Enter opens the editor with the stored quantity, though the cell shows none.
    key_on(d.tree->path(), "Return");
    ASSERT_NE(d.tree->live_editor(), nullptr);
    EXPECT_EQ(text_of(d.tree->live_editor()->call("get")), "8");
    type_in_editor(d, "2,5");
    EXPECT_EQ(d.tree->values(milk)[5], "2.5 ədəd");
    EXPECT_EQ(d.tree->values(milk)[0], "☑");
    // The editor moved on to the bread; 0 unticks it, and on to the tea.
    type_in_editor(d, "0");
    EXPECT_EQ(d.tree->values(bread)[0], "☐");
    type_in_editor(d, "-3");
    ASSERT_NE(d.tree->live_editor(), nullptr);  // refused: still open, nothing changed
    EXPECT_EQ(d.tree->values(tea)[5], "5 ədəd");
    type_in_editor(d, "abc", "Escape");
    EXPECT_EQ(d.tree->live_editor(), nullptr);
    EXPECT_NE(ReorderDialog::open_now(), nullptr);  // Escape in the editor left the window open
    // A click in the tick column ticks that row alone.
    d.tree->select_only(tea);
    click(*d.tree, sugar, "chk");
    EXPECT_EQ(d.tree->values(sugar)[0], "☐");
    EXPECT_EQ(d.tree->selection(), Texts{tea});
    EXPECT_EQ(info(d), "4 mal  •  sifarişdə: 2  •  minimumu olmayan 1 tükənmiş mal gizlədilib");

    const std::string want = "Bravo Market — SİFARİŞ\n" + format_local(now(), "%d.%m.%Y") +
                             "\n\n*Zeta*\n- Süd 1L: 2.5 ədəd\n\n*alfa*\n- Çay: 5 ədəd";
    EXPECT_EQ(d.build_text(), want);
    button(d, "📋  Kopyala")->invoke();
    loop::settle();
    EXPECT_EQ(ui::clipboard_get(), want);
    EXPECT_EQ(msg(d), "✓ Kopyalandı — WhatsApp-a yapışdıra bilərsiniz");

    const fs::path txt = dir.path() / "sifaris.txt";
    table_dialogs->save_answer = txt.string();
    button(d, "💾  TXT")->invoke();
    loop::settle();
    ASSERT_EQ(table_dialogs->dialogs.size(), 1u);
    // The text file has the line ends of the shop's other text files (CR LF).
    std::string crlf;
    for (char c : want) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(read(txt), crlf);

    button(d, "📄  A4")->invoke();
    loop::settle();
    ASSERT_EQ(browser.pages.size(), 1u);
    const std::string page = read(browser.pages[0]);
    EXPECT_NE(page.find("SİFARİŞ SİYAHISI"), std::string::npos);
    EXPECT_NE(page.find("Tərtib etdi:"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(fs::path(browser.pages[0]).parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    db().set_meta("receipt_print_mode", "escpos");
    db().set_meta("receipt_printer", "Xprinter");
    button(d, "🖨  Çek")->invoke();
    loop::settle();
    ASSERT_EQ(spooler.jobs.size(), 1u) << ::testing::PrintToString(dialogs->messages);
    EXPECT_NE(spooler.jobs[0].bytes.find("Zeta"), std::string::npos);

    // Nothing chosen: copy and A4 say so and the clipboard keeps what it had.
    d.q_e->insert("0", "yoxdur");
    d.fill();
    button(d, "📋  Kopyala")->invoke();
    button(d, "📄  A4")->invoke();
    loop::settle();
    EXPECT_EQ(msg(d), "Heç nə seçilməyib");
    EXPECT_EQ(ui::clipboard_get(), want);
    EXPECT_EQ(browser.pages.size(), 1u);
    EXPECT_EQ(info(d), "Uyğun mal tapılmadı");
    d.close();
}

TEST_F(ReorderDialogTest, TypingInTheSearchRefillsOnceAfterAPause) {
    ReorderDialog& d = open_from_screen();
    ASSERT_TRUE(loop::give_focus(d.q_e->entry_path()));
    for (const char* text : {"z", "ze", "zet"}) {
        d.q_e->erase("0");
        d.q_e->insert("0", text);
        ui::Tk::get().call({"event", "generate", d.q_e->entry_path(), "<KeyRelease>", "-keysym", "t"});
    }
    EXPECT_EQ(d.tree->items().size(), 4u);
    EXPECT_TRUE(d.job.has_value());
    loop::wait(280);
    EXPECT_EQ(d.tree->items(), (Texts{milk, bread}));
    // Typing on the table goes to the search, not to an editor.
    d.q_e->erase("0");
    d.fill();
    key_on(d.tree->path(), "5");
    EXPECT_EQ(d.tree->live_editor(), nullptr);
    d.close();
}

// A store whose reorder list cannot be read.
class ReorderFailingStore : public DataStore {
  public:
    using DataStore::DataStore;
    Record reorder_list() override { throw std::runtime_error("server did not answer"); }
};

TEST_F(ReorderDialogTest, AFailingStoreOpensNoWindow) {
    const std::string path = db().db_path();
    window->_navigate("inventory");
    loop::settle();
    window->replace_store(nullptr);
    window->replace_store(std::make_unique<ReorderFailingStore>("market", path));
    auto& screen = dynamic_cast<InventoryScreen&>(*window->current_screen());
    for (auto& [text, b] : screen.buttons)
        if (text == "📋  Sifariş") b->invoke();
    loop::settle();
    EXPECT_EQ(ReorderDialog::open_now(), nullptr);
    EXPECT_EQ(dialogs->messages, Texts{"error|Sifariş siyahısı|Siyahını oxumaq alınmadı:\nserver did not answer"});
}

class ReorderPictures : public ReorderDialogTest {};

TEST_F(ReorderPictures, LightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        ReorderDialog& d = open_from_screen();
        d.toggle({bread});
        d.copy();
        picture(d.win->path(), std::string("reorder_dialog_") + mode);
        d.close();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app::stock_test
