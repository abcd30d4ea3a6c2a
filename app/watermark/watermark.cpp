/*
 * Keeps the choices for a batch logo run and shows its progress and result. The buttons start
 * coroutines through startDetached, and changes to the choices reach the layout through changed().
 * _processAndSaveImages copies the choices into a job, pushes the progress dialog and awaits the
 * static runToTheEnd, which works without the screen and reports through the navigator. Code that
 * touches the screen after an await checks a QPointer first, because the screen may be gone by
 * then.
 */
#include "watermark/watermark.h"

#include "config/preferences.h"
#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "watermark/watermark_progress.h"
#include "watermark_run.h"

#include <QDir>

namespace {

// The logo path is read back when a job is built; the corner option is only written here.
const QString kLogoPathKey = QStringLiteral("logoPath");
const QString kLogoOptionKey = QStringLiteral("logo_option");

QStringList imageExtensions()
{
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};
}

QString assetUrl(const QString &file)
{
    return QStringLiteral("qrc:/qt/qml/Brisko/assets/") + file;
}

} // namespace

MultiImageWatermark::MultiImageWatermark(AppContext &context, QObject *parent)
    : Screen(context, parent)
    , m_outputFolder(WatermarkEngine::defaultOutputFolder())
{
}

MultiImageWatermark::~MultiImageWatermark() = default;

void MultiImageWatermark::initState()
{
    // Detached because initState cannot await; the screen is usable while the questions are open.
    startDetached(checkPermissions(), "watermark permissions");
}

QVariantList MultiImageWatermark::photos() const
{
    QVariantList list;
    for (const QString &path : m_photos) {
        // A path without a slash gives lastIndexOf -1, so mid(0) keeps the whole path as the name;
        // "/a/cat.jpg" gives index 2 and "cat.jpg".
        list.append(QVariantMap{{QStringLiteral("source"), QUrl::fromLocalFile(path)},
                                {QStringLiteral("name"), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1)}});
    }
    return list;
}

QUrl MultiImageWatermark::previewSource() const
{
    // Corner 2 gives "app/2.jpeg", so there has to be one preview picture per corner number.
    return QUrl(assetUrl(QStringLiteral("app/") + m_previewNumber + QStringLiteral(".jpeg")));
}

QUrl MultiImageWatermark::logoSource() const
{
    return QUrl(assetUrl(QStringLiteral("logo/logo.png")));
}

QVariantList MultiImageWatermark::corners() const
{
    // The order must match the corner numbers of WatermarkJob: index 0 becomes corner 1, top left,
    // and index 3 becomes corner 4, bottom right.
    const QStringList titles{QStringLiteral("ສະແດງທາງເທິງຊ້າຍ"), QStringLiteral("ສະແດງທາງເທິງຂວາ"), QStringLiteral("ສະແດງທາງລຸ່ມຊ້າຍ"),
                             QStringLiteral("ສະແດງທາງລຸ່ມຂວາ")};
    QVariantList list;
    for (int i = 0; i < titles.size(); ++i)
        list.append(QVariantMap{{QStringLiteral("corner"), i + 1}, {QStringLiteral("title"), titles.at(i)}});
    return list;
}

QCoro::Task<> MultiImageWatermark::checkPermissions()
{
    // Storage first; without it, the photos, then the media library. The screen works the same
    // whatever the answer.
    PermissionService *permissions = context().platform.permissions;
    bool granted = false;
    if (permissions) {
        const QStringList asked{QStringLiteral("storage"), QStringLiteral("photos"), QStringLiteral("mediaLibrary")};
        // Asked one at a time, so that a grant ends the loop and the user is spared the remaining
        // questions. Without a permission service nothing is asked and the result is logged as
        // denied.
        for (const QString &permission : asked) {
            const QStringList one{permission};
            const auto statuses = co_await permissions->request(one);
            // A permission that the answer does not mention counts as denied.
            if (statuses.value(permission, PermissionService::Status::Denied) == PermissionService::Status::Granted) {
                granted = true;
                break;
            }
        }
    }
    console(granted ? QStringLiteral("Permission granted!") : QStringLiteral("Permission denied!"));
}

QCoro::Task<> MultiImageWatermark::_pickImages()
{
    FileChooser *files = context().platform.files;
    if (!files)
        co_return;
    // The chooser can stay open longer than the screen lives, so the members are reached only
    // after this pointer is checked.
    QPointer<MultiImageWatermark> self(this);
    const QStringList chosen = co_await files->chooseFiles(imageExtensions());
    // Cancelled: the earlier choice stays.
    if (!self || chosen.isEmpty())
        co_return;
    // The new choice replaces the earlier one as a whole; photos are not added to it.
    m_photos = chosen;
    Q_EMIT changed();
}

QCoro::Task<> MultiImageWatermark::chooseLogo()
{
    FileChooser *files = context().platform.files;
    if (!files)
        co_return;
    QPointer<MultiImageWatermark> self(this);
    const QString path = co_await files->chooseFile(imageExtensions());
    // The file is read only by the next run, which reports it if it cannot be used.
    if (self && !path.isEmpty())
        preferences().setString(kLogoPathKey, path);
}

void MultiImageWatermark::setLogoOption(int corner)
{
    // A number outside 1 to 4 changes nothing and emits nothing, so the corner and the preview
    // picture stay in step.
    if (corner < 1 || corner > 4)
        return;
    m_corner = corner;
    m_previewNumber = QString::number(corner);
    // Top left is where every opening starts; only the other corners are remembered.
    if (corner != 1)
        preferences().setInt(kLogoOptionKey, corner);
    Q_EMIT changed();
}

QCoro::Task<> MultiImageWatermark::_processAndSaveImages()
{
    if (!canRun())
        co_return;
    QPointer<MultiImageWatermark> self(this);
    // Set before the first await: canRun() is false from here on, so a second press during the
    // permission question or the run does nothing.
    m_processing = true;
    Q_EMIT changed();

    auto *progress = new WatermarkProgress(int(m_photos.size()));
    QPointer<Route> progressRoute = new Route(QStringLiteral("WatermarkProgress"), Route::Kind::Dialog, progress,
                                              RouteModule::qml(QStringLiteral("watermark/WatermarkProgress.qml")), true);
    navigator().push(progressRoute);

    // The job is filled before the permission question, so photos or corners chosen while it is
    // open do not alter this run.
    WatermarkJob job;
    job.photos = m_photos;
    // An empty path makes the engine use its built-in logo.
    job.logoPath = preferences().string(kLogoPathKey);
    job.corner = m_corner;
    job.outputFolder = m_outputFolder;

    // Saving asks for storage access first; the answer does not change what is tried.
    if (PermissionService *permissions = context().platform.permissions) {
        const QStringList storage{QStringLiteral("storage")};
        co_await permissions->request(storage);
        if (!self)
            co_return;
    }

    // Returns only after the run has stopped and its result has been shown, so the screen stays in
    // processing until then. Only the flag below needs the screen; the rest has been done without
    // it.
    co_await runToTheEnd(QPointer<Navigator>(&navigator()), std::move(job), progressRoute, QPointer<WatermarkProgress>(progress));
    if (!self)
        co_return;
    m_processing = false;
    Q_EMIT changed();
}

// Static, with its parameters copied into the coroutine, so it holds nothing that dies with the
// screen. The navigator is the parent of the run: if it is destroyed, the run goes with it and is
// thereby cancelled.
QCoro::Task<> MultiImageWatermark::runToTheEnd(QPointer<Navigator> navigator, WatermarkJob job, QPointer<Route> progressRoute,
                                               QPointer<WatermarkProgress> progress)
{
    // The run belongs to the program, not to the screen: leaving the screen lets it finish.
    QPointer<WatermarkRun> run = new WatermarkRun(navigator.get());
    // The run is also the context object, so the connection ends with it. The dialog's state is
    // checked because the dialog may have been dismissed. Index 0 is the first photo, hence index
    // + 1 photos done.
    QObject::connect(run, &WatermarkRun::photoSaved, run, [progress](int index, const QString &) {
        if (progress)
            progress->setDone(index + 1);
    });
    // Copied now because the job is moved into the run on the next line, and the error message
    // needs the folder.
    const QString folder = job.outputFolder;
    const WatermarkOutcome outcome = co_await run->run(std::move(job));
    // Null when the navigator took the run down with it during the await.
    if (run)
        run->deleteLater();
    if (!navigator)
        co_return;
    // Closed only if it is still there; the owner may have dismissed it during the run.
    if (progressRoute)
        navigator->close(progressRoute);
    switch (outcome.status) {
    case WatermarkOutcome::Status::Done:
        showDone(*navigator);
        break;
    case WatermarkOutcome::Status::Failed:
    case WatermarkOutcome::Status::Cancelled:
        showError(*navigator, outcome, folder);
        break;
    }
}

void MultiImageWatermark::showDone(Navigator &navigator)
{
    auto *content = new DialogContent;
    content->icon = QStringLiteral("done_all");
    content->iconColor = QColor(0xFF4CAF50);
    content->iconSize = 96;
    content->title = QStringLiteral("ສຳເລັດ");
    content->text = QStringLiteral("ຮູບພາບເກັບໄວ້ (Pictures/Velmora)");
    Route *route = Dialogs::make(QStringLiteral("WatermarkDone"), content, true);
    navigator.push(route);
    // Closed later if still shown; nothing waits for it.
    startDetached([](QPointer<Navigator> nav, QPointer<Route> dialog) -> QCoro::Task<> {
        // The navigator and the dialog come in as parameters, which the coroutine keeps in its own
        // frame. Captures would live in the temporary lambda and be gone once the wait suspends.
        // Both are checked after the wait, since either may have disappeared meanwhile.
        co_await Delays::wait(kDoneDialogTime);
        if (nav && dialog)
            nav->close(dialog);
    }(QPointer<Navigator>(&navigator), QPointer<Route>(route)), "watermark done dialog");
}

void MultiImageWatermark::showError(Navigator &navigator, const WatermarkOutcome &outcome, const QString &folder)
{
    // A cancelled outcome has an empty error, so it gets a text of its own.
    QString text = outcome.status == WatermarkOutcome::Status::Cancelled ? QStringLiteral("ຢຸດການໃສ່ໂລໂກ້ແລ້ວ")
                                                                          : QStringLiteral("Error: ") + outcome.error;
    console(text);
    // What was saved before the stop stays: the owner is told how much and where.
    if (!outcome.saved.isEmpty()) {
        // The count fills %1 and the folder %2, with the separators of the platform. This second
        // line is left out when nothing was saved.
        const QString kept = QStringLiteral("ບັນທຶກແລ້ວ %1 ຮູບ ໃນ %2").arg(outcome.saved.size()).arg(QDir::toNativeSeparators(folder));
        console(kept);
        text += QLatin1Char('\n') + kept;
    }
    auto *bar = new MessageBar;
    bar->text = text;
    bar->icon = QStringLiteral("error");
    bar->background = QColor(0xFFB71C1C);
    navigator.showMessageBar(bar, kErrorBarTime);
}

void MultiImageWatermark::pickPhotos()
{
    // The coroutine is detached because the layout's button cannot await it; the same holds for
    // the two methods below.
    startDetached(_pickImages(), "watermark photos");
}

void MultiImageWatermark::pickLogo()
{
    startDetached(chooseLogo(), "watermark logo");
}

void MultiImageWatermark::runBatch()
{
    startDetached(_processAndSaveImages(), "watermark run");
}

void MultiImageWatermark::goHome()
{
    // Going home does not stop a run, as it hangs on the navigator and not on this screen.
    navigator().replaceAllWith(RouteNames::Home);
}
