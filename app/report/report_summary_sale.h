#pragma once

#include "kit/screen.h"
#include "report/sales_chart.h"

class ShopPrinter;

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonArray>
#include <QVariantList>

// Sales summaries: five fixed periods at a glance, and on demand the summary of a date range.
class ReportSummarySale : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportSummarySaleState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool periodsLoaded READ periodsLoaded NOTIFY changed)
    Q_PROPERTY(QVariantList periodCards READ periodCards NOTIFY changed)
    Q_PROPERTY(bool searchMode READ searchMode NOTIFY changed)
    Q_PROPERTY(QString startText READ startText WRITE setStartText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText WRITE setEndText NOTIFY changed)
    Q_PROPERTY(bool hasRange READ hasRange NOTIFY changed)
    Q_PROPERTY(QVariantMap rangeCard READ rangeCard NOTIFY changed)
    Q_PROPERTY(SalesChart *chart READ chart CONSTANT)
    Q_PROPERTY(bool printing READ printing NOTIFY printingChanged)
public:
    explicit ReportSummarySale(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    bool periodsLoaded() const { return !m_periods.isEmpty(); }
    // The five period cards in order, read by position: {"title", "shown", and the four
    // figures as texts}; a period whose summary is empty (or not a map) is not shown.
    QVariantList periodCards() const;
    bool searchMode() const { return m_searchMode; }
    QString startText() const { return m_startText; }
    QString endText() const { return m_endText; }
    void setStartText(const QString &text);
    void setEndText(const QString &text);
    bool hasRange() const { return !m_range.isEmpty(); }
    // The first element of the range result, titled with the fields' current texts.
    QVariantMap rangeCard() const;

    SalesChart *chart() const { return m_chart; }

    QCoro::Task<> getSummarySaleDMY();
    // The chart's two series, each asked once when the screen opens.
    QCoro::Task<> loadSeries(SalesChart::Period period);
    QCoro::Task<> getSummarySaleBySearch();

    Q_INVOKABLE void toggleSearch();
    Q_INVOKABLE void search();
    // 0: the start field, 1: the end field.
    Q_INVOKABLE void pickDate(int field);

    // The day's close on the receipt printer: today's sales, money by how it came, cancelled
    // sales and expenses, read from the server and printed as a picture; true once printed.
    QCoro::Task<bool> printDayClose();
    Q_INVOKABLE void printClose();
    ShopPrinter &printer() const { return *m_printer; }
    bool printing() const;

    // One summary card's texts.
    static QVariantMap card(const QString &title, const QJsonObject &summary);

Q_SIGNALS:
    void changed();
    void printingChanged();

private:
    QCoro::Task<> pickDateTask(int field);

    SalesChart *m_chart;
    ShopPrinter *m_printer;
    QJsonArray m_periods;
    QJsonArray m_range;
    bool m_searchMode = false;
    QString m_startText;
    QString m_endText;
};
