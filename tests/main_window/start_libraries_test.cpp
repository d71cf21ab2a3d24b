// The rarely used C libraries (curl, libzip, libxlsxwriter, libsecret) stay
// out of a start: the shown main window has mapped none of them, each is
// opened on its first use and works there, and a library that cannot be
// loaded is named in a Hungarian message.
#include "tests/support/MainWindowFixture.h"

#include "foundation/load/CurlApi.h"
#include "foundation/load/SecretApi.h"
#include "foundation/load/SharedLibrary.h"
#include "foundation/load/XlsxApi.h"
#include "foundation/load/ZipApi.h"
#include "interfaces/PirelKeres.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The sonames as the loader opens them.
const char* const kLazyLibraries[] = {"libcurl.so.4", "libzip.so.4", "libxlsxwriter.so.4",
                                      "libsecret-1.so.0"};

// The sonames of kLazyLibraries that the process has mapped.
QStringList mappedOf(const char* const* names, int count) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps nem olvasható")};
    const QByteArray text = maps.readAll();
    QStringList found;
    for (int i = 0; i < count; ++i)
        if (text.contains(QByteArray("/") + names[i]))
            found << QString::fromLatin1(names[i]);
    return found;
}

QStringList mappedLazyLibraries() {
    return mappedOf(kLazyLibraries, int(std::size(kLazyLibraries)));
}

bool mapped(const char* soname) {
    return !mappedOf(&soname, 1).isEmpty();
}

QByteArray head(const QString& path, int n) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

TEST_F(MainwinTest, TheShownMainWindowHasLoadedNoneOfTheRarelyUsedLibraries) {
    // ctest runs every test in a process of its own; run alone, an earlier
    // test of the same process may have used one of them already.
    if (const QStringList early = mappedLazyLibraries(); !early.isEmpty())
        GTEST_SKIP() << "already loaded before the window: " << early.join(", ").toStdString();
    Tfrm_Main& w = start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // What runs after the first paint (the start-up repairs) too.
    QApplication::processEvents();
    EXPECT_EQ(mappedLazyLibraries(), QStringList());
}

TEST(SharedLibraryTest, EachLibraryIsOpenedOnItsFirstUseAndWorks) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // libzip: an archive of one file, as a backup makes it.
    const Result<const ZipApi*> zipLoaded = zipApi();
    ASSERT_TRUE(zipLoaded.ok()) << zipLoaded.error().toStdString();
    const ZipApi* zip = zipLoaded.value();
    ASSERT_NE(zip, nullptr);
    EXPECT_TRUE(mapped("libzip.so.4"));
    const QString member = dir.filePath("mentes.sql");
    {
        QFile f(member);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SELECT 1;\n");
    }
    const QString archive = dir.filePath("mentes.zip");
    int zerr = 0;
    zip_t* z =
        zip->zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    ASSERT_NE(z, nullptr) << zerr;
    zip_source_t* src = zip->zip_source_file(z, QFile::encodeName(member).constData(), 0, -1);
    ASSERT_NE(src, nullptr);
    ASSERT_GE(zip->zip_file_add(z, "mentes.sql", src, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip->zip_close(z), 0);
    EXPECT_EQ(head(archive, 4), QByteArray("PK\x03\x04", 4));

    // libxlsxwriter: a workbook of one cell.
    const Result<const XlsxApi*> xlsxLoaded = xlsxApi();
    ASSERT_TRUE(xlsxLoaded.ok()) << xlsxLoaded.error().toStdString();
    const XlsxApi* xlsx = xlsxLoaded.value();
    ASSERT_NE(xlsx, nullptr);
    EXPECT_TRUE(mapped("libxlsxwriter.so.4"));
    const QString book = dir.filePath("lista.xlsx");
    lxw_workbook* wb = xlsx->workbook_new_opt(QFile::encodeName(book).constData(), nullptr);
    ASSERT_NE(wb, nullptr);
    lxw_worksheet* ws = xlsx->workbook_add_worksheet(wb, nullptr);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(xlsx->worksheet_write_string(ws, 0, 0, "Árvíztűrő", nullptr), LXW_NO_ERROR);
    ASSERT_EQ(xlsx->workbook_close(wb), LXW_NO_ERROR);
    EXPECT_EQ(head(book, 2), QByteArray("PK"));

    // libcurl: initialised once and a handle made; the transfers' own tests
    // (online, FTP) send through it.
    const Result<const CurlApi*> curlLoaded = curlApi();
    ASSERT_TRUE(curlLoaded.ok()) << curlLoaded.error().toStdString();
    const CurlApi* curl = curlLoaded.value();
    ASSERT_NE(curl, nullptr);
    EXPECT_TRUE(mapped("libcurl.so.4"));
    CURL* h = curl->curl_easy_init();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(curl->curl_easy_setopt(h, CURLOPT_URL, "http://127.0.0.1:9/"), CURLE_OK);
    curl->curl_easy_cleanup(h);
    EXPECT_STREQ(curl->curl_easy_strerror(CURLE_OK), "No error");

    // libsecret: its functions resolved (a store needs the desktop's session).
    const Result<const SecretApi*> secretLoaded = secretApi();
    ASSERT_TRUE(secretLoaded.ok()) << secretLoaded.error().toStdString();
    const SecretApi* secret = secretLoaded.value();
    ASSERT_NE(secret, nullptr);
    EXPECT_TRUE(mapped("libsecret-1.so.0"));
    EXPECT_NE(secret->secret_password_lookup_sync, nullptr);
    EXPECT_NE(secret->g_error_free, nullptr);

    // The same table on every later call.
    EXPECT_EQ(zipApi().valueOr(nullptr), zip);
    EXPECT_EQ(curlApi().valueOr(nullptr), curl);
}

TEST(SharedLibraryTest, ALibraryThatCannotBeLoadedIsNamedInAHungarianMessage) {
    void* first = reinterpret_cast<void*>(1);
    void* second = reinterpret_cast<void*>(1);
    struct Case {
        const char* label;
        const char* soname;
        const char* function;
        const char* prefix;
        const char* reasonHolds;
    };
    const Case cases[] = {
        // No such library on the machine: the loader's reason names the file.
        {"libnincs", "libpennar-nincs-ilyen.so.0", "zip_open",
         "A(z) libnincs könyvtár nem tölthető be: ", "libpennar-nincs-ilyen.so.0"},
        // The library is there but lacks a function of the table.
        {"libzip", "libzip.so.4", "pennar_nincs_ilyen_fuggveny",
         "A(z) libzip könyvtár nem tölthető be: ", "pennar_nincs_ilyen_fuggveny"},
    };
    for (const Case& c : cases) {
        first = second = reinterpret_cast<void*>(1);
        const Result<void> opened =
            sharedlib::open(c.label, {c.soname}, {{"zip_close", &first}, {c.function, &second}});
        EXPECT_FALSE(opened.ok()) << c.label;
        const QString message = opened.error();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.prefix))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reasonHolds))) << message.toStdString();
        // No slot is left half filled.
        EXPECT_EQ(first, nullptr) << c.label;
        EXPECT_EQ(second, nullptr) << c.label;
    }
    // Every function found: no message, every slot filled.
    const Result<void> opened =
        sharedlib::open("libzip", {"libpennar-nincs-ilyen.so.0", "libzip.so.4"},
                        {{"zip_close", &first}, {"zip_open", &second}});
    EXPECT_TRUE(opened.ok()) << opened.error().toStdString();
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
}

TEST(SharedLibraryTest, PlainHttpIsAllowedOnlyToALoopbackAddress) {
    struct Case {
        const char* address;
        bool usable;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8443/v3/%SERVICE%", true},
        {"http://127.45.6.7/v3/%SERVICE%", true},
        {"http://[::1]/v3/%SERVICE%", true},
        {"http://[::ffff:127.0.0.1]/v3/%SERVICE%", true},
        {"http://LOCALHOST/v3/%SERVICE%", true},
        {"http://128.0.0.1/v3/%SERVICE%", false},
        {"http://10.0.0.1/v3/%SERVICE%", false},
        {"http://[::2]/v3/%SERVICE%", false},
        {"http://[::ffff:10.0.0.1]/v3/%SERVICE%", false},
        {"http://127.0.0.1.example.hu/v3/%SERVICE%", false},
        {"https://10.0.0.1/v3/%SERVICE%", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pirelCimErvenyes(QString::fromUtf8(c.address)), c.usable) << c.address;
}
