// The HTTP exchange of the online invoice client.
#include "interfaces/PirelHttp.h"

#include "foundation/load/CurlApi.h"

#include <memory>

namespace {

// An answer bigger than this is not one the service sends; stop reading
// instead of filling the memory.
constexpr qsizetype kMaxAnswerBytes = 64 * 1024 * 1024;

// Curl's write callback: it appends each chunk of the answer to the QByteArray given as WRITEDATA.
// Returning anything other than the chunk's size makes curl end the transfer with a write error.
size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    // The new chunk is counted before the compare, so a body may reach exactly kMaxAnswerBytes but
    // never go past it.
    if (out->size() + static_cast<qsizetype>(n) > kMaxAnswerBytes)
        return 0; // makes the transfer fail
    out->append(data, static_cast<qsizetype>(n));
    return n;
}

} // namespace

namespace {

// Shared by pirelPost and pirelGet: a null Body means a GET. Every failure before the transfer
// leaves complete false and sets only error.
PirelHttpValasz performRequest(const QString& url, const QByteArray* body, int connectTimeoutMs,
                               int timeoutMs) {
    PirelHttpValasz result;
    const Result<const CurlApi*> loaded = curlApi();
    if (!loaded.ok()) {
        result.error = loaded.error();
        return result;
    }
    const CurlApi* c = loaded.value();
    // The handle is freed through the loaded library's own cleanup function on every return path.
    std::unique_ptr<CURL, decltype(c->curl_easy_cleanup)> curl(c->curl_easy_init(),
                                                               c->curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("curl_easy_init");
        return result;
    }
    CURL* h = curl.get();
    const QByteArray urlBytes = url.toUtf8();
    // Curl writes its message here during perform, so the buffer must stay alive until the error
    // is read below.
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_slist* headers = nullptr;
    headers = c->curl_slist_append(headers, "Content-Type: application/xml; charset=UTF-8");
    headers = c->curl_slist_append(headers, "Accept: application/xml");
    // An empty "Expect:" header stops curl from waiting for a 100-continue before it sends the
    // body.
    headers = c->curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, decltype(c->curl_slist_free_all)> headerGuard(
        headers, c->curl_slist_free_all);

    c->curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    // Only http and https are allowed, and redirects are not followed: a 3xx answer ends the
    // exchange with that status.
    c->curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    c->curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    if (body) {
        c->curl_easy_setopt(h, CURLOPT_POST, 1L);
        c->curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->constData());
        c->curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        // The header list is attached only to a POST; for a GET it is built and then freed unused.
        c->curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    } else {
        c->curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    c->curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    c->curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // Sets TLS 1.2 as the lowest version accepted.
    c->curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    c->curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    c->curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    // Without NOSIGNAL, curl's timeouts may use signals, which is not usable from a worker thread.
    c->curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    c->curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    c->curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);
    c->curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode rc = c->curl_easy_perform(h);
    // The status is read even when the exchange failed; it stays 0 when no answer header arrived.
    c->curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    if (rc != CURLE_OK) {
        result.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        result.error = QString::fromUtf8(errbuf[0] ? errbuf : c->curl_easy_strerror(rc));
        // A partial body is dropped, so callers never parse a cut-off answer.
        result.body.clear();
        return result;
    }
    result.complete = true;
    return result;
}

} // namespace

PirelHttpValasz pirelPost(const QString& url, const QByteArray& body, int connectTimeoutMs,
                          int timeoutMs) {
    return performRequest(url, &body, connectTimeoutMs, timeoutMs);
}

PirelHttpValasz pirelGet(const QString& url, int connectTimeoutMs, int timeoutMs) {
    return performRequest(url, nullptr, connectTimeoutMs, timeoutMs);
}
