// The restaurant's wording of rights over texts and widget trees, the caption reader and the
// restaurant's on/off switches.
#include "restaurant/screens/roles/rs_wording.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/restaurant/rs_window_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

TEST(RsHuquq, WholeRoleWordsOnlyWithUnicodeBoundaries) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Rol", "Hüquq"},
        {"rollar və hüquqlar", "hüquqlar və hüquqlar"},
        {"Rolu: Admin", "Hüququ: Admin"},
        {"Yeni rol", "Yeni hüquq"},
        {"Rolun adı 1–24 simvol olmalıdır", "Hüququn adı 1–24 simvol olmalıdır"},
        {"Rol düzgün deyil", "Hüquq düzgün deyil"},
        {"Bu adda rol artıq var", "Bu adda hüquq artıq var"},
        {"rolda, rola, rolları", "hüquqda, hüquqa, hüquqları"},
        {"(rol)", "(hüquq)"},
        {"«Rollar»", "«Hüquqlar»"},
        // No boundary before the "r", an ending not in the list, or a word character after.
        {"ROL", "ROL"},
        {"ROLLAR", "ROLLAR"},
        {"Kontrol", "Kontrol"},
        {"Parol", "Parol"},
        {"rolunu", "rolunu"},
        {"Rolların", "Rolların"},
        {"Rolə", "Rolə"},
        {"rol1", "rol1"},
        {"rol_x", "rol_x"},
        {"əsrol", "əsrol"},
        {"", ""},
    };
    for (const auto& [text, worded] : cases) EXPECT_EQ(_rs_huquq(text), worded) << text;
}

class RsWording : public RsWindowTest {};

TEST_F(RsWording, RelabelRewordsCaptionsBelowTheRootAndSkipsWidgetsWithoutOne) {
    auto* top = window->make<ui::Toplevel>(Record::object());
    top->title("Rollar");
    auto* entry = top->make<ui::Entry>(Record::object());
    entry->insert("0", "rol");
    auto* frame = top->make<ui::Frame>(Record::object());
    auto* inner = frame->make<ui::Frame>(Record::object());
    auto* button = inner->make<ui::Button>(Record{{"text", "Rollar"}});
    auto* kept = frame->make<ui::Label>(Record{{"text", "Kontrol"}});
    auto* other = frame->make<ui::Label>(Record{{"text", "Yadda saxla"}});
    _rs_relabel(*top);
    EXPECT_EQ(text_of(button->cget("text")), "Hüquqlar");
    EXPECT_EQ(text_of(kept->cget("text")), "Kontrol");
    EXPECT_EQ(text_of(other->cget("text")), "Yadda saxla");
    EXPECT_EQ(entry->get(), "rol");
    EXPECT_EQ(top->title(), "Rollar");  // the root and window titles are not captions
    top->destroy();
}

TEST_F(RsWording, CaptionOfAWidgetOrNothing) {
    auto* entry = window->make<ui::Entry>(Record::object());
    auto* button = window->make<ui::Button>(Record{{"text", "Tərəzi"}});
    auto* frame = window->make<ui::Frame>(Record::object());
    EXPECT_EQ(_rs_wtext(*entry), "");
    EXPECT_EQ(_rs_wtext(*button), "Tərəzi");
    EXPECT_EQ(_rs_wtext(*frame), "");
}

TEST_F(RsWording, SwitchIsOnOnlyForExactlyOne) {
    EXPECT_FALSE(window->_rs_flag("rs_svc_labels"));  // nothing stored
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1", true}, {"0", false}, {"true", false}, {" 1", false}, {"1 ", false}, {"", false}};
    for (const auto& [stored, on] : cases) {
        window->shop_store()->set_meta("rs_svc_labels", stored);
        EXPECT_EQ(window->_rs_flag("rs_svc_labels"), on) << "'" << stored << "'";
    }
}

}  // namespace
}  // namespace varokan::restaurant
