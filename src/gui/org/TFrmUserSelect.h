#pragma once
// The dialog "人员选择": one user chosen from a list, found by part of the name or its pinyin initials.

#include "core/org/UserPicker.h"
#include "core/org/UserSelectController.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gui {

class SearchDropDown;

class TFrmUserSelect : public QDialog {
    Q_OBJECT
public:
    TFrmUserSelect(core::TIMRoot& root, const std::string& memberList, QWidget* parent = nullptr);

    QLineEdit* SearchField() const { return search_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    SearchDropDown* DropDown() const { return dropDown_; }
    // The user picked with "确定" (empty until then).
    const core::TTranUserRcd& Picked() const { return picked_; }

    // The load after showing (the dialog's 200 ms timer calls it).
    void LoadUsers();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowCurrentRow();

    core::UserSelectController controller_;
    QLineEdit* search_;
    QTableWidget* grid_;
    QPushButton* ok_;
    QPushButton* cancel_;
    SearchDropDown* dropDown_ = nullptr;
    core::TTranUserRcd picked_;
    bool shownOnce_ = false;
};

// The picker of the group page: TFrmUserSelect shown modally.
class QtUserPicker : public core::UserPicker {
public:
    QtUserPicker(core::TIMRoot& root, QWidget* owner) : root_(root), owner_(owner) {}
    core::TTranUserRcd PickUser(const std::string& memberList) override;

private:
    core::TIMRoot& root_;
    QWidget* owner_;
};

} // namespace gui
