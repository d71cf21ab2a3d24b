#pragma once
// Digests, Base64 and the AES decryption of the online invoice client,
// computed in the program. Texts are hashed and encoded as their UTF-8 bytes:
// the database connection speaks utf8mb4, so these are the bytes the server
// would have seen, and every workstation gets the same digest.

#include <QByteArray>
#include <QString>

// 32 lower-case hexadecimal digits of MD5.
QString md5Hex(const QString& s);
// 128 upper-case hexadecimal digits of SHA-512.
QString sha2Hex(const QString& s);
// 128 upper-case hexadecimal digits of SHA3-512.
QString sha3Hex(const QString& s);

// Standard Base64 (with "=" padding) without line breaks. The text is encoded
// as UTF-8 whatever Utf8 says: a Unicode text has no other byte form here.
// UrlSafe turns "+" into "-", "/" into "_" and drops the "=" padding.
QString base64Encode(const QString& s, bool utf8 = true, bool urlSafe = false);
QString base64EncodeBytes(const QByteArray& bytes, bool urlSafe = false);

// The decoded bytes unchanged; false when the input is not valid Base64.
bool base64DecodeBytes(const QString& s, QByteArray& out);

// The 16-byte AES key the database server makes of a key text: zero-filled,
// then every byte XOR-ed in at position i % 16.
QByteArray aesFoldKey(const QByteArray& key);
// Base64-decodes Cipher and decrypts it with AES-128-ECB (PKCS#7 padding)
// under the folded Key. Empty when the input is not Base64 or the padding is
// wrong (where the server returns NULL).
QString aesDecryptBase64(const QString& cipher, const QString& key);
