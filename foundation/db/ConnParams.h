#pragma once
// What a connection is opened with.

#include <QString>

struct ConnParams {
    QString database;
    QString host = QStringLiteral("localhost"); // a path starting with "/" is a Unix socket
    int port = 3306;
    QString user;
    QString password;
    int timeoutSeconds = 30;
};
