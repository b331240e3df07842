#pragma once

class QWidget;

namespace platform {

// Centres a window, frame included, on the whole desktop (all screens) at its
// first showing. The frame is known only once the window system has framed
// the window, so the place is corrected then.
void CentreOnDesktopAtFirstShowing(QWidget* window);

} // namespace platform
