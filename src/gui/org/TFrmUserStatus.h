#pragma once
// The page "成员状态": the members online now, with the online rate.

#include "core/org/MemberStatus.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace gui {

class TFrmUserStatus : public QWidget {
    Q_OBJECT
public:
    explicit TFrmUserStatus(core::TIMRoot& root, QWidget* parent = nullptr);

    QTableWidget* Grid() const { return grid_; }
    QPushButton* RefreshButton() const { return refresh_; }
    QLabel* RateLabel() const { return rate_; }
    QLabel* CountsLabel() const { return counts_; }
    QLabel* RefreshTimeLabel() const { return time_; }

    // Loads the list and shows it (the "刷新列表" button).
    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    core::MemberStatusController controller_;
    QTableWidget* grid_;
    QPushButton* refresh_;
    QLabel* rate_;
    QLabel* counts_;
    QLabel* time_;
    QLabel* loading_;
    bool loaded_ = false;
};

} // namespace gui
