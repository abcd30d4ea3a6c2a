/*
 * Counts failures and running attempts per key in two hash tables, one for accounts and one for
 * addresses. begin() asks both tables first and counts the attempt only when neither refuses;
 * finished() takes it off again and turns a wrong password into a lock. Each begin() that returned
 * nullopt needs one finished() with the same two keys, or the slot stays taken. All times are
 * seconds on the caller's clock.
 */
#include "sign_in_limiter.h"

#include <algorithm>

namespace brisko::server {

std::optional<qint64> SignInLimiter::waitFor(const Table &table, const QString &key, int inFlightCap, qint64 now) const
{
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    if (it->lockedUntil > now)
        return it->lockedUntil - now;
    // Nobody knows when a running attempt will end, so the caller is told to come back in one
    // second.
    if (it->inFlight >= inFlightCap)
        return 1;
    return std::nullopt;
}

std::optional<qint64> SignInLimiter::begin(const QString &account, const QString &address, qint64 now)
{
    const std::optional<qint64> accountWait = waitFor(m_accounts, account, m_policy.accountInFlight, now);
    const std::optional<qint64> addressWait = waitFor(m_addresses, address, m_policy.addressInFlight, now);
    // A refused attempt is counted in neither table, so no finished() may follow it.
    if (accountWait || addressWait)
        return std::max(accountWait.value_or(0), addressWait.value_or(0));
    prune(m_accounts, now);
    prune(m_addresses, now);
    ++m_accounts[account].inFlight;
    ++m_addresses[address].inFlight;
    return std::nullopt;
}

void SignInLimiter::finished(const QString &account, const QString &address, bool succeeded, qint64 now)
{
    record(m_accounts, account, m_policy.freeAccountFailures, succeeded, succeeded, now);
    // A right password does not clear its address: one shop's success says nothing of the
    // guesses made from there at other accounts.
    record(m_addresses, address, m_policy.freeAddressFailures, succeeded, false, now);
}

void SignInLimiter::record(Table &table, const QString &key, int freeFailures, bool succeeded, bool forgive, qint64 now)
{
    auto it = table.find(key);
    if (it == table.end())
        return;
    Entry &entry = *it;
    entry.inFlight = std::max(0, entry.inFlight - 1);
    if (forgive) {
        entry.failures = 0;
        entry.lockedUntil = 0;
    }
    if (!succeeded) {
        if (entry.lastFailure != 0 && now - entry.lastFailure > m_policy.forgetSeconds)
            entry.failures = 0;
        ++entry.failures;
        entry.lastFailure = now;
        if (entry.failures > freeFailures) {
            // With 5 free failures the 6th locks for 1 s, the 7th for 2 s, the 15th for 512 s; the
            // 16th would give 1024 s and is cut to 900. The limit of 20 keeps the shift in range.
            const int doublings = std::min(entry.failures - freeFailures - 1, 20);
            entry.lockedUntil = now + std::min(qint64(1) << doublings, m_policy.longestLockSeconds);
        }
    }
    if (entry.failures == 0 && entry.inFlight == 0 && entry.lockedUntil <= now)
        table.erase(it);
}

void SignInLimiter::prune(Table &table, qint64 now)
{
    if (table.size() < m_policy.maxEntries)
        return;
    for (auto it = table.begin(); it != table.end();) {
        const bool idle = it->inFlight == 0 && it->lockedUntil <= now;
        const bool forgotten = now - it->lastFailure > m_policy.forgetSeconds;
        // Entries with recent failures go only while the table is still full. Running or locked
        // ones stay, so the table can grow past maxEntries.
        if (idle && (forgotten || table.size() >= m_policy.maxEntries))
            it = table.erase(it);
        else
            ++it;
    }
}

} // namespace brisko::server
