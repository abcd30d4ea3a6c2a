#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

class Navigator;

// The dialog over a long export: how many rows have come from the server, then that the file is
// being written, with a button that cancels. Cancelling closes the dialog at once; the export
// stops at its next step and leaves no file behind.
class ExportProgress : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ExportProgressState)
    QML_UNCREATABLE("made by an export")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText CONSTANT)
public:
    ExportProgress(Navigator &navigator, QString title);

    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString cancelText() const { return QStringLiteral("ຍົກເລີກ"); }

    // `rows` read so far.
    void fetched(int rows);
    // Every row has come; the file is being written.
    void writing(int rows);
    bool isCancelled() const { return m_cancelled->load(); }
    // What the writer looks at between rows, alive as long as whoever holds it.
    std::shared_ptr<std::atomic_bool> cancelFlag() const { return m_cancelled; }

    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    Navigator &m_navigator;
    QString m_title;
    QString m_text;
    std::shared_ptr<std::atomic_bool> m_cancelled = std::make_shared<std::atomic_bool>(false);
};
