#pragma once
// Uploads a local file to an FTP server (binary, active data connection),
// into a remote folder or the login folder, replacing a file of the same
// name; lists a remote folder and downloads a file. The password is used for
// the login only: it never appears in a message.

#include "foundation/result/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TFtpCel {
    QString host; // "name" or "name:port" (port 21 when not given)
    QString user;
    QString password;
    QString remoteDir; // empty: the login folder
};

// Succeeds when the whole file arrived; otherwise the Hungarian message
// (unreachable server, refused login, missing remote folder, unreadable
// local file, broken transfer).
Result<void> ftpFeltolt(const TFtpCel& target, const QString& localPath);

// The names in the remote folder (the login folder when empty), as the
// server lists them; or the Hungarian message.
Result<QStringList> ftpLista(const TFtpCel& source);
// The whole file Name of the remote folder; or the Hungarian message.
Result<QByteArray> ftpLetolt(const TFtpCel& source, const QString& name);
// Deletes one file of the login folder (or of the remote folder when one is
// given) on the FTP server. Succeeds when the server removed it; otherwise
// the Hungarian message (unreachable server, refused login, no such file).
Result<void> ftpTorol(const TFtpCel& target, const QString& remoteName);
