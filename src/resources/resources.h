#pragma once
// Registers the viewer's compiled-in resources (icons, toolbar glyphs); the library is static,
// so the program calls this once before the first window.

void InitScribResources();
