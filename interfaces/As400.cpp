// The AS400 receiver file loaded in one transaction through sp_as400_ins, values bound.
#include "interfaces/As400.h"

#include "foundation/db/Connection.h"
#include "foundation/db/SqlBuilder.h"
#include "foundation/db/TranzakcioEredmeny.h"
#include "foundation/text/SegedUtil.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kFields = 27;

// A decimal comma becomes a point in a field that is a number and nowhere
// else, so that commas in names and addresses stay.
QString field(QString s, int n) {
    static const QRegularExpression decimalComma(QStringLiteral("^[-+]?[0-9]+,[0-9]+$"));
    s = s.trimmed();
    if (decimalComma.match(s).hasMatch())
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    // The two dates come as "yyyymmdd".
    static const QRegularExpression day(QStringLiteral("^[0-9]{8}$"));
    if ((n == 11 || n == 12) && day.match(s).hasMatch())
        s = s.left(4) + QLatin1Char('-') + s.mid(4, 2) + QLatin1Char('-') + s.mid(6);
    return s;
}

} // namespace

Result<int> as400Fogad(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Failure(
            QStringLiteral("Az állomány nem olvasható: %1 (%2)").arg(path, f.errorString()));
    QStringList lines = decodeCp1250(f.readAll()).split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A line that cannot be stored undoes the whole file.
    const auto badLine = [](int line, const QString& reason) {
        return Failure(QStringLiteral("Az AS400 állomány %1. sora hibás (%2); az állományból "
                                      "semmi nem került betöltésre.")
                           .arg(line)
                           .arg(reason));
    };
    int stored = 0;
    const Result<void> loaded = db::runTransactionResult(
        QStringLiteral("az AS400 állomány betöltése"), [&]() -> Result<void> {
            stored = 0;
            QSqlQuery q(mainDb());
            QString call = QStringLiteral("CALL sp_as400_ins(?");
            for (int i = 1; i < kFields; ++i)
                call += QStringLiteral(", ?");
            call += QLatin1Char(')');
            prepareBound(q, call, call);
            for (int i = 1; i < lines.size(); ++i) {
                if (lines[i].trimmed().isEmpty())
                    continue;
                const QStringList parts = lines[i].split(QLatin1Char(';'));
                if (parts.size() > kFields)
                    return badLine(i + 1, QStringLiteral("%1 mező van benne %2 helyett")
                                              .arg(parts.size())
                                              .arg(kFields));
                QVariantList values;
                for (int n = 1; n <= kFields; ++n) {
                    // A field the line lacks is NULL.
                    const QString v = field(parts.value(n - 1), n);
                    values << (v.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v));
                }
                try {
                    execPrepared(q, values, call);
                } catch (const SqlError& e) {
                    // A conflict runs the whole file again.
                    if (db::isConflict(e.number()))
                        throw;
                    return badLine(i + 1, q.lastError().databaseText());
                }
                ++stored;
            }
            return {};
        });
    if (!loaded.ok())
        return Failure(loaded.error());
    return stored;
}
