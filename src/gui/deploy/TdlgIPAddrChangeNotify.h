#pragma once
// The notice "IP地址变更提醒": the configured and the current address, and what to do about it. It does not
// block the main window and frees itself when closed.

#include <QDialog>

class QLineEdit;

namespace gui {

class TdlgIPAddrChangeNotify : public QDialog {
    Q_OBJECT
public:
    explicit TdlgIPAddrChangeNotify(QWidget* owner = nullptr);
    void SetAddresses(const QString& lastIp, const QString& newIp);

    QLineEdit* LastIp() const { return lastIp_; }
    QLineEdit* NewIp() const { return newIp_; }

private:
    QLineEdit* lastIp_;
    QLineEdit* newIp_;
};

} // namespace gui
