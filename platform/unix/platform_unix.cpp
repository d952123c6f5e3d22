#include "platform/platform.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform {

const Platform& system_platform() {
    static const Platform linux_platform{
        .autostart = &unix_os::autostart(),
        .browser = &unix_os::browser(),
        .keyboard = &unix_os::keyboard_layout(),
        .monitors = &unix_os::monitors(),
        .title_bar = &unix_os::title_bar(),
        .paint = &unix_os::window_paint(),
        .spooler = &unix_os::spooler(),
        .sound = &unix_os::sound(),
    };
    return linux_platform;
}

}  // namespace varokan::platform
