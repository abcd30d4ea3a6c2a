#pragma once

#include "kit/printer_chooser.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>

// The state behind the printer sheet: the chooser whose printers it lists. The sheet's route
// owns this, never the chooser, which lives as long as the screen that prints.
class PrinterSheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PrinterSheetState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(PrinterChooser *chooser READ chooser CONSTANT)
public:
    explicit PrinterSheet(PrinterChooser *chooser) : m_chooser(chooser) { }
    PrinterChooser *chooser() const { return m_chooser; }

private:
    QPointer<PrinterChooser> m_chooser;
};
