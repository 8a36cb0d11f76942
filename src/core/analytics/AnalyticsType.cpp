/*
 * Gives the analytics services their names, once for reading assets and once for printing. The
 * values are bit flags: the single services are 1, 2, 4, 8 and 16, and the other names are sums of
 * them. Both lists spell the same eight names, so a new service has to be added to each.
 */
#include "core/analytics/AnalyticsType.h"

#include "platform/reflect/ValueType.h"

namespace {

using Zarvo::Core::Analytics::AnalyticsType;

// Configuration assets name the services by these.
const bool registered = Reflect::RegisterEnum<AnalyticsType>("AnalyticsType",
                                                             {{"Facebook", 1},
                                                              {"AppMetrica", 2},
                                                              {"Firebase", 4},
                                                              {"Appsflyer", 8},
                                                              {"Amplitude", 16},
                                                              {"UA", 12},
                                                              {"Default", 23},
                                                              {"All", 31}},
                                                             true);

}  // namespace

namespace Zarvo::Core::Analytics {

// Only exact values have a name: a mix such as 3 (Facebook and AppMetrica) gives an empty view.
// The views point at string literals and stay valid for the whole run.
std::string_view AnalyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Facebook: return "Facebook";
        case AnalyticsType::AppMetrica: return "AppMetrica";
        case AnalyticsType::Firebase: return "Firebase";
        case AnalyticsType::Appsflyer: return "Appsflyer";
        case AnalyticsType::Amplitude: return "Amplitude";
        case AnalyticsType::UA: return "UA";
        case AnalyticsType::Default: return "Default";
        case AnalyticsType::All: return "All";
    }
    return {};
}

}  // namespace Zarvo::Core::Analytics
