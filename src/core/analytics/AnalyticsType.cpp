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
