// The shell fixture with the window's own store open, its layout built, and dialogs and
// list-table dialogs that answer from the test's script.
#pragma once

#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/window_fixture.h"

namespace varokan::testing {

template <class Window>
class ScriptedShellFixture : public ShellFixture<Window> {
  protected:
    using ShellFixture<Window>::ShellFixture;
    void SetUp() override {
        ShellFixture<Window>::SetUp();
        dialogs = &install_fake_dialogs(*this->window);
        this->open_own_store();
        this->window->_build_layout();
        table_dialogs = &install_fake_table_dialogs(this->window->tables());
    }

    FakeDialogs* dialogs = nullptr;
    FakeTableDialogs* table_dialogs = nullptr;
};

}  // namespace varokan::testing
