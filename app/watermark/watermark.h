#pragma once

#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <chrono>
#include <memory>

class Navigator;
class Route;
class WatermarkProgress;
struct WatermarkJob;
struct WatermarkOutcome;

// The batch logo watermark: the shop picks photos, optionally a logo file and one of four
// corners, and runs; every photo is saved as a PNG with the logo at a fifth of its width, 20
// pixels in from that corner. The run itself is WatermarkRun's, off the UI thread; this class
// holds the choices, the progress dialog, the completion dialog and the error bar. A run goes on
// to its end when the owner dismisses the progress dialog or leaves the screen, and tells its
// outcome over whatever shows then.
class MultiImageWatermark : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MultiImageWatermarkState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList photos READ photos NOTIFY changed)
    Q_PROPERTY(bool hasPhotos READ hasPhotos NOTIFY changed)
    Q_PROPERTY(bool processing READ processing NOTIFY changed)
    Q_PROPERTY(bool canRun READ canRun NOTIFY changed)
    Q_PROPERTY(int corner READ corner NOTIFY changed)
    Q_PROPERTY(QString previewNumber READ previewNumber NOTIFY changed)
    Q_PROPERTY(QUrl previewSource READ previewSource NOTIFY changed)
    Q_PROPERTY(QUrl logoSource READ logoSource CONSTANT)
    Q_PROPERTY(QVariantList corners READ corners CONSTANT)
public:
    // How long the completion dialog stays when nobody closes it.
    static constexpr std::chrono::milliseconds kDoneDialogTime{2000};
    // How long the error bar stays.
    static constexpr std::chrono::milliseconds kErrorBarTime{4000};

    explicit MultiImageWatermark(AppContext &context, QObject *parent = nullptr);
    ~MultiImageWatermark() override;

    void initState() override;

    // One entry per chosen photo, in the chosen order: "source" (its address) and "name" (the
    // part of its path after the last "/").
    QVariantList photos() const;
    QStringList chosenPhotos() const { return m_photos; }
    bool hasPhotos() const { return !m_photos.isEmpty(); }
    bool processing() const { return m_processing; }
    bool canRun() const { return !m_processing && !m_photos.isEmpty(); }
    int corner() const { return m_corner; }
    QString previewNumber() const { return m_previewNumber; }
    QUrl previewSource() const;
    QUrl logoSource() const;
    // The corner choices of the side panel: "corner" (1 to 4) and "title".
    QVariantList corners() const;

    // Where the stamped photos go: "Velmora" in the pictures library unless set otherwise.
    QString outputFolder() const { return m_outputFolder; }
    void setOutputFolder(const QString &folder) { m_outputFolder = folder; }

    QCoro::Task<> checkPermissions();
    QCoro::Task<> _pickImages();
    QCoro::Task<> chooseLogo();
    void setLogoOption(int corner);
    QCoro::Task<> _processAndSaveImages();

    // What the layout's buttons do.
    Q_INVOKABLE void pickPhotos();
    Q_INVOKABLE void pickLogo();
    Q_INVOKABLE void chooseCorner(int corner) { setLogoOption(corner); }
    Q_INVOKABLE void runBatch();
    Q_INVOKABLE void goHome();

Q_SIGNALS:
    void changed();

private:
    // Runs `job` to its end whether or not the screen is still shown (the owner may leave it or
    // dismiss the progress dialog), then tells its outcome through `navigator`.
    static QCoro::Task<> runToTheEnd(QPointer<Navigator> navigator, WatermarkJob job, QPointer<Route> progressRoute,
                                     QPointer<WatermarkProgress> progress);
    static void showError(Navigator &navigator, const WatermarkOutcome &outcome, const QString &folder);
    static void showDone(Navigator &navigator);

    QStringList m_photos;
    bool m_processing = false;
    int m_corner = 1;
    QString m_previewNumber = QStringLiteral("1");
    QString m_outputFolder;
};
