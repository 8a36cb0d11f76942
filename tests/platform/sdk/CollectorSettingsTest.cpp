// The collector settings: the data folder's file, the environment's keys, --collector and
// --collector-ca over them; what cannot be used is said without its address or key.
#include "platform/sdk/CollectorSettings.h"

#include "platform/assets/TempAssets.h"
#include "platform/data/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Sdk::CollectorOptions;
using Sdk::CollectorSettings;

// Gives null when no service has that name, and the tests read through the result directly, so
// they assert the number of services first. The pointer leads into `settings` and is good only
// while that object lives.
const Sdk::CollectorService* Named(const CollectorSettings& settings, std::string_view name) {
    for (const auto& service : settings.services) {
        if (service.name == name) return &service;
    }
    return nullptr;
}

TEST(CollectorSettingsTest, TheFileNamesServicesAndTheOptionsPointThemAllAtOneCollector) {
    AssetsTest::TempAssets data;
    // `ca_file` and `queue_limit` stand beside the services and apply to each of them. An empty
    // address is a valid setting, and "product" still counts as a service.
    data.Write("collectors.json", R"({"services": {"social": {"address": "https://127.0.0.1:9/s", "key": "file-key"},
                                                  "product": {"address": ""}},
                                     "ca_file": "/tmp/ca.pem", "queue_limit": 50})");
    // With empty options only the two services the file names come out.
    const CollectorSettings fromFile = CollectorSettings::Read(data.Root(), {});
    ASSERT_EQ(fromFile.services.size(), 2u);
    EXPECT_EQ(Named(fromFile, "social")->address, "https://127.0.0.1:9/s");
    EXPECT_EQ(Named(fromFile, "social")->key, "file-key");
    EXPECT_EQ(Named(fromFile, "social")->trustedCaFile, "/tmp/ca.pem");
    EXPECT_EQ(Named(fromFile, "product")->address, "") << "a JSON Lines file";
    EXPECT_EQ(Named(fromFile, "product")->queueLimit, 50u);

    // The variable name ends in the service name in capitals. It is set just for the next read,
    // because the environment belongs to the whole process and would reach later tests.
    setenv("SANDART_COLLECTOR_KEY_SOCIAL", "env-key", 1);
    // The collector option brings in all five services, though the file names two, and replaces
    // addresses and the CA file; the queue limit of 50 still comes from the file. The slash at the
    // end of the address is not doubled when the path is added.
    const CollectorSettings pointed = CollectorSettings::Read(data.Root(), {"http://127.0.0.1:8787/", "/tmp/other.pem"});
    unsetenv("SANDART_COLLECTOR_KEY_SOCIAL");
    ASSERT_EQ(pointed.services.size(), 5u);
    // The path is the service's name, except for "product", which is sent to /events.
    const std::pair<const char*, const char*> addresses[] = {{"social", "http://127.0.0.1:8787/social"},
                                                             {"metrics", "http://127.0.0.1:8787/metrics"},
                                                             {"attribution", "http://127.0.0.1:8787/attribution"},
                                                             {"product", "http://127.0.0.1:8787/events"},
                                                             {"crash", "http://127.0.0.1:8787/crash"}};
    for (const auto& [name, address] : addresses) {
        EXPECT_EQ(Named(pointed, name)->address, address);
        EXPECT_EQ(Named(pointed, name)->trustedCaFile, "/tmp/other.pem");
        EXPECT_EQ(Named(pointed, name)->queueLimit, 50u);
    }
    EXPECT_EQ(Named(pointed, "social")->key, "env-key") << "the environment wins over the file";
    // Neither the file nor this test gives "metrics" a key, and it does not borrow the one of
    // "social".
    EXPECT_EQ(Named(pointed, "metrics")->key, "");

    AssetsTest::TempAssets none;
    EXPECT_TRUE(CollectorSettings::Read(none.Root(), {}).services.empty()) << "nothing is built in";
}

TEST(CollectorSettingsTest, WhatCannotBeUsedIsSaidWithoutItsAddressOrKey) {
    struct Case {
        const char* name;
        const char* file;
        const char* said;
        std::size_t services;
    };
    // The first three cases carry the word "secret" in an address or key and lose their service. A
    // bad queue limit costs only itself, so the fourth case keeps its one service.
    const Case cases[] = {
        {"an unknown service", R"({"services": {"ads": {"address": "https://127.0.0.1/x?k=secret-q"}}})",
         "no service is called \"ads\"", 0},
        {"not a web address", R"({"services": {"metrics": {"address": "file:///secret-q", "key": "secret-k"}}})",
         "the address of \"metrics\" is not an http or https URL", 0},
        {"broken JSON near a key", R"({"services": {"social": {"key": "secret-k" "address": ""}}})",
         "malformed JSON at line 1", 0},
        {"a queue limit of 0", R"({"queue_limit": 0, "services": {"social": {"address": ""}}})",
         "\"queue_limit\" must be a whole number above 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetsTest::TempAssets data;
        data.Write("collectors.json", c.file);
        Engine::LogCapture log;
        const CollectorSettings settings = CollectorSettings::Read(data.Root(), {});
        EXPECT_EQ(settings.services.size(), c.services);
        // Exactly one line per mistake; it is asserted because the checks below index into the
        // list.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].message.find(c.said), std::string::npos) << log.Lines()[0].message;
        EXPECT_EQ(log.Lines()[0].message.find("secret"), std::string::npos) << log.Lines()[0].message;
    }
}

}  // namespace
