#pragma once

#include "config/http_client.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Preferences;

// What the client preparation reads at request time, installed once by the application: the
// preference store (server address, token), a list of servers that replaces the built-in one
// (tests, renders), and the error hook that requests go through.
class ClientEnvironment : public QObject
{
    Q_OBJECT
public:
    explicit ClientEnvironment(Preferences *preferences, QObject *parent = nullptr) : QObject(parent), preferences(preferences) { }

    Preferences *preferences;
    QStringList apiServers;
    HttpClient::ErrorHook errorHook;

Q_SIGNALS:
    // A service's request was answered 200: the server can be reached.
    void answered();
};

// The program's shared constants (statuses, payment types, carriers, colours, money format,
// support contact, server addresses) and the preparation of the HTTP client. One instance
// lives in the registry for the screens; each service operation makes a fresh one for its
// request. The helpers that act on the screen or the machine live in kit (Helpers).
class Config : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT)
    Q_PROPERTY(QColor onPrimaryColor MEMBER onPrimaryColor CONSTANT)
    Q_PROPERTY(QColor accentColor MEMBER accentColor CONSTANT)
    Q_PROPERTY(QColor surfaceColor MEMBER surfaceColor CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(QColor errorTextColor MEMBER errorTextColor CONSTANT)
    Q_PROPERTY(QColor errorBorderColor MEMBER errorBorderColor CONSTANT)
    Q_PROPERTY(QColor loadingColor MEMBER loadingColor CONSTANT)
    Q_PROPERTY(QString supportPhone MEMBER supportPhone CONSTANT)
    Q_PROPERTY(QString supportEmail MEMBER supportEmail CONSTANT)
    Q_PROPERTY(QStringList paymentTypes MEMBER paymentTypes CONSTANT)
    Q_PROPERTY(QStringList trackingStatuses MEMBER trackingStatuses CONSTANT)
    Q_PROPERTY(QStringList printerTypes MEMBER printerTypes CONSTANT)
public:
    explicit Config(ClientEnvironment *environment, QObject *parent = nullptr);

    // Positions in `trackingStatuses` that the program acts on.
    enum StatusPosition { WaitingPack = 0, Packed = 1, Sent = 2, Arrived = 3, Collected = 4, WaitingTransfer = 5, Done = 6, Returned = 7, ReturnDone = 8 };

    struct LogisticLink
    {
        QString name;
        QString trackingPage; // the tracking number is appended
        QString secondPage;   // opened unchanged; empty when the carrier has none
    };

    QStringList apiServers;
    QColor primaryColor{0xFFB71C1C};
    QColor onPrimaryColor{0xFFFFFFFF};
    QColor accentColor{0xFFC62828};
    QColor surfaceColor{0xFFFFFFFF};
    QColor textColor{0xFF000000};
    QColor errorTextColor{0xFFFFFFFF};
    QColor errorBorderColor{0xFFFFFFFF};
    QColor loadingColor{0xFFFFFFFF};
    QString supportPhone;
    QString supportEmail;
    QStringList paymentTypes;
    QStringList trackingStatuses;
    QList<LogisticLink> logisticLinks;
    QStringList printerTypes;

    // Digits grouped by three with commas and exactly two decimals: 1234567 -> 1,234,567.00
    static QString currencyFormat(double amount);
    Q_INVOKABLE QString formatMoney(double amount) const { return currencyFormat(amount); }

    HttpClient &httpClient() { return m_httpClient; }
    // Prepares the client for one request: address and token read now, JSON headers,
    // time-outs, and the one error hook.
    HttpClient &baseDioApi();

    // The text of the error dialog for a failed request.
    static QString messageError(const HttpResponse &failure);

    // The WhatsApp links tried in order for a phone number and a message.
    static QUrl whatsAppAppLink(const QString &phone, const QString &text);
    static QUrl whatsAppWebLink(const QString &phone, const QString &text);

    QString status(StatusPosition position) const { return trackingStatuses.value(position); }
    ClientEnvironment *environment() const { return m_environment; }
    Preferences *preferences() const;

private:
    void fill();

    QPointer<ClientEnvironment> m_environment;
    HttpClient m_httpClient;
};
