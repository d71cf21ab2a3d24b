#pragma once
// The HTTP exchange of the online invoice client: one POST of the request
// bytes, the answer read into memory. TLS is always verified for https.
// Safe to call from a worker thread (it touches no database and no widget).

#include <QByteArray>
#include <QString>

struct PirelHttpValasz {
    // True when the whole answer body arrived (whatever the HTTP status: the
    // service sends its error answers with 400, 401 and 500).
    bool complete = false;
    bool timedOut = false;
    long status = 0;
    QByteArray body;
    // The client library's reason when the exchange failed (for the log file
    // and the user; never holds the request).
    QString error;
};

PirelHttpValasz pirelPost(const QString& url, const QByteArray& body, int connectTimeoutMs,
                          int timeoutMs);

// A plain GET (the maker's reporting script of the server mode). Complete
// only with the whole body; Status tells whether the script succeeded.
PirelHttpValasz pirelGet(const QString& url, int connectTimeoutMs, int timeoutMs);
