/*
 * Encodes bytes as a QR code and paints it into a square RGBA picture, mapping each pixel back to
 * the module it falls on.
 */
#include "ui/qr_picture.h"

#include <qrencode.h>

#include <memory>

namespace varokan::ui {

namespace {

constexpr int QUIET_MODULES = 4;

struct QrFree {
    void operator()(QRcode* q) const { QRcode_free(q); }
};

}  // namespace

Pixels qr_pixels(const std::string& text, int side) {
    // The length is passed along, so a zero byte does not end the data. Version 0 lets the library
    // pick the symbol size.
    std::unique_ptr<QRcode, QrFree> q(QRcode_encodeData(static_cast<int>(text.size()),
                                                        reinterpret_cast<const unsigned char*>(text.data()),
                                                        0, QR_ECLEVEL_M));
    if (!q) return {};
    const int modules = q->width + 2 * QUIET_MODULES;
    if (side < modules) return {};
    Pixels out(side, side);
    for (int y = 0; y < side; ++y) {
        // A code 21 modules wide spans 29 with its margins; at side 58, pixel 8 gives 8 * 29 / 58
        // - 4 = 0, the first module.
        const int my = y * modules / side - QUIET_MODULES;
        for (int x = 0; x < side; ++x) {
            const int mx = x * modules / side - QUIET_MODULES;
            // Negative or too large indexes are the margin and stay white; the lowest bit of a
            // module's byte marks it dark.
            const bool dark = mx >= 0 && my >= 0 && mx < q->width && my < q->width &&
                              (q->data[my * q->width + mx] & 1) != 0;
            unsigned char* p = out.at(x, y);
            p[0] = p[1] = p[2] = dark ? 0 : 255;
            p[3] = 255;
        }
    }
    return out;
}

}  // namespace varokan::ui
