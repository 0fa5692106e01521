// The library's version: yoxi::kLibraryVersion ("3.00") and yoxi::kLibraryTitle
// ("YOXI v3.00").
#pragma once

#include "platform/version.h"
