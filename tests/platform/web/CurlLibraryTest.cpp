#include "platform/web/CurlLibrary.h"

#include "platform/engine/scene/Runtime.h"
#include "platform/rx_frame/MainThreadDispatcher.h"
#include "platform/web/LoopbackServer.h"
#include "platform/web/WebClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool ProcessMaps(const std::string& fragment) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

TEST(CurlLibraryTest, NamesALibraryItCannotOpenAndFindsEveryFunctionInTheRealOne) {
    Web::CurlLibrary curl;
    std::string error;
    EXPECT_FALSE(curl.Load("libcurl-none.so.4", error));
    EXPECT_NE(error.find("libcurl-none.so.4"), std::string::npos) << error;

    EXPECT_TRUE(curl.Load(Web::CurlLibrary::Soname, error)) << error;
    EXPECT_NE(curl.multiWakeup, nullptr);
}

// In a fresh process: the tests before it may have made requests.
TEST(CurlLibraryTest, AClientMapsLibcurlOnlyWithItsFirstRequest) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Engine::Runtime runtime;
            Rx::MainThreadDispatcher dispatcher;
            Web::WebClient client;
            const bool before = ProcessMaps("libcurl");
            client.Get("http://127.0.0.1:" + std::to_string(WebTest::ClosedPort()) + "/", {}, {});
            const bool after = ProcessMaps("libcurl");
            // No exit handlers: the client's thread may still be running.
            std::_Exit(!before && after ? 0 : (before ? 1 : 2));
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
