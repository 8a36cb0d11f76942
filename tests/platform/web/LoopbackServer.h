#pragma once
// Web servers for the web client's tests: plain or TLS, on 127.0.0.1 and an ephemeral port,
// each on its own thread. TLS uses a CA and a server certificate (for IP 127.0.0.1 only)
// made in memory when the test runs; only the CA's PEM is written, into a temp folder.
//
// Routes: GET /hello ("hello"), POST /echo (body|Content-Type|X-Token), GET /slow (answers only
// when the server stops), GET /big and /big-chunked (64 KiB, with and without a length),
// GET /hop (to /hello), /loop (to itself), /to-file (to a file: URL), and the texts a test
// gives; anything else is a 404.

#include "platform/assets/TempAssets.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace httplib {
class Server;
}

namespace WebTest {

constexpr std::size_t kBigBodyBytes = 64 * 1024;

// A CA and a server certificate signed by it; the CA's PEM lives in a temp folder.
class TestAuthority {
public:
    TestAuthority();
    ~TestAuthority();
    TestAuthority(const TestAuthority&) = delete;
    TestAuthority& operator=(const TestAuthority&) = delete;

    const std::filesystem::path& CaFile() const { return m_caFile; }

private:
    friend class LoopbackServer;
    struct Keys;
    std::unique_ptr<Keys> m_keys;
    AssetsTest::TempAssets m_folder;
    std::filesystem::path m_caFile;
};

class LoopbackServer {
public:
    LoopbackServer();                                        // plain HTTP
    explicit LoopbackServer(const TestAuthority& authority);  // HTTPS with the authority's server certificate
    // Plain HTTP that also answers a GET of each path (any query) with its text.
    explicit LoopbackServer(const std::map<std::string, std::string>& texts);
    // HTTPS with `authority`'s certificate, or plain HTTP when it is null, on `port` (0: a free
    // one; a server started again takes its old port), with the routes `routes` adds.
    LoopbackServer(const TestAuthority* authority, int port, const std::function<void(httplib::Server&)>& routes);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port><path>" (https for a TLS server).
    std::string Url(const std::string& path) const;
    int Port() const;

private:
    struct Running;
    std::unique_ptr<Running> m_running;
    bool m_tls = false;
};

// A loopback port nothing listens on.
int ClosedPort();

}  // namespace WebTest
