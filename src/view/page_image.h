#pragma once
// Wraps a display bitmap's rows in a QImage without copying, for painting with QPainter.

#include <QImage>

class PageDib;

/// The image shares `bitmap`'s pixels and is valid only while the bitmap lives unchanged.
/// A gray-palette 8-bit bitmap becomes Format_Grayscale8 (drawn without a colour lookup),
/// another 8-bit one Format_Indexed8 with its colour table, a 1-bit one Format_Mono.
QImage PageImage(const PageDib &bitmap);
