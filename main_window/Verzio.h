#pragma once
// Version notice, news notice, splash and about box: the small windows
// around the start of the program. Both notices fetch a short text from the
// maker's web host ([Web] Host of the settings file) and end silently when
// the host is not set, unreachable or answers nonsense.

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QTimer;

// The maker's address of an endpoint path ("verziokovetes.php?prg=26"); a
// host given with its scheme keeps it, a bare host gets https. Empty when
// no host is set.
QString makerUrl(const QString& host, const QString& path);

// The fourth dot-separated part of a version (its build number), 0 when it
// is no number.
int buildNumber(const QString& version);
// Whether an offered version is newer than both the accepted one and the
// program's own.
bool verzioUjabb(const QString& offered, const QString& accepted, const QString& program);

struct THirValasz {
    int id = 0; // 0: no news
    QString title;
    QString body;
};
THirValasz hirValaszParse(const QString& answer);

// Fetches the version answer in the background and, when it arrives,
// shows the notice modally if a newer build is offered (verzioValasz).
void verzioKovet();
void verzioValasz(const QString& answer);
// Fetches the next news item in the background and shows it without
// blocking (hirValasz).
void hirfolyamMutat();
void hirValasz(const QString& answer);

class Tfrm_Verziokovetes : public QDialog {
    Q_OBJECT
public:
    Tfrm_Verziokovetes(const QString& offered, const QString& details, QWidget* parent = nullptr);
    QCheckBox* noMore = nullptr;
    // "OK": stores the offered version when the box is ticked.
    void ok();

private:
    QString offered_;
};

class Tfrm_Hirfolyam : public QDialog {
    Q_OBJECT
public:
    Tfrm_Hirfolyam(const THirValasz& hir, const QString& link, QWidget* parent = nullptr);
    QCheckBox* noMore = nullptr;
    void ok();

private:
    int id_;
};

// The splash: the program's picture (a seasonal one from 15 to 31 December),
// fading out after a second.
class Tfrm_Logo : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Logo(const QDate& today, QWidget* parent = nullptr);
    void start();

private:
    bool seasonal_ = false;
    QTimer* fade_ = nullptr;
};
bool logoSeasonal(const QDate& d);

class Tfrm_Nevjegy : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Nevjegy(QWidget* parent = nullptr);
};
