#pragma once

#include <QByteArray>
#include <QString>

namespace brisko::server::crypto {

// Must be called once before any other function here; returns false when libsodium cannot start.
bool initialise();

// argon2id in libsodium's self-describing string form (salt and cost parameters included).
// Every real account uses the interactive limits; the minimal ones exist for test servers, which
// sign up a fresh shop for every test.
enum class HashCost { Interactive, Minimal };
QString hashPassword(const QString &password, HashCost cost = HashCost::Interactive);
bool verifyPassword(const QString &hash, const QString &password);

// A random URL-safe text carrying `bytes` bytes of entropy.
QString randomToken(int bytes = 32);
// A random text of `length` characters from an alphabet without look-alike letters.
QString randomCode(int length);

// Tokens are stored only as their SHA-256 digest, so a copy of the database lets nobody sign in.
QString digest(const QString &token);

constexpr int keyBytes = 32;
QByteArray randomKey();
// XSalsa20-Poly1305 (crypto_secretbox): the result holds the nonce followed by the sealed text.
QByteArray seal(const QByteArray &key, const QByteArray &plain);
// Returns false when the sealed text was not made with this key or was altered.
bool open(const QByteArray &key, const QByteArray &sealed, QByteArray *plain);

} // namespace brisko::server::crypto
