#pragma once
// Windows-1251 bytes as Unicode text, for display only. Nothing is ever converted back.

#include <QString>

#include <string_view>

QString DecodeWindows1251(std::string_view bytes);
