#pragma once
// The entry routine of the viewer: the single copy, the CD-ROM drive list, the directories and
// publications, the imaging library, the view default, the application's run and the
// tear-down. Returns the process exit code.

int ScribMain(int argc, char **argv);
