#include "platform/web/LoopbackServer.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace WebTest {
namespace {

using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;
using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) {
        ADD_FAILURE() << "OpenSSL refused the certificate extension " << value;
        return;
    }
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

// Signed by `issuer` with `issuerKey`; self-signed when `issuer` is null.
X509Ptr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey) {
    X509Ptr cert(X509_new(), X509_free);
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), issuer == nullptr ? 1 : 2);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    X509* signer = issuer == nullptr ? cert.get() : issuer;
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (issuer == nullptr) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
        AddExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(cert.get(), issuerKey, EVP_sha256());
    return cert;
}

std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(bio);
    return pem;
}

}  // namespace

struct TestAuthority::Keys {
    KeyPtr caKey{EVP_EC_gen("P-256"), EVP_PKEY_free};
    X509Ptr ca = MakeCertificate(caKey.get(), "Sand art test CA", nullptr, caKey.get());
    KeyPtr serverKey{EVP_EC_gen("P-256"), EVP_PKEY_free};
    X509Ptr server = MakeCertificate(serverKey.get(), "127.0.0.1", ca.get(), caKey.get());
};

TestAuthority::TestAuthority() : m_keys(std::make_unique<Keys>()), m_caFile(m_folder.Root() / "ca.pem") {
    m_folder.Write("ca.pem", Pem(m_keys->ca.get()));
}

TestAuthority::~TestAuthority() = default;

namespace {

void AddRoutes(httplib::Server& server, const std::atomic<bool>& stopping) {
    server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.body + "|" + req.get_header_value("Content-Type") + "|" + req.get_header_value("X-Token"),
                        "text/plain");
    });
    server.Get("/slow", [&stopping](const httplib::Request&, httplib::Response& res) {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("late", "text/plain");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kBigBodyBytes, 'x'), "text/plain");
    });
    server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain",
                                         [sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                             const std::string chunk(4096, 'x');
                                             if (sent >= kBigBodyBytes) {
                                                 sink.done();
                                                 return true;
                                             }
                                             sent += chunk.size();
                                             return sink.write(chunk.data(), chunk.size());
                                         });
    });
    server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/hostname");
    });
}

}  // namespace

struct LoopbackServer::Running {
    explicit Running(std::unique_ptr<httplib::Server> made, const std::map<std::string, std::string>& texts = {},
                     int fixedPort = 0, const std::function<void(httplib::Server&)>& routes = {})
        : server(std::move(made)) {
        AddRoutes(*server, stopping);
        for (const auto& [path, text] : texts) {
            server->Get(path,
                        [text](const httplib::Request&, httplib::Response& res) { res.set_content(text, "text/plain"); });
        }
        if (routes) routes(*server);
        // One request a connection: a kept-alive connection would hold stop() for the read timeout.
        server->set_keep_alive_max_count(1);
        port = fixedPort == 0 ? server->bind_to_any_port("127.0.0.1")
                              : (server->bind_to_port("127.0.0.1", fixedPort) ? fixedPort : -1);
        // The socket listens from here; connections wait in its backlog until the thread accepts.
        thread = std::thread([this] {
            server->listen_after_bind();
            ended = true;
        });
    }
    ~Running() {
        // A stop before the loop runs is lost and the loop would never end: a server made and
        // dropped without a request waits for its loop to start first.
        while (!server->is_running() && !ended) std::this_thread::yield();
        stopping = true;  // lets /slow answer, so the server's workers can end
        server->stop();
        thread.join();
    }

    std::unique_ptr<httplib::Server> server;
    std::atomic<bool> stopping{false};
    std::atomic<bool> ended{false};  // the loop has returned (or never ran: the bind failed)
    int port = 0;
    std::thread thread;
};

LoopbackServer::LoopbackServer() : m_running(std::make_unique<Running>(std::make_unique<httplib::Server>())) {}

LoopbackServer::LoopbackServer(const TestAuthority& authority)
    : m_running(std::make_unique<Running>(std::make_unique<httplib::SSLServer>(authority.m_keys->server.get(),
                                                                               authority.m_keys->serverKey.get()))),
      m_tls(true) {}

LoopbackServer::LoopbackServer(const std::map<std::string, std::string>& texts)
    : m_running(std::make_unique<Running>(std::make_unique<httplib::Server>(), texts)) {}

LoopbackServer::LoopbackServer(const TestAuthority* authority, int port,
                               const std::function<void(httplib::Server&)>& routes)
    : m_running(std::make_unique<Running>(
          authority == nullptr ? std::make_unique<httplib::Server>()
                               : std::unique_ptr<httplib::Server>(std::make_unique<httplib::SSLServer>(
                                     authority->m_keys->server.get(), authority->m_keys->serverKey.get())),
          std::map<std::string, std::string>{}, port, routes)),
      m_tls(authority != nullptr) {}

LoopbackServer::~LoopbackServer() = default;

std::string LoopbackServer::Url(const std::string& path) const {
    return (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_running->port) + path;
}

int LoopbackServer::Port() const { return m_running->port; }

int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace WebTest
