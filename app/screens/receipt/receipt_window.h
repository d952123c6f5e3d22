// The receipt window "Çek": a stored sale (or a return receipt of the same fields) shown as
// its receipt, with printing, A4, a text file, WhatsApp and closing.
#pragma once

#include "app/app_context.h"
#include "store/record.h"

namespace varokan::app {

// Opens the modal receipt window for `sale` over the main window; returns once it is
// built, without waiting for it to close.
void open_receipt_window(AppContext& ctx, const Record& sale);

}  // namespace varokan::app
