#pragma once
#include "VeskarModel/AppModel.h"

#include <functional>
#include <vector>

// The first-run intro's two planning pages: "Meet Veskar wendle." and
// "Switch any time.", the second with "Open boards", which runs `openBoards`
// once the intro is finished. Registers the pages' views with the intro.
std::vector<AppModel::IntroLastPage> wendleIntroPages(std::function<void()> openBoards);
