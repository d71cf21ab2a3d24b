// Reading and writing the one-row settings tables from their column descriptions.
#include "foundation/settings/EgySorTabla.h"

#include "foundation/codes/YesNo.h"
#include "foundation/money/Decimal.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace egysor {

namespace {

QString quoted(const char* name) {
    return QLatin1Char('`') + QString::fromLatin1(name) + QLatin1Char('`');
}

QVariant fromDb(const Oszlop& o, const QVariant& v) {
    switch (o.tipus) {
    case Tipus::Jelzo:
        return isYes(v);
    case Tipus::Szoveg:
        return v.isNull() ? QString() : v.toString();
    case Tipus::Egesz:
        return v.isNull() ? 0 : v.toInt();
    case Tipus::Tizedes:
        return Decimal::FromVariant(v).ToString(o.hossz);
    }
    return v;
}

QVariant toDb(const Oszlop& o, const QVariant& v) {
    switch (o.tipus) {
    case Tipus::Jelzo:
        return yesNoSql(v.toBool());
    case Tipus::Szoveg:
        return v.toString();
    case Tipus::Egesz:
        return v.toInt();
    case Tipus::Tizedes:
        return v.toString();
    }
    return v;
}

QVariant defaultOf(const Oszlop& o) {
    return fromDb(o, QVariant());
}

void run(QSqlQuery& q, const QString& what) {
    if (!q.exec())
        throw SqlError::fromQt(q.lastError(), what);
}

const QRegularExpression& wholeNumber() {
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    return re;
}

} // namespace

const Oszlop* Tabla::oszlop(const QString& name) const {
    for (const Oszlop& o : oszlopok)
        if (name == QLatin1String(o.nev))
            return &o;
    return nullptr;
}

Sor Olvas(const Tabla& t, QSqlDatabase db) {
    QStringList cols{quoted(t.kulcs)};
    for (const Oszlop& o : t.oszlopok)
        cols << quoted(o.nev);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT ") + cols.join(QLatin1Char(',')) +
                        QStringLiteral(" FROM ") + quoted(t.nev) + QStringLiteral(" ORDER BY ") +
                        quoted(t.kulcs) + QStringLiteral(" LIMIT 1");
    if (!q.exec(sql))
        throw SqlError::fromQt(
            q.lastError(),
            QStringLiteral("a(z) %1 tábla olvasása").arg(QString::fromLatin1(t.nev)));
    Sor sor;
    sor.van = q.next();
    if (sor.van)
        sor.kulcs = q.value(0);
    for (int i = 0; i < t.oszlopok.size(); ++i) {
        const Oszlop& o = t.oszlopok.at(i);
        sor.ertek.insert(QString::fromLatin1(o.nev),
                         sor.van ? fromDb(o, q.value(i + 1)) : defaultOf(o));
    }
    return sor;
}

QString Ertelmez(const Oszlop& o, const QString& caption, const QString& text, QVariant& value) {
    switch (o.tipus) {
    case Tipus::Jelzo:
        value = isYes(text);
        return QString();
    case Tipus::Szoveg:
        if (o.hossz > 0 && text.size() > o.hossz)
            return QStringLiteral("„%1”: legfeljebb %2 karakter adható meg.")
                .arg(caption)
                .arg(o.hossz);
        value = text;
        return QString();
    case Tipus::Egesz: {
        const QString t = text.trimmed();
        bool ok = t.isEmpty();
        qlonglong n = 0;
        if (!ok && wholeNumber().match(t).hasMatch())
            n = t.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("„%1”: egész számot kell megadni.").arg(caption);
        if (n < 0 && o.min >= 0)
            return QStringLiteral("„%1”: az érték nem lehet negatív.").arg(caption);
        if (n > o.max && o.max == std::numeric_limits<int>::max())
            return QStringLiteral("„%1”: túl nagy szám.").arg(caption);
        if (n < o.min || n > o.max)
            return QStringLiteral("„%1”: az érték %2 és %3 között lehet.")
                .arg(caption)
                .arg(o.min)
                .arg(o.max);
        value = int(n);
        return QString();
    }
    case Tipus::Tizedes: {
        const QString t = text.trimmed();
        const std::optional<Decimal> d = t.isEmpty() ? Decimal(0) : Decimal::Parse(t);
        if (!d)
            return QStringLiteral("„%1”: számot kell megadni.").arg(caption);
        if (d->isNegative() && o.min >= 0)
            return QStringLiteral("„%1”: az érték nem lehet negatív.").arg(caption);
        if (d->Rounded(o.hossz) != *d)
            return QStringLiteral("„%1”: legfeljebb %2 tizedesjegy adható meg.")
                .arg(caption)
                .arg(o.hossz);
        if (*d > Decimal(o.max))
            return QStringLiteral("„%1”: az érték legfeljebb %2 lehet.").arg(caption).arg(o.max);
        value = d->ToString(o.hossz);
        return QString();
    }
    }
    return QString();
}

QString Szovegkent(const Oszlop& o, const QVariant& value) {
    switch (o.tipus) {
    case Tipus::Jelzo:
        return yesNoSql(value.toBool());
    case Tipus::Egesz:
        return QString::number(value.toInt());
    case Tipus::Szoveg:
    case Tipus::Tizedes:
        return value.toString();
    }
    return value.toString();
}

void Ir(const Tabla& t, const Sor& regi, const Rekord& uj, QSqlDatabase db) {
    QVariant key = regi.kulcs;
    const QString keyName = QString::fromLatin1(t.kulcs);
    if (!regi.van) {
        // The key column may be one of the described ones (the owner's name).
        const bool keyGiven = t.oszlop(keyName) != nullptr && uj.contains(keyName);
        QSqlQuery ins(db);
        ins.prepare(QStringLiteral("INSERT INTO ") + quoted(t.nev) +
                    (keyGiven
                         ? QStringLiteral(" (") + quoted(t.kulcs) + QStringLiteral(") VALUES (?)")
                         : QStringLiteral(" () VALUES ()")));
        if (keyGiven)
            ins.addBindValue(uj.value(keyName));
        run(ins, QStringLiteral("új sor a(z) %1 táblában").arg(QString::fromLatin1(t.nev)));
        // The only row's key: the one given, an auto-increment or a default.
        QSqlQuery k(db);
        k.prepare(QStringLiteral("SELECT ") + quoted(t.kulcs) + QStringLiteral(" FROM ") +
                  quoted(t.nev) + QStringLiteral(" ORDER BY ") + quoted(t.kulcs) +
                  QStringLiteral(" LIMIT 1"));
        run(k, QStringLiteral("a(z) %1 tábla kulcsa").arg(QString::fromLatin1(t.nev)));
        if (k.next())
            key = k.value(0);
    }
    QStringList sets;
    QVariantList values;
    for (const Oszlop& o : t.oszlopok) {
        const QString name = QString::fromLatin1(o.nev);
        if (o.eljaras != nullptr || !uj.contains(name))
            continue;
        const QVariant now = uj.value(name);
        // A new row carries the table's defaults: every value is written.
        if (regi.van && regi.ertek.value(name) == now)
            continue;
        sets << quoted(o.nev) + QStringLiteral(" = ?");
        values << toDb(o, now);
    }
    if (sets.isEmpty())
        return;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE ") + quoted(t.nev) + QStringLiteral(" SET ") +
              sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + quoted(t.kulcs) +
              QStringLiteral(" = ?"));
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.addBindValue(key);
    run(q, QStringLiteral("a(z) %1 tábla mentése").arg(QString::fromLatin1(t.nev)));
}

void IrEljarassal(const Tabla& t, const Sor& regi, const Rekord& uj, QSqlDatabase db) {
    for (const Oszlop& o : t.oszlopok) {
        const QString name = QString::fromLatin1(o.nev);
        if (o.eljaras == nullptr || !uj.contains(name))
            continue;
        if (regi.van && regi.ertek.value(name) == uj.value(name))
            continue;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("CALL ") + QString::fromLatin1(o.eljaras) + QStringLiteral("(?)"));
        q.addBindValue(toDb(o, uj.value(name)));
        run(q, QString::fromLatin1(o.eljaras));
    }
}

} // namespace egysor
