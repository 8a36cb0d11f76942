#pragma once
// Puts the process in a known local time zone for one test and restores the old one.
// The default zone is Central European: +01:00 in winter, +02:00 from the last Sunday of
// March, 01:00 UTC. A POSIX rule, so no zone database is needed.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Engine {

class LocalZone {
public:
    explicit LocalZone(const char* zone = "CET-1CEST,M3.5.0,M10.5.0/3") {
        if (const char* old = std::getenv("TZ")) m_previous = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        if (m_previous) {
            setenv("TZ", m_previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> m_previous;
};

}  // namespace Engine
