/*
 * Wraps libsodium and Qt's hashing for the server's secrets: password hashes, random tokens and
 * codes, token digests, and sealing of short data under a secret key. Passwords are hashed one way
 * and verified, while sealed data can be opened again with the same key. The functions share no
 * state of their own, but libsodium has to be started through initialise first.
 */
#include "crypto.h"

#include <QCryptographicHash>

#include <sodium.h>

namespace brisko::server::crypto {

// sodium_init returns 1 when it has already run, so a repeated call succeeds as well.
bool initialise()
{
    return sodium_init() >= 0;
}

// Returns an empty string when hashing fails, for instance when the memory cannot be had; the
// caller must check before storing it.
QString hashPassword(const QString &password, HashCost cost)
{
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits: about 64 MiB and a fraction of a second per sign-in on a shop computer.
    const bool minimal = cost == HashCost::Minimal;
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              minimal ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              minimal ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0) {
        return {};
    }
    return QString::fromLatin1(out);
}

// The cost and salt are read from the stored string, so hashes of either cost verify without
// naming it.
bool verifyPassword(const QString &hash, const QString &password)
{
    const QByteArray stored = hash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    if (stored.isEmpty())
        return false;
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size()))
        == 0;
}

// The default 32 bytes give 43 characters: 44 in Base64, less the one padding sign.
QString randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    randombytes_buf(raw.data(), static_cast<size_t>(raw.size()));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString randomCode(int length)
{
    static constexpr char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    out.reserve(length);
    // The alphabet has 32 characters, so each one carries 5 bits; the - 1 leaves out the
    // terminating zero.
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}

// Unsalted on purpose of lookup: the same token gives the same 64 hex digits, so it can be found
// by its digest.
QString digest(const QString &token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QByteArray randomKey()
{
    QByteArray key(keyBytes, Qt::Uninitialized);
    randombytes_buf(key.data(), keyBytes);
    return key;
}

// Layout: 24 bytes of nonce, 16 of authentication code, then the text; 10 bytes become 50. A fresh
// random nonce is drawn per call, since one must not be reused with the same key.
QByteArray seal(const QByteArray &key, const QByteArray &plain)
{
    Q_ASSERT(key.size() == crypto_secretbox_KEYBYTES);
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(out.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    return out;
}

// Reverses the layout of seal: 50 bytes leave 26 after the nonce and 10 of plain text. The
// shortest accepted input, 40 bytes, opens to an empty text. On failure `plain` is left untouched.
bool open(const QByteArray &key, const QByteArray &sealed, QByteArray *plain)
{
    if (key.size() != crypto_secretbox_KEYBYTES
        || sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const int cipherLength = sealed.size() - int(crypto_secretbox_NONCEBYTES);
    QByteArray out(cipherLength - int(crypto_secretbox_MACBYTES), Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(out.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherLength), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return false;
    *plain = out;
    return true;
}

} // namespace brisko::server::crypto
