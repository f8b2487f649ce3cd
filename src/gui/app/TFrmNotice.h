#pragma once
// The notice "您没有权限使用该功能！" with its "登录" link; OK when the link was used.

#include <QDialog>

namespace gui {

class TFrmNotice : public QDialog {
    Q_OBJECT
public:
    explicit TFrmNotice(QWidget* parent = nullptr);
};

} // namespace gui
