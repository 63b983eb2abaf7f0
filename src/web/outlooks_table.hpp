// The explorer's table of outlooks, built into the page's module.
#pragma once

#include "lookahead/outlook.hpp"

// The table as the explorer packed it into web/data/outlooks.bin.
OutlookTable page_outlook_table();
