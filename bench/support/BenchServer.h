#pragma once
// The server the benchmarks measure on: PENNAR_DB_SOCKET (or PENNAR_DB_HOST
// and PENNAR_DB_PORT), user PENNAR_DB_USER (root by default) with
// PENNAR_DB_PASSWORD; and a fresh database made there from schema/ through
// the mariadb client. Inline, so the programs with a main of their own use
// it without the shared benchmark library.

#include "foundation/db/Connection.h"

#include "PennarPaths.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <cstdio>

// The server's connection data, without a database.
inline ConnParams benchServerParams() {
    ConnParams p;
    const QString socket = qEnvironmentVariable("PENNAR_DB_SOCKET");
    if (!socket.isEmpty()) {
        p.host = socket;
    } else {
        p.host = qEnvironmentVariable("PENNAR_DB_HOST", QStringLiteral("127.0.0.1"));
        p.port = qEnvironmentVariableIntValue("PENNAR_DB_PORT");
        if (p.port == 0)
            p.port = 3306;
    }
    p.user = qEnvironmentVariable("PENNAR_DB_USER", QStringLiteral("root"));
    p.password = qEnvironmentVariable("PENNAR_DB_PASSWORD");
    return p;
}

// Feeds the SQL text to the mariadb client on the server; the password goes
// through the environment, never on the command line. False (with the
// client's errors on stderr) when it failed.
inline bool benchRunClient(const QByteArray& input) {
    const ConnParams p = benchServerParams();
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("-u") + p.user};
    if (p.host.startsWith(QLatin1Char('/')))
        args << QStringLiteral("--socket=") + p.host;
    else
        args << QStringLiteral("-h") << p.host << QStringLiteral("-P") << QString::number(p.port);
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!p.password.isEmpty())
        env.insert(QStringLiteral("MYSQL_PWD"), p.password);
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral("mariadb"), args);
    if (!proc.waitForStarted())
        return false;
    proc.write(input);
    proc.closeWriteChannel();
    proc.waitForFinished(-1);
    if (proc.exitCode() != 0)
        std::fprintf(stderr, "%s\n", proc.readAllStandardError().constData());
    return proc.exitCode() == 0;
}

// Makes the database Name afresh from schema/ (or the folder that
// PENNAR_BENCH_SCHEMA_DIR names: the same program timed on another version
// of the schema), then runs Data in it (customers, items, tables of its
// own); its connection data. Stops the program when it cannot be made.
inline ConnParams benchFreshDatabase(const QString& name, const QByteArray& data) {
    const QByteArray db = name.toUtf8();
    QByteArray sql = "DROP DATABASE IF EXISTS " + db + ";\nCREATE DATABASE " + db +
                     " CHARACTER SET utf8mb4 COLLATE utf8mb4_hungarian_ci;\nUSE " + db + ";\n";
    QDir dir(qEnvironmentVariable("PENNAR_BENCH_SCHEMA_DIR",
                                  QStringLiteral(PENNAR_SOURCE_DIR "/schema")));
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(f));
        if (file.open(QIODevice::ReadOnly))
            sql += file.readAll() + "\n";
    }
    if (!benchRunClient(sql + data))
        qFatal("cannot make the bench database");
    ConnParams p = benchServerParams();
    p.database = name;
    return p;
}
