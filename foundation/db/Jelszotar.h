#pragma once
// Where the passwords of the connection profiles live. The settings file is
// shared by everyone who can read the program folder, so it holds the profile
// without its password; the password goes to the desktop's secret store
// (libsecret) or, where no secret service runs, to a file in the user's own
// configuration folder that only the user can read.

#include <QString>

// The password belongs to a server account, so it is found by the
// connection's identity, not by the profile's number (which the connection
// list renumbers).
struct JelszoKulcs {
    QString host;
    int port = 0;
    QString user;
    QString database;
};

// Stores the password (an empty password removes the entry). False when
// neither the secret store nor the private file could keep it.
bool jelszoMent(const JelszoKulcs& key, const QString& password);
// The stored password, or an empty text when none is stored.
QString jelszoKeres(const JelszoKulcs& key);
void jelszoTorol(const JelszoKulcs& key);

// The private file used when no secret service answers:
// $XDG_CONFIG_HOME/Pennar/jelszavak (mode 0600, folder 0700).
QString jelszoFajl();
