/*
 * Swaps libtiff's process-wide warning hook for a function that discards its arguments.
 */
#include "tiff_warning_handler.h"

#include <tiffio.h>

#include <cstdarg>

namespace {
void IgnoreTiffWarning(const char *, const char *, va_list)
{
}
} // namespace

void InstallSilentTiffWarningHandler()
{
    TIFFSetWarningHandler(IgnoreTiffWarning);
}
