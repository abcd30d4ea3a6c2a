#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>

class AppContext;

// The side menu: shop logo and name, the area entries, sign-out, terms, version, support.
class MenuLeft : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString version READ version NOTIFY changed)
    Q_PROPERTY(QString shopName READ shopName NOTIFY changed)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(QString supportPhone READ supportPhone CONSTANT)
public:
    explicit MenuLeft(AppContext &context, QObject *parent = nullptr);

    QString version() const { return m_version; }
    QString shopName() const;
    QString logoSource() const { return m_logoSource; }
    QVariantList entries() const;
    QString supportPhone() const;

    Q_INVOKABLE void getUser();
    Q_INVOKABLE void openEntry(int index);
    Q_INVOKABLE void openTerms();
    // The help that lists the keyboard shortcuts.
    Q_INVOKABLE void openShortcuts();
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE void changeLogo();
    QCoro::Task<> uploadImage(QString id);

Q_SIGNALS:
    void changed();

private:
    AppContext &m_context;
    QString m_version;
    QJsonObject m_user;
    QString m_logoSource;
};

// The bottom bar shared by the area screens; the home item is always the highlighted one.
class MenuFooter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex CONSTANT)
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
public:
    explicit MenuFooter(AppContext &context, QObject *parent = nullptr);
    int currentIndex() const;
    QVariantList entries() const;
    Q_INVOKABLE void activate(int index);

private:
    AppContext &m_context;
};
