// The money values of the settings kept exact: VAT rates typed into the
// settings window and read back from the settings table, the quantity and
// price limits of the settings file read and written back.
#include "admin/BeallitForm.h"
#include "foundation/app/BeallitBetolt.h"
#include "foundation/db/Connection.h"
#include "foundation/db/KozosDB.h"
#include "foundation/settings/Beall.h"
#include "foundation/text/IniFile.h"
#include "foundation/text/Seged.h"
#include "main_window/IniCatalog.h"
#include "tests/support/MainwinFakeServices.h"
#include "tests/support/SettingsFormInput.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestMsgSink.h"

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

// A column of the settings row as its exact text.
QString column(const char* name) {
    QSqlQuery q(mainDb());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return q.exec(QStringLiteral("SELECT %1 FROM beallit").arg(QLatin1String(name))) && q.next()
               ? q.value(0).toString()
               : QStringLiteral("<nincs>");
}

using SettingsMoney = settingsseged::SettingsDbTest;

} // namespace

// A rate and the minimum VAT typed into the settings window reach the table
// and come back into the settings record as typed, to the last decimal.
TEST_F(SettingsMoney, TypedRatesAndMinimumVatComeBackExactly) {
    struct Case {
        const char *rate, *minimum;     // as typed
        const char *storedRate, *value; // the column's text, the value read back
        const char *storedMinimum, *minimumValue;
    } cases[] = {
        {"27", "0", "27.00", "27", "0.00", "0"},
        {"5,5", "999999,99", "5.50", "5.5", "999999.99", "999999.99"},
        {"0.01", "12345678,9", "0.01", "0.01", "12345678.90", "12345678.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        auto f = std::make_unique<Tfrm_Beallit>();
        f->betolt();
        f->show();
        settingsseged::typeIntoField(f.get(), QStringLiteral("alapafakulcs"),
                                     QString::fromLatin1(c.rate));
        settingsseged::typeIntoField(f.get(), QStringLiteral("pirelminafa"),
                                     QString::fromLatin1(c.minimum));
        settingsseged::clickButton(f.get(), QStringLiteral("btOK"));
        EXPECT_FALSE(f->isVisible()) << sink.lastText().toStdString();
        EXPECT_EQ(column("alapafakulcs"), QString::fromLatin1(c.storedRate));
        EXPECT_EQ(column("pirelminafa"), QString::fromLatin1(c.storedMinimum));
        Beall.Alapafakulcs = Decimal(-1);
        Beall.Pirelminafa = Decimal(-1);
        beallitBetolt();
        EXPECT_EQ(Beall.Alapafakulcs, dec(c.value));
        EXPECT_EQ(Beall.Pirelminafa, dec(c.minimumValue));
    }
}

// The three rates of the table come into the record as stored.
TEST_F(SettingsMoney, StoredRatesLoadExactly) {
    sqlExec(QStringLiteral("UPDATE beallit SET afa0 = 27, afa1 = 5.5, afa2 = 99.99"));
    beallitBetolt();
    EXPECT_EQ(Beall.Afa0, Decimal(27));
    EXPECT_EQ(Beall.Afa1, dec("5.5"));
    EXPECT_EQ(Beall.Afa2, dec("99.99"));
}

// The limits of the settings file: read as written (a decimal comma of a
// file written on Windows too), written back without a digit lost, read
// again the same.
TEST_F(SettingsMoney, FileLimitsRoundTripExactly) {
    struct Case {
        const char *maxDb, *maxAr;         // in the file
        const char *readDb, *readAr;       // the values read
        const char *writtenDb, *writtenAr; // written back
    } cases[] = {
        {"999999.999999", "999999,999999", "999999.999999", "999999.999999", "999999.999999",
         "999999.999999"},
        {"5000", "0.000001", "5000", "0.000001", "5000", "0.000001"},
        {"123456789012.345678", "1e6", "123456789012.345678", "1000000", "123456789012.345678",
         "1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDb);
        const QString path = dir.filePath(QStringLiteral("limits.ini"));
        QFile::remove(path);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("[Max]\r\nMaxDb=") + c.maxDb + "\r\nMaxAr=" + c.maxAr + "\r\n");
        }
        TBeall b;
        TSzurMod m{true, true, true};
        TIniCatalog cat;
        {
            IniFile ini(path);
            cat.beolvas(ini, b, m);
        }
        EXPECT_EQ(b.MaxDb.toString(), dec(c.readDb).toString());
        EXPECT_EQ(b.MaxAr.toString(), dec(c.readAr).toString());
        {
            IniFile ini(path);
            cat.kiir(ini, b, m, QRect(0, 0, 770, 550));
            ASSERT_TRUE(ini.save());
        }
        IniFile again(path);
        EXPECT_EQ(again.readString(QStringLiteral("Max"), QStringLiteral("MaxDb"), QString()),
                  QString::fromLatin1(c.writtenDb));
        EXPECT_EQ(again.readString(QStringLiteral("Max"), QStringLiteral("MaxAr"), QString()),
                  QString::fromLatin1(c.writtenAr));
        TBeall b2;
        TIniCatalog cat2;
        cat2.beolvas(again, b2, m);
        EXPECT_EQ(b2.MaxDb, b.MaxDb);
        EXPECT_EQ(b2.MaxAr, b.MaxAr);
    }
}
