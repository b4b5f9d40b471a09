#pragma once
// The main window's unit: the window, the shared globals and the document routines.

#include "app/Globals.h"
#include "app/window/Form1.h"
#include "document/DeleteTree.h"
#include "document/LoadPattern.h"
#include "document/Pattern.h"
#include "document/SplitCollection.h"
