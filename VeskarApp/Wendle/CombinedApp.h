#pragma once
#include "VeskarModel/AppModel.h"

class AppDelegate;

// The program carries both areas: before the offload model or any window
// exists, this sets what the offload area does differently for it. Checks
// may be switched off; an update waits while planning work runs; the offload
// sidebar shows the word mark and leaves settings to its foot; the intro
// mentions the planning area on its welcome page, says when boards go online
// and ends with the two planning pages; and the what's-new notes gain the
// planning area's. Called once, first thing, by the delegate being made.
void configureCombinedApp(AppModel::Setup& setup, AppDelegate& delegate);

// Whether planning work runs that an update would cut short; false while the
// program has no planning side yet, and asking never makes one.
bool planningWorkRunning();
