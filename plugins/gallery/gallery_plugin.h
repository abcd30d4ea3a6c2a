#pragma once

#include "core/platform.h"

// Photos from a camera. The desktop build has no camera service, so asking for a photo fails
// at once and callers fall back to choosing a file.
class GalleryPlugin : public ImagePicker
{
public:
    QCoro::Task<CameraResult> takePhoto() override;
};
