#pragma once

#include <QString>

// Operators' passwords, recovery answers and account-set passwords are kept as salted slow hashes
// (Argon2id through libsodium's crypto_pwhash_str), never as their text. An empty stored value stands for "no
// password": the template's built-in operator starts that way so that the first login works with an empty
// box.
//
// Account sets and registries written before hashing hold the text itself (operators' passwords
// have at most 20 characters, which no hash fits into). Such a value still verifies, by exact comparison, so
// nobody is locked out; the callers replace it by a hash at the first occasion (needsRehash).
class PasswordHash {
public:
    // The stored form of a secret: empty for an empty secret, else a new hash with its own salt.
    // Throws std::runtime_error when the hash cannot be made (out of memory).
    static QString make(const QString& secret);
    // True when the typed secret matches the stored form (exactly, case included).
    static bool verify(const QString& stored, const QString& typed);
    // True for a value made by make() from a non-empty secret.
    static bool isHash(const QString& stored);
    // True for a stored value that is not empty and no hash (text from before hashing), or a hash
    // made with weaker settings than the current ones.
    static bool needsRehash(const QString& stored);
};
