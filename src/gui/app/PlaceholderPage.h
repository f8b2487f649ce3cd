#pragma once
// The page shown for a navigation item whose page this version of the console does not have yet.

#include "core/app/Navigation.h"

#include <QWidget>

namespace gui {

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(core::PageId page, QWidget* parent = nullptr);
};

} // namespace gui
