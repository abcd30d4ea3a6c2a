/*
 * Splits settings between an INI file and a secret store built on first use. Password and API key
 * strings go whole to the store. The user record is divided: its key_active field goes to the
 * store, the rest to the file, and getString joins them again. Setters and remove change the data,
 * sync the file and only then emit changed, so a slot that reads the key back sees the new state.
 */
#include "config/preferences.h"

#include "config/preference_keys.h"
#include "config/secret_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace {
const QString kKeyActive = QStringLiteral("key_active");

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/preferences.ini");
}
} // namespace

Preferences::Preferences(const QString &filePath, SecretStoreFactory secrets, QObject *parent)
    : QObject(parent)
    , m_settings(filePath.isEmpty() ? defaultPath() : filePath, QSettings::IniFormat)
    , m_factory(std::move(secrets))
{
}

// Defaulted here because the unique_ptr needs the complete SecretStore type to delete it, and the
// header only forward-declares that type.
Preferences::~Preferences() = default;

// The factory may keep the pointer to m_settings: that member is declared before m_secrets, so it
// is destroyed after the store.
SecretStore &Preferences::secrets()
{
    // Created on first use: reaching the desktop's secret service costs a round trip that the
    // start of the program does not need to wait for.
    if (!m_secrets)
        m_secrets = m_factory ? m_factory(&m_settings) : std::make_unique<MemorySecretStore>();
    return *m_secrets;
}

bool Preferences::isSecret(const QString &key)
{
    return key == PrefKeys::apiKey || key == PrefKeys::password;
}

std::optional<QString> Preferences::getString(const QString &key)
{
    if (isSecret(key)) {
        if (auto value = secrets().read(key))
            return value;
        if (key == PrefKeys::password && m_settings.contains(key)) {
            // A password remembered in the clear by an older build: read it once, then keep it
            // protected from now on.
            const QString plain = m_settings.value(key).toString();
            // The store receives the password before the file loses it. No changed signal follows,
            // as the value stays the same for callers.
            secrets().write(key, plain);
            m_settings.remove(key);
            m_settings.sync();
            return plain;
        }
        return std::nullopt;
    }
    if (!m_settings.contains(key))
        return std::nullopt;
    QString value = m_settings.value(key).toString();
    if (key == PrefKeys::user) {
        QJsonObject record = QJsonDocument::fromJson(value.toUtf8()).object();
        // Text that is not a JSON object gives an empty record and is returned untouched.
        // Otherwise {"id":7} in the file and abc in the store read as {"id":7,"key_active":"abc"}.
        if (!record.isEmpty() && !record.contains(kKeyActive)) {
            if (auto credential = secrets().read(kKeyActive)) {
                record.insert(kKeyActive, *credential);
                value = QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact));
            }
        }
    }
    return value;
}

std::optional<int> Preferences::getInt(const QString &key)
{
    if (!m_settings.contains(key))
        return std::nullopt;
    bool ok = false;
    const int value = m_settings.value(key).toInt(&ok);
    // Text that is no number, such as "abc", counts as absent rather than as 0.
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool Preferences::contains(const QString &key)
{
    // Going through getString also counts a password still in the file, and moves it to the store
    // on the way.
    if (isSecret(key))
        return getString(key).has_value();
    return m_settings.contains(key);
}

void Preferences::setString(const QString &key, const QString &value)
{
    if (isSecret(key)) {
        secrets().write(key, value);
    } else if (key == PrefKeys::user) {
        const QJsonDocument doc = QJsonDocument::fromJson(value.toUtf8());
        QJsonObject record = doc.object();
        if (doc.isObject() && record.contains(kKeyActive)) {
            const QJsonValue credential = record.take(kKeyActive);
            secrets().write(kKeyActive, credential.isString() ? credential.toString() : QString());
            m_settings.setValue(key, QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
        } else {
            // Without this, the next read would attach the previous credential to the new record.
            secrets().remove(kKeyActive);
            m_settings.setValue(key, value);
        }
    } else {
        m_settings.setValue(key, value);
    }
    m_settings.sync();
    Q_EMIT changed(key);
}

void Preferences::setInt(const QString &key, int value)
{
    m_settings.setValue(key, value);
    m_settings.sync();
    Q_EMIT changed(key);
}

void Preferences::remove(const QString &key)
{
    if (isSecret(key)) {
        secrets().remove(key);
        // A password left in the file would be picked up again by the next getString.
        if (m_settings.contains(key))
            m_settings.remove(key);
    } else {
        if (key == PrefKeys::user)
            secrets().remove(kKeyActive);
        m_settings.remove(key);
    }
    m_settings.sync();
    Q_EMIT changed(key);
}
