#pragma once
// The help and the maker's web pages: the help page of a command, the user
// guide shipped with the program, and the settings that name the maker's
// hosts. Messages are shown over Owner.

#include <QString>

class QWidget;

// Help: page Page (a path with its query) of the maker's documentation
// server when its address is set, else the user guide shipped with the
// program.
void sugoOldal(const QString& page, QWidget* owner);

// The user guide shipped with the program, opened as a PDF.
void openDocumentation(QWidget* owner);
// Opens a page of the maker's documentation or home page; says so when the
// settings name no usable host.
void openMakerPage(const QString& path, QWidget* owner);

// A link from the database or the maker's web service: opened only when it
// is an http(s) address; anything else (a program, a file) is refused.
bool openWebLink(const QString& link);

// The host names of the maker's services, kept in the settings file's
// section "Web": "Host" (documentation and home page), "WebHost" (the web
// interface), "DbHost" (the hosted database server), "Support" (the support
// e-mail address) and "Phone" (the support telephone number).
QString webSetting(const char* key);
// The web interface's two captions for its host.
QString onlineCaption(bool copyId, const QString& host);
// The https address of Path on a host of the settings; empty unless the
// setting is a plain host name (with an optional http(s) prefix and port).
QString makerPageUrl(const QString& host, const QString& path);
// Where a setting of the settings file is set, for the messages.
QString iniPlace(const char* key);
