/*
 * Wraps libsodium's password hashing. make produces an Argon2id string at the interactive limits,
 * and verify checks typed text against such a string or against stored text from before hashing.
 * needsRehash tells callers when to replace a stored value. Every path that calls libsodium first
 * runs initSodium, which initialises the library once and throws if it cannot.
 */
#include "core/password_hash.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace {

void initSodium() {
    // sodium_init is safe to call more than once; it answers -1 only when the library cannot work.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot be initialised");
}

// The same limits both make hashes and let needsRehash judge whether a stored hash is weaker.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

}  // namespace

QString PasswordHash::make(const QString& secret) {
    if (secret.isEmpty()) return QString();
    initSodium();
    const QByteArray bytes = secret.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), kOpsLimit,
                          kMemLimit) != 0)
        throw std::runtime_error("the password hash cannot be made (out of memory)");
    // The output is a NUL-terminated ASCII string that holds the algorithm, limits and salt, so
    // Latin-1 reads it unchanged.
    return QString::fromLatin1(out);
}

bool PasswordHash::isHash(const QString& stored) {
    // The minimum length means stored text of at most 20 characters, as old plain passwords are,
    // never counts as a hash.
    return stored.startsWith(QLatin1String("$argon2")) && stored.size() > 20;
}

bool PasswordHash::verify(const QString& stored, const QString& typed) {
    if (stored.isEmpty()) return typed.isEmpty();
    // Old plain text is compared exactly, so its owner can still log in until a hash replaces it.
    if (!isHash(stored)) return stored == typed;
    // make gives an empty string for an empty secret, so an empty typed secret can never match a
    // real hash.
    if (typed.isEmpty()) return false;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

bool PasswordHash::needsRehash(const QString& stored) {
    if (stored.isEmpty()) return false;
    if (!isHash(stored)) return true;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(hash.constData(), kOpsLimit, kMemLimit) != 0;
}
