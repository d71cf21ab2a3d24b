#pragma once
// The servers a connection's host field names: one server, or several of a
// cluster tried in turn when the connection is opened and opened again.

#include "foundation/db/ConnParams.h"

#include <QList>
#include <QString>

// One server a connection may be opened to: a host with its port, or a
// Unix socket.
struct ServerAddress {
    QString host; // empty for a socket (and for the local server's default)
    int port = 0;
    QString socket;
    bool operator==(const ServerAddress&) const = default;
};

// The servers of the host field in the order they are tried: entries
// separated by ",", each a host name or address, "host:port" (or
// "[address]:port"), or a Unix socket path starting with "/". The entries
// are trimmed and the empty ones skipped; an entry without a port takes the
// port of the parameters. A field that names none gives the one server of
// the field as it stands.
//
// A connection whose parameters name several servers is opened on the
// first that takes it; a cluster node takes it only once it has applied
// all that the cluster committed before (what a lost node committed a
// moment ago included). When none does, the error is that of the last
// server that answered, or of the last one tried when none answered.
QList<ServerAddress> serverList(const ConnParams& params);
