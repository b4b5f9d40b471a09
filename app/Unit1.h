#pragma once
// The main window's unit: the window, the shared globals and the document routines.

#include "app/DeleteTree.h"
#include "app/Form1.h"
#include "app/Globals.h"
#include "app/Grid.h"
#include "app/PatternReaders.h"
#include "app/Splitting.h"
