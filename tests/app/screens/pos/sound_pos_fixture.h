// The sale screen with the fake sound device in place of the computer's, the shift open and
// the screen shown; the alerts still playing are collected before the window goes.
#pragma once

#include "platform/platform.h"
#include "tests/app/screens/pos/fake_sound.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {

class SoundPosTest : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        fake_sound().reset();
        platform::Platform os = platform::system_platform();
        os.sound = &fake_sound();
        window->set_os(os);
        open_shift();
        open_pos();
    }
    void TearDown() override {
        loop::wait(3 * SaleTill::ALERT_POLL_MS);  // the plays' ends are collected
        PosTest::TearDown();
    }
};

}  // namespace varokan::app::pos_test
