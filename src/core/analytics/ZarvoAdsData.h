#pragma once
// The attribution settings of the app (a configuration asset). Every value is a setting and
// empty unless content sets it; none is built in. Only the Android key and the bundle id are
// read, on every platform.

#include "platform/engine/scene/ScriptableObject.h"

#include <string>

class ZarvoAdsData : public Engine::ScriptableObject {
public:
    std::string BundleID;       // the attribution SDK's app id
    std::string AppstoreAppID;  // read by nobody here
    std::string AppsFlyerAndroidKey;
    std::string AppsFlyerIosKey;
    std::string AdMobIosApplicationId;      // read by nobody here
    std::string AdMobAndroidApplicationId;  // read by nobody here
};
