#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

class QSettings;

// Where secrets live: the bearer token, the refresh credential and the remembered password.
// None of them is ever written to disk in the clear.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    virtual std::optional<QString> read(const QString &key) = 0;
    virtual void write(const QString &key, const QString &value) = 0;
    virtual void remove(const QString &key) = 0;
    virtual QString description() const = 0;

    // The best protected store this machine offers. `settings` is where a per-user encrypted
    // blob may be kept (Windows); `service` names the entries in the desktop's secret service.
    static std::unique_ptr<SecretStore> createDefault(QSettings *settings, const QString &service);
};

// Secrets kept only for the run of the program.
class MemorySecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString &key) override;
    void write(const QString &key, const QString &value) override;
    void remove(const QString &key) override;
    QString description() const override { return QStringLiteral("memory"); }

private:
    QHash<QString, QString> m_values;
};
