#pragma once
// The item vocabulary lives with the item store.
#include "client/items/qv_item.h"
