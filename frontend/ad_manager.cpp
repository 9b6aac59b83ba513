#include "frontend/ad_manager.h"

// No ad network is connected to the host yet, so no interstitial is ever loaded and there is
// nothing to show. The ad network service brings the loading and showing.
void AdManager::GameOver() {}
