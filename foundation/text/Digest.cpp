// Digests, Base64 and the AES decryption the online invoice client needs.
#include "foundation/text/Digest.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// One call of EVP_Digest into a buffer of the largest digest size; on failure it gives an empty
// array, so the hex functions then return an empty text.
QByteArray digestBytes(const EVP_MD* md, const QByteArray& data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), out, &len, md, nullptr) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(len));
}

bool isBase64Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The standard alphabet only: "-", "_" and "=" fail here, and "=" is handled apart as padding.
bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

} // namespace

// QByteArray::toHex gives lower-case digits, so only this digest is left in lower case; the other
// two are upper-cased.
QString md5Hex(const QString& s) {
    return QString::fromLatin1(digestBytes(EVP_md5(), s.toUtf8()).toHex());
}

QString sha2Hex(const QString& s) {
    return QString::fromLatin1(digestBytes(EVP_sha512(), s.toUtf8()).toHex()).toUpper();
}

QString sha3Hex(const QString& s) {
    return QString::fromLatin1(digestBytes(EVP_sha3_512(), s.toUtf8()).toHex()).toUpper();
}

// With urlSafe, one byte 0xFB becomes "+w==" and then "-w".
QString base64EncodeBytes(const QByteArray& bytes, bool urlSafe) {
    QByteArray out = bytes.toBase64();
    if (urlSafe) {
        out.replace('+', '-').replace('/', '_');
        out.replace("=", "");
    }
    return QString::fromLatin1(out);
}

QString base64Encode(const QString& s, bool /*utf8*/, bool urlSafe) {
    return base64EncodeBytes(s.toUtf8(), urlSafe);
}

bool base64DecodeBytes(const QString& s, QByteArray& out) {
    // Strict like the server: only the alphabet, padding at the very end,
    // whole groups of four; blanks between groups are skipped.
    QByteArray clean;
    clean.reserve(s.size());
    for (QChar qc : s) {
        // Any non-ASCII character rejects the whole input.
        if (qc.unicode() > 0x7f)
            return false;
        const char c = static_cast<char>(qc.unicode());
        if (isBase64Blank(c))
            continue;
        clean.append(c);
    }
    // For example, "QUJD" passes with its four characters, while "QUI" is refused: input without
    // padding is accepted only when its length is already a multiple of four.
    if (clean.size() % 4 != 0)
        return false;
    qsizetype pad = 0;
    // At most two trailing "=" are counted: "QQ==" gives 2. An "=" anywhere else then fails the
    // alphabet check, so "QQ=A" is refused.
    while (pad < 2 && clean.size() > pad && clean.at(clean.size() - 1 - pad) == '=')
        ++pad;
    for (qsizetype i = 0; i < clean.size() - pad; ++i)
        if (!isBase64Char(clean.at(i)))
            return false;
    // Qt's own strict decoding is the last check; `out` is changed only on success.
    auto result = QByteArray::fromBase64Encoding(clean, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    out = *result;
    return true;
}

// Key bytes past the sixteenth wrap around: with a 20-byte key, bytes 16–19 are XOR-ed into
// positions 0–3. A shorter key leaves the remaining positions at zero.
QByteArray aesFoldKey(const QByteArray& key) {
    QByteArray folded(16, '\0');
    for (qsizetype i = 0; i < key.size(); ++i)
        folded[i % 16] = static_cast<char>(folded.at(i % 16) ^ key.at(i));
    return folded;
}

QString aesDecryptBase64(const QString& cipher, const QString& key) {
    QByteArray data;
    // AES-128 works in 16-byte blocks, so anything empty or not whole blocks cannot be a
    // ciphertext.
    if (!base64DecodeBytes(cipher, data) || data.isEmpty() || data.size() % 16 != 0)
        return {};
    const QByteArray k = aesFoldKey(key.toUtf8());
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx)
        return {};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(k.constData());
    // ECB takes no IV; the context keeps its default padding, so the final step checks and removes
    // the PKCS#7 padding.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, keyBytes, nullptr) != 1)
        return {};
    // One extra block of room beyond the input for what the update and final steps may write.
    QByteArray plain(data.size() + 16, '\0');
    int len1 = 0;
    int len2 = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(plain.data());
    if (EVP_DecryptUpdate(ctx.get(), outBytes, &len1,
                          reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<int>(data.size())) != 1)
        return {};
    if (EVP_DecryptFinal_ex(ctx.get(), outBytes + len1, &len2) != 1)
        return {};
    // Cuts off the unused room, leaving just the bytes without padding.
    plain.truncate(len1 + len2);
    return QString::fromUtf8(plain);
}
