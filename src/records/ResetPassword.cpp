/*
 * Hashes, loads, stores and compares the password of the counter reset. store and matches both go
 * through hashOf, so they agree on how salt and text are combined.
 */
#include "ResetPassword.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSettings>

namespace {
const QByteArray kDefaultSalt = QByteArrayLiteral("tesmoli-reset-v1");
const char kSaltKey[] = "ResetPasswordSalt";
const char kHashKey[] = "ResetPasswordHash";
} // namespace

QByteArray ResetPassword::hashOf(const QByteArray& salt, const QString& password)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Salt first, then the UTF-8 text; another order would invalidate every stored hash.
    h.addData(salt);
    h.addData(password.toUtf8());
    return h.result();
}

ResetPassword ResetPassword::installationDefault()
{
    return ResetPassword(kDefaultSalt, hashOf(kDefaultSalt, QStringLiteral("pondrimu")));
}

ResetPassword ResetPassword::fromSettings(const QSettings& settings)
{
    const QByteArray salt = QByteArray::fromHex(settings.value(QLatin1String(kSaltKey)).toByteArray());
    const QByteArray hash = QByteArray::fromHex(settings.value(QLatin1String(kHashKey)).toByteArray());
    // A SHA-256 digest has 32 bytes; a missing key decodes to none.
    if (salt.isEmpty() || hash.size() != 32)
        return installationDefault();
    return ResetPassword(salt, hash);
}

void ResetPassword::store(QSettings& settings, const QString& password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Four 32-bit values fill exactly the 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), 4);
    settings.setValue(QLatin1String(kSaltKey), salt.toHex());
    settings.setValue(QLatin1String(kHashKey), hashOf(salt, password).toHex());
}

bool ResetPassword::matches(const QString& typed) const
{
    const QByteArray h = hashOf(salt_, typed);
    // Equal sizes keep the index into hash_ in range below.
    if (h.size() != hash_.size())
        return false;
    unsigned char diff = 0;
    // Differences accumulate, so the loop runs through every byte.
    for (qsizetype i = 0; i < h.size(); ++i)
        diff |= static_cast<unsigned char>(h[i] ^ hash_[i]);
    return diff == 0;
}
