// The logo at the top of a receipt: only when a logo is stored and its receipt switch is on,
// sized by the paper and the size setting, read from the store once and converted once per
// width until the cache is reset; a store or a picture that fails gives no logo, silently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/escpos.h"
#include "store/digest.h"
#include "tests/app/receipt_printing_fixture.h"

namespace varokan::app {
namespace {

using testing::picture;

class ReceiptLogo : public testing::ReceiptPrinterTest {
  protected:
    void SetUp() override {
        ReceiptPrinterTest::SetUp();
        store_logo(picture(300, 120, 10));
    }
    // Stores a picture as the shop logo; returns the PNG as the store keeps it.
    std::string store_logo(const std::string& png) {
        window->shop_store()->set_logo(std::nullopt, Bytes{png});
        return window->shop_store()->logo_png().data;
    }
    // The logo settings as the settings page saves them, and its reset of the cache.
    void switches(bool receipt, bool a4, const std::string& size = "M") {
        window->shop_store()->set_meta("logo_receipt", receipt ? "1" : "0");
        window->shop_store()->set_meta("logo_a4", a4 ? "1" : "0");
        window->shop_store()->set_meta("logo_size", size);
        window->receipt_printer()._logo_cache.reset();
    }
    std::string stored() { return window->shop_store()->logo_png().data; }
    std::vector<int> widths() {
        std::vector<int> out;
        for (const auto& [dots, bytes] : window->receipt_printer()._logo_state().rast) out.push_back(dots);
        return out;
    }
};

TEST_F(ReceiptLogo, SwitchesDecideWhetherThePictureIsReadAndPrinted) {
    struct Case {
        bool receipt, a4;
        bool png_kept, printed;
    } cases[] = {
        {false, false, false, false},  // nothing needs the picture: it is not read
        {false, true, true, false},    // A4 pages need it, receipts go without
        {true, false, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.receipt) + std::to_string(c.a4));
        switches(c.receipt, c.a4);
        const ReceiptPrinter::LogoState& state = window->receipt_printer()._logo_state();
        EXPECT_EQ(state.png, c.png_kept ? stored() : "");
        EXPECT_EQ(state.cfg.receipt, c.receipt);
        EXPECT_EQ(state.cfg.a4, c.a4);
        EXPECT_EQ(window->receipt_printer()._receipt_logo(40).empty(), !c.printed);
    }
    window->shop_store()->clear_logo();
    switches(true, true);
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), "");  // switched on, but no logo stored
}

TEST_F(ReceiptLogo, WidthFollowsThePaperAndTheSize) {
    struct Case {
        int cols;
        std::string size;
        int dots;
    } cases[] = {
        {32, "S", 192}, {32, "M", 288},  {32, "L", 384}, {40, "S", 288}, {40, "M", 432},
        {40, "L", 576}, {48, "S", 288},  {48, "M", 432}, {48, "L", 576}, {34, "M", 288},
        {35, "M", 432}, {40, "XL", 432},  // a size the store does not know counts as "M"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + c.size);
        switches(true, false, c.size);
        const std::string bytes = window->receipt_printer()._receipt_logo(c.cols);
        EXPECT_EQ(bytes, devices::logo_escpos(stored(), c.dots));
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(widths(), std::vector<int>{c.dots});
    }
}

TEST_F(ReceiptLogo, ReadOnceAndConvertedOncePerWidthUntilTheCacheIsReset) {
    switches(true, false, "M");
    const std::string first = window->receipt_printer()._receipt_logo(40);
    const std::string old_png = stored();
    ReceiptPrinter::LogoState* state = &window->receipt_printer()._logo_state();

    const std::string new_png = store_logo(picture(200, 200, 240));  // another computer's change
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), first);
    EXPECT_EQ(window->receipt_printer()._receipt_logo(48), first);  // the same 576-dot paper
    EXPECT_FALSE(window->receipt_printer()._receipt_logo(32).empty());
    EXPECT_EQ(widths(), (std::vector<int>{288, 432}));
    EXPECT_EQ(&window->receipt_printer()._logo_state(), state);  // every caller shares one state
    EXPECT_EQ(window->receipt_printer()._logo_state().png, old_png);

    window->receipt_printer()._logo_cache.reset();  // what the settings page does after a change
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), devices::logo_escpos(new_png, 432));
    EXPECT_EQ(widths(), std::vector<int>{432});
}

TEST_F(ReceiptLogo, APictureThatDoesNotConvertPrintsNoLogoAndIsNotTriedAgain) {
    window->shop_store()->set_meta("logo_png", base64_encode("not a picture at all"));
    switches(true, false, "L");
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), "");
    EXPECT_EQ(widths(), std::vector<int>{576});
    EXPECT_EQ(window->receipt_printer()._logo_state().rast.at(576), "");
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(ReceiptLogo, AStoreThatCannotBeReadGivesNoLogoUntilTheCacheIsReset) {
    switches(true, true, "M");
    window->shop_store()->close();  // every read now fails
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), "");
    const ReceiptPrinter::LogoState& fallback = window->receipt_printer()._logo_state();
    EXPECT_FALSE(fallback.cfg.receipt);
    EXPECT_FALSE(fallback.cfg.a4);
    EXPECT_EQ(fallback.cfg.size, "M");
    EXPECT_TRUE(dialogs->messages.empty());

    open_own_store();  // the store answers again, but the kept state stands
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), "");
    window->receipt_printer()._logo_cache.reset();
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), devices::logo_escpos(stored(), 432));
}

TEST_F(ReceiptLogo, NothingIsKeptBeforeTheStoreIsOpen) {
    switches(true, false, "M");
    window->replace_store(nullptr);
    EXPECT_EQ(window->receipt_printer()._receipt_logo(40), "");
    EXPECT_EQ(window->receipt_printer()._logo_cache, nullptr);
    open_own_store();
    EXPECT_FALSE(window->receipt_printer()._receipt_logo(40).empty());
}

}  // namespace
}  // namespace varokan::app
