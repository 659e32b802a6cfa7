#pragma once
// Draws a page of a sample issue so that a person sees a magazine page: covers with masthead
// and cover lines, a contents page, article pages with column banner, title, byline, columns
// of body text and figures, and advertisements. Needs a QGuiApplication (for fonts); safe to
// call from worker threads, each with its own image.

#include "sample_specs.h"

#include <QImage>

constexpr int kSamplePageWidth = 2550; // 8.5 in at 300 dpi
constexpr int kSamplePageHeight = 3300; // 11 in at 300 dpi
constexpr int kSamplePageDpi = 300;

/// Paints `page` into `image` (made or reused as a white 2550 x 3300 Grayscale8 image). Pages
/// stored as JPEG get gray tones; the others only black and white, so that thresholding them
/// to one bit loses nothing.
void PaintSamplePage(QImage &image, const SampleTitle &title, const SampleIssue &issue, const SamplePage &page);
