#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace brisko::server {

// Slows password guessing down, per account and per address. A few wrong passwords are free;
// after that every further wrong one locks the key for twice as long as the one before (up to a
// quarter of an hour), and while a key is locked its attempts are refused without checking the
// password, the right one included. Attempts still being checked count against the key too, so
// parallel guesses do not slip past the count. State is in memory only: a restart forgives.
class SignInLimiter
{
public:
    struct Policy
    {
        int freeAccountFailures = 5;
        int freeAddressFailures = 20;
        int accountInFlight = 2;
        int addressInFlight = 4;
        qint64 longestLockSeconds = 15 * 60;
        qint64 forgetSeconds = 24 * 60 * 60; // failures older than this no longer count
        int maxEntries = 50'000;
    };

    SignInLimiter() = default;
    explicit SignInLimiter(Policy policy) : m_policy(policy) {}

    // Seconds to wait before the account or the address may try again; nullopt: go ahead, and the
    // attempt is now in flight until finished() is called for it.
    std::optional<qint64> begin(const QString &account, const QString &address, qint64 now);
    void finished(const QString &account, const QString &address, bool succeeded, qint64 now);

private:
    struct Entry
    {
        int failures = 0;
        int inFlight = 0;
        qint64 lockedUntil = 0;
        qint64 lastFailure = 0;
    };
    using Table = QHash<QString, Entry>;

    std::optional<qint64> waitFor(const Table &table, const QString &key, int inFlightCap, qint64 now) const;
    void record(Table &table, const QString &key, int freeFailures, bool succeeded, bool forgive, qint64 now);
    void prune(Table &table, qint64 now);

    Policy m_policy;
    Table m_accounts;
    Table m_addresses;
};

} // namespace brisko::server
