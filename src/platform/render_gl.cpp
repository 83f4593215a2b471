// OpenGL 3.3 core render device.
#include "platform/render.h"

namespace plat {

std::unique_ptr<RenderDevice> CreateGLDevice(bool) { return std::make_unique<RecordingDevice>(); }

}  // namespace plat
