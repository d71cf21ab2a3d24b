#pragma once
// Uploads a local file to an FTP server (binary, active data connection),
// into a remote folder or the login folder, replacing a file of the same
// name; lists a remote folder and downloads a file. The password is used for
// the login only: it never appears in a message.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct TFtpCel {
    QString host; // "name" or "name:port" (port 21 when not given)
    QString user;
    QString password;
    QString remoteDir; // empty: the login folder
};

// True when the whole file arrived; otherwise false with a Hungarian
// message in Error (unreachable server, refused login, missing remote
// folder, unreadable local file, broken transfer).
bool ftpFeltolt(const TFtpCel& target, const QString& localPath, QString& error);

// The names in the remote folder (the login folder when empty), as the
// server lists them; false with a Hungarian message in Error.
bool ftpLista(const TFtpCel& source, QStringList& names, QString& error);
// The whole file Name of the remote folder into Data; false with a
// Hungarian message in Error (nothing in Data).
bool ftpLetolt(const TFtpCel& source, const QString& name, QByteArray& data, QString& error);
// Deletes one file of the login folder (or of the remote folder when one is
// given) on the FTP server. True when the server removed it; otherwise
// false with a Hungarian message in Error (unreachable server, refused
// login, no such file).
bool ftpTorol(const TFtpCel& target, const QString& remoteName, QString& error);
