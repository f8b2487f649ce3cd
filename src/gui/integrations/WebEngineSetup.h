#pragma once
// What the embedded web engine needs before the application object exists.

namespace gui {

// Unless QTWEBENGINE_CHROMIUM_FLAGS is set already: the engine's background traffic to outside
// services is switched off, and its sandbox too when the console runs as root (the engine refuses to
// start otherwise). Shares the OpenGL contexts as the engine asks.
void PrepareWebEngine();

} // namespace gui
