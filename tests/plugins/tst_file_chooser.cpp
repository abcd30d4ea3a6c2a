// The file chooser plug-in's dialog: Lao throughout, nothing typed into the name, opening in a
// folder that exists, centred over the program's window.
#include "file_chooser/file_chooser_plugin.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

// Each test builds a dialog through the plug-in's static factories, forces Qt's own widget dialog,
// shows it and reads its child widgets. Slots ending in _data supply the rows for the test of the
// same name, which then runs once per row.
class TestFileChooser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startFolder_data()
    {
        QTest::addColumn<bool>("picturesExists");
        QTest::addColumn<bool>("picturesKnown");
        QTest::addColumn<bool>("opensInPictures");
        QTest::newRow("pictures folder there") << true << true << true;
        QTest::newRow("pictures folder missing") << false << true << false;
        QTest::newRow("no pictures folder known") << false << false << false;
    }
    void startFolder()
    {
        QFETCH(bool, picturesExists);
        QFETCH(bool, picturesKnown);
        QFETCH(bool, opensInPictures);
        QTemporaryDir home;
        const QString pictures = home.filePath(QStringLiteral("Pictures"));
        // Only the first row creates the folder. In the second the path is passed but leads
        // nowhere, so the result must be the home folder.
        if (picturesExists)
            QVERIFY(QDir().mkpath(pictures));
        // An unknown pictures folder is passed as an empty string, which must also fall back to
        // home.
        const QString folder = FileChooserPlugin::startFolder(picturesKnown ? pictures : QString(), home.path());
        QCOMPARE(folder, opensInPictures ? pictures : home.path());

        // Nothing of the folder's name lands in the file name.
        const auto dialog = FileChooserPlugin::makeDialog({QStringLiteral("jpg")}, false, folder, nullptr);
        // A native dialog would expose no child widgets to search, so this must be set before
        // show().
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();
        // The object name is the one Qt gives the name field inside its widget dialog; findChild
        // returns null if it is absent, hence the check before it is used.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
    }

    void laoTexts_data()
    {
        QTest::addColumn<bool>("many");
        QTest::addColumn<QString>("title");
        QTest::newRow("one file") << false << QStringLiteral("ເລືອກໄຟລ໌");
        QTest::newRow("several files") << true << QStringLiteral("ເລືອກໄຟລ໌ (ເລືອກໄດ້ຫຼາຍໄຟລ໌)");
    }
    void laoTexts()
    {
        QFETCH(bool, many);
        QFETCH(QString, title);
        QTemporaryDir home;
        const auto dialog = FileChooserPlugin::makeDialog({QStringLiteral("jpg"), QStringLiteral("png")}, many, home.path(), nullptr);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->fileMode(), many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        QStringList shown;
        // isVisible() is true only once the dialog itself is shown, so texts the user cannot see
        // are left out.
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->isVisible())
                shown << label->text();
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible())
                shown << button->text();
        // The list is searched for whole entries, so a caption with an extra character, such as a
        // mnemonic ampersand, would not match.
        for (const QString &text : {QStringLiteral("ຊອກໃນ:"), QStringLiteral("ຊື່ໄຟລ໌:"), QStringLiteral("ປະເພດໄຟລ໌:"), QStringLiteral("ເປີດ"), QStringLiteral("ຍົກເລີກ")})
            QVERIFY2(shown.contains(text), qPrintable(text + QStringLiteral(" not among ") + shown.join(QStringLiteral(" | "))));
        // Each extension appears in lower and then upper case, in the order given: jpg, png
        // becomes *.jpg *.JPG *.png *.PNG. With no filters value(0) is an empty string, so the
        // check fails instead of reading out of range.
        QVERIFY(dialog->nameFilters().value(0).startsWith(QStringLiteral("ໄຟລ໌ (*.jpg *.JPG *.png *.PNG)")));
    }

    // Saving: a Lao title and button, the suggested name in the name field, and the extension
    // added to a name typed without one.
    void saveDialogInLao()
    {
        QTemporaryDir home;
        const auto dialog = FileChooserPlugin::makeSaveDialog(QStringLiteral("ລາຍຮັບ-2027-01.xlsx"), QStringLiteral("xlsx"), home.path(), nullptr);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("ບັນທຶກໄຟລ໌"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("ລາຍຮັບ-2027-01.xlsx"));
        QStringList shown;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->isVisible())
                shown << button->text();
        QVERIFY2(shown.contains(QStringLiteral("ບັນທຶກ")), qPrintable(shown.join(QStringLiteral(" | "))));
        name->setText(QStringLiteral("ລາຍຮັບ"));
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own handling still runs. The fresh folder holds no file of that name, so
        // no overwrite question can block the test.
        static_cast<QDialog *>(dialog.get())->accept(); // as the button does
        // The typed name without an extension comes back as a full path in the start folder,
        // ending in .xlsx.
        QCOMPARE(dialog->selectedFiles().value(0), QDir(home.path()).filePath(QStringLiteral("ລາຍຮັບ.xlsx")));
    }

    // It opens in the middle of the program's window, wherever that window is (give or take
    // the frame the window system draws round it).
    void centredOverTheWindow_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::newRow("top left") << QRect(0, 0, 1280, 720);
        // The centre moves from (639, 359) in the first row to (1239, 559) here, so a dialog
        // centred without regard to the window's position cannot pass both rows.
        QTest::newRow("moved right") << QRect(600, 200, 1280, 720);
    }
    void centredOverTheWindow()
    {
        QFETCH(QRect, window);
        QWindow program;
        program.setGeometry(window);
        program.show();
        QTemporaryDir home;
        const auto dialog = FileChooserPlugin::makeDialog({QStringLiteral("jpg")}, false, home.path(), &program);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->show();
        // windowHandle() is null until the native window exists, so this has to follow show().
        QCOMPARE(dialog->windowHandle()->transientParent(), &program);
        QVERIFY(qAbs(dialog->geometry().center().x() - window.center().x()) <= 4);
        QVERIFY(qAbs(dialog->geometry().center().y() - window.center().y()) <= 4);
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestFileChooser)
#include "tst_file_chooser.moc"
