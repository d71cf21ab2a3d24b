#pragma once
// The certificate a workstation keeps for a database server that takes only
// TLS connections: fetched once, when the connection is set up, and checked
// against the fingerprint the server's owner reads out; every later
// connection takes that certificate alone as the server's (any other, or no
// TLS at all, is refused before the account's password is used).

#include "foundation/result/Result.h"

#include <QByteArray>
#include <QString>

// The SHA-256 fingerprint of a certificate (DER) as "AB:CD:...".
QString certificateFingerprint(const QByteArray& der);
// A fingerprint as typed (colons, spaces, either case) in the form above;
// empty when it is not 32 bytes of hexadecimal digits.
QString fingerprintTyped(const QString& typed);

// The certificate a server at Host:Port shows when a client asks for TLS,
// as DER. Nothing but the protocol's greeting and its TLS request is sent.
Result<QByteArray> fetchServerCertificate(const QString& host, int port, int timeoutSeconds);

// The certificate of the server at Host:Port when its fingerprint is the
// typed one, as a profile keeps it (base64 of the DER); else the Hungarian
// reason.
Result<QString> pinServerCertificate(const QString& host, int port, const QString& typed,
                                     int timeoutSeconds = 15);

// The PEM text of a certificate a profile keeps (base64 of the DER);
// empty for an empty or unreadable one.
QString pinnedCertificatePem(const QString& kept);
// The fingerprint of a certificate a profile keeps; empty when none.
QString pinnedFingerprint(const QString& kept);

// The certificates this workstation keeps, by server (host and port), as
// known hosts are kept: a connection to a server that has one goes over TLS
// and takes that certificate alone; to any other, a plain one. A profile
// that keeps a certificate keeps it here when its parameters are read
// (profileParams); an empty PEM forgets the server's.
void pinCertificate(const QString& host, int port, const QString& pem);
// The PEM kept for the server; empty when none.
QString pinnedCertificateFor(const QString& host, int port);

// A file holding the PEM text, readable by this user only, kept while the
// program runs (the connection options name a file).
QString pinnedCertificateFile(const QString& pem);

// The message of a server that shows another certificate than the one kept.
QString certificateMismatchText();
// The message of a server that offers TLS and refused a plain connection
// of a profile without a kept certificate: it takes only encrypted ones.
QString encryptionRequiredText();
