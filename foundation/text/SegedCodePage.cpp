// Code pages of outside files and services, and the code texts the program
// stores (item and salesperson codes, product-code categories).
#include "foundation/text/Cp1250Append.h"
#include "foundation/text/Seged.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Encodes with NAME; a character the code page lacks becomes "?" (the
// converter's own substitute would be a control byte).
QByteArray encodeWith(const char* name, const QString& s) {
    QStringEncoder enc(name, QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(s);
    if (!enc.hasError())
        return out;
    out.clear();
    const QList<uint> codePoints = s.toUcs4();
    for (uint cp : codePoints) {
        QStringEncoder one(name, QStringConverter::Flag::Stateless);
        const QByteArray b =
            one.encode(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1));
        out += one.hasError() ? QByteArray("?") : b;
    }
    return out;
}

QString decodeWith(const char* name, const QByteArray& bytes) {
    QStringDecoder dec(name, QStringConverter::Flag::Stateless);
    return dec.decode(bytes);
}

// The Windows-1250 byte of a character, -1 when the code page lacks it.
int cp1250Byte(QChar c) {
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString ch = decodeWith("windows-1250", QByteArray(1, char(b)));
            if (ch.size() == 1)
                t.insert(ch.at(0).unicode(), uchar(b));
        }
        return t;
    }();
    if (c.unicode() < 0x80)
        return c.unicode();
    const auto it = table.constFind(c.unicode());
    return it == table.cend() ? -1 : int(*it);
}

bool isContinuation(int b) {
    return b >= 0x80 && b <= 0xBF;
}

// Hungarian letters for the look-alikes that arrive in their place.
QChar hungarianFallback(QChar c) {
    switch (c.unicode()) {
    case 0x00F5:
        return QChar(0x0151); // õ -> ő
    case 0x00D5:
        return QChar(0x0150); // Õ -> Ő
    case 0x00FB:
        return QChar(0x0171); // û -> ű
    case 0x00DB:
        return QChar(0x0170); // Û -> Ű
    default:
        return c;
    }
}

// What encodeWith("windows-1250", ...) makes of each character, worked out
// the first time the character is met and kept: the code page is one byte a
// character and keeps no state, so a text's bytes are its characters' bytes
// one after the other, and the exports convert millions of characters
// without a converter each.
class Cp1250Chars {
public:
    Cp1250Chars() {
        QByteArray ascii(0x80, '\0');
        for (int c = 0; c < 0x80; ++c)
            ascii[c] = char(c);
        asciiSame_ = encodeWith("windows-1250", QString::fromLatin1(ascii)) == ascii;
    }

    // Whether an ASCII character is its own byte.
    bool asciiSame() const { return asciiSame_; }

    void append(std::string& out, char32_t cp) {
        if (cp < 0x10000) {
            int v = bmp_[cp].load(std::memory_order_relaxed);
            if (v == 0) {
                const QByteArray b = encodeWith("windows-1250", QString(QChar(char16_t(cp))));
                v = b.size() == 1 ? uchar(b[0]) + 1 : -1;
                if (v < 0)
                    keep(cp, b);
                bmp_[cp].store(v, std::memory_order_relaxed);
            }
            if (v > 0) {
                out.push_back(char(v - 1));
                return;
            }
        }
        const std::lock_guard<std::mutex> g(lock_);
        auto it = other_.constFind(cp);
        if (it == other_.cend())
            it = other_.insert(cp, encodeWith("windows-1250", QString::fromUcs4(&cp, 1)));
        out.append(it->constData(), size_t(it->size()));
    }

private:
    void keep(char32_t cp, const QByteArray& bytes) {
        const std::lock_guard<std::mutex> g(lock_);
        other_.insert(cp, bytes);
    }

    bool asciiSame_ = false;
    // 0: not met yet; the byte + 1; -1: kept in other_.
    std::array<std::atomic<int>, 0x10000> bmp_{};
    std::mutex lock_;
    QHash<char32_t, QByteArray> other_;
};

Cp1250Chars& cp1250Chars() {
    static Cp1250Chars chars;
    return chars;
}

} // namespace

void appendCp1250(std::string& out, QStringView s) {
    Cp1250Chars& chars = cp1250Chars();
    const bool ascii = chars.asciiSame();
    const qsizetype n = s.size();
    const char16_t* u = s.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x80 && ascii) {
            out.push_back(char(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(u[i + 1])) {
            chars.append(out, QChar::surrogateToUcs4(c, u[i + 1]));
            ++i;
        } else {
            chars.append(out, c);
        }
    }
}

void appendUtf8AsCp1250(std::string& out, std::string_view utf8) {
    Cp1250Chars& chars = cp1250Chars();
    const bool ascii = chars.asciiSame();
    const size_t start = out.size();
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const size_t n = utf8.size();
    auto cont = [&](size_t k) { return k < n && (p[k] & 0xC0) == 0x80; };
    size_t i = 0;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80 && ascii) {
            // A run of plain ASCII goes over in one piece.
            size_t j = i + 1;
            while (j < n && p[j] < 0x80)
                ++j;
            out.append(utf8.data() + i, j - i);
            i = j;
            continue;
        }
        char32_t cp = 0;
        size_t len = 0;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            cp = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2) &&
                   !(b == 0xE0 && p[i + 1] < 0xA0) && !(b == 0xED && p[i + 1] > 0x9F)) {
            cp = char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            len = 3;
        } else if (b >= 0xF0 && b <= 0xF4 && cont(i + 1) && cont(i + 2) && cont(i + 3) &&
                   !(b == 0xF0 && p[i + 1] < 0x90) && !(b == 0xF4 && p[i + 1] > 0x8F)) {
            cp = char32_t(b & 0x07) << 18 | char32_t(p[i + 1] & 0x3F) << 12 |
                 char32_t(p[i + 2] & 0x3F) << 6 | (p[i + 3] & 0x3F);
            len = 4;
        } else {
            // Not UTF-8: the text as QString reads it, whatever it makes of
            // the faulty bytes.
            out.resize(start);
            appendCp1250(out, QString::fromUtf8(utf8.data(), qsizetype(n)));
            return;
        }
        chars.append(out, cp);
        i += len;
    }
}

QByteArray encodeCp1250(const QString& s) {
    std::string out;
    out.reserve(size_t(s.size()));
    appendCp1250(out, s);
    return QByteArray(out.data(), qsizetype(out.size()));
}
QString decodeCp1250(const QByteArray& bytes) {
    return decodeWith("windows-1250", bytes);
}
QByteArray utf8ToAnsiHungarian(const QByteArray& in) {
    QByteArray s = in;
    s.replace(QByteArray("\xC5\xB1"), QByteArray("\xFB"));
    s.replace(QByteArray("\xC2\xAE"), QByteArray());
    s.replace(QByteArray("\xE2\x84"), QByteArray());
    s.replace('\xC5', '\xC3');
    static const QHash<uchar, uchar> afterC3 = {
        {0x81, 0xC1}, {0x89, 0xC9}, {0x8D, 0xCD}, {0x93, 0xD3}, {0x96, 0xD6},
        {0x90, 0xD5}, {0x9A, 0xDA}, {0x9C, 0xDC}, {0xB0, 0xDB}, {0xB1, 0xDB},
        {0xA1, 0xE1}, {0xA9, 0xE9}, {0xAD, 0xED}, {0xB3, 0xF3}, {0xB6, 0xF6},
        {0xB5, 0xF5}, {0x91, 0xF5}, {0xBA, 0xFA}, {0xBC, 0xFC}, {0xBB, 0xFB},
    };
    for (qsizetype i = s.size() - 2; i >= 0; --i) {
        const uchar b = uchar(s.at(i));
        const uchar next = uchar(s.at(i + 1));
        if (b == 0xC3 && afterC3.contains(next))
            s[i + 1] = char(afterC3.value(next));
        if (i + 2 < s.size() && next == 0xCC && uchar(s.at(i + 2)) == 0x81) {
            if (b == 'a')
                s[i] = char(0xE1);
            else if (b == 'e')
                s[i] = char(0xE9);
            else if (b == 'i')
                s[i] = char(0xED);
        }
    }
    QByteArray out;
    out.reserve(s.size());
    for (char c : s)
        if (uchar(c) != 0x81 && uchar(c) != 0xC3 && uchar(c) != 0xCC)
            out += c;
    return out;
}

QString utf8ToAnsiHungarian(const QString& s) {
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const int b0 = cp1250Byte(s.at(i));
        const int b1 = i + 1 < s.size() ? cp1250Byte(s.at(i + 1)) : -1;
        const int b2 = i + 2 < s.size() ? cp1250Byte(s.at(i + 2)) : -1;
        QByteArray seq;
        // Only the sequences the repair has always known: two-byte letters led
        // by C3 or C5, the registered sign C2 AE, the letter-like symbols
        // E2 84 xx and the combining acute CC 81.
        if ((b0 == 0xC3 || b0 == 0xC5 || b0 == 0xCC) && isContinuation(b1))
            seq = QByteArray(1, char(b0)) + char(b1);
        else if (b0 == 0xC2 && b1 == 0xAE)
            seq = QByteArray("\xC2\xAE");
        else if (b0 == 0xE2 && b1 == 0x84 && isContinuation(b2))
            seq = QByteArray(1, char(b0)) + char(b1) + char(b2);
        if (seq.isEmpty()) {
            out += s.at(i++);
            continue;
        }
        const QString decoded = QString::fromUtf8(seq);
        i += seq.size();
        if (decoded == QString(QChar(0x0301)) && !out.isEmpty()) {
            const QString composed =
                (out.back() + decoded).normalized(QString::NormalizationForm_C);
            if (composed.size() == 1) {
                out.back() = composed.at(0);
                continue;
            }
        }
        for (QChar c : decoded)
            out += hungarianFallback(c);
    }
    return out;
}

namespace {

// The plain letter of a Hungarian accented letter, or the letter itself.
QChar unaccented(QChar c) {
    static const QString from = QStringLiteral("ÁÉÍÓŐÖÚŰÜáéíóőöúűü");
    static const QString to = QStringLiteral("AEIOOOUUUaeiooouuu");
    const qsizetype at = from.indexOf(c);
    return at < 0 ? c : to.at(at);
}

} // namespace

QString upperAscii(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        c = c.toUpper();
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            c = QLatin1Char(' ');
        else if (c == QChar(0x00D6)) // Ö is stored as the digit zero
            c = QLatin1Char('0');
        else
            c = unaccented(c);
        // Anything else beyond ASCII (except "€", byte 128 of the code page).
        if (c.unicode() >= 0x80 && c != QChar(0x20AC))
            c = QLatin1Char('#');
        out += c;
    }
    return out;
}

QString asciiAlnum(const QString& s) {
    QString out;
    for (QChar c : s) {
        c = unaccented(c);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
            (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out += c;
    }
    return out;
}
