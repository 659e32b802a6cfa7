#pragma once
// Figures on sample pages: line art (schematics, response curves, block diagrams, front
// panels) for bilevel pages, and photograph-like scenes in gray tones for JPEG pages.

#include "sample_random.h"
#include "sample_vocabulary.h"

#include <QPainter>
#include <QRect>

/// A numbered figure with its caption inside `r`; `tones` allows gray (JPEG pages only).
void DrawFigure(QPainter &p, const QRect &r, SampleRandom &rnd, bool tones, SampleSubject subject, int number);
/// The front panel of a piece of equipment: meter, knobs, switches.
void DrawPanel(QPainter &p, const QRect &r, SampleRandom &rnd, bool tones);
/// A photograph-like scene in gray tones.
void DrawPhoto(QPainter &p, const QRect &r, SampleRandom &rnd);
/// The same scene as a bilevel page prints it: a clustered-dot halftone screen of 85 to 133
/// lines per inch (at 300 dpi), turned 45 degrees as a black plate is, or 15 or 75. Draws
/// black and white pixels only, so thresholding the page keeps every dot.
void DrawHalftonePhoto(QPainter &p, const QRect &r, SampleRandom &rnd);
