#pragma once
// The first-connection dialog "Adatbázis beállítás", the connection chooser
// and the choice of the profile at start-up.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class IniFile;

class Tfrm_Init : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Init(QWidget* parent = nullptr);

    // The six texts as typed, in profile order, and the server's
    // certificate when the test fetched it for the fingerprint typed.
    QString profil() const;
    // "Kapcsolat tesztelése": true when the test connection opened; then
    // "Rendben" is enabled. With a fingerprint typed the server's
    // certificate is fetched first and kept only when it has that
    // fingerprint; the test connection then takes that certificate alone.
    bool teszt();
    // "Rendben": stores the profile under the first free key; returns the
    // key number (0 when every key is taken; the profile is then used for
    // this run only).
    int ment(IniFile& ini);
    // The key number the profile was stored under by "Rendben".
    int stored() const { return stored_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void rendben();

    QLineEdit* edKiszolgalo_;
    QLineEdit* edFelhasznalo_;
    QLineEdit* edJelszo_;
    QLineEdit* edAdatbazis_;
    QLineEdit* edNev_;
    QLineEdit* edPort_;
    QLineEdit* edUjjlenyomat_;
    QPushButton* btRendben_;
    QString tanusitvany_;
    int stored_ = 0;
};

// Shows the first-connection dialog; on OK Profile holds the new profile and
// Index the key it was stored under (settings file at IniPath).
bool adatbazisBeallit(QString& profile, int& index, QWidget* owner = nullptr);

class Tfrm_AdatbazisNyit : public QDialog {
    Q_OBJECT
public:
    Tfrm_AdatbazisNyit(const QString& listText, const QStringList& profiles, const QString& caption,
                       QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    // Tests the entry; shows "Hiba: " + the driver's message on failure.
    bool tesztSor(int row);
    // With exactly one entry that connects, the window need not be shown.
    bool egyetlenJo();
    // "OK" or a double click: closes with the entry when it connects.
    bool ok();
    // Up on the first entry goes to the last, Down on the last to the first.
    void lep(int delta);

    int result() const { return result_; }
    QString ujProfil() const { return newProfile_; }
    int ujIndex() const { return newIndex_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void uj();

    QStringList profiles_;
    QListWidget* list_;
    int result_ = -1;
    QString newProfile_;
    int newIndex_ = 0;
};

// The chooser: the 0-based position of the chosen entry, the number of
// entries when a new profile was made with "Új" (NewProfile and NewIndex
// then tell which), or -1 when cancelled.
int adatbazisNyitValaszt(const QString& listText, const QStringList& profiles,
                         const QString& caption, QString* newProfile = nullptr,
                         int* newIndex = nullptr);

// The start-up's choice: reads the profiles of the settings file (rewriting
// old scrambled ones without their passwords), runs the first-connection
// dialog when there is none and the chooser otherwise. False when cancelled.
bool conStrValaszt(QString& profile, int& index);
