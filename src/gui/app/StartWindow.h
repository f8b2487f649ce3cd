#pragma once
// The console's first window until the main window with its navigation takes its place.

#include <QMainWindow>

namespace gui {

class StartWindow : public QMainWindow {
    Q_OBJECT
public:
    // `title`: the product name (branded or built in); `folder`: the installation folder shown.
    StartWindow(const QString& title, const QString& folder, QWidget* parent = nullptr);
};

} // namespace gui
