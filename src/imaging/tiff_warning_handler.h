#pragma once
// libtiff reports harmless oddities of page files (unknown tags, premature end of a fax row
// that is then padded) as warnings; the viewer drops them silently.

/// Replaces libtiff's warning handler by one that does nothing. Start-up calls it once; its
/// error handler is left alone.
void InstallSilentTiffWarningHandler();
