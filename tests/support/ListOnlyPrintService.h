#pragma once
// A print service that answers the list of its printers and its default
// printer at once, and never answers any other question: a printer's own
// attributes, its PPD, a job (a scheduler whose printer hangs while it sets
// up a driverless device, or whose queue waits on an unreachable one). It
// listens on a free loopback port; every connection is served in its own
// thread until the service goes.
//
//   ListOnlyPrintService cups({"Irodai"});
//   ASSERT_TRUE(cups.ok());
//   qputenv("CUPS_SERVER", cups.address().toUtf8());   // "127.0.0.1:PORT"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class ListOnlyPrintService {
public:
    // Printers, the first the default.
    explicit ListOnlyPrintService(const QStringList& printers);
    ~ListOnlyPrintService();
    ListOnlyPrintService(const ListOnlyPrintService&) = delete;
    ListOnlyPrintService& operator=(const ListOnlyPrintService&) = delete;

    bool ok() const { return port_ > 0; }
    // "127.0.0.1:PORT"
    QString address() const;
    // How many questions it left unanswered so far.
    int unanswered() const { return *unanswered_; }

private:
    void serve();

    QStringList printers_;
    int fd_ = -1;
    int port_ = 0;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<int>> unanswered_ = std::make_shared<std::atomic<int>>(0);
    std::thread thread_;
};
