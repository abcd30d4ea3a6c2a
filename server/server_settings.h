#pragma once

#include "connection_guard.h"
#include "crypto.h"

#include <QByteArray>
#include <QString>
#include <QTime>

#include <functional>

namespace brisko::server {

// Everything the operator may set from the command line; the defaults suit a shop's own computer.
struct ServerSettings
{
    int tokenLifetimeSeconds = 12 * 60 * 60;
    int refreshLifetimeDays = 30;
    int longPendingDays = 7;
    QString latestVersion;
    QString downloadUrl;
    QTime dailyReportTime{20, 0}; // when each connected shop is sent its "Report_By_Day"; invalid: never
    QByteArray carrierKey; // 32 bytes; seals carrier passwords (and a refresh's answer kept briefly) at rest
    ConnectionLimits connections; // body and header sizes, time limits, open connections
    int refreshGraceSeconds = 60; // a refresh key just replaced still answers with its replacement
    crypto::HashCost passwordCost = crypto::HashCost::Interactive; // Minimal only in tests
    // Tests only: run on the worker thread before each password check, so that a test can hold
    // the checks in progress for as long as it needs.
    std::function<void()> beforePasswordCheck;
};

} // namespace brisko::server
