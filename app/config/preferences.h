#pragma once

#include <QObject>
#include <QSettings>
#include <functional>
#include <memory>
#include <optional>

class SecretStore;

// The persistent key/value store private to the user. Keys are the ones the program has always
// used ("user", "apiKey", "urlAPI", ...). Every value is written the moment it changes.
//
// Secrets never reach the settings file: "apiKey" and "password" live in the secret store, and
// the refresh credential "key_active" is taken out of the stored "user" record and kept there
// too, then put back when the record is read. Callers see the same keys either way.
class Preferences : public QObject
{
    Q_OBJECT
public:
    using SecretStoreFactory = std::function<std::unique_ptr<SecretStore>(QSettings *)>;

    // `filePath` empty: the user's configuration folder.
    explicit Preferences(const QString &filePath, SecretStoreFactory secrets, QObject *parent = nullptr);
    ~Preferences() override;

    std::optional<QString> getString(const QString &key);
    QString string(const QString &key, const QString &fallback = {}) { return getString(key).value_or(fallback); }
    std::optional<int> getInt(const QString &key);
    bool contains(const QString &key);

    void setString(const QString &key, const QString &value);
    void setInt(const QString &key, int value);
    void remove(const QString &key);

    QString filePath() const { return m_settings.fileName(); }
    SecretStore &secrets();

Q_SIGNALS:
    void changed(const QString &key);

private:
    static bool isSecret(const QString &key);
    QSettings m_settings;
    SecretStoreFactory m_factory;
    std::unique_ptr<SecretStore> m_secrets;
};
