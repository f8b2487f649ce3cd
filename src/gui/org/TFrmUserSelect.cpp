/*
 * Lets the user pick one member, either from a one-column grid of users or through a search
 * drop-down bound to the search field. The users are loaded 200 ms after the first showing. Then
 * the grid is filled, the controller's current row is selected, and the drop-down is created once
 * and searched. Grid selection and drop-down choices both go to the controller, and OK closes the
 * dialog only when the controller accepts. QtUserPicker runs the dialog modally and returns the
 * user that was picked.
 */
#include "gui/org/TFrmUserSelect.h"

#include "gui/org/SearchDropDown.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace gui {

namespace t = core::userselect_texts;

TFrmUserSelect::TFrmUserSelect(core::TIMRoot& root, const std::string& memberList, QWidget* parent)
    : QDialog(parent), controller_(root, memberList) {
    setObjectName("TFrmUserSelect");
    setWindowTitle(QString::fromUtf8(t::kCaption));
    resize(300, 380);
    auto* layout = new QVBoxLayout(this);
    search_ = new QLineEdit(this);
    search_->setObjectName("edtSearch");
    layout->addWidget(search_);
    grid_ = new QTableWidget(0, 1, this);
    grid_->setObjectName("grdUsers");
    grid_->setHorizontalHeaderLabels({QString::fromUtf8(t::kColumn)});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    ok_ = new QPushButton(QString::fromUtf8(t::kOk), this);
    ok_->setObjectName("btnOK");
    ok_->setAutoDefault(false);
    cancel_ = new QPushButton(QString::fromUtf8(t::kCancel), this);
    cancel_->setObjectName("btnCancel");
    cancel_->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // Only the new current row is passed on to the controller.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int row) { controller_.SelectRow(row); });
    // The dialog closes as accepted only when Accept returns true; otherwise it stays open.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (controller_.Accept(picked_))
            accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// On the first showing only, the dialog is centred on the primary screen when one exists, and
// loading starts 200 ms later.
void TFrmUserSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QTimer::singleShot(200, this, &TFrmUserSelect::LoadUsers);
}

// The grid is rebuilt from the controller's rows in their order. The drop-down is created only on
// the first load, so later loads do not connect its signals twice. Search runs on every load with
// the field's current text.
void TFrmUserSelect::LoadUsers() {
    controller_.Load();
    grid_->setRowCount(0);
    int row = 0;
    for (const core::TTranUserRcd& user : controller_.Users().rows) {
        grid_->insertRow(row);
        grid_->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(user.UserName)));
        ++row;
    }
    ShowCurrentRow();
    if (!dropDown_) {
        dropDown_ = new SearchDropDown(search_, controller_.Collection(), this);
        connect(dropDown_, &SearchDropDown::chosen, this, &TFrmUserSelect::ShowCurrentRow);
        // Rebuilding the items on entering the field goes back to the first user of the current name:
        // the grid shows that row, so that "确定" returns the user the grid shows.
        connect(dropDown_, &SearchDropDown::filled, this, &TFrmUserSelect::ShowCurrentRow);
    }
    dropDown_->Search();
}

// A negative or out-of-range row leaves the grid as it is. Signals are not blocked here, so the
// controller gets SelectRow with the same row back.
void TFrmUserSelect::ShowCurrentRow() {
    int row = controller_.CurrentRow();
    if (row >= 0 && row < grid_->rowCount())
        grid_->setCurrentCell(row, 0);
}

// Runs the dialog modally over owner_. Cancelling or closing it returns a default-constructed
// TTranUserRcd.
core::TTranUserRcd QtUserPicker::PickUser(const std::string& memberList) {
    TFrmUserSelect dialog(root_, memberList, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return core::TTranUserRcd();
    return dialog.Picked();
}

} // namespace gui
