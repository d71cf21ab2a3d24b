#pragma once
// A service that takes every connection and never answers (a hung printing
// scheduler, an online service behind a broken proxy): a TCP socket on a free
// loopback port that listens and is never served. The system accepts the
// connections on its behalf, so a client connects at once and then waits
// for an answer that never comes.
//
//   SilentListener silent;
//   ASSERT_TRUE(silent.ok());
//   qputenv("CUPS_SERVER", silent.address().toUtf8());   // "127.0.0.1:PORT"

#include <QString>

class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    // "127.0.0.1:PORT"
    QString address() const;

private:
    int fd_ = -1;
    int port_ = 0;
};
