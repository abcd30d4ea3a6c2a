#pragma once

#include "png_writer.h"

#include <QString>
#include <QStringList>

#include <functional>

// What one watermark run does.
struct WatermarkJob
{
    QStringList photos;   // in the order they are processed and saved
    QString logoPath;     // empty: the built-in logo
    int corner = 1;       // 1 top left, 2 top right, 3 bottom left, 4 bottom right; others count as 1
    QString outputFolder; // created when missing; see WatermarkEngine::defaultOutputFolder()
};

struct WatermarkOutcome
{
    enum class Status { Done, Failed, Cancelled };
    Status status = Status::Done;
    QStringList saved;    // the files written, one per photo done, in the photos' order
    int failedIndex = -1; // the photo the run stopped at (0 when the logo failed), -1 when none
    QString failedPath;   // the file that failed: that photo, the logo, or the output folder
    QString error;        // for the user, naming that file and why; empty unless Failed
};

// The run itself, synchronous: the screen starts it through WatermarkRun, tests and the benchmark
// call it directly. Decodes the logo once, then for each photo in turn: decode, stamp the logo
// (LogoStamp), encode PNG (PngWriter) and save it as "brisko-<milliseconds since 1970>.png" in the
// output folder. The next photo is decoded ahead while one is encoded; saving, reporting and
// failing stay in the photos' order. Each file is complete and closed before its photo is reported
// saved. The first failure stops the run; the files already saved stay.
namespace WatermarkEngine {

struct Hooks
{
    std::function<bool()> cancelled;                           // asked before each photo and before each save
    std::function<void(int index, const QString &file)> saved; // after the file is written and closed
    std::function<qint64()> now;                               // milliseconds since 1970; the system clock when unset
    PngWriteOptions png;
};

WatermarkOutcome run(const WatermarkJob &job, const Hooks &hooks = {});

// The logo used while the shop has chosen none (a resource compiled into this library).
QString builtInLogo();
// "Velmora" in the user's pictures library.
QString defaultOutputFolder();

} // namespace WatermarkEngine
