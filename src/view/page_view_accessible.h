#pragma once
// The page view as assistive technology sees it: an image of the printed page (not a plain
// frame), named by the window and described by the issue and page it shows.

/// Installs the accessibility factory for DocumentWindow once (later calls do nothing).
void InstallPageViewAccessible();
