/*
 * Builds the member status page and fills it from the status controller. The first show puts up a
 * loading label and delays the load by 200 ms; both that timer and the "刷新列表" button run Refresh.
 * Refresh has the controller reload with the current time as "yyyy-MM-dd hh:mm", rebuilds the
 * five-column grid from controller_.members and copies the controller's rate, count and
 * refresh-time texts into the labels.
 */
#include "gui/org/TFrmUserStatus.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gui {

TFrmUserStatus::TFrmUserStatus(core::TIMRoot& root, QWidget* parent) : QWidget(parent), controller_(root) {
    setWindowTitle(QStringLiteral("成员状态"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("在此查看你组织人员的在线情况，辅助您高效的管理组织。"), this));
    auto* line = new QHBoxLayout();
    rate_ = new QLabel(this);
    counts_ = new QLabel(this);
    time_ = new QLabel(this);
    refresh_ = new QPushButton(QStringLiteral("刷新列表"), this);
    line->addWidget(rate_);
    line->addWidget(counts_);
    line->addStretch(1);
    line->addWidget(time_);
    line->addWidget(refresh_);
    layout->addLayout(line);
    grid_ = new QTableWidget(0, 5, this);
    grid_->setHorizontalHeaderLabels({QStringLiteral("成员"), QStringLiteral("部门"), QStringLiteral("职务"),
                                      QStringLiteral("登录时间"), QStringLiteral("状态")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    loading_ = new QLabel(QStringLiteral("正在加载数据，请稍后..."), this);
    loading_->setAlignment(Qt::AlignCenter);
    loading_->hide();
    layout->addWidget(loading_);
    connect(refresh_, &QPushButton::clicked, this, &TFrmUserStatus::Refresh);
}

void TFrmUserStatus::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // loaded_ lets only the first show start a load; hiding and showing the page again keeps the
    // grid as it is.
    if (loaded_)
        return;
    loaded_ = true;
    loading_->show();
    // The delay lets the page and its loading label paint before the load runs; because the timer
    // is tied to this widget, it does not fire once the widget is destroyed.
    QTimer::singleShot(200, this, &TFrmUserStatus::Refresh);
}

void TFrmUserStatus::Refresh() {
    refresh_->setEnabled(false);
    // Repainting stays off while rows are inserted one by one and comes back on after the last
    // row.
    grid_->setUpdatesEnabled(false);
    controller_.Refresh(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm").toStdString());
    // Clearing first makes each refresh replace the list instead of adding to it.
    grid_->setRowCount(0);
    int row = 0;
    for (const auto& m : controller_.members) {
        grid_->insertRow(row);
        // The order of these pointers matches the header labels: member, department, title, login
        // time, status.
        const std::string* values[] = {&m.userName, &m.dept, &m.title, &m.loginDate, &m.userStatus};
        for (int col = 0; col < 5; ++col)
            grid_->setItem(row, col, new QTableWidgetItem(QString::fromStdString(*values[col])));
        ++row;
    }
    // Selects the first row only when there is one, so an empty list leaves nothing selected.
    if (row > 0)
        grid_->selectRow(0);
    grid_->setUpdatesEnabled(true);
    rate_->setText(QString::fromStdString(controller_.rateLabel));
    counts_->setText(QString::fromStdString(controller_.countsLabel));
    time_->setText(QString::fromStdString(controller_.refreshLabel));
    loading_->hide();
    grid_->show();
    refresh_->setEnabled(true);
}

} // namespace gui
