#pragma once
// The client download dialog "Velto客户端下载": the installer's address on the web server, to open or copy.

#include <QDialog>

class QLabel;

namespace gui {

class TUI_ClientURL : public QDialog {
    Q_OBJECT
public:
    explicit TUI_ClientURL(QWidget* parent = nullptr);
    QString Url() const { return url_; }

private:
    QString url_;
};

} // namespace gui
