#pragma once
// The picture of the program-wide current result set that the navigator pane's commands need
// (ResultCursor), and the move of the current result. This is the one place that reads the
// current RecSearch and Reclist for the shell.

#include "result_navigation.h"

/// The current search and display order as a ResultCursor.
ResultCursor ReadResultCursor();

/// Moves the current result one step as the previous/next item commands do and broadcasts
/// code 2; false when nothing moved.
bool StepCurrentResult(ItemStep step);
