#pragma once
// The workstation accounts of the database in use ("Munkaállomás fiókok"):
// each workstation connects with a database account of its own holding the
// program's role, so none sees or ends another's connections. An
// administrator logged in lists, makes and removes them through the
// server's routines; a new account is made for this workstation, and its
// password, made here at random, goes only into this workstation's
// connection profile (the password store), never on the screen.

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QTableWidget;

struct MunkaallomasFiok {
    QString fiok; // the account's name
    QString gep;  // its host part ("localhost", "%", an address)
    bool sajat = false;
};

// The accounts holding the role. Throws SqlError (a refusal when no
// administrator is logged in on the connection).
QList<MunkaallomasFiok> munkaallomasFiokok();
// Makes Fiok@Gep with Password; only the server's verifier of it is sent.
// Throws SqlError.
void munkaallomasKeszit(const QString& fiok, const QString& gep, const QString& password);
// Removes Fiok@Gep. Throws SqlError.
void munkaallomasTorol(const QString& fiok, const QString& gep);

// The verifier the server keeps of an account's password: "*" and the
// upper-case hexadecimal SHA-1 of the SHA-1 of its bytes.
QString fiokJelszoEllenorzo(const QString& password);
// A new random password: 32 letters and digits.
QString fiokJelszoUj();
// The name offered for this workstation's account: "pennar_" and the
// machine's name, letters of the English alphabet, digits and "_" only, at
// most 32 characters.
QString munkaallomasAjanlottNev();
// The host part of the account the main connection logged in with.
QString sajatFiokGep();

class Tfrm_Munkaallomas : public QDialog {
    Q_OBJECT
public:
    // Created receives a new account and its password for this
    // workstation's connection profile; a false answer (the profile could
    // not take it) removes the account again.
    using Created = std::function<bool(const QString& fiok, const QString& password)>;
    explicit Tfrm_Munkaallomas(Created created, QWidget* parent = nullptr);

    // Reads the accounts again; false (and the refusal shown) on error.
    bool reload();
    QTableWidget* grid() const { return grid_; }
    int current() const;
    void setCurrent(int row);
    bool locate(const QString& fiok);

    // "Új": asks the name (the suggestion preset) and makes the account.
    void uj();
    // Makes the account Fiok for this workstation; false when refused.
    bool keszit(const QString& fiok);
    // "Töröl": removes the account under the cursor after asking.
    bool torol();

private:
    Created created_;
    QTableWidget* grid_;
    QList<MunkaallomasFiok> fiokok_;
};
