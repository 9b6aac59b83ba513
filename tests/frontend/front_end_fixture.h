#pragma once

#include <memory>

#include "frontend/ad_manager.h"
#include "host/ads.h"
#include "host_ads/scripted_ad_network.h"
#include "host_fixture.h"

namespace test {

// A fresh host with the scripted ad network installed.
class FrontEndTest : public HostTest {
 protected:
  FrontEndTest() {
    auto scripted = std::make_unique<host::ScriptedAdNetwork>();
    network = scripted.get();
    engine->Get<host::Ads>().Install(std::move(scripted));
  }
  // An ad manager on its own object, started.
  AdManager& StartAdManager(const char* name = "AdManager") {
    AdManager& ads = Object(name).Add<AdManager>();
    Frames(1);
    return ads;
  }
  host::ScriptedAdNetwork* network = nullptr;
};

}  // namespace test
