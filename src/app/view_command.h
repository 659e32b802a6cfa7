#pragma once
// ViewCommand: the fit or zoom command given last (3004, 3005, 3006, 3010 or 3012). Start-up
// sets it to Fit Width before any window exists; the navigator pane's view commands change it.

int ViewCommand();
void SetViewCommand(int command);
