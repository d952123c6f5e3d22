/*
 * Gives the missing-extractor exception its fixed two-line Azerbaijani text, which names the
 * package to install before rebuilding.
 */
#include "pdf/pdf_order.h"

namespace varokan::pdf {

PdfExtractorMissing::PdfExtractorMissing()
    : std::runtime_error(
          "PDF oxuyucusu proqrama daxil edilməyib.\n"
          "Proqramı quran kompüterdə PDF mətn çıxarıcısını (libpoppler-cpp-dev) qurub proqramı yenidən qurun.") {}

}  // namespace varokan::pdf
