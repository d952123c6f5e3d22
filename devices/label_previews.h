// Label previews: one picture of each label as the label printer will print it, with the
// flag that some of its content did not fit. For a TSPL printer the pictures are drawn
// from the job that printing sends (tspl_preview.h); for ZPL, and whenever that way
// fails, each label is drawn straight from its layout.
//
// Threads: any thread; a call keeps nothing. The window thread shows the pictures.
#pragma once

#include <vector>

#include "devices/label_jobs.h"
#include "devices/label_picture.h"
#include "store/record.h"

namespace varokan::devices {

// One label: its picture and whether its layout reported content that does not fit (or a
// barcode no symbol can carry, which is drawn without bars).
struct LabelPreview {
    Picture picture;
    bool overflow = false;
};

// The label size of the settings in whole dots at 203 dpi (label_w, label_h in mm, read as
// the label job reads them; 30 × 20 mm is 239 × 159 dots).
struct LabelDots {
    int w = 0;
    int h = 0;
};
LabelDots label_size_dots(const Record& cfg);

// The layout kind a label kind is drawn with when drawn from its layout: "geyim" and
// "gift" their own, every other kind the barcode label.
std::string layout_kind(const Record& cfg);

// One label drawn from its layout (the chooser's layout for `layout_kind(cfg)`), `scale`
// pixels per dot, framed in grey. Texts sit on the printer's character grid (clothing and
// gift-card labels advance 10, 14 and 18 dots for fonts 1 to 3); an EAN-13 barcode is its
// real symbol, other codes the look-alike of their printed width. Errors of the layout or
// of drawing reach the caller.
LabelPreview preview_image(const Record& item, const Record& cfg, const LayoutChooser& layouts,
                           int scale = 3);

// One preview per item, in item order, each drawn as one copy. TSPL (every label_lang but
// "ZPL" in any case): the job of all items is built once (build_tspl with the chooser's
// layout for label_kind) and drawn; the flags come from the layouts. Any failure there, or
// a picture count that differs from the item count, draws every label from its layout
// instead. The caller's items are not changed.
std::vector<LabelPreview> preview_images(const std::vector<Record>& items, const Record& cfg,
                                         const LayoutChooser& layouts, int scale = 2);

}  // namespace varokan::devices
