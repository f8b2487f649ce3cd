#pragma once
// The page "配置向导完成" that ends the new-enterprise guide.

#include <QWidget>
#include <functional>

namespace core {
class TIMRoot;
}

namespace gui {

class TFrmGuideEnd : public QWidget {
    Q_OBJECT
public:
    // `finish` runs for the button "完成" and for the download centre link.
    TFrmGuideEnd(core::TIMRoot& root, std::function<void()> finish, QWidget* parent = nullptr);
};

} // namespace gui
