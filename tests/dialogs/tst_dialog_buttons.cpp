// Every kind of dialog and sheet, opened through its real screen in the real window, each of
// its buttons pressed where it is drawn (and a tap outside and Esc where they may close it):
// the dialog closes and its action runs. A layout's call that does not resolve fails here.
#include "dialog_case.h"

#include <QtTest>

class TestDialogButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pressEachButton_data()
    {
        QTest::addColumn<int>("row");
        const QList<DialogCase> cases = all();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(qPrintable(cases.at(i).name)) << i;
    }

    void pressEachButton()
    {
        QFETCH(int, row);
        const DialogCase c = all().at(row);
        ShopWindow w;
        QVERIFY(w.show());
        QVERIFY2(c.open(w), "the dialog did not open");
        QVERIFY2(w.waitForTop(c.dialog), qPrintable(QStringLiteral("on top: ") + w.topName()));
        for (const QString &press : c.presses) {
            if (press == QLatin1String("<outside>"))
                w.tapOutside();
            else if (press == QLatin1String("<esc>"))
                w.escape();
            else if (press == QLatin1String("<enter>"))
                w.key(Qt::Key_Return);
            else if (press == QLatin1String("<backspace>"))
                w.key(Qt::Key_Backspace);
            else if (press == QLatin1String("<delete>"))
                w.key(Qt::Key_Delete);
            else if (press.startsWith(QLatin1String("type:")))
                w.type(press.mid(5));
            else if (press.startsWith(QLatin1String("wait:")))
                w.t.clock->advance(std::chrono::milliseconds(press.mid(5).toInt()));
            else
                QVERIFY(w.press(press));
        }
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(w.t.routes().contains(c.dialog), !c.closes);
        if (c.check)
            c.check(w);
    }

private:
    static QList<DialogCase> all() { return productCases() + otherCases(); }
};

QTEST_MAIN(TestDialogButtons)
#include "tst_dialog_buttons.moc"
