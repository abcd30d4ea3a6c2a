#pragma once

#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The report menu, a bottom sheet: one card per report, two a row, above the footer bar. A
// report replaces every screen, so that there is nothing left to go back to; the two entries
// without a report only close the sheet.
class MenuReport : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuReportState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
public:
    explicit MenuReport(AppContext &context, QObject *parent = nullptr);

    // {"title", "icon"} in the order shown.
    QVariantList entries() const;
    Q_INVOKABLE void choose(int index);

private:
    struct Entry
    {
        QString title;
        QString icon;
        QString route; // empty: the entry only closes the sheet
    };
    QList<Entry> m_entries;
};
