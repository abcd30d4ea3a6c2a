/*
 * Takes no photo: the result pairs an empty string with an error text.
 */
#include "gallery_plugin.h"

QCoro::Task<CameraResult> GalleryPlugin::takePhoto()
{
    co_return CameraResult{QString(), QStringLiteral("no camera service on this platform")};
}
