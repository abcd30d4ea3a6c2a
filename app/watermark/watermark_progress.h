#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>

// The state behind the watermark run's progress dialog: how many of the batch's photos are saved.
// The route of the dialog owns it; the screen updates it while the dialog is shown.
class WatermarkProgress : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WatermarkProgressState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(int done READ done NOTIFY changed)
    Q_PROPERTY(int total READ total CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
public:
    explicit WatermarkProgress(int total, QObject *parent = nullptr) : QObject(parent), m_total(total) { }

    int done() const { return m_done; }
    int total() const { return m_total; }
    // "ສຳເລັດແລ້ວ 3 / 50 ຮູບ"
    QString countText() const { return QStringLiteral("ສຳເລັດແລ້ວ %1 / %2 ຮູບ").arg(m_done).arg(m_total); }

    void setDone(int done)
    {
        if (done == m_done)
            return;
        m_done = done;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    int m_done = 0;
    int m_total = 0;
};
