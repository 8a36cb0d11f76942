/*
 * Runs one HTTP request on a libcurl easy handle and turns the outcome into a Response. The order
 * is construct, `Configure`, let libcurl drive the handle while `OnBody` gathers the body, then
 * `Finish` once. libcurl keeps raw pointers to the object, its error buffer, URL, header list and
 * POST body, so a Transfer must stay at one address and outlive the handle's use. Setup errors are
 * stored rather than returned, and `Finish` reports them in place of a result.
 */
#include "platform/web/Transfer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Web {
namespace {

// The HTTP status counts only when libcurl itself succeeded: 404 gives Status, while an unfollowed
// 302 gives None. A write error is ambiguous, since `OnBody` causes one on purpose at the limit;
// `tooLarge` tells that case from the others. The announced-length check has its own code,
// CURLE_FILESIZE_EXCEEDED.
Failure FailureOf(CURLcode code, bool tooLarge, long status) {
    switch (code) {
    case CURLE_OK:
        return status >= 400 ? Failure::Status : Failure::None;
    case CURLE_OPERATION_TIMEDOUT:
        return Failure::TimedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Failure::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_ISSUER_ERROR:
        return Failure::Tls;
    case CURLE_FILESIZE_EXCEEDED:
        return Failure::TooLarge;
    case CURLE_WRITE_ERROR:
        return tooLarge ? Failure::TooLarge : Failure::Other;
    case CURLE_TOO_MANY_REDIRECTS:
        return Failure::Redirects;
    default:
        return Failure::Other;
    }
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

Transfer::Transfer(const CurlLibrary& curl, Request request)
    : m_curl(curl), m_request(std::move(request)), m_easy(curl.easyInit()) {}

// The handle goes first because it still refers to the header list. A null list, left when there
// were no headers, is fine for curl_slist_free_all.
Transfer::~Transfer() {
    if (m_easy != nullptr) m_curl.easyCleanup(m_easy);
    m_curl.slistFreeAll(m_headers);
}

bool Transfer::Configure() {
    if (m_easy == nullptr) {
        m_setupError = "libcurl could not make a handle";
        return false;
    }
    const RequestOptions& options = m_request.options;
    std::vector<std::string> lines;
    for (const auto& [name, value] : options.headers) lines.push_back(name + ": " + value);
    if (m_request.post && !m_request.contentType.empty()) lines.push_back("Content-Type: " + m_request.contentType);
    for (const std::string& line : lines) {
        // A line break would let a value smuggle in headers of its own.
        if (HasLineBreak(line)) {
            m_setupError = "a request header holds a line break";
            return false;
        }
        // libcurl copies the line, so `lines` may be local. On failure the old list stays intact
        // and owned by `m_headers`, which is why the result is checked before it replaces it.
        curl_slist* grown = m_curl.slistAppend(m_headers, line.c_str());
        if (grown == nullptr) {
            m_setupError = "libcurl could not take the request headers";
            return false;
        }
        m_headers = grown;
    }

    CURLcode code = CURLE_OK;
    // The first refusal sticks and later settings are skipped, so `code` names the one that
    // failed. easySetopt is variadic and converts nothing: each value must already have the type
    // libcurl reads, hence 1L and the curl_off_t casts. A `timeLimit` of 30.0 becomes 30000 ms;
    // 0.0001 rounds to 0 and is raised to 1.
    const auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK) code = m_curl.easySetopt(m_easy, option, value);
    };
    set(CURLOPT_PRIVATE, static_cast<void*>(this));
    set(CURLOPT_ERRORBUFFER, m_errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_URL, m_request.url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // Clearing the CA directory as well keeps a default one from adding CAs beside the given file.
    if (!options.trustedCaFile.empty()) {
        set(CURLOPT_CAINFO, options.trustedCaFile.c_str());
        set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }
    set(CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
    // Never 0, which libcurl reads as "no limit".
    set(CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(options.timeLimit * 1000.0)));
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
    set(CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(this));
    set(CURLOPT_HTTPHEADER, m_headers);
    // The explicit size lets the body hold zero bytes. libcurl does not copy POSTFIELDS, so
    // `m_request.body` must stay unchanged until the transfer ends.
    if (m_request.post) {
        set(CURLOPT_POST, 1L);
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
        set(CURLOPT_POSTFIELDS, m_request.body.data());
    }
    if (code != CURLE_OK) {
        m_setupError = fmt::format("libcurl refused a setting: {}", m_curl.easyStrerror(code));
        return false;
    }
    return true;
}

// Moves the gathered response out, so it can be called only once. A setup error returns before the
// handle is touched, as the handle may be null then. If adding to the multi handle failed instead,
// `code` supplies the failure and its text.
Response Transfer::Finish(CURLcode code) {
    Response response = std::move(m_response);
    if (!m_setupError.empty()) {
        response.failure = Failure::Other;
        response.error = m_setupError;
        return response;
    }
    m_curl.easyGetinfo(m_easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.failure = FailureOf(code, m_tooLarge, response.status);
    switch (response.failure) {
    case Failure::None:
        break;
    case Failure::Status:
        response.error = fmt::format("HTTP status {}", response.status);
        break;
    case Failure::TooLarge:
        response.body.clear();
        response.error = fmt::format("the body is longer than {} bytes", m_request.options.maxBodyBytes);
        break;
    default:
        // libcurl's own texts name at most the host, never the query or a header.
        response.error = m_errorBuffer[0] != '\0' ? m_errorBuffer : m_curl.easyStrerror(code);
        break;
    }
    return response;
}

Transfer* Transfer::Of(const CurlLibrary& curl, CURL* easy) {
    void* transfer = nullptr;
    curl.easyGetinfo(easy, CURLINFO_PRIVATE, &transfer);
    return static_cast<Transfer*>(transfer);
}

std::size_t Transfer::OnBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto* self = static_cast<Transfer*>(transfer);
    // The body never exceeds the limit, so the subtraction below cannot wrap, whereas adding the
    // sizes might. With a limit of 10 and 7 bytes held, a piece of 3 is taken and a piece of 4 is
    // refused whole.
    const std::size_t bytes = size * count;
    std::string& body = self->m_response.body;
    // A chunked body or a wrong length passes the early check on the announced length.
    if (bytes > self->m_request.options.maxBodyBytes - body.size()) {
        self->m_tooLarge = true;
        return 0;  // anything short of `bytes` stops the transfer
    }
    body.append(data, bytes);
    return bytes;
}

std::string LoggableUrl(const CurlLibrary& curl, const std::string& url) {
    CURLU* parsed = curl.urlInit();
    std::string loggable = "(a URL that does not parse)";
    if (parsed != nullptr && curl.urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        // A part the URL does not have comes back as an empty string, and freeing the null text is
        // harmless. No default port is filled in, so a port shows only when the URL states one.
        const auto part = [&curl, parsed](CURLUPart which) {
            char* text = nullptr;
            std::string value;
            if (curl.urlGet(parsed, which, &text, 0) == CURLUE_OK) value = text;
            curl.freeText(text);
            return value;
        };
        const std::string port = part(CURLUPART_PORT);
        loggable = part(CURLUPART_SCHEME) + "://" + part(CURLUPART_HOST) + (port.empty() ? "" : ":" + port) +
                   part(CURLUPART_PATH);
    }
    curl.urlCleanup(parsed);
    return loggable;
}

}  // namespace Web
