// Precompiled once (target qv_pch) and reused by the client's targets: the
// generated message and record headers, which nearly every file reaches and
// which make up most of a file's compile time, and the standard headers
// around them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "generated/config/records.h"
#include "generated/protocol/messages.h"
