#pragma once
// Page image files as the archive discs hold them: bilevel CCITT Group 4 TIFF, or grayscale
// JPEG. Each file is written through an AtomicFile, so an interrupted run never leaves a torn
// page behind and nothing but a regular file is replaced.

#include <QImage>

#include <string>

/// Thresholds a Grayscale8 image at half intensity and writes it as a one-strip bilevel TIFF:
/// CCITT Group 4, WhiteIsZero, `dpi` (300 unless told). Throws xmsg.
void WriteBilevelTiff(const QImage &gray, const std::string &path, int dpi = 300);

/// Writes a Grayscale8 image as a baseline grayscale JPEG with a JFIF density of 300 dpi.
/// Throws xmsg.
void WriteGrayJpeg(const QImage &gray, const std::string &path, int quality = 80);
