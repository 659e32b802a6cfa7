#include "tiff_codecs.h"

#include <tiffio.h>

#include <mutex>

namespace {

// libtiff puts the default (non-decoding) state in place before calling a codec's init, so a
// stand-in only has to report success: the file opens and reading a strip fails with libtiff's
// own "decoding is not implemented" error.
int StandInInit(TIFF *, int)
{
    return 1;
}

} // namespace

bool IsPageCodec(std::uint16_t compression)
{
    switch (compression) {
    case COMPRESSION_NONE:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_THUNDERSCAN:
    case COMPRESSION_NEXT:
        return true;
    default:
        return false;
    }
}

void RestrictTiffCodecs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFCodec *codecs = TIFFGetConfiguredCODECs();
        if (!codecs)
            return;
        for (const TIFFCodec *c = codecs; c->name; ++c) {
            if (!IsPageCodec(c->scheme) && TIFFIsCODECConfigured(c->scheme))
                TIFFRegisterCODEC(c->scheme, c->name, StandInInit); // registered codecs win the lookup
        }
        _TIFFfree(codecs);
    });
}
