#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Navigator;

// The range of days a report reads: two "yyyy-MM-dd" fields that take typing or a date from
// the picker; this month up to today to begin with.
class DateRange : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DateRangeState)
    QML_UNCREATABLE("made by a report")
    Q_PROPERTY(QString startText READ startText WRITE setStartText NOTIFY changed)
    Q_PROPERTY(QString endText READ endText WRITE setEndText NOTIFY changed)
public:
    DateRange(Navigator &navigator, QObject *parent);

    QString startText() const { return m_start; }
    QString endText() const { return m_end; }
    void setStartText(const QString &text);
    void setEndText(const QString &text);
    // 0: the start, 1: the end, from the date picker.
    Q_INVOKABLE void pickDate(int field);

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> pickDateTask(int field);

    Navigator &m_navigator;
    QString m_start;
    QString m_end;
};
