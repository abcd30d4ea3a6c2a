/*
 * Picks one of three places for secrets and puts it behind the same read, write and remove calls.
 * The build selects Windows data protection or the Secret Service; the latter gives way to plain
 * memory when there is no session bus, the module cannot be loaded or a first look-up reports an
 * error. That choice is made once, in createDefault. Both protected stores also hold values in
 * memory: the Windows one for what could not be protected, the other as a cache in front of the
 * service. A failed write is therefore told on the console, not to the caller.
 */
#include "config/secret_store.h"

#include "core/console.h"

#include <QSettings>

#ifdef Q_OS_WIN
#include "secret_protection.h"
#endif

#ifdef BRISKO_HAVE_LIBSECRET
#include "core/module_loader.h"
#include "secret_service_module.h"
#endif

std::optional<QString> MemorySecretStore::read(const QString &key)
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySecretStore::write(const QString &key, const QString &value)
{
    m_values.insert(key, value);
}

void MemorySecretStore::remove(const QString &key)
{
    m_values.remove(key);
}

namespace {

#ifdef Q_OS_WIN
// Per-user data protection: the blob can only be decrypted by the same Windows account.
class DpapiSecretStore : public SecretStore
{
public:
    explicit DpapiSecretStore(QSettings *settings) : m_settings(settings) { }

    std::optional<QString> read(const QString &key) override
    {
        // Memory comes first: a value that was refused protection is newer than any blob the
        // settings still hold under the key.
        if (const auto kept = m_unprotected.read(key))
            return kept;
        // A missing setting decodes to an empty blob, which counts as no secret.
        const QByteArray blob = QByteArray::fromBase64(m_settings->value(groupKey(key)).toByteArray());
        if (blob.isEmpty())
            return std::nullopt;
        const auto secret = brisko::win32::unprotectSecret(std::string_view(blob.constData(), size_t(blob.size())));
        if (secret.status == brisko::win32::SecretStatus::OtherAccount)
            console(QStringLiteral("A stored secret belongs to another Windows account or machine: ") + QString::fromStdString(secret.detail));
        // A blob of another account ends here too, so after its console line it reads as absent.
        if (secret.status != brisko::win32::SecretStatus::Found)
            return std::nullopt;
        return QString::fromStdString(secret.value);
    }

    void write(const QString &key, const QString &value) override
    {
        QByteArray plain = value.toUtf8();
        const auto blob = brisko::win32::protectSecret(std::string_view(plain.constData(), size_t(plain.size())));
        // Wipes the UTF-8 copy; this has to follow protectSecret, which reads these same bytes
        // through a view.
        plain.fill('\0');
        if (!blob) {
            // Never in the clear on disk: kept for this run only, and said once.
            console(QStringLiteral("Windows data protection refused a secret; it is kept in memory for this run"));
            m_unprotected.write(key, value);
            return;
        }
        // Without this, read would keep returning the earlier memory copy instead of the blob
        // stored next.
        m_unprotected.remove(key);
        m_settings->setValue(groupKey(key), QByteArray::fromStdString(*blob).toBase64());
        m_settings->sync();
    }

    void remove(const QString &key) override
    {
        m_unprotected.remove(key);
        m_settings->remove(groupKey(key));
        m_settings->sync();
    }

    QString description() const override { return QStringLiteral("Windows data protection"); }

private:
    // The key "apiKey" is kept as "protected/apiKey", apart from the plain settings.
    static QString groupKey(const QString &key) { return QStringLiteral("protected/") + key; }
    // Not owned; it must outlive this store.
    QSettings *m_settings;
    MemorySecretStore m_unprotected; // what the system refused to protect, for this run only
};
#endif

#ifdef BRISKO_HAVE_LIBSECRET
namespace ss = brisko::secret_service;

// The Secret Service module, loaded on the first call; nullptr when it cannot be.
const ss::Operations *secretService()
{
    return ModuleLoader::operations<ss::Operations>(QStringLiteral("secret_service"), BRISKO_SECRET_SERVICE_ENTRY,
                                                    QStringLiteral("The desktop's secret service client"));
}

// The desktop's Secret Service. Values are cached after the first look-up, since the token is
// read before every request.
class LibsecretStore : public SecretStore
{
public:
    LibsecretStore(const ss::Operations &service, QString name) : m_ops(service), m_service(name.toStdString()) { }

    // Only the error matters here: a service that answers without having the key "probe" still
    // passes.
    bool probe()
    {
        m_lastError = QString::fromStdString(m_ops.lookup(m_service, "probe").error);
        return m_lastError.isEmpty();
    }

    QString lastError() const { return m_lastError; }

    std::optional<QString> read(const QString &key) override
    {
        // A cached empty optional is a hit as well, so a key known to be absent costs no second
        // call to the service.
        if (auto it = m_cache.constFind(key); it != m_cache.constEnd())
            return *it;
        const ss::Lookup answer = m_ops.lookup(m_service, key.toStdString());
        std::optional<QString> result;
        if (answer.found)
            result = QString::fromStdString(answer.value);
        m_cache.insert(key, result);
        return result;
    }

    void write(const QString &key, const QString &value) override
    {
        // Cached before the service is asked, so the new value can be read in this run even when
        // storing it fails.
        m_cache.insert(key, value);
        const std::string error = m_ops.store(m_service, key.toStdString(), QStringLiteral("Brisko %1").arg(key).toStdString(), value.toStdString());
        if (!error.empty())
            console(QStringLiteral("Secret store write failed; the value is kept in memory for this run"));
    }

    void remove(const QString &key) override
    {
        // Records the absence instead of dropping the cache entry, so the next read answers at
        // once without a look-up.
        m_cache.insert(key, std::nullopt);
        m_ops.clear(m_service, key.toStdString());
    }

    QString description() const override { return QStringLiteral("Secret Service"); }

private:
    // The table is a static inside the loaded module, so this reference holds only while the
    // module stays loaded.
    const ss::Operations &m_ops;
    std::string m_service;
    QString m_lastError;
    QHash<QString, std::optional<QString>> m_cache;
};
#endif

} // namespace

std::unique_ptr<SecretStore> SecretStore::createDefault(QSettings *settings, const QString &service)
{
#ifdef Q_OS_WIN
    Q_UNUSED(service);
    return std::make_unique<DpapiSecretStore>(settings);
#else
    Q_UNUSED(settings);
#ifdef BRISKO_HAVE_LIBSECRET
    // Without a session bus address the module is not loaded at all, and control falls through to
    // the memory store at the end.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        const ss::Operations *operations = secretService();
        if (!operations) {
            console(QStringLiteral("No secret service is reachable (its client cannot be loaded); sign-in secrets are kept in memory for this run only"));
            return std::make_unique<MemorySecretStore>();
        }
        auto store = std::make_unique<LibsecretStore>(*operations, service);
        // Probed before it is handed out, because nothing switches to another store later; on
        // failure lastError supplies the reason for the console line.
        if (store->probe())
            return store;
        console(QStringLiteral("No secret service is reachable (") + store->lastError()
                + QStringLiteral("); sign-in secrets are kept in memory for this run only"));
        return std::make_unique<MemorySecretStore>();
    }
#else
    Q_UNUSED(service);
#endif
    console(QStringLiteral("No secret service is reachable; sign-in secrets are kept in memory for this run only"));
    return std::make_unique<MemorySecretStore>();
#endif
}
