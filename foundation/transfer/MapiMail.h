#pragma once
// Hands one message with at most one attachment to the desktop's mail
// composer (xdg-email), where the user checks and sends it.

#include <QString>
#include <QStringList>

// Return codes of mapiMailSend.
enum MapiMailResult {
    MailOk = 0,
    MailNoProgram = -1, // no xdg-email on this workstation
    MailNoComposer = 1, // xdg-email found no mail program to open
    MailFailure = 2,    // the composer could not be started
    MailAttachmentMissing = 11,
};

// The argument list for xdg-email. Nothing from the data can become an
// option: the recipient, subject and body travel in one percent-encoded
// mailto: URL, the attachment as an absolute path after "--attach".
QStringList mapiMailArgs(const QString& subject, const QString& body, const QString& attachmentPath,
                         const QString& recipientName, const QString& recipientAddress);

// Opens the composer; the result is one of MapiMailResult. The sender is the
// mail program's own account (xdg-email cannot set another one), so the
// sender arguments are accepted for the callers' sake and not used.
int mapiMailSend(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& senderName, const QString& senderAddress,
                 const QString& recipientName, const QString& recipientAddress);

// Why a hand-off failed, as the end of a Hungarian sentence ("a
// levelezőprogram nem indult el."); empty for MailOk.
QString mapiMailHiba(int result);
