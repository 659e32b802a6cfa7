// Prints the clean-up measures of bilevel page images and what the clean-up would choose: the
// figures behind the thresholds of scan_cleanup.cpp.
// Usage: scan_measures PAGE...

#include "page.h"
#include "page_dib.h"
#include "scan_cleanup.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // The try block sits inside the loop, so a page that throws, for example on loading, prints
    // its message and the remaining arguments are still measured.
    for (int i = 1; i < argc; ++i) {
        try {
            page image(argv[i]);
            const PageDib *bitmap = image.GetFullBitmap();
            if (!bitmap || bitmap->BitsPerPixel() != 1) {
                std::printf("%s: not bilevel\n", argv[i]);
                continue;
            }
            const auto colours = bitmap->ColorTable();
            // Decides which bit value is ink by comparing the low bytes of the two palette
            // entries: with entry 0 at 0xffffff and entry 1 at 0x000000, 0 < 255 makes set bits
            // ink. Equal entries, or a table without exactly two colours, leave clear bits as ink.
            const bool oneIsInk = colours.size() == 2 && (colours[1] & 0xffu) < (colours[0] & 0xffu);
            const InkPlane plane = InkFromBits(bitmap->Bits(), static_cast<std::int32_t>(bitmap->Width()),
                static_cast<std::int32_t>(bitmap->Height()), bitmap->RowPitch(), oneIsInk);
            const std::int32_t dpi = bitmap->XDpi;
            // Measuring and choosing must get the same dpi, or the printed choice would not belong
            // to the printed figures.
            const ScanMeasures m = MeasureScan(plane, dpi);
            const ScanCleanup c = ChooseCleanup(m, dpi);
            std::printf("%s\tdpi %d\tmedian changes/ink %.4f\tspecks/Mpx %.1f\ttext height %d (dpi %d)\t%s%s\n",
                argv[i], dpi, m.medianChangesPerInk, m.specksPerMegapixel, m.textHeight,
                EstimateDpiFromTextHeight(m.textHeight), c.smooth ? "smooth " : "", c.removeSpecks ? "specks" : "");
        } catch (const std::exception &e) {
            std::printf("%s: %s\n", argv[i], e.what());
        }
    }
    return 0;
}
