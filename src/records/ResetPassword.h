#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

// The password that unlocks the counter reset. Only a salted SHA-256 hash of
// it is kept; a typed text matches when its hash with the same salt is equal,
// so the comparison is exact and case-sensitive.
class ResetPassword {
public:
    ResetPassword(QByteArray salt, QByteArray hash) : salt_(std::move(salt)), hash_(std::move(hash)) {}

    // The installation's default password ("pondrimu") under a fixed salt.
    static ResetPassword installationDefault();
    // Keys "ResetPasswordSalt" and "ResetPasswordHash" (hex) of the installation
    // settings; the default when they are missing or malformed.
    static ResetPassword fromSettings(const QSettings& settings);
    // Stores a new password under a fresh salt.
    static void store(QSettings& settings, const QString& password);

    static QByteArray hashOf(const QByteArray& salt, const QString& password);

    bool matches(const QString& typed) const;
    const QByteArray& salt() const { return salt_; }
    const QByteArray& hash() const { return hash_; }

private:
    QByteArray salt_;
    QByteArray hash_;
};
