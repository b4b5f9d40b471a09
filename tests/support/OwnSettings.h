#pragma once
// Gridscribe's settings go to a fresh folder of the test's own while one of these lives.

#include "support/TempFolder.h"

class TOwnSettings {
public:
    TOwnSettings();
    ~TOwnSettings();
    const TempFolder& Folder() const { return FFolder; }

private:
    TempFolder FFolder;
};
