// The HTTP exchange of the online invoice client.
#include "interfaces/PirelHttp.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// An answer bigger than this is not one the service sends; stop reading
// instead of filling the memory.
constexpr qsizetype kMaxAnswerBytes = 64 * 1024 * 1024;

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    if (out->size() + static_cast<qsizetype>(n) > kMaxAnswerBytes)
        return 0; // makes the transfer fail
    out->append(data, static_cast<qsizetype>(n));
    return n;
}

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

namespace {

PirelHttpValasz Perform(const QString& url, const QByteArray* body, int connectTimeoutMs,
                        int timeoutMs) {
    globalInit();
    PirelHttpValasz result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("curl_easy_init");
        return result;
    }
    CURL* h = curl.get();
    const QByteArray urlBytes = url.toUtf8();
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/xml; charset=UTF-8");
    headers = curl_slist_append(headers, "Accept: application/xml");
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(headers,
                                                                            curl_slist_free_all);

    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    if (body) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body->constData());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode rc = curl_easy_perform(h);
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.status);
    if (rc != CURLE_OK) {
        result.timedOut = rc == CURLE_OPERATION_TIMEDOUT;
        result.error = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        result.body.clear();
        return result;
    }
    result.complete = true;
    return result;
}

} // namespace

PirelHttpValasz PirelPost(const QString& url, const QByteArray& body, int connectTimeoutMs,
                          int timeoutMs) {
    return Perform(url, &body, connectTimeoutMs, timeoutMs);
}

PirelHttpValasz PirelGet(const QString& url, int connectTimeoutMs, int timeoutMs) {
    return Perform(url, nullptr, connectTimeoutMs, timeoutMs);
}
