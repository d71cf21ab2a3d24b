// Mail hand-off to the desktop composer through xdg-email with an argument
// list; the exit codes are turned into the program's mail result codes.
#include "foundation/transfer/MapiMail.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// xdg-email waits for some composers until they are closed; the window must
// not freeze for that long, so after a while the composer is left running.
int runXdgEmail(const QString& program, const QStringList& args) {
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(program);
    p->setArguments(args);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start();
    if (!p->waitForStarted(10000)) {
        delete p;
        return -1;
    }
    if (!p->waitForFinished(20000)) {
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return 0;
    }
    const int code = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : 4;
    delete p;
    return code;
}

QString encoded(const QString& s) {
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

} // namespace

QStringList mapiMailArgs(const QString& subject, const QString& body, const QString& attachmentPath,
                         const QString& recipientName, const QString& recipientAddress) {
    QString to;
    const QString address = recipientAddress.trimmed();
    if (!address.isEmpty()) {
        const QString name = recipientName.trimmed();
        // "Name <address>", the name quoted, when a name is given.
        const QString full = name.isEmpty() || name == address
                                 ? address
                                 : QLatin1Char('"') + QString(name).remove(QLatin1Char('"')) +
                                       QStringLiteral("\" <") + address + QLatin1Char('>');
        to = QString::fromLatin1(QUrl::toPercentEncoding(full, "@"));
    }
    QStringList query;
    if (!subject.isEmpty())
        query << QStringLiteral("subject=") + encoded(subject);
    if (!body.isEmpty())
        query << QStringLiteral("body=") + encoded(body);
    QString url = QStringLiteral("mailto:") + to;
    if (!query.isEmpty())
        url += QLatin1Char('?') + query.join(QLatin1Char('&'));
    QStringList args{QStringLiteral("--utf8")};
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << QFileInfo(attachmentPath).absoluteFilePath();
    args << url;
    return args;
}

int mapiMailSend(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& /*senderName*/, const QString& /*senderAddress*/,
                 const QString& recipientName, const QString& recipientAddress) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty())
        return MailNoProgram;
    if (!attachmentPath.isEmpty() && !QFileInfo(attachmentPath).isFile())
        return MailAttachmentMissing;
    const QStringList args =
        mapiMailArgs(subject, body, attachmentPath, recipientName, recipientAddress);
    const int code = runXdgEmail(program, args);
    switch (code) {
    case 0:
        return MailOk;
    case -1:
        return MailNoProgram;
    case 2: // a file does not exist
        return MailAttachmentMissing;
    case 3: // a required tool (the mail program) could not be found
        return MailNoComposer;
    default:
        return MailFailure;
    }
}

QString mapiMailHiba(int result) {
    switch (result) {
    case MailOk:
        return QString();
    case MailNoProgram:
        return QStringLiteral("a levelezőprogram nem indítható: az xdg-email (xdg-utils) nincs "
                              "telepítve.");
    case MailNoComposer:
        return QStringLiteral("ezen a gépen nincs beállítva levelezőprogram (a rendszer "
                              "alapértelmezett levelezője).");
    case MailAttachmentMissing:
        return QStringLiteral("a csatolandó fájl nem található.");
    default:
        return QStringLiteral("a levelezőprogram nem indult el.");
    }
}
