#pragma once
// The ids the go-to routing knows (QVUIDataMgr::OpenUI), in table order.

#include <vector>

std::vector<int> QVGoToIds();
