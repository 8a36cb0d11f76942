#pragma once
// Random identifiers in UUID form (version 4), for events and installs.

#include <string>

namespace Sdk {

// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower-case hexadecimal, from the system's entropy.
std::string RandomUuid();

}  // namespace Sdk
