#pragma once
// The name-table check of the kit's enumerations, namesEveryValue, is defined beside
// EnumInfo in core/enums.h so that core's own tables are checked the same way.
#include "core/enums.h"
