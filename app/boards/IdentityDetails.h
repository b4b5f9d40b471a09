#pragma once
// The full account of what a pattern is, as the board's Identify command shows it.

#include "life/Identify.h"

#include <QString>

QString IdentityDetails(const life::Identity& identity);
