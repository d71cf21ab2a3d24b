#pragma once
// Reading from an FTP server: the names in a folder and the bytes of one
// file. The password is used for the login only: it never appears in a
// message.

#include "foundation/transfer/FtpFeltolt.h"

#include <QByteArray>
#include <QStringList>

// The names in the remote folder (the login folder when empty), as the
// server lists them; false with a Hungarian message in Error.
bool FtpLista(const TFtpCel& source, QStringList& names, QString& error);
// The whole file Name of the remote folder into Data; false with a
// Hungarian message in Error (nothing in Data).
bool FtpLetolt(const TFtpCel& source, const QString& name, QByteArray& data, QString& error);
