#pragma once

#include <vector>

#include <QtGlobal>

#include "zanderlin/source/SondrelExport.h"

// Reads the list item of the key ("[" signed decimals separated by commas "]") from an option
// string. Refuses an empty list and any byte but blanks, tabs, signs, digits and commas before
// the "]", leaving the numbers untouched; an element without a number (a trailing comma) ends
// the reading with false and keeps the numbers read before it.
SONDREL_EXPORT bool OrloOption(const char* key, std::vector<qint64>& numbers, const char* text);
