#pragma once

#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class DisconnectDialog;
class ProfileDialog;

// The settings screen: the shop's details with its logo and the printer choice, the shop's
// carrier accounts, and the support contact. Everything shown is read again from the stored
// preferences and the server at each opening and after each edit.
class ListProfile : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ListProfileState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool hasUser READ hasUser NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(QString shopPhone READ shopPhone NOTIFY changed)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(QStringList printerTypes READ printerTypes CONSTANT)
    Q_PROPERTY(QString printerChoice READ printerChoice NOTIFY changed)
    Q_PROPERTY(QVariantList printerOptions READ printerOptions CONSTANT)
    Q_PROPERTY(int paperMillimetres READ paperMillimetres NOTIFY changed)
    Q_PROPERTY(bool networkChosen READ networkChosen NOTIFY changed)
    Q_PROPERTY(QString networkHost READ networkHost NOTIFY changed)
    Q_PROPERTY(QString networkPort READ networkPort NOTIFY changed)
    Q_PROPERTY(QString networkMessage READ networkMessage NOTIFY changed)
    Q_PROPERTY(bool networkSaved READ networkSaved NOTIFY changed)
    Q_PROPERTY(QVariantList carriers READ carriers NOTIFY changed)
public:
    explicit ListProfile(AppContext &context, QObject *parent = nullptr);

    // The carriers whose accounts the shop can connect here, in the order shown. These
    // spellings are what an account stores as its "logistics_name".
    static const QStringList &offeredCarriers();
    // The id of the first account in `accounts` for the carrier `name`; 0 when there is none.
    static int accountFor(const QJsonArray &accounts, const QString &name);

    void initState() override;

    bool hasUser() const { return !m_user.isEmpty(); }
    QString shopName() const;
    QString shopPhone() const;
    QString logoSource() const { return m_logoSource; }
    QStringList printerTypes() const;
    QString printerChoice() const { return m_printerChoice; }
    // One map per printer type: "value" (as stored) and "label" (as shown).
    QVariantList printerOptions() const;
    // The paper of the chosen printer: 58 or 80 (mm).
    int paperMillimetres();
    bool networkChosen() const;
    QString networkHost();
    QString networkPort();
    // Under the network printer's address: what is wrong with it, or that it was saved.
    QString networkMessage() const { return m_networkMessage; }
    bool networkSaved() const { return m_networkSaved; }
    // One row per offered carrier: "name", "title", "connected".
    QVariantList carriers() const;
    QJsonObject user() const { return m_user; }

    // The opening steps: the printer default, the session record, the printer choice, then the
    // carrier accounts.
    QCoro::Task<> getUser();
    QCoro::Task<> getLogistics();
    QCoro::Task<> uploadImage(QString id);
    QCoro::Task<> _showDialogInputProfile();
    QCoro::Task<> connectCarrier(QString name);
    QCoro::Task<> disconnectCarrier(QString name, int accountId);

    Q_INVOKABLE void choosePrinter(const QString &type);
    Q_INVOKABLE void choosePaper(int millimetres);
    Q_INVOKABLE void saveNetworkPrinter(const QString &host, const QString &port);
    Q_INVOKABLE void editProfile();
    Q_INVOKABLE void changeLogo();
    // The button of carrier row `index`: connect when no account is connected, else disconnect.
    Q_INVOKABLE void openCarrier(int index);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> saveProfile(QPointer<ProfileDialog> dialog);
    QCoro::Task<> deleteAccount(QPointer<DisconnectDialog> dialog);

    QJsonObject m_user;
    QJsonArray m_accounts;
    QString m_printerChoice;
    QString m_networkMessage;
    bool m_networkSaved = false;
    QString m_logoSource;
};
